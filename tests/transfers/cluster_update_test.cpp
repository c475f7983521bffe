// The cluster-centre allotment run from the main window's "Cluster Update":
// the spreading over a region's centres, the order of the letters, fixed
// centres, the candidates left out and the ends of a run.
#include <gtest/gtest.h>

#include "cluster_fixture.h"
#include "transfers/cluster_update.h"

using namespace zemra;
using dialogs::Dialogs;
using dialogs::Icon;

namespace {

class ClusterUpdateTest : public test::TransfersMainTest {
 protected:
  void SetUp() override {
    TransfersMainTest::SetUp();
    if (IsSkipped()) return;
    db_->exec(
        "insert into degree(fdegree, fexamno, fdeggrp) values ('BED1','A','ED'), ('BED1','C','ED'),"
        " ('BED2','A','ED'), ('BA1','A','ART');\n"
        "insert into college(fcollcode, fregion) values ('K1','R1'), ('K2','R1'), ('K3','R1'), ('K9','R2')");
  }
  // A candidate of BED1 with a receipt, present in one subject of each letter given.
  void candidate(const QString& regno, const QString& college, const QString& letters,
                 const QString& receipt = "2026-01-05", const QString& fixed = {}) {
    db_->exec(QString("insert into candsum(fdegree, fregno, fcollcode, frecptdate, fcntrcodet, fcntrcodep)"
                      " values ('BED1','%1','%2',%3,%4,'OLD')")
                  .arg(regno, college, receipt.isNull() ? "null" : "'" + receipt + "'",
                       fixed.isEmpty() ? "null" : "'" + fixed + "'"));
    for (QChar l : letters)
      db_->exec(QString("insert into canddet(fdegree, fexamno, fregno, fsubcode, fpresent) values"
                        " ('BED1','%1','%2','S1','P'), ('BED1','%1','%2','S2','A')")
                    .arg(l)
                    .arg(regno));
  }
  void many(const QString& prefix, const QString& college, int count, const QString& letters = "A") {
    for (int i = 0; i < count; ++i) candidate(QString("%1%2").arg(prefix).arg(i, 3, 10, QChar('0')), college, letters);
  }
  void run(const QString& group, const QString& range) {
    Dialogs::queueInput(group);
    Dialogs::queueInput(range);
    main_->runCommand("N72");
  }
  // Candidates of a college per centre ("" = none), ordered by centre.
  std::vector<QStringList> spread(const QString& college) const {
    return db_->rows("select ifnull(fcntrcodep,''), count(*) from candsum where fcollcode = '" + college +
                     "' group by 1 order by 1");
  }
};

TEST_F(ClusterUpdateTest, CollegesAreSpreadOverTheRegionsCentresInCodeOrder) {
  db_->exec("insert into clust_cntr(fcntrcode, fregion, fdeggrp, fcapacity, fallotted, fallotteda) values"
            " ('C2','R1','ED',25,7,9), ('C1','R1','ED',40,0,0), ('C3','R1','ED',60,0,0), ('X1','R1','ART',99,0,0)");
  many("A", "K1", 10);
  many("B", "K2", 100);
  many("C", "K3", 2);
  run(" ed ", "a");
  EXPECT_EQ(messages(), QStringList{"completed!!"});
  EXPECT_EQ(Dialogs::shown().back().icon, Icon::Information);
  // Room is measured once (n 3, m 25): 10 go 4-3-3, 100 go 26-25-25 with
  // 24 left, 2 go wholly to the first centre.
  EXPECT_EQ(spread("K1"), (std::vector<QStringList>{{"C1", "4"}, {"C2", "3"}, {"C3", "3"}}));
  EXPECT_EQ(spread("K2"), (std::vector<QStringList>{{"", "24"}, {"C1", "26"}, {"C2", "25"}, {"C3", "25"}}));
  EXPECT_EQ(spread("K3"), (std::vector<QStringList>{{"C1", "2"}}));
  // The counters start afresh and hold the recount; a centre can end above capacity.
  EXPECT_EQ(db_->rows("select fcntrcode, fcapacity, fallotted, fallotteda from clust_cntr order by fcntrcode"),
            (std::vector<QStringList>{{"C1", "40", "0", "32"},
                                      {"C2", "25", "0", "28"},
                                      {"C3", "60", "0", "28"},
                                      {"X1", "99", "0", "0"}}));
  EXPECT_EQ(main_->panelText(2), "");
}

TEST_F(ClusterUpdateTest, LettersInTheOrderTypedAndCandidatesLeftOut) {
  db_->exec("insert into clust_cntr(fcntrcode, fregion, fdeggrp, fcapacity) values"
            " ('C1','R1','ED',1), ('C2','R1','ED',null), ('C5','R1','ED',5)");
  candidate("R01", "K1", "AC");                   // placed for C, keeps it for A
  candidate("R02", "K1", "A");                    // placed for A where room is left
  candidate("R03", "K1", "AC", "2026-01-05", "F9");  // fixed centre kept and counted
  candidate("R04", "K1", "A", QString());        // no receipt date
  candidate("R05", "K1", "A", "");               // empty receipt date
  db_->exec("insert into candsum(fdegree, fregno, fcollcode, frecptdate, fcntrcodep) values"
            " ('BED1','R06','K1','2026-01-01','OLD');\n"
            "insert into canddet(fdegree, fexamno, fregno, fsubcode, fpresent) values ('BED1','A','R06','S1','X');\n"
            "insert into candsum(fdegree, fregno, fcollcode, frecptdate, fcntrcodep, fcntrcodet) values"
            " ('BED2','R07','K1','2026-01-01','OLD',null), ('BED2','R08','K1','2026-01-01','OLD','F8'),"
            " ('BA1','R09','K1','2026-01-01','OLD',null)");
  run("ED", "CA");
  EXPECT_EQ(messages(), QStringList{"completed!!"});
  EXPECT_EQ(db_->rows("select fregno, ifnull(fcntrcodep,'<null>') from candsum order by fregno"),
            (std::vector<QStringList>{{"R01", "C1"},
                                      {"R02", "C5"},
                                      {"R03", "F9"},
                                      {"R04", "<null>"},
                                      {"R05", "<null>"},
                                      {"R06", "<null>"},
                                      {"R07", "<null>"},
                                      {"R08", "F8"},
                                      {"R09", "OLD"}}));
  // C1 has room 1 per letter: R01 takes it for C and, carried, for A too,
  // so R02 goes to C5.
  EXPECT_EQ(db_->rows("select fexamno, fregno, ifnull(fcntrcode,'') from tmpcandclust order by fexamno, fregno"),
            (std::vector<QStringList>{{"A", "R01", "C1"}, {"A", "R02", "C5"}, {"A", "R03", "F9"},
                                      {"C", "R01", "C1"}, {"C", "R03", "F9"}}));
  EXPECT_EQ(db_->rows("select fcntrcode, fcapacity, fallotteda, fallottedc from clust_cntr order by fcntrcode"),
            (std::vector<QStringList>{{"C1", "1", "1", "1"}, {"C2", "0", "0", "0"}, {"C5", "5", "1", "0"}}));
}

TEST_F(ClusterUpdateTest, ARepeatedLetterPlacesOnlyTheCandidatesStillWithoutACentre) {
  db_->exec("insert into clust_cntr(fcntrcode, fregion, fdeggrp, fcapacity) values ('C1','R1','ED',2), ('C2','R1','ED',1)");
  many("A", "K1", 5);
  run("ED", "AA");
  // First pass: n 2, m 1 -> 1 + 1 extra to C1, 1 to C2; second pass: C1 has
  // no room left (3 > 2), C2 neither; the other two stay without a centre.
  EXPECT_EQ(spread("K1"), (std::vector<QStringList>{{"", "2"}, {"C1", "2"}, {"C2", "1"}}));
  EXPECT_EQ(messages(), (QStringList{"No centre in the given region", "completed!!"}));
}

TEST_F(ClusterUpdateTest, EndsOfARun) {
  db_->exec("insert into clust_cntr(fcntrcode, fregion, fdeggrp, fcapacity) values ('C1','R1','ED',9), ('Z1','R2','ED',0)");
  candidate("R01", "K1", "AG");
  candidate("R02", "K9", "A");
  struct Case {
    std::optional<QString> group, range;
    QStringList messages;
    const char* r01;
  } cases[] = {
      {std::nullopt, QString("A"), {"Enter Degree Group!!"}, "OLD"},
      {QString("  "), QString("A"), {"Enter Degree Group!!"}, "OLD"},
      {QString("ED"), QString(" "), {"Enter Semester Range!!"}, "OLD"},
      // R2 has no centre with room: reported and left out, the run goes on.
      {QString("ED"), QString("A"), {"No centre in the given region", "completed!!"}, "C1"},
      // G has no counter column: the server's refusal ends the run, A stays done.
      {QString("ED"), QString("AG"), {"No centre in the given region", "Unknown column 'fallottedg' in 'SELECT' 1054"}, "C1"},
      {QString("ED"), QString("A'"), {"No centre in the given region", "Invalid exam letter ''' in the range"}, "C1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.messages.join(" / ").toStdString());
    Dialogs::reset();
    db_->exec("update candsum set fcntrcodep = 'OLD'");
    Dialogs::queueInput(c.group);
    if (c.group && !c.group->trimmed().isEmpty()) Dialogs::queueInput(c.range);
    main_->runCommand("N72");
    EXPECT_EQ(messages(), c.messages);
    EXPECT_EQ(Dialogs::shown().back().icon, c.messages.back() == "completed!!" ? Icon::Information : Icon::Warning);
    EXPECT_EQ(db_->scalar("select fcntrcodep from candsum where fregno = 'R01'").toString(), c.r01);
  }
}

// A run that gives nobody a centre does not say "completed!!": it says that
// nobody was placed and why. Where it is clear before the run (no centre
// for the group, a group "BED1" is not in, nobody to place), nothing changes.
TEST_F(ClusterUpdateTest, ARunThatPlacesNobodySaysWhy) {
  db_->exec("insert into clust_cntr(fcntrcode, fregion, fdeggrp, fcapacity) values"
            " ('C1','R1','ED',9), ('X1','R1','ART',9), ('Z1','R2','ED',0)");
  candidate("R01", "K1", "A");
  candidate("R02", "K9", "A");
  struct Case {
    const char* group;
    const char* range;
    QStringList messages;
    const char* r02;  // R02's centre after the run
  } cases[] = {
      // The degree code typed for the group: no centre serves it.
      {"BED1", "A", {"Nobody was placed: no cluster centre serves the degree group BED1."}, "OLD"},
      {"ART", "A",
       {"Nobody was placed: the candidates placed are those of BED1, which is not a degree of the group ART."}, "OLD"},
      {"ED", "C", {"Nobody was placed: no candidate of BED1 with a fee receipt is present in the exam letters C."},
       "OLD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group);
    Dialogs::reset();
    db_->exec("update candsum set fcntrcodep = 'OLD'");
    run(c.group, c.range);
    EXPECT_EQ(messages(), c.messages);
    EXPECT_EQ(Dialogs::shown().back().icon, Icon::Warning);
    EXPECT_EQ(db_->rows("select fregno, fcntrcodep from candsum order by fregno"),
              (std::vector<QStringList>{{"R01", "OLD"}, {"R02", c.r02}}));
  }
  // Only R02's region is left: its centre has no room, so the run ends
  // with nobody placed.
  Dialogs::reset();
  db_->exec("delete from candsum where fregno = 'R01'; delete from canddet where fregno = 'R01'");
  run("ED", "A");
  EXPECT_EQ(messages(), (QStringList{"No centre in the given region",
                                     "Nobody was placed: no centre of the degree group ED had room for the candidates."}));
  EXPECT_EQ(Dialogs::shown().back().icon, Icon::Warning);
  EXPECT_TRUE(db_->scalar("select fcntrcodep from candsum where fregno = 'R02'").isNull());
}

TEST_F(ClusterUpdateTest, OlderFormByRegionWithoutExamLetters) {
  db_->exec("insert into clust_cntr(fcntrcode, fregion, fdeggrp, fcapacity, fallotted) values"
            " ('C2','R1','ED',25,7), ('C1','R1','ED',40,null), ('C3','R1','ED',60,0), ('Z1','R2','ED',5,0)");
  many("A", "K1", 10);
  many("C", "K3", 2);
  // Fresh run: limits without the extra for the remainder.
  Dialogs::queueInput(QString("ed"));
  Dialogs::queueAnswer(dialogs::Answer::Yes);
  transfers::ClusterUpdateByRegion();
  EXPECT_EQ(messages(), (QStringList{"Start Fresh Run?", "Student details not found for R2", "completed!!"}));
  ASSERT_GE(Dialogs::shown().size(), 2u);
  EXPECT_EQ(Dialogs::shown()[1].buttons, dialogs::Buttons::YesNo);
  EXPECT_EQ(Dialogs::shown()[1].icon, Icon::Question);
  EXPECT_EQ(spread("K1"), (std::vector<QStringList>{{"", "1"}, {"C1", "3"}, {"C2", "3"}, {"C3", "3"}}));
  EXPECT_EQ(spread("K3"), (std::vector<QStringList>{{"C1", "1"}, {"C2", "1"}}));
  EXPECT_EQ(db_->rows("select fcntrcode, fallotted from clust_cntr order by fcntrcode"),
            (std::vector<QStringList>{{"C1", "4"}, {"C2", "4"}, {"C3", "3"}, {"Z1", "0"}}));

  // No keeps the earlier centres and places the one left.
  Dialogs::reset();
  Dialogs::queueInput(QString("ED"));
  Dialogs::queueAnswer(dialogs::Answer::No);
  transfers::ClusterUpdateByRegion();
  EXPECT_EQ(spread("K1"), (std::vector<QStringList>{{"C1", "4"}, {"C2", "3"}, {"C3", "3"}}));

  // A region without room ends the whole run.
  Dialogs::reset();
  db_->exec("update clust_cntr set fcapacity = fallotted");
  Dialogs::queueInput(QString("ED"));
  Dialogs::queueAnswer(dialogs::Answer::No);
  transfers::ClusterUpdateByRegion();
  EXPECT_EQ(messages(), (QStringList{"Start Fresh Run?", "No centre in the given region"}));

  Dialogs::reset();
  Dialogs::queueInput(QString("ART"));
  transfers::ClusterUpdateByRegion();
  EXPECT_EQ(messages(), QStringList{"No Details FOund!!"});
}

}  // namespace
