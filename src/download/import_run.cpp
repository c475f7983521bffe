/*
 * Drives one import run over the ticked sections and gives those sections shared helpers for
 * querying and writing. runImport calls each ticked section through one ImportContext, in a fixed
 * box order, and stops when a section answers EndRun. It then either hands over to the post-office
 * import or shows the success message. A section opens its rows with openRows, writes them through
 * writeContinuingSection or writeOwnFile (both use writeRows for progress) and ends with
 * sectionTail. The continuable file and the continue flag live in ImportState, which outlives the
 * run.
 */
#include "download/import_run.h"

#include <QCoreApplication>

#include "platform/dialogs/dialogs.h"
#include "shell/connection.h"
#include "shell/run_error.h"
#include "shell/sql_error.h"

namespace zemra::download {

using dialogs::Dialogs;

namespace {

// Rows written between two turns of the window loop.
constexpr int kYieldEvery = 500;

QString caption() { return QString::fromLatin1(kImportCaption); }

// Writes the rows of a query with the progress display; returns rows written.
qint64 writeRows(ImportContext& ctx, QSqlQuery& rows, OfficeFile& file,
                 const QString& captionPrefix,
                 const std::function<QString(const QSqlQuery&)>& line) {
  // size() is -1 when the driver cannot tell the count. In that case count never equals total and
  // the total > 0 guard skips the bar, so only every 500th row updates the caption.
  const qint64 total = rows.size();
  qint64 count = 0;
  ctx.sink.setProgressVisible(true);
  while (rows.next()) {
    file.writeLine(line(rows));
    ++count;
    // The window shows the count and repaints every 500 rows and at the last.
    if (count % kYieldEvery == 0 || count == total) {
      // The bar shows the rows finished before this one: with 1000 rows it reads 49 at row 500 and
      // 99 at the last row.
      if (total > 0) ctx.sink.setProgress(static_cast<int>((count - 1) * 100 / total));
      ctx.sink.setCaption(captionPrefix + QStringLiteral(" %1/%2").arg(count).arg(total));
      ctx.sink.yieldToWindow();
    }
  }
  return count;
}

}  // namespace

QSqlQuery openRows(const QString& sql, const QVariantList& params) {
  QSqlQuery q(shell::mainConnection());
  // The query is scrollable rather than forward-only, because the sections rely on size() for the
  // row count.
  q.setForwardOnly(false);
  q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
  bool ok = q.prepare(sql);
  if (ok) {
    for (const QVariant& v : params) q.addBindValue(v);
    ok = q.exec();
  }
  // A failed prepare skips binding and exec. The failure carries the statement text.
  if (!ok) throw shell::SqlFailure(q.lastError(), sql);
  return q;
}

bool reconnect() { return shell::openConnection(); }

SectionEnd writeContinuingSection(ImportContext& ctx, QSqlQuery& rows, const QString& prefix,
                                  const QString& captionPrefix, const QString& header,
                                  const std::function<QString(const QSqlQuery&)>& line) {
  if (rows.size() <= 0) return SectionEnd::Next;
  // A new dated file replaces any leftover one unless a continued run still holds an open file.
  // reset() closes the old file before a file of the same name is deleted and recreated.
  if (!ctx.state.continueImport || !ctx.state.importFile) {
    ctx.state.importFile.reset();
    ctx.state.importFilePath = importFilePath(prefix);
    ctx.state.importFile = std::make_unique<OfficeFile>(ctx.state.importFilePath);
  }
  if (!header.isEmpty()) ctx.state.importFile->writeLine(header);
  writeRows(ctx, rows, *ctx.state.importFile, captionPrefix, line);
  // The file may stay open for the next run: what was written is on disk now.
  ctx.state.importFile->flush();

  const dialogs::Answer answer =
      Dialogs::message(QStringLiteral("Do you want to continue with other course"), {},
                       dialogs::Icon::Information, dialogs::Buttons::YesNo);
  // Yes keeps the file open in the state and ends the run, so no later ticked section runs and the
  // next run appends to this same file.
  if (answer == dialogs::Answer::Yes) {
    ctx.state.continueImport = true;
    ctx.sink.focusFirstBox();
    return SectionEnd::EndRun;
  }
  // The file is moved out first, so that if close() throws the state already holds no file and the
  // local pointer still closes it on the way out.
  std::unique_ptr<OfficeFile> file = std::move(ctx.state.importFile);
  ctx.state.continueImport = false;
  file->close();
  return SectionEnd::Next;
}

void writeOwnFile(ImportContext& ctx, QSqlQuery& rows, const QString& path,
                  const QString& captionPrefix, const QString& header,
                  const std::function<QString(const QSqlQuery&)>& line) {
  if (rows.size() <= 0) return;
  OfficeFile file(path);
  ctx.state.importFilePath = path;
  if (!header.isEmpty()) file.writeLine(header);
  writeRows(ctx, rows, file, captionPrefix, line);
  file.close();
}

void sectionTail(ImportContext& ctx) {
  ctx.sink.setCaption(caption() + QLatin1Char(' '));
  shell::closeConnection();
}

void runImport(const ImportInputs& in, ImportState& state, ImportSink& sink) {
  ImportContext ctx{in, state, sink};
  sink.setBusy(true);
  sink.setProgressVisible(false);
  struct Busy {
    ImportSink& sink;
    ~Busy() {
      sink.setProgressVisible(false);
      sink.setBusy(false);
    }
  } busy{sink};

  QString error;
  try {
    using Section = SectionEnd (*)(ImportContext&);
    // Each entry pairs a box index with its section, in run order. Box 3 (Admission) runs before
    // box 2 (Exam Registration).
    const std::pair<int, Section> sections[] = {
        {0, runInternalAssessmentSection}, {1, runPracticalSection}, {3, runAdmissionSection},
        {2, runRegistrationSection},       {4, runAbsenteeSection},  {5, runMalpracticeSection},
        {6, runServiceSection},
    };
    for (const auto& [box, section] : sections) {
      if (!in.chk[box]) continue;
      if (section(ctx) == SectionEnd::EndRun) return;
    }
    // The post-office import ends the run itself, so the success message below appears only when
    // no post-office box is ticked.
    if (in.chk[7] || in.chk[8] || in.chk[10] || in.chk[11]) {
      runPostOfficeImport(ctx);
      return;
    }
    sink.clearStatus();
    Dialogs::message(QStringLiteral("Exported Successfully"), {}, dialogs::Icon::Information);
    sink.setCaption(caption());
    sink.focusFirstBox();
    return;
  } catch (const shell::SqlFailure& e) {
    error = e.description();
  } catch (const DownloadError& e) {
    error = e.message();
  } catch (const shell::RunError& e) {
    error = e.message();
  } catch (const std::exception& e) {
    error = QString::fromStdString(e.what());
  }
  // One error handler for the whole run: files closed, nothing continued.
  state.importFile.reset();
  state.continueImport = false;
  Dialogs::message(error, {}, dialogs::Icon::Warning);
}

}  // namespace zemra::download
