// The merit computation of one course: the work table's totals,
// percentages and penalties for hand-worked applicants, the merit order,
// the institution variants, and a second computation replacing the work
// tables through the drop-and-retry path.
#include "merit_fixture.h"

#include "pg_admission/merit_computation.h"
#include "pg_admission/merit_list_report.h"
#include "shell/sql_error.h"

using namespace zemra;
using pg_admission::merit::computeMerit;

namespace {

class MeritComputationTest : public test::MeritDbTest {
 protected:
  void compute(const QString& code, const QString& univ = {}, const QString& subject = "PHY") {
    computeMerit(shell::mainConnection(), {"MSCPH", subject, univ, code});
  }
  std::vector<QStringList> work() const {
    return db_->rows(
        "select fappno, fregno, ftotsec, ftotmax, fnoatt, fper, feffper, fper3, fper2, fper1, fototsec, fototmax, foper"
        " from tmpentcandlist order by fappno");
  }
  // Application numbers in merit order, as the merit list selects them.
  QStringList meritOrder() const {
    QVariantList params;
    const QString sql = pg_admission::merit::listSelection(pg_admission::merit::ListMode::Merit, "048", "MSCPH", "", params);
    QStringList out;
    QSqlQuery q = shell::runSql(shell::mainConnection(), sql, params);
    while (q.next()) out << q.value("fappno").toString() + " " + QString::number(q.value("ffinalper").toDouble(), 'f', 2);
    return out;
  }
};

TEST_F(MeritComputationTest, HandWorkedApplicantsGetTheirTotalsAndPercentages) {
  compute("048");
  // (Numbers as the connection hands them over: 75.00 reads 75.)
  const std::vector<QStringList> expected = {
      // app, reg. (from the master for "048"), tot sec/max, attempts, per, eff, per3, per2, per1, overall
      {"A1", "S1", "450", "600", "1", "75", "72", "0", "0", "0", "600", "900", "66.67"},
      {"A2", "S2", "432", "600", "0", "72", "72", "0", "0", "0", "0", "0", "0"},
      {"A3", "S3", "375", "600", "0", "62.5", "62.5", "35", "50", "60", "240", "500", "48"},
      {"A7", "S7", "456", "600", "3", "76", "67", "0", "0", "0", "<null>", "900", "0"},
  };
  EXPECT_EQ(work(), expected);
  EXPECT_EQ(meritOrder(), QStringList({"A1 70.00", "A2 70.00", "A3 65.50", "A7 33.50"}));
  // The five work tables are left for the next course.
  EXPECT_EQ(db_->scalar("select count(*) from information_schema.tables where table_schema = database()"
                        " and table_name like 'tmpentcandlist%'")
                .toInt(),
            5);
}

TEST_F(MeritComputationTest, ASecondComputationReplacesTheWorkTablesWithTheSameResult) {
  compute("048");
  const auto first = work();
  db_->exec("update entoptdeg set fentmarks = 80 where fappno = 'A2' and fdegree = 'MSCPH'");
  compute("048");
  EXPECT_EQ(work(), first);
  EXPECT_EQ(meritOrder(), QStringList({"A2 76.00", "A1 70.00", "A3 65.50", "A7 33.50"}));
}

TEST_F(MeritComputationTest, PenaltiesAndEmptyMaximaFollowTheRules) {
  // No cognate maximum: percentage, attempts and penalty stay 0; a low
  // percentage with three attempts goes below zero.
  db_->exec("update entprevmarks set famm = 0, fbmm = 0, fcmm = 0, fdmm = 0, femm = 0, ffmm = 0"
            " where fappno = 'A1' and fsubcode = 'PHY';\n"
            "update entprevmarks set famo = 30, famm = 600 where fappno = 'A7' and fsubcode = 'PHY'");
  compute("048");
  const auto rows = db_->rows("select fappno, fnoatt, fper, feffper from tmpentcandlist where fappno in ('A1','A7')"
                              " order by fappno");
  EXPECT_EQ(rows, (std::vector<QStringList>{{"A1", "0", "0", "0"}, {"A7", "3", "5", "-4"}}));
}

TEST_F(MeritComputationTest, InstitutionsDifferInRegisterNumberUniversityAndSubjectRules) {
  db_->exec("update entstudadm set funiv = 'QVH' where fappno = 'A2';\n"
            // Aggregate eligibility: every entered row but languages counts
            // for "023", only the eligibility subject's rows for the others.
            "update enteligdeg set fnewsub = 'ATOT', fsubcode = 'PHY' where fdegree = 'MSCPH';\n"
            "insert into entprevmarks(fappno, fdegree, fsubcode, fcombcode, famo, famm) values"
            " ('A1','BSC','KAN','lan',50,100), ('A1','BSC','MAT','PCM',40,100);\n"
            "insert into entvalmarks(fdegree, fregno, fexamno, fnewsub, fsubcode, fsubtype, fmarks, fmaxmarks) values"
            " ('BSC3','U3','A','MAT','MAT','O',30,100), ('BSC3','U3','A','KAN','KAN','L',10,100)");
  struct Case {
    const char* code;
    const char* univ;
    QStringList apps;  // "app reg tot/max"
  };
  const Case cases[] = {
      // "048": the box has no effect; register numbers from the master.
      {"048", "XYZ", {"A1 S1 450/600", "A2 S2 432/600", "A3 S3 415/800", "A7 S7 456/600"}},
      // Others: only the box's university; register numbers from the course
      // row. Every valuation row of the degree counts (A: 100 of 300).
      {"042", "", {"A1 R1 450/600", "A3 R3 415/800", "A7 R7 456/600"}},
      {"042", "QVH", {"A2 R2 432/600"}},
      // "023": every entered row but the language row (the overall row too:
      // A1 450+40+600 of 600+100+900); own valuation rows of type 'O' only.
      // A6's chemistry row counts too.
      {"023", "", {"A1 R1 1090/1600", "A3 R3 405/700", "A6 R6 540/600", "A7 R7 956/1500"}},
  };
  for (const Case& c : cases) {
    compute(c.code, c.univ, "ATOT");
    QStringList got;
    for (const QStringList& r : db_->rows("select fappno, fregno, ftotsec, ftotmax from tmpentcandlist order by fappno"))
      got << r[0] + " " + r[1] + " " + r[2] + "/" + r[3];
    EXPECT_EQ(got, c.apps) << c.code << " " << c.univ;
  }
}

TEST_F(MeritComputationTest, EqualScoresAreOrderedByTheValuationPercentages) {
  // Four applicants with equal final score and cognate percentage, told
  // apart by semesters E+F, then C+D, then A+B.
  db_->exec("delete from entoptdeg; delete from entprevmarks; delete from entvalmarks; delete from entattempt;\n"
            "update entstudadm set funivstud = 'Y', fqregno = concat('V', fappno);\n"
            "insert into entoptdeg(fappno, fdegree, fentmarks, fpresent) values ('A1','MSCPH',60,'P'),"
            " ('A2','MSCPH',60,'P'), ('A3','MSCPH',60,'P'), ('A5','MSCPH',60,'P');\n"
            "update entstudadm set fpaystatus = 'success'");
  // Each: A..F obtained of 100, totals 360 of 600 and fper 60.00. A1 has
  // no valuation row of A: its entered 70 of 100 counts in the total but
  // not in the A+B percentage (50.00).
  const char* marks[][7] = {
      {"A1", "-", "50", "60", "60", "60", "60"},   // E+F 60, C+D 60, A+B 50: last
      {"A2", "60", "60", "60", "60", "60", "60"},  // E+F 60, C+D 60, A+B 60
      {"A3", "50", "50", "70", "70", "60", "60"},  // C+D 70: second
      {"A5", "60", "60", "50", "50", "70", "70"},  // E+F 70: first
  };
  for (const auto& m : marks) {
    for (int i = 0; i < 6; ++i)
      if (QString(m[i + 1]) != "-")
        db_->exec(QString("insert into entvalmarks(fdegree, fregno, fexamno, fnewsub, fsubtype, fmarks, fmaxmarks) values ('BSC3','V%1','%2','PHY','O',%3,100)")
                      .arg(m[0], QString(QChar('A' + i)), m[i + 1]));
    db_->exec(QString("insert into entprevmarks(fappno, fdegree, fsubcode, fcombcode, famo, famm)"
                      " values ('%1','BSC','PHY','PCM',70,100)").arg(m[0]));
  }
  compute("048");
  EXPECT_EQ(db_->scalar("select concat(ftotsec, '/', ftotmax, ' ', fper1) from tmpentcandlist where fappno = 'A1'")
                .toString(),
            "360/600 50.00");
  const QStringList order = meritOrder();
  EXPECT_EQ(order, QStringList({"A5 60.00", "A3 60.00", "A2 60.00", "A1 60.00"}));
}

TEST_F(MeritComputationTest, AnErrorThatNamesNoWorkTableIsReported) {
  db_->exec("drop table entattempt");
  try {
    compute("048");
    FAIL() << "no failure";
  } catch (const shell::SqlFailure& f) {
    EXPECT_TRUE(f.description().contains("entattempt")) << f.description().toStdString();
    EXPECT_EQ(f.number(), "1146");
  }
}

}  // namespace
