/*
 * Uploads each listed photocopy PDF. Its blank-free name is looked up as FOREGCODE in the MRESULT
 * dBase table for degree, register number and subject. The file is sent with the configured
 * client's "s3 cp" and copied into UPLOADED when the client reports "Completed". The matching
 * res_stud rows then get the object key, time and user. Any failing step becomes a PcUploadFailure
 * and ends the run at that file.
 */
#include "transfers/cloud_upload.h"

#include <QDir>
#include <QFile>

#include "platform/dbase/folder.h"
#include "platform/process/run_and_capture.h"
#include "shell/connection.h"
#include "shell/install_checks.h"
#include "shell/session.h"
#include "shell/sql_error.h"
#include "shell/typed_paths.h"

namespace zemra::transfers {

// E.g. "AB 12345.pdf" gives compact "AB12345.pdf", short code "AB123" and lookup "AB12345"; every
// ".pdf" or ".PDF" is removed, not only a trailing one.
PcFileNames pcFileNames(const QString& fileName) {
  PcFileNames n;
  n.compact = QString(fileName).remove(QLatin1Char(' '));
  n.shortCode = n.compact.left(5);
  n.lookup = QString(n.compact).remove(QStringLiteral(".pdf")).remove(QStringLiteral(".PDF"));
  return n;
}

QString pcObjectKey(const QString& instCode, const QString& yearExamType, const QString& regno,
                    const QString& shortCode) {
  // E.g. institution "X01", year/exam type "ABCDE", register number "R9" and short code "AB123"
  // give "X01_ABCD_E_R9_AB123.pdf"; a text shorter than five characters makes the two parts
  // overlap.
  return instCode + QLatin1Char('_') + yearExamType.left(4) + QLatin1Char('_') + yearExamType.right(1) +
         QLatin1Char('_') + regno + QLatin1Char('_') + shortCode + QStringLiteral(".pdf");
}

CloudClient cloudClient() {
  const shell::InstallSettings& s = shell::session().install;
  CloudClient c;
  c.program = s.value(QStringLiteral("Cloud"), QStringLiteral("Program"), QStringLiteral("aws"));
  c.bucket = s.value(QStringLiteral("Cloud"), QStringLiteral("Bucket"));
  // A value that is not a number of seconds gives the default, never "no limit".
  c.timeoutSeconds = shell::settingSeconds(s, QStringLiteral("Cloud"), QStringLiteral("TimeoutSeconds"), 600);
  return c;
}

QList<dbase::UnreadableValue> runPcUpload(const PcUploadInputs& in, const PcUploadHooks& hooks) {
  // The files come from an existing folder: a path that is not there is
  // refused, never created (and then reported as uploaded). Only the
  // UPLOADED folder inside it is made when missing.
  const QString folder = shell::resolveOfficeFolder(in.filePath);
  if (folder.isEmpty()) throw PcUploadFailure{QStringLiteral("Path not found"), QStringLiteral("76")};
  QString uploaded = shell::findOfficeEntry(folder, QStringLiteral("UPLOADED"));
  if (uploaded.isEmpty()) uploaded = folder + QStringLiteral("/UPLOADED");
  if (!QDir(uploaded).exists() && !QDir().mkdir(uploaded))
    throw PcUploadFailure{QStringLiteral("Path not found"), QStringLiteral("76")};

  dbase::Folder office;
  QString why;
  const QString mresultFolder = shell::resolveOfficeFolder(in.mresultPath);
  // When the MRESULT path is not found, it is opened as typed so the folder reports its own
  // reason.
  if (!office.open(mresultFolder.isEmpty() ? in.mresultPath : mresultFolder, &why))
    throw PcUploadFailure{why, QStringLiteral("-1")};
  // A file is matched to its candidate and subject by these fields.
  office.requireReadable(QStringLiteral("mresult"), {QStringLiteral("FOREGCODE"), QStringLiteral("FDEGREE"),
                                                     QStringLiteral("FREGNO"), QStringLiteral("FSUBCODE")});

  const CloudClient client = cloudClient();
  const QString instCode = shell::session().profile.instCode;
  const QString user = shell::session().user.userName;
  const int count = in.files.size();
  for (int i = 0; i < count; ++i) {
    const QString& file = in.files[i];
    hooks.fileStarted(i, file);
    const PcFileNames names = pcFileNames(file);
    QString degree, regno, subcode;
    try {
      dbase::Cursor row = office.select(
          QStringLiteral("select fdegree, fexamno, fregno, fsubcode from mresult where foregcode = ?").toUpper(),
          {names.lookup});
      // A file with no MRESULT row is skipped entirely: no upload, copy, res_stud update or pause,
      // though its caption was already shown.
      if (!row.next()) continue;
      // Only columns 0, 2 and 3 of the selected row are read.
      degree = row.text(0);
      regno = row.text(2);
      subcode = row.text(3);
    } catch (const dbase::Error& e) {
      throw PcUploadFailure{e.message(), QStringLiteral("-1")};
    }
    const QString key = pcObjectKey(instCode, in.yearExamType, regno, names.shortCode);
    const QString source = QDir(folder).filePath(file);

    // The path goes to the client as one argument, blanks and all.
    process::CapturedRun run;
    try {
      // The limit is given in milliseconds: the default 600 seconds becomes 600000.
      run = process::runAndCapture(client.program,
                                   {QStringLiteral("s3"), QStringLiteral("cp"), QDir::toNativeSeparators(source),
                                    QStringLiteral("s3://") + client.bucket + QLatin1Char('/') + key},
                                   client.timeoutSeconds * 1000);
    } catch (const process::StartFailure& e) {
      throw PcUploadFailure{e.description(), QStringLiteral("-1")};
    }
    hooks.yield();

    // Only the captured output decides whether a copy is kept. When "Completed" is absent no copy
    // is made, yet the res_stud update below still runs.
    if (run.output.contains(QStringLiteral("Completed"))) {
      const QString copy = uploaded + QLatin1Char('/') + file;
      // QFile::copy does not overwrite, so an earlier copy of the same name is removed first.
      if (QFile::exists(copy) && !QFile::remove(copy))
        throw PcUploadFailure{QStringLiteral("Permission denied"), QStringLiteral("70")};
      if (!QFile::copy(source, copy)) throw PcUploadFailure{QStringLiteral("Path/File access error"), QStringLiteral("75")};
    }

    try {
      // Only paid applications of type XR or PC for that degree, register number and subject
      // receive the key; now() is evaluated by the database.
      shell::runSql(shell::mainConnection(),
                    QStringLiteral("update res_stud set fxrpath = ?, fpcdate = now(), fpcuser = ? "
                                   "where fdegree = ? and fregno = ? and fsubcode = ? and fpaymentstatus = 'success' "
                                   "and fcorrtype in ('XR', 'PC')"),
                    {key, user, degree, regno, subcode});
    } catch (const shell::SqlFailure& e) {
      throw PcUploadFailure{e.description(), e.number()};
    }
    hooks.pause();
  }
  // Collected over every lookup of the run.
  return office.unreadableValues();
}

}  // namespace zemra::transfers
