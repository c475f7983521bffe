#pragma once
// The import run of FRMIMP: the ticked sections in their fixed order, each
// writing its office-system import file from the web database, then the
// post-office payment import. The window reads its controls into ImportInputs
// and keeps ImportState between runs, so that one import file can collect
// several courses ("Do you want to continue with other course").
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

#include "download/import_file.h"
#include "shell/progress_sink.h"

namespace zemra::download {

// The window's caption outside a run.
inline constexpr const char* kImportCaption = "Import Utility . . .";

// The window's controls as a run reads them.
struct ImportInputs {
  QString text[10];  // ranges, year, examination type
  bool chk[13] = {};
  QString chkCaption[13];
  int option = 3;  // the selected acknowledgement option opt(0..3)

  QString degreeFrom() const { return text[0]; }
  QString degreeTo() const { return text[1]; }
  QString examFrom() const { return text[2]; }
  QString examTo() const { return text[3]; }
  QString collegeFrom() const { return text[4]; }
  QString collegeTo() const { return text[5]; }
  QString subjectFrom() const { return text[6]; }
  QString subjectTo() const { return text[7]; }
  QString year() const { return text[8]; }
  QString examType() const { return text[9]; }
};

// What the window keeps between runs.
struct ImportState {
  bool continueImport = false;
  QString importFilePath;
  std::unique_ptr<OfficeFile> importFile;  // open while continueImport is yes
};

// The window as the run drives it.
class ImportSink : public shell::ProgressSink {
 public:
  virtual void clearStatus() = 0;
  // Focus to text(0).
  virtual void focusFirstBox() = 0;
};

// How a section ends: the run goes on, or ends at once.
enum class SectionEnd { Next, EndRun };

// What every section gets.
struct ImportContext {
  const ImportInputs& in;
  ImportState& state;
  ImportSink& sink;
};

// Runs a statement with bound values and a client-side result whose row count
// is known (QSqlQuery::size()); decimals arrive as numbers. Throws SqlFailure.
QSqlQuery openRows(const QString& sql, const QVariantList& params = {});

// Opens the shared connection afresh. False when the program was ended
// because it could not be opened (the run stops at once).
bool reconnect();

// The common course of a section that writes a continuable file: nothing when
// the query found no rows; else the rows go into the open import file (when
// the run continues one) or a new file of the prefix; progress; then the
// continue question. `header` is written first when not empty. EndRun after a
// Yes to the question.
SectionEnd writeContinuingSection(ImportContext& ctx, QSqlQuery& rows, const QString& prefix,
                                  const QString& captionPrefix, const QString& header,
                                  const std::function<QString(const QSqlQuery&)>& line);

// Writes every row of a query into a new file of its own (admissions,
// registrations): deleted first, optional header, progress, closed after the
// last row. `captionPrefix` goes before the count. Nothing when no rows.
void writeOwnFile(ImportContext& ctx, QSqlQuery& rows, const QString& path,
                  const QString& captionPrefix, const QString& header,
                  const std::function<QString(const QSqlQuery&)>& line);

// The tail of a section: caption back to "Import Utility . . . " and the
// shared connection closed.
void sectionTail(ImportContext& ctx);

// The sections, in the order the run calls them.
SectionEnd runInternalAssessmentSection(ImportContext& ctx);
SectionEnd runPracticalSection(ImportContext& ctx);
SectionEnd runAdmissionSection(ImportContext& ctx);
SectionEnd runRegistrationSection(ImportContext& ctx);
SectionEnd runAbsenteeSection(ImportContext& ctx);
SectionEnd runMalpracticeSection(ImportContext& ctx);
SectionEnd runServiceSection(ImportContext& ctx);
// The post-office payment import; it ends every run it takes part in.
void runPostOfficeImport(ImportContext& ctx);

// The whole run (Import_Data): busy cursor, the ticked sections, the final
// message, and the one error handler.
void runImport(const ImportInputs& in, ImportState& state, ImportSink& sink);

}  // namespace zemra::download
