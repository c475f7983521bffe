/*
 * Adds missing mark slots for a range of degree, exam letters, colleges and registration numbers,
 * and marks one candidate active or inactive. Each slot step fills a named work table with the
 * candidate rows, flags the rows the target already holds, and inserts the rest with mark -1,
 * while WorkTable drops the table before and after. Practical slots come first, then viva-voce
 * slots read off the current practical_master pairs, and only then are those pairs rebuilt.
 * Institution codes tested with inList relax the attendance and fresh-exam filters.
 */
#include "verification/verify_two_mark_slots.h"

#include <QSqlError>
#include <stdexcept>

#include "shell/sql_error.h"

namespace zemra::verification {
namespace {

// The code must appear followed by "*": "023" matches "001*023*041*", and an empty code never
// matches.
bool inList(const QString& instCode, const char* list) {
  return !instCode.isEmpty() && QString::fromLatin1(list).contains(instCode + QLatin1Char('*'));
}

// Drops a work table when the step that made it ends, failed or not.
class WorkTable {
 public:
  // Dropping in the constructor clears a table left by an earlier run, so the create table that
  // follows can succeed.
  WorkTable(const QSqlDatabase& db, const char* name) : db_(db), name_(QLatin1String(name)) { drop(); }
  // A failed drop is swallowed so the destructor cannot throw while an SQL failure is already
  // unwinding the stack.
  ~WorkTable() {
    try {
      drop();
    } catch (...) {
    }
  }
  void drop() { shell::runSql(db_, QStringLiteral("drop table if exists ") + name_); }

