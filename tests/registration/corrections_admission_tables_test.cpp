// The admission and portal tables: the keys the registration steps' "insert
// ignore" statements rely on, and status words compared without regard to
// case.
#include "support/registration_corrections.h"

using namespace zemra;

namespace {

// Runs against the corrections fixture's database, reached through db_.
class AdmissionTablesTest : public test::CorrectionsTest {};

// Each second insert differs from the first only in key case, key trailing blanks or non-key
// columns. An unchanged count-plus-column value shows the key matched and the row was ignored.
TEST_F(AdmissionTablesTest, ASecondInsertOfTheSameKeyLeavesTheFirstRow) {
  struct Case {
    QString name, first, second, check;
  } cases[] = {
      {"collexam",
       "insert ignore into collexam(fcollcode, fdegree, fexamno, fsuspend, fdeleted)"
       " values ('C001', 'BA', 'A', 'F', 'F')",
       "insert ignore into collexam(fcollcode, fdegree, fexamno, fsuspend, fdeleted)"
       " values ('c001', 'BA', 'A', 'T', 'T')",
       "select concat(count(*), fsuspend) from collexam"},
      {"student-portal login",
       "insert ignore into tarnova3_comexam.masuser(FMOBILENO, FREGNO, FUNIVCODE, FACTIVE)"
       " values ('9000000001', 'R1', '999', 'T')",
       "insert ignore into tarnova3_comexam.masuser(FMOBILENO, FREGNO, FUNIVCODE, FACTIVE)"
       " values ('9000000001', 'R2', '999', 'F')",
       "select concat(count(*), FREGNO) from tarnova3_comexam.masuser"
       " where FMOBILENO = '9000000001'"},
      {"application subject",
       "insert ignore into appcanddet(appno, fdegree, fexamno, fregno, fsubcode, fpresent)"
       " values ('AP1', 'BA', 'A', 'R1', 'A101', 'P')",
       "insert ignore into appcanddet(appno, fdegree, fexamno, fregno, fsubcode, fpresent)"
       " values ('AP1  ', 'BA', 'A', 'R1', 'A101', 'X')",
       "select concat(count(*), fpresent) from appcanddet"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    // Clearing the login row before each case and after the last leaves no row for this mobile
    // number in the other schema.
    db_->exec("delete from tarnova3_comexam.masuser where FMOBILENO = '9000000001'");
    db_->exec(c.first);
    // For collexam this is "1F"; had the second insert gone in, it would read "2F" or "1T".
    const QString once = db_->scalar(c.check).toString();
    db_->exec(c.second);
    EXPECT_EQ(db_->scalar(c.check).toString(), once);
  }
  db_->exec("delete from tarnova3_comexam.masuser where FMOBILENO = '9000000001'");
}

TEST_F(AdmissionTablesTest, StatusWordsMatchInEitherCase) {
  // The rows differ only in the case of the status words; the null lateral entry still passes
  // through ifnull.
  db_->exec("insert into studadm(fdegree, fcollcode, fslno, fappstatus, fapprstatus, flateral_entry)"
            " values ('BA', 'C001', '1', 'VERIFIED', 'APPROVED', ''),"
            " ('BA', 'C001', '2', 'verified', 'approved', null)");
  EXPECT_EQ(db_->scalar("select count(*) from studadm where fappstatus = 'verified'"
                        " and fapprstatus = 'approved' and ifnull(flateral_entry,'') <> 'T'")
                .toInt(),
            2);
}

}  // namespace
