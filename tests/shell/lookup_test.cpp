// The lookup list: the statement built from checked names, the entry layout,
// the rows it lists, and choosing with the keys, the mouse and the close box.
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "platform/dialogs/dialogs.h"
#include "shell/connection.h"
#include "shell/lookup.h"
#include "shell/lookup_window.h"
#include "shell/session.h"
#include "support/mariadb_fixture.h"

using namespace zemra;
using dialogs::Dialogs;
using shell::LookupRequest;
using shell::LookupResult;

// Names are upper-cased and the table is used as given. Rows are grouped by code and description
// to make them distinct and ordered by description. Several description columns are joined with
// CONCAT and a blank. Condition values become bound parameters, upper-cased ("ba'x" is bound as
// "BA'X"), so they are never written into the SQL.
TEST(LookupStatement, BuiltFromCheckedNamesWithBoundValues) {
  shell::LookupStatement st;
  QString error;
  ASSERT_TRUE(shell::buildLookupStatement(LookupRequest::degrees(), &st, &error));
  EXPECT_EQ(st.sql, "Select FDEGREE,FDESCPN from degree group by FDEGREE,FDESCPN order by FDESCPN");
  EXPECT_TRUE(st.params.isEmpty());

  ASSERT_TRUE(shell::buildLookupStatement(LookupRequest::subjects("ba'x"), &st, &error));
  EXPECT_EQ(st.sql,
            "Select FCSUBCODE,CONCAT(FSUBNAME,' ',FSSUBNAME) from subject where FDEGREE = ? "
            "group by FCSUBCODE,CONCAT(FSUBNAME,' ',FSSUBNAME) order by CONCAT(FSUBNAME,' ',FSSUBNAME)");
  EXPECT_EQ(st.params, QVariantList{"BA'X"});

  // Anything that is not a plain name is refused with an error text, whether it is the table, the
  // code column, a description column or a condition column. An empty table or no description
  // column is refused too.
  struct Bad {
    LookupRequest request;
    const char* why;
  } bad[] = {
      {{"degree where 1=1 --", "fdegree", {"fdescpn"}, {}}, "table with a clause"},
      {{"", "fdegree", {"fdescpn"}, {}}, "no table"},
      {{"degree", "fdegree as x", {"fdescpn"}, {}}, "code column with an alias"},
      {{"degree", "fdegree", {"concat(a,b)"}, {}}, "description expression"},
      {{"degree", "fdegree", {}, {}}, "no description column"},
      {{"subject", "fcsubcode", {"fsubname"}, {{"fdegree = 'x' or 1", "x"}}}, "condition column"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.why);
    error.clear();
    EXPECT_FALSE(shell::buildLookupStatement(b.request, &st, &error));
    EXPECT_FALSE(error.isEmpty());
  }
}

// An entry is the description, 100 blanks, then the code. Both parts come back trimmed. For a
// 120-character description, only its first 100 characters are returned, yet the code is still
// found.
TEST(LookupEntry, DescriptionHundredBlanksCode) {
  const QString e = shell::lookupEntry("  Bachelor of Arts ", " BA ");
  EXPECT_EQ(e, "  Bachelor of Arts " + QString(100, ' ') + " BA ");
  EXPECT_EQ(shell::entryDescription(e), "Bachelor of Arts");
  EXPECT_EQ(shell::entryCode(e), "BA");
  // Only the first 100 characters of a description come back.
  const QString longDescription = QString(100, 'd') + QString(20, 'e');
  EXPECT_EQ(shell::entryDescription(shell::lookupEntry(longDescription, "X1")), QString(100, 'd'));
  EXPECT_EQ(shell::entryCode(shell::lookupEntry(longDescription, "X1")), "X1");
  EXPECT_EQ(shell::entryDescription(shell::lookupEntry("", "")), "");
}

class LookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZEMRA_REQUIRE_DB();
    db_ = std::make_unique<test::TestDatabase>();
    // The rows cover a duplicate (BA twice), blanks around a code and description, a null
    // description, a 120-character description and a degree value containing a quote.
    db_->exec(
        "create table lookup_degree (fdegree varchar(10), fdescpn varchar(150));"
        "insert into lookup_degree values ('BSC', 'Bachelor of Science'), ('BA', 'Bachelor of Arts'),"
        " ('BA', 'Bachelor of Arts'), (' MA ', '  Master of Arts  '), ('XX', null),"
        " ('LONG', concat(repeat('d', 100), repeat('e', 20)));"
        "create table lookup_subject (fdegree varchar(10), fcsubcode varchar(10), fsubname varchar(50),"
        " fssubname varchar(50));"
        "insert into lookup_subject values ('BA', 'ENG1', 'English', 'Paper I'),"
        " ('BA', 'HIS1', 'History', 'Ancient'), ('BSC', 'PHY1', 'Physics', 'Mechanics'),"
        " ('BA''X', 'ODD', 'Quoted', 'Degree')");
    db_->signInSession();
    Dialogs::reset();
  }
  void TearDown() override {
    db_.reset();
    Dialogs::reset();
  }

  // The fields are the table, code column, description columns and conditions (column, value).
  static LookupRequest degrees() { return {"lookup_degree", "fdegree", {"fdescpn"}, {}}; }
  static LookupRequest subjects(const QString& degree) {
    return {"lookup_subject", "fcsubcode", {"fsubname", "fssubname"}, {{"fdegree", degree}}};
  }

  // Runs showLookup and acts on its window while it is open.
  LookupResult lookup(const LookupRequest& r, std::function<void(shell::LookupWindow*)> act) {
    // showLookup runs a modal loop, so the checks are queued to run inside it. If no window opens,
    // showLookup returns without entering the loop, and destroying guard at return drops the
    // pending timer.
    QObject guard;  // cancels the timer when no window opened
    QTimer::singleShot(0, &guard, [&] {
      auto* w = qobject_cast<shell::LookupWindow*>(QApplication::activeModalWidget());
      // A failed ASSERT here leaves only the lambda, so the reject below is what lets showLookup
      // return.
      ASSERT_NE(w, nullptr);
      act(w);
      if (w->isVisible()) ADD_FAILURE() << "the lookup did not close";
      // Closing a window that stayed open keeps a failing case from blocking the test run.
      if (w->isVisible()) w->reject();
    });
    return shell::showLookup(r);
  }
  static QListWidget* list(shell::LookupWindow* w) { return w->findChild<QListWidget*>("dataList1"); }
  static void key(shell::LookupWindow* w, Qt::Key k) { QTest::keyClick(list(w), k); }

  // Description and code of every entry, in the list's order.
  static std::vector<QStringList> entries(shell::LookupWindow* w) {
    std::vector<QStringList> out;
    for (int i = 0; i < list(w)->count(); ++i) {
      const QString e = list(w)->item(i)->text();
      out.push_back({shell::entryDescription(e), shell::entryCode(e)});
    }
    return out;
  }
  static void clickRow(shell::LookupWindow* w, int row, bool twice = false) {
    QListWidget* l = list(w);
    // Clicks the centre of the row. A double click is sent after a single click on the same point.
    const QPoint at = l->visualItemRect(l->item(row)).center();
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, at);
    if (twice) QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, at);
  }

  std::unique_ptr<test::TestDatabase> db_;
};

TEST_F(LookupTest, ListsDistinctRowsByDescriptionInTheTopRightCorner) {
  std::vector<QStringList> shown;
  QString third;
  const LookupResult r = lookup(degrees(), [&](shell::LookupWindow* w) {
    EXPECT_EQ(w->objectName(), "frmHLPItem");
    EXPECT_EQ(w->windowTitle(), "Help");
    EXPECT_TRUE(list(w)->font().bold());
    const QRect screen = w->screen()->geometry();
    // The window is placed so that its frame touches the screen's top-right corner.
    EXPECT_EQ(w->frameGeometry().right(), screen.right());
    EXPECT_EQ(w->frameGeometry().top(), screen.top());
    shown = entries(w);
    third = list(w)->item(2)->text();
    key(w, Qt::Key_Down);
    key(w, Qt::Key_Down);
    key(w, Qt::Key_Escape);  // Esc after moving: nothing chosen
  });
  // The null description sorts first as "". "  Master of Arts  " sorts before the B rows, and the
  // duplicate BA row appears once. The long description shows its first 100 characters.
  EXPECT_EQ(shown, (std::vector<QStringList>{{"", "XX"},
                                             {"Master of Arts", "MA"},
                                             {"Bachelor of Arts", "BA"},
                                             {"Bachelor of Science", "BSC"},
                                             {QString(100, 'd'), "LONG"}}));
  // The list item itself holds trimmed values, "Bachelor of Arts", 100 blanks, then "BA", unlike
  // lookupEntry, which keeps blanks it is given.
  EXPECT_EQ(third, "Bachelor of Arts" + QString(100, ' ') + "BA");
  EXPECT_EQ(r.code, "");
  EXPECT_EQ(r.description, "");
  // Esc returns an empty code and description and shows no dialog.
  EXPECT_TRUE(Dialogs::shown().empty());
}

