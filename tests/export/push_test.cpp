// The push to the student portal: every student of the institution reaches the
// common portal table tagged with the institution code; a student the portal
// knows keeps its row; two institutions keep one row each.
#include <gtest/gtest.h>

#include "export/phases/push.h"
#include "support/master_data_office.h"

using namespace zemra;
using test::MasterDataTest;

namespace {

class PushPhaseTest : public MasterDataTest {
 protected:
  void SetUp() override {
    MasterDataTest::SetUp();
    if (IsSkipped()) return;
    // The common database is shared by every test process: this process's
    // students carry its own prefix.
    p_ = test::processPrefix();
    clearCommon();
    db_->exec(QString("insert into student (fregno, fdegree, fcollcode, fname, fsex, fdob, fcaste, ffatname, "
                      "fmotname, fdeleted, fphotopath) values "
                      "('%1R1', 'BA1', 'C001', 'Ann D`Souza', 'F', '2001-02-03', 'OBC', 'Peter', 'Mary', 'F', 'x.jpg'), "
                      "('%1R2', 'BSC1', 'C002', 'Ravi', 'M', null, 'SC', 'Raj', 'Rani', 'T', null)")
                  .arg(p_));
  }
  void TearDown() override {
    if (db_) clearCommon();
    MasterDataTest::TearDown();
  }
  void clearCommon() {
    db_->exec(QString("delete from tarnova3_comexam.pushstud where fregno like '%1%'").arg(p_));
  }
  void push(const QString& instCode) {
    exporting::AppExportContext ctx(test::officeRunInputs(officeDir()), instCode, progress_);
    exporting::pushToStudentPortal(ctx);
  }
  std::vector<QStringList> common() const {
    return db_->rows(QString("select funivcode, substr(fregno, %1), fdegree, fcollcode, fname, fsex, "
                             "ifnull(cast(fdob as char), '-'), fcaste, ffather, fmother, fusertype, "
                             "ifnull(fphotopath, '-') from tarnova3_comexam.pushstud where fregno like '%2%' "
                             "order by funivcode, fregno")
                         .arg(p_.size() + 1)
                         .arg(p_));
  }
  QString p_;
};

TEST_F(PushPhaseTest, EveryStudentIsPushedOnceAndKnownStudentsKeepTheirRow) {
  // R2 is known to the portal already, under an older name.
  db_->exec(QString("insert into tarnova3_comexam.pushstud values "
                    "('999', '%1R2', 'BSC1', 'C000', 'Old Name', 'M', null, 'SC', '', '', 900, 'old.jpg')")
                .arg(p_));
  push("999");
  const std::vector<QStringList> expected = {
      {"999", "R1", "BA1", "C001", "Ann D`Souza", "F", "2001-02-03", "OBC", "Peter", "Mary", "900", "-"},
      {"999", "R2", "BSC1", "C000", "Old Name", "M", "-", "SC", "", "", "900", "old.jpg"},
  };
  EXPECT_EQ(common(), expected);

  // A second push adds nothing and changes nothing, also after the student changed.
  db_->exec(QString("update student set fname = 'Changed' where fregno = '%1R1'").arg(p_));
  push("999");
  EXPECT_EQ(common(), expected);
}

TEST_F(PushPhaseTest, TwoInstitutionsPushRowsThatDifferOnlyInTheirCode) {
  push("998");
  push("999");
  const auto rows = common();
  ASSERT_EQ(rows.size(), 4u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(rows[i][0], QString("998"));
    EXPECT_EQ(rows[i + 2][0], QString("999"));
    EXPECT_EQ(rows[i].mid(1), rows[i + 2].mid(1));
  }
}

}  // namespace
