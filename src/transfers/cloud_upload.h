#pragma once
// Answer-script photocopies (PDF files named by the scripts' codes) sent to
// the cloud bucket through the storage service's command-line client, copied
// into the folder's UPLOADED subfolder, and recorded on the candidates' paid
// photocopy applications (res_stud).
#include "platform/dbase/unreadable_values.h"
#include <QString>
#include <QStringList>
#include <functional>

namespace zemra::transfers {

// The names derived from one listed PDF file name.
struct PcFileNames {
  QString compact;    // the name without blanks
  QString shortCode;  // the first five characters of the compact name
  QString lookup;     // the compact name without ".pdf" and ".PDF"
};
PcFileNames pcFileNames(const QString& fileName);

// <inst>_<year>_<type>_<regno>_<short code>.pdf; the year is the first four
// characters of "Year / Exam Type", the type its last character.
QString pcObjectKey(const QString& instCode, const QString& yearExamType, const QString& regno,
                    const QString& shortCode);

// The cloud client of the installation: [Cloud] Program (default "aws"),
// Bucket, TimeoutSeconds (default 600).
struct CloudClient {
  QString program;
  QString bucket;
  int timeoutSeconds = 600;
};
CloudClient cloudClient();

struct PcUploadInputs {
  QString filePath;       // "File Path" as typed
  QString mresultPath;    // "MRESULT Path"
  QString yearExamType;   // "Year / Exam Type"
  QStringList files;      // the listed PDF files, in list order
};

// What the run needs of its window: the caption text per file and the pause
// after each file found in MRESULT.
struct PcUploadHooks {
  std::function<void(int index, const QString& file)> fileStarted;
  std::function<void()> yield;  // lets the window process its events
  std::function<void()> pause;  // the window's DELAY
};

// A failure that stops the run: "description number" is what the window shows.
struct PcUploadFailure {
  QString description;
  QString number;
};

// Runs the upload; throws PcUploadFailure (files handled before keep their
// uploads, copies and res_stud values). Returns the MRESULT fields read as
// empty because their values were not numbers or dates.
QList<dbase::UnreadableValue> runPcUpload(const PcUploadInputs& in, const PcUploadHooks& hooks);

}  // namespace zemra::transfers
