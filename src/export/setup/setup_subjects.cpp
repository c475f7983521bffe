/*
 * Stages IASUB and PRSUB rows for the subject table. mergeSubjects loads the staging file into
 * tmpsubject, a temporary table in a folder walk and an ordinary one otherwise. It copies the
 * file's values onto subjects matched on degree, exam letter, subject code and sub-subject code,
 * then drops the work table the same way it was made. The common load adds the rest.
 */
#include "export/setup/setup_subjects.h"

#include "export/phases/degrees_shared.h"
#include "export/work_tables.h"
#include "platform/dbase/folder.h"
#include "shell/sql_error.h"

namespace zemra::exporting {
namespace {

const QString kColumns = QStringLiteral(
    "fdegree, fexamno, fsubcode, fsubname, fssubcode, fssubname, fsmaxmarks, fvalmax, fshortname, ftheory, "
    "fintass, fretain, fmandatory, fcsubcode, fdoe, fsession, fqpcode, fsuspend");
// Position of fsubname: the only field whose "'" become "`".
constexpr int kNameField = 3;

// Flags are staged through stagedFlag, as the repeater flag of the marks is.
QString flag(const dbase::Cursor& c, const char* column) { return stagedFlag(c.value(QString::fromLatin1(column))); }

std::optional<SetupLine> writeSubject(const dbase::Cursor& c, const SetupPass& pass) {
  const QString own = setupText(c, "fdegree");
  if (own.trimmed().isEmpty()) return std::nullopt;
  const QString degree = pass.degreeOf(own);
  const QString letter = setupText(c, "fexamno");
  const QString code = setupText(c, "fsubcode");
  const QString name = setupNameText(c, "fsubname");
  const QString maxMarks = setupText(c, "fsmaxmarks");
  const QString session = setupText(c, "fsession");
  // fsmaxmarks fills both the maximum and fvalmax, and a session of only spaces is staged as an
  // empty string.
  return SetupLine{{degree, letter, code, name, setupText(c, "fssubcode"), setupText(c, "fssubname"), maxMarks,
                    maxMarks, setupText(c, "fshortname"), flag(c, "ftheory"), flag(c, "fintass"),
                    flag(c, "fretain"), flag(c, "fmandatory"), setupText(c, "fcsubcode"),
                    stagedDate(c.value(QStringLiteral("fdoe"))),
                    session.trimmed().isEmpty() ? QString() : session, setupText(c, "fqpcode"),
                    flag(c, "fsuspend")},
                   QStringLiteral("Export Utility . . . Proceesing Subject File ") + degree +
                       QStringLiteral(" - ") + letter + QStringLiteral(" - ") + code};
}

void mergeSubjects(const SetupPass& pass) {
  const QString work = QStringLiteral("tmpsubject");
  // The drop must match the kind of table created below: temporary in a folder walk, ordinary
  // otherwise.
  const auto drop = [&] {
    if (pass.folderWalk)
      dropTemporaryTable(pass.web, work);
    else
      dropTable(pass.web, work);
  };
  if (pass.folderWalk)
    createTemporaryCopy(pass.web, work, QStringLiteral("subject"));
  else
    createOrdinaryCopy(pass.web, work, QStringLiteral("subject"));
  shell::loadPipeFile(pass.web, pass.stagingPath, work, kColumns);
  // fdoe and fsession are not in the set list, so existing subjects keep them. fssubcode is part
  // of the match along with degree, exam letter and subject code.
  shell::runSql(
      pass.web,
      QStringLiteral(
          "Update subject, tmpsubject set subject.fsubname = tmpsubject.fsubname, subject.fssubname = "
          "tmpsubject.fssubname, subject.fsmaxmarks = tmpsubject.fsmaxmarks, subject.fvalmax = tmpsubject.fvalmax, "
          "subject.fshortname = tmpsubject.fshortname, subject.ftheory = tmpsubject.ftheory, subject.fintass = "
          "tmpsubject.fintass, subject.fretain = tmpsubject.fretain, subject.fmandatory = tmpsubject.fmandatory, "
          "subject.fsuspend = tmpsubject.fsuspend, subject.fcsubcode = tmpsubject.fcsubcode, subject.fqpcode = "
          "tmpsubject.fqpcode where subject.fdegree = tmpsubject.fdegree and subject.fexamno = tmpsubject.fexamno "
          "and subject.fsubcode = tmpsubject.fsubcode and subject.fssubcode = tmpsubject.fssubcode"));
  drop();
}

}  // namespace

SetupTable subjectSetup() {
  SetupTable t;
  t.stagingFile = QStringLiteral("SUBJECTEXP.csv");
  t.webTable = QStringLiteral("subject");
  t.columns = kColumns;
  t.backquoted = shell::Backquoted::fields({kNameField});
  t.writeRow = writeSubject;
  t.preLoad = mergeSubjects;
  return t;
}

}  // namespace zemra::exporting