 private:
  QSqlDatabase db_;
  QString name_;
};

}  // namespace

void createPracticalSlots(const QSqlDatabase& db, const MarkSlotRange& r) {
  {
    WorkTable tpr(db, "tpr");
    QString sql =
        "create table tpr select c.fdegree, c.fexamno, c.fcollcode, c.fcollcode as focollcode, c.fregno, "
        "concat(c.fsubcode, s.fssubcode) as fsubcode, -1 as fmarks11, c.fyear, c.fexamtype, 'F' as fdeleted "
        "from canddet c, subject s where c.fdegree = s.fdegree And c.fexamno = s.fexamno And "
        "c.fsubcode = s.fsubcode";
    // Outside the listed institutions, only papers marked present get a slot.
    if (!inList(r.instCode, "001*023*041*")) sql += " and c.fpresent = 'P'";
    // Rows are kept when no pass method is set, the paper is either practical (neither theory nor
    // IA) or an IA paper that is not retained, and fthpr is not "F". instr(?,fexamno) > 0 tests
    // the exam letter against the letter list: exams "ACE" with fexamno "C" gives 3.
    sql +=
        " and ifnull(c.fpassmth,'') = '' and ((ifnull(s.ftheory,'') <> 'T' and ifnull(s.fintass,'') <> 'T') "
        "or (ifnull(s.fintass,'F') = 'T' AND ifnull(s.fretain,'F') <> 'T')) and c.fdegree like ? and "
        "instr(?,c.fexamno) > 0 and c.fcollcode between ? and ? and c.fregno between ? and ? and "
        "ifnull(c.fthpr,'') <> 'F'";
    shell::runSql(db, sql, {r.degree, r.exams, r.collFrom, r.collTo, r.regFrom, r.regTo});
    // Rows whose slot marks_pr already has are flagged "C" and skipped by the insert, so an
    // existing slot keeps its mark.
    shell::runSql(db,
                  "update tpr t, marks_pr m set t.fdeleted = 'C' where t.fdegree = m.fdegree and "
                  "t.fexamno = m.fexamno and t.fsubcode = m.fsubcode and t.fregno = m.fregno");
    shell::runSql(db,
                  "insert into marks_pr(fdegree, fexamno, fcollcode, focollcode, fregno, fsubcode, fmarks11, "
                  "fyear, fexamtype) select fdegree, fexamno, fcollcode, focollcode, fregno, fsubcode, "
                  "fmarks11, fyear, fexamtype from tpr where ifnull(fdeleted,'') <> 'C'");
  }

  // For institution 003 the bca pairs are gone before the viva-voce step, so this run makes no bca
  // viva-voce slots.
  if (r.instCode == QLatin1String("003"))
    shell::runSql(db, "delete from practical_master where fdegree like 'bca%'");

  {
    WorkTable t1(db, "t1");
    // One row for each practical slot whose paper is paired with a viva-voce paper, carrying the
    // viva-voce code in place of the practical code.
    shell::runSql(db,
                  "create table t1 select distinct m.fdegree, m.fexamno, m.fcollcode, m.focollcode, m.fregno, "
                  "p.fvvcode, m.fmarks11, m.fyear, m.fexamtype, 'F' as fdeleted from marks_pr m, "
                  "practical_master p Where m.fdegree = p.fdegree And m.fsubcode = p.fprcode and "
                  "ifnull(p.fvvcode,'') <> '' and m.fdegree like ? and instr(?,m.fexamno) > 0 and "
                  "m.fcollcode between ? and ? and m.fregno between ? and ?",
                  {r.degree, r.exams, r.collFrom, r.collTo, r.regFrom, r.regTo});
    shell::runSql(db,
                  "update t1, marks_pr set t1.fdeleted = 'T' where t1.fdegree = marks_pr.fdegree and "
                  "t1.fexamno = marks_pr.fexamno and t1.fvvcode = marks_pr.FSUBCODE and "
                  "t1.fregno = marks_pr.fregno");
    // The practical mark came along with the copy, so the new viva-voce slots are reset to -1.
    shell::runSql(db, "update t1 set fmarks11 = -1");
    shell::runSql(db,
                  "insert into marks_pr(fdegree, fexamno, fcollcode, focollcode, fregno, fsubcode, fmarks11, "
                  "fyear, fexamtype) select fdegree, fexamno, fcollcode, focollcode, fregno, fvvcode, "
                  "fmarks11, fyear, fexamtype from t1 where fdeleted = 'F'");
  }

  // The pairs of the degree and exam letters are removed and built again: one
  // transaction, so a failure part-way leaves the earlier pairs in place.
  QSqlDatabase conn = db;
  // db is a const reference and transaction() is not const, so the copy is needed; it refers to
  // the same connection.
  if (!conn.transaction()) throw shell::SqlFailure(conn.lastError(), "start transaction");
  try {
    shell::runSql(db, "delete from practical_master where fdegree like ? and instr(?,fexamno) > 0",
                  {r.degree, r.exams});
    shell::runSql(db,
                  "insert ignore into practical_master(fdegree, fexamno, fprcode) select fdegree, fexamno, "
                  "concat(fsubcode, fssubcode) as fprcode from subject where fdegree like ? and "
                  "instr(?,fexamno) > 0 and ifnull(ftheory,'') <> 'T' and ifnull(fintass,'') <> 'T' and "
                  "ifnull(fretain,'') <> 'T'",
                  {r.degree, r.exams});
    // The viva-voce code is that of the non-retained IA paper whose code is the pair code without
    // its last character: practical "P12"+"B" = "P12B" pairs with IA "P12"+"A", giving fvvcode
    // "P12A".
    shell::runSql(db,
                  "update practical_master p, subject s set p.fvvcode = concat(s.fsubcode, s.fssubcode) where "
                  "p.fdegree = s.fdegree And p.fexamno = s.fexamno and "
                  "left(p.fprcode,length(p.fprcode)-1) = s.fsubcode and s.fdegree like ? and "
                  "instr(?,s.fexamno) > 0 and ifnull(s.fintass,'') = 'T' and ifnull(s.fretain,'') <> 'T'",
                  {r.degree, r.exams});
    // Pairs that found no viva-voce paper are removed, so every pair left for these degrees and
    // exams has a viva-voce code.
    shell::runSql(db,
                  "delete from practical_master where fdegree like ? and instr(?,fexamno) > 0 and "
                  "ifnull(fvvcode,'') = ''",
                  {r.degree, r.exams});
  } catch (...) {
    conn.rollback();
    throw;
  }
  // The commit error is saved before the rollback, which could replace lastError, and that saved
  // error is what gets thrown.
  if (!conn.commit()) {
    const QSqlError e = conn.lastError();
    conn.rollback();
    throw shell::SqlFailure(e, "commit");
  }
}

void createIaSlots(const QSqlDatabase& db, const MarkSlotRange& r) {
  {
    WorkTable tia(db, "tia");
    QString sql =
        "create table tia select c.fdegree, c.fexamno, c.fcollcode, c.fregno, "
        "concat(c.fsubcode, s.fssubcode) as fsubcode, -1 as fmarks, c.fyear, c.fexamtype, 'F' as fdeleted "
        "from candsum m, canddet c, subject s where m.fdegree = c.fdegree and m.fregno = c.fregno";
    // Except for institution 001, only the exam recorded as the candidate's fresh exam in candsum
    // gets slots.
    if (r.instCode != QLatin1String("001")) sql += " and c.fexamno = m.ffreshexam";
    sql += " and c.fdegree = s.fdegree and c.fexamno = s.fexamno And c.fsubcode = s.fsubcode";
    if (!inList(r.instCode, "001*003*023*041*042*")) sql += " and c.FPRESENT = 'P'";
    sql +=
        " and ifnull(c.FPASSMTH,'') = '' and ifnull(s.fintass,'') = 'T' and s.fretain = 'T' and "
        "c.fdegree like ? and instr(?, c.fexamno) > 0 and c.fcollcode between ? and ? and "
        "c.fregno between ? and ?";
    shell::runSql(db, sql, {r.degree, r.exams, r.collFrom, r.collTo, r.regFrom, r.regTo});
    shell::runSql(db, "create index tia_inx1 on tia(fdegree, fexamno, fregno, fsubcode)");
    // insert ignore skips a row that clashes with a unique key of marks instead of failing,
    // leaving that slot and its mark unchanged.
    shell::runSql(db,
                  "insert ignore into marks(fdegree, fexamno, fcollcode, fregno, fsubcode, fmarks, fyear, "
                  "fexamtype) select fdegree, fexamno, fcollcode, fregno, fsubcode, fmarks, fyear, fexamtype "
                  "from tia where ifnull(fdeleted,'') <> 'C'");
  }
  // collia is completed from the whole of marks, not only from the range just processed.
  shell::runSql(db,
                "insert ignore into collia(fcollcode, fdegree, fexamno, fsubcode, fyear, fexamtype) select "
                "distinct fcollcode, fdegree, fexamno, fsubcode, fyear, fexamtype from marks");
}

bool isSingleExamLetter(const QString& exams) {
  return exams.size() == 1 && QStringLiteral("ABCDEFGHIJ").contains(exams, Qt::CaseInsensitive);
}

void markCandidateActive(const QSqlDatabase& db, const MarkSlotRange& r, bool active, const QDate& today) {
  if (!isSingleExamLetter(r.exams)) throw std::invalid_argument("one exam letter A to J expected");
  // The fee column is named from the checked letter only.
  const QString feeColumn = QStringLiteral("fexamfee") + r.exams.toLower();
  const QVariant flag = active ? 1 : 0;
  // A null QString variant binds SQL NULL, so making a candidate inactive clears the receipt date.
  const QVariant date = active ? QVariant(today.toString("yyyy-MM-dd")) : QVariant(QMetaType(QMetaType::QString));
  // The candidate is picked by exact degree, the college range, and regFrom used as both ends of
  // the registration range.
  shell::runSql(db,
                QStringLiteral("update candsum set %1 = ?, ftotalfee = ?, fremarks = 'Manual', frecptdate = ? "
                               "where fdegree = ? and fcollcode between ? and ? and fregno between ? and ?")
                    .arg(feeColumn),
                {flag, flag, date, r.degree, r.collFrom, r.collTo, r.regFrom, r.regFrom});
  // Only unpassed subjects of the one exam change: fpresent becomes "P" when active and empty text
  // when inactive.
  shell::runSql(db,
                "update canddet set fpresent = ? where fdegree = ? and fexamno = ? and fcollcode between ? "
                "and ? and fregno between ? and ? and ifnull(fpassmth,'') = ''",
                {active ? QStringLiteral("P") : QString(""), r.degree, r.exams, r.collFrom, r.collTo,
                 r.regFrom, r.regFrom});
}

}  // namespace zemra::verification
