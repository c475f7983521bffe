#pragma once
// Photo update (type "Photos" of the export window): copies the photos of the
// chosen folder into the local photo store below the path typed in the Alt
// Degree box and sets student.fphotopath. Not part of the application run.
#include <QString>

#include "export/app_export_context.h"

namespace zemra::exporting {

struct PhotoUpdateInputs {
  QString folder;     // Dir1.Path
  QString storePath;  // text(3)
};

// Export_Data_Photosupd. The store path must stay below the photo store root
// (photoStoreRoot()); a path that would leave it is refused with a message and
// nothing is copied or changed. Shows its own messages ("Updated!!").
void updatePhotos(const PhotoUpdateInputs& in, shell::ProgressSink& progress);
// The local photo store's root: the installation setting [PhotoStore] Root.
QString photoStoreRoot();
// Export_Data_Photos: the photo listing no command invokes.
void listPhotos(shell::ProgressSink& progress);

}  // namespace zemra::exporting
