// The add-field tool across several institution databases made for the test:
// adding, filling and removing a column, databases without the table, the
// keyword and the questions, the type text it accepts, values bound as data,
// the first failure ending the run, and the window opened from the menu.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "platform/dialogs/dialogs.h"
#include "shell/add_field_type.h"
#include "shell/add_field_window.h"
#include "shell/connection.h"
#include "shell/main_window.h"
#include "shell/register_windows.h"
#include "shell/session.h"
#include "shell/window_registry.h"
#include "support/tool_databases.h"

using namespace zemra;
using dialogs::Answer;
using dialogs::Dialogs;
using dialogs::Icon;

TEST(AddFieldType, OnlyColumnTypesOfTheKnownKindsAreTaken) {
  struct Case {
    const char* typed;
    const char* expected;  // nullptr: refused
  } cases[] = {
      {"varchar(20)", "varchar(20)"},
      {"  VarChar( 20 )  ", "varchar(20)"},
      {"char", "char"},
      {"int(11) unsigned default 0 not null", "int(11) unsigned default 0 not null"},
      {"decimal(10,2) default -1.5", "decimal(10,2) default -1.5"},
      {"date null", "date null"},
      {"datetime default current_timestamp()", "datetime default current_timestamp"},
      {"text character set utf8mb4 collate utf8mb4_bin", "text character set utf8mb4 collate utf8mb4_bin"},
      {"varchar(5) charset latin1", "varchar(5) character set latin1"},
      {"varchar(10) default 'O''Neil' after fName", "varchar(10) default 'O''Neil' after `fname`"},
      {"enum('T','F') default 'F'", "enum('T','F') default 'F'"},
      {"int first", "int first"},
      // Refused: unknown kinds, missing sizes, anything that could carry more.
      {"", nullptr},
      {"varchar", nullptr},
      {"varchar(20", nullptr},
      {"decimal(1,2,3)", nullptr},
      {"notatype", nullptr},
      {"int; drop table t", nullptr},
      {"int, drop column x", nullptr},
      {"int default 1 default 2", nullptr},
      {"varchar(5) default 'a\\' or 1", nullptr},
      {"varchar(5) default 'unclosed", nullptr},
      {"int -- comment", nullptr},
      {"int /* x */", nullptr},
      {"int after `x`", nullptr},
      {"int not", nullptr},
      {"int 12abc", nullptr},
      {"varchar(5) collate a-b", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const auto text = shell::columnTypeText(c.typed);
    if (!c.expected) {
      EXPECT_FALSE(text.has_value()) << text->toStdString();
    } else {
      ASSERT_TRUE(text.has_value());
      EXPECT_EQ(*text, c.expected);
    }
  }
}

class AddFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZEMRA_REQUIRE_DB();
    dbs_ = std::make_unique<test::ToolDatabases>();
    // a to e hold the table with two rows; c to e already have the column,
    // null in one row. f has no such table.
    for (const char* s : {"a", "b", "c", "d", "e"}) {
      const QString db = dbs_->name(s);
      QString sql = "create table t (id int);\ninsert into t values (1), (2);";
      if (QString(s) >= "c")
        sql += "\nalter table t add fnew varchar(10);\nupdate t set fnew = 'old' where id = 1;";
      dbs_->create(db, sql);
      institution_ << db;
    }
    dbs_->create(dbs_->name("f"), "create table other (id int);");
    // Left alone: another prefix, and the prefix in capitals.
    dbs_->create(dbs_->name("x", "other_"), "create table t (id int);");
    dbs_->create(dbs_->name("up", "TARNOVA3_"), "create table t (id int);");
    dbs_->signIn(institution_[0]);
    Dialogs::reset();
    window_ = new shell::AddFieldWindow;
    window_->show();
  }
  void TearDown() override {
    delete window_;
    dbs_.reset();
    Dialogs::reset();
  }
  QLineEdit* box(int i) { return window_->findChild<QLineEdit*>(QString("text(%1)").arg(i)); }
  void fill(const QString& table, const QString& field, const QString& type, const QString& value,
            bool remove, const QString& keyword = "74527452R") {
    box(0)->setText(table);
    box(1)->setText(field);
    box(3)->setText(type);
    box(4)->setText(value);
    box(2)->setText(keyword);
    window_->findChild<QCheckBox*>("chk(0)")->setChecked(remove);
  }
  void process() { QTest::mouseClick(window_->findChild<QPushButton*>("Command1"), Qt::LeftButton); }
  // fnew of each row of t, "-" where the column is missing, per database a to e.
  QStringList values() {
    QStringList out;
    for (const QString& db : institution_) {
      if (dbs_->scalar(db, "select count(*) from information_schema.columns where table_schema = '" +
                               db + "' and table_name = 't' and column_name = 'fnew'")
              .toInt() == 0) {
        out << "-";
        continue;
      }
      QStringList v;
      for (const QStringList& r : dbs_->rows(db, "select fnew from t order by id")) v << r[0];
      out << v.join(",");
    }
    return out;
  }
  QString currentDatabase() {
    QSqlQuery q(shell::mainConnection());
    q.exec("select database()");
    return q.next() ? q.value(0).toString() : QString();
  }

  std::unique_ptr<test::ToolDatabases> dbs_;
  QStringList institution_;
  QPointer<shell::AddFieldWindow> window_;
};