TEST_F(LookupTest, WaysOfChoosing) {
  struct Case {
    const char* how;
    std::function<void(shell::LookupWindow*)> act;
    QString code, description;
  } cases[] = {
      {"click, arrow down, Enter",
       [](shell::LookupWindow* w) {
         clickRow(w, 1);
         // A click shows the row's code ("MA" for row 1) in Panel1. Down then reaches row 2 (BA),
         // and Return chooses it.
         EXPECT_EQ(w->findChild<QLabel*>("Panel1")->text(), "MA");
         key(w, Qt::Key_Down);
         key(w, Qt::Key_Return);
       },
       "BA", "Bachelor of Arts"},
      {"double click", [](shell::LookupWindow* w) { clickRow(w, 3, true); }, "BSC",
       "Bachelor of Science"},
      {"close box after the arrows: the entry last reached with the keys",
       [](shell::LookupWindow* w) {
         // Row 1 plus two Downs reaches row 3 (BSC). The later click on row 0 is ignored, and
         // closing returns BSC.
         clickRow(w, 1);
         key(w, Qt::Key_Down);
         key(w, Qt::Key_Down);
         clickRow(w, 0);  // a click alone chooses nothing
         w->close();
       },
       "BSC", "Bachelor of Science"},
      {"close box without a key", [](shell::LookupWindow* w) { clickRow(w, 2); w->close(); }, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    const LookupResult r = lookup(degrees(), c.act);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.description, c.description);
  }
}

TEST_F(LookupTest, ConditionValuesAreBound) {
  struct Case {
    QString degree;
    std::vector<QStringList> shown;
  } cases[] = {
      {"ba", {{"English Paper I", "ENG1"}, {"History Ancient", "HIS1"}}},
      {"BA'X", {{"Quoted Degree", "ODD"}}},
      {"x' or '1'='1", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degree.toStdString());
    std::vector<QStringList> shown;
    const LookupResult r = lookup(subjects(c.degree), [&](shell::LookupWindow* w) {
      shown = entries(w);
      key(w, Qt::Key_Return);  // with no rows: nothing chosen
    });
    EXPECT_EQ(shown, c.shown);
    // Return chooses the current row, which is the first one, or nothing when the list is empty.
    EXPECT_EQ(r.code, c.shown.empty() ? QString() : c.shown[0][1]);
  }
}

// An empty table name gives "Table not found.". A missing table or column gives the server's text
// naming it. In each case one dialog with no icon is shown and no window opens.
TEST_F(LookupTest, NoTableOrADatabaseErrorShowsOneMessageAndChoosesNothing) {
  struct Case {
    LookupRequest request;
    QString message;
  } cases[] = {
      {{"", "fdegree", {"fdescpn"}, {}}, "Table not found."},
      {{"no_such_table", "fdegree", {"fdescpn"}, {}}, "no_such_table"},
      {{"lookup_degree", "fnothing", {"fdescpn"}, {}}, "fnothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message.toStdString());
    Dialogs::reset();
    bool opened = false;
    const LookupResult r = lookup(c.request, [&](shell::LookupWindow*) { opened = true; });
    EXPECT_FALSE(opened);
    ASSERT_EQ(Dialogs::shown().size(), 1u);
    EXPECT_TRUE(Dialogs::shown()[0].text.contains(c.message, Qt::CaseInsensitive))
        << Dialogs::shown()[0].text.toStdString();
    EXPECT_EQ(Dialogs::shown()[0].icon, dialogs::Icon::None);
    EXPECT_EQ(r.code, "");
    EXPECT_EQ(r.description, "");
  }
}