TEST_F(AddFieldTest, AddsWhereMissingAndFillsTheEmptyValuesElsewhere) {
  fill(" t ", " fnew ", " varchar(10) default null ", " x'y ", false);
  process();

  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Added in 2 databases!!"});
  EXPECT_EQ(Dialogs::shown()[0].icon, Icon::Information);
  // New columns get the value in every row; existing ones only where null.
  // The quote in the value is stored as typed.
  EXPECT_EQ(values(), (QStringList{"x'y,x'y", "x'y,x'y", "old,x'y", "old,x'y", "old,x'y"}));
  EXPECT_EQ(dbs_->scalar(institution_[0],
                         "select column_type from information_schema.columns where table_schema = '" +
                             institution_[0] + "' and table_name = 't' and column_name = 'fnew'")
                .toString(),
            "varchar(10)");
  // The database without the table, and the other prefixes, are untouched.
  EXPECT_EQ(dbs_->rows(dbs_->name("f"), "show tables"), (std::vector<QStringList>{{"other"}}));
  for (const QString& db : {dbs_->name("x", "other_"), dbs_->name("up", "TARNOVA3_")})
    EXPECT_EQ(dbs_->rows(db, "show columns from t").size(), 1u) << db.toStdString();
  // The status bar names the last institution database looked at.
  EXPECT_EQ(window_->findChild<QLabel*>("Panel1")->text(), "Creating Field in " + dbs_->name("f"));
  EXPECT_EQ(currentDatabase(), institution_[0]);

  // A second run adds nothing, and without a value changes nothing.
  Dialogs::reset();
  fill("t", "fnew", "varchar(10)", "", false);
  process();
  EXPECT_EQ(Dialogs::shownTexts(), QStringList{"Added in 0 databases!!"});
  EXPECT_EQ(values(), (QStringList{"x'y,x'y", "x'y,x'y", "old,x'y", "old,x'y", "old,x'y"}));
}

TEST_F(AddFieldTest, RemovesOnlyConfirmedColumns) {
  fill("t", "fnew", "varchar(10)", "", true);
  // First question, then one per database holding the column: c yes, d no, e yes.
  for (Answer a : {Answer::Yes, Answer::Yes, Answer::No, Answer::Yes}) Dialogs::queueAnswer(a);
  process();

  const QString q = "Are you sure about Removing Column fnew in ";
  EXPECT_EQ(Dialogs::shownTexts(),
            (QStringList{"Are you sure about Removing Column!!", q + institution_[2] + ".t",
                         q + institution_[3] + ".t", q + institution_[4] + ".t",
                         "Dropped column in 2 databases!!"}));
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Dialogs::shown()[size_t(i)].icon, Icon::Critical);
    EXPECT_EQ(Dialogs::shown()[size_t(i)].buttons, dialogs::Buttons::YesNo);
  }
  EXPECT_EQ(Dialogs::shown()[4].icon, Icon::Information);
  EXPECT_EQ(values(), (QStringList{"-", "-", "-", "old,<null>", "-"}));

  // A column that is nowhere: no question per database, nothing dropped.
  Dialogs::reset();
  fill("t", "fnone", "int", "", true);
  Dialogs::queueAnswer(Answer::Yes);
  process();
  EXPECT_EQ(Dialogs::shownTexts(),
            (QStringList{"Are you sure about Removing Column!!", "Dropped column in 0 databases!!"}));
  EXPECT_EQ(values(), (QStringList{"-", "-", "-", "old,<null>", "-"}));
}

TEST_F(AddFieldTest, RemoveWithAValueFillsOnlyWhereTheColumnStays) {
  // Filling a column just removed cannot be meant: it is filled only where
  // the operator kept it, and the run goes on to the other databases.
  fill("t", "fnew", "varchar(10)", "kept", true);
  for (Answer a : {Answer::Yes, Answer::Yes, Answer::No, Answer::Yes}) Dialogs::queueAnswer(a);
  process();
  EXPECT_EQ(Dialogs::shownTexts().last(), "Dropped column in 2 databases!!");
  EXPECT_EQ(values(), (QStringList{"-", "-", "-", "old,kept", "-"}));
}

TEST_F(AddFieldTest, RefusalsBeforeAnythingRuns) {
  const QString type = "varchar(10)";
  struct Case {
    const char* what;
    QString table, field, type, keyword;
    bool remove;
    std::vector<Answer> answers;
    QStringList messages;
    Icon lastIcon;
  } cases[] = {
      {"wrong keyword first, even with empty boxes", "", "", "", "74527452r", true, {},
       {"Invalid Keyword"}, Icon::Warning},
      {"keyword with a blank", "t", "fnew", type, "74527452R ", false, {}, {"Invalid Keyword"},
       Icon::Warning},
      {"No to the first question", "t", "fnew", type, "74527452R", true, {Answer::No},
       {"Are you sure about Removing Column!!"}, Icon::Critical},
      {"empty type also when removing", "t", "fnew", "", "74527452R", true, {Answer::Yes},
       {"Are you sure about Removing Column!!", "Table / Field name should be specified!!"},
       Icon::Warning},
      {"empty table", " ", "fnew", type, "74527452R", false, {},
       {"Table / Field name should be specified!!"}, Icon::Warning},
      {"empty field", "t", "", type, "74527452R", false, {},
       {"Table / Field name should be specified!!"}, Icon::Warning},
      {"table that is no plain name", "t; drop table t", "fnew", type, "74527452R", false, {},
       {"Table / Field name should hold only letters, digits and _!!"}, Icon::Warning},
      {"field that is no plain name", "t", "`fnew`", type, "74527452R", false, {},
       {"Table / Field name should hold only letters, digits and _!!"}, Icon::Warning},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Dialogs::reset();
    for (Answer a : c.answers) Dialogs::queueAnswer(a);
    fill(c.table, c.field, c.type, "v", c.remove, c.keyword);
    process();
    EXPECT_EQ(Dialogs::shownTexts(), c.messages);
    EXPECT_EQ(Dialogs::shown().back().icon, c.lastIcon);
    // The boxes keep what was typed.
    EXPECT_EQ(box(0)->text(), c.table);
    EXPECT_EQ(box(2)->text(), c.keyword);
  }
  Dialogs::reset();
  fill("t", "fnew", "int; drop table t", "", false);
  process();
  ASSERT_EQ(Dialogs::shown().size(), 1u);
  EXPECT_TRUE(Dialogs::shown()[0].text.startsWith("Type \"int; drop table t\" is not known"));
  EXPECT_EQ(values(), (QStringList{"-", "-", "old,<null>", "old,<null>", "old,<null>"}));
}

TEST_F(AddFieldTest, FirstFailureEndsTheRunAndKeepsWhatWasDone) {
  // In b the name t is a view: its columns are listed, but it cannot be altered.
  dbs_->exec(institution_[1], "drop table t;\ncreate view t as select 1 as id;");
  fill("t", "fcount", "int default 0", "5", false);
  process();

  ASSERT_EQ(Dialogs::shown().size(), 1u);
  EXPECT_TRUE(Dialogs::shown()[0].text.startsWith("1347 ")) << Dialogs::shown()[0].text.toStdString();
  EXPECT_EQ(Dialogs::shown()[0].icon, Icon::Warning);
  auto hasColumn = [&](const QString& db) {
    return dbs_->scalar(db, "select count(*) from information_schema.columns where table_schema = '" +
                                db + "' and column_name = 'fcount'")
               .toInt() > 0;
  };
  // a keeps its new, filled column; c to e are not touched.
  EXPECT_TRUE(hasColumn(institution_[0]));
  EXPECT_EQ(dbs_->rows(institution_[0], "select fcount from t order by id"),
            (std::vector<QStringList>{{"5"}, {"5"}}));
  for (int i : {2, 3, 4}) EXPECT_FALSE(hasColumn(institution_[i])) << i;
  EXPECT_EQ(currentDatabase(), institution_[0]);
}

TEST(AddFieldTool, OpenedModalFromTheMenuForEveryInstitution) {
  Dialogs::reset();
  shell::session().reset();
  shell::session().profile.instCode = "025";
  shell::session().profile.dbUser = "tarnova3_vemo";  // no run-query tool here
  shell::registerWindows();
  shell::MainWindow* main = shell::MainWindow::showMain();
  main->runCommand("N39");
  QWidget* w = shell::WindowRegistry::instance().window("addfield");
  ASSERT_NE(qobject_cast<shell::AddFieldWindow*>(w), nullptr);
  EXPECT_EQ(w->windowTitle(), "Add Field in all databases . . .");
  EXPECT_EQ(w->windowModality(), Qt::ApplicationModal);
  EXPECT_EQ(w->findChild<QPushButton*>("Command1")->text(), "&Process");
  EXPECT_EQ(w->findChild<QCheckBox*>("chk(0)")->text(), "&Remove");
  EXPECT_EQ(w->findChild<QLineEdit*>("text(2)")->echoMode(), QLineEdit::Password);
  QStringList labels;
  for (const char* name : {"text(0)", "text(1)", "text(3)", "text(4)", "text(2)"}) {
    QLineEdit* box = w->findChild<QLineEdit*>(name);
    ASSERT_NE(box, nullptr) << name;
    for (QLabel* l : w->findChildren<QLabel*>())
      if (l->buddy() == box) labels << l->text();
  }
  EXPECT_EQ(labels, (QStringList{"Table Name", "New Field", "Type", "Update Value", "Key word"}));
  // Focus entering a box selects its whole text.
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  QLineEdit* type = w->findChild<QLineEdit*>("text(3)");
  type->setText("varchar(20)");
  type->deselect();
  type->setFocus();
  QCoreApplication::processEvents();
  EXPECT_EQ(type->selectedText(), "varchar(20)");
  // Choosing the entry again brings the same window forward.
  main->runCommand("N39");
  EXPECT_EQ(shell::WindowRegistry::instance().window("addfield"), w);
  main->runCommand("N3A");
  EXPECT_EQ(shell::WindowRegistry::instance().window("runquery"), nullptr);
  shell::WindowRegistry::instance().closeAll();
  delete main;
}
