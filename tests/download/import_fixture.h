#pragma once
// A signed-in session on a fresh institution database with a program folder
// that has its CSV folder, the import run with a recording window stand-in,
// and readers for the office-system import files.
#include <QDate>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "download/import_file.h"
#include "download/import_run.h"
#include "platform/dialogs/dialogs.h"
#include "shell/connection.h"
#include "shell/session.h"
#include "support/mariadb_fixture.h"

// Readable failure output of texts and lists of texts.
static inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
static inline void PrintTo(const QStringList& l, std::ostream* os) {
  *os << "{";
  for (const QString& s : l) *os << "\n  \"" << s.toStdString() << '"';
  *os << " }";
}

namespace zemra::test {

// Records what the run shows instead of showing it.
class RecordingImportSink : public download::ImportSink {
 public:
  void setCaption(const QString& c) override {
    caption_ = c;
    captions << c;
  }
  QString caption() const override { return caption_; }
  void setProgressVisible(bool v) override { progressVisible = v; }
  void setProgress(int p) override { progress << p; }
  void setBusy(bool b) override { busy += b ? 1 : -1; }
  void yieldToWindow() override { ++yields; }
  void clearStatus() override { ++statusCleared; }
  void focusFirstBox() override { ++focusFirst; }

  QStringList captions;
  QList<int> progress;
  bool progressVisible = false;
  int busy = 0;
  int yields = 0;
  int statusCleared = 0;
  int focusFirst = 0;

 private:
  QString caption_;
};

class ImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZEMRA_REQUIRE_DB();
    dialogs::Dialogs::reset();
    db_ = std::make_unique<TestDatabase>();
    db_->signInSession();
    ASSERT_TRUE(QDir().mkpath(csvFolder()));
  }
  void TearDown() override {
    dialogs::Dialogs::reset();
    shell::closeConnection();
    db_.reset();
  }

  QString csvFolder() const { return db_->programFolder() + "/CSV"; }
  static QString today() { return QDate::currentDate().toString("ddMMyyyy"); }
  // <CSV>/<prefix><today>.csv
  QString file(const QString& prefix) const { return csvFolder() + "/" + prefix + today() + ".csv"; }

  // The lines of a file; every line must end in CR LF.
  static QStringList lines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
      ADD_FAILURE() << "cannot read " << path.toStdString();
      return {};
    }
    const QByteArray bytes = f.readAll();
    if (bytes.isEmpty()) return {};
    EXPECT_TRUE(bytes.endsWith("\r\n")) << path.toStdString();
    QString text = QString::fromLatin1(bytes);
    text.chop(2);
    return text.split("\r\n");
  }
  QStringList rows(const QString& sql) const {
    QStringList out;
    for (const QStringList& r : db_->rows(sql)) out << r.join(' ');
    return out;
  }

  // The whole range of every box, with a year and an examination type.
  static download::ImportInputs inputs(std::initializer_list<int> ticked, const QString& year = "2024",
                                       const QString& type = "1") {
    download::ImportInputs in;
    const char* const boxes[8] = {"0", "ZZZZZ", "0", "ZZZZZ", "0", "ZZZZZ", "0", "ZZZZZ"};
    for (int i = 0; i < 8; ++i) in.text[i] = boxes[i];
    in.text[8] = year;
    in.text[9] = type;
    const char* const captions[13] = {"&I.A. Marks", "&Pract. Marks", "&Exam Registration", "&Admission",
                                      "&Absent", "&Malpractice", "&RV / RT / Xerox",
                                      "&Upd. Post Office details (RV)", "&Upd. Post Office details (App.)",
                                      "(Fresh Only)", "&Upd. Post Office details (DC)",
                                      "&Upd. Post Office details (PM)", "&Exam Registration (DDE)"};
    for (int i = 0; i < 13; ++i) in.chkCaption[i] = captions[i];
    for (int b : ticked) in.chk[b] = true;
    return in;
  }

  void run(const download::ImportInputs& in) {
    download::runImport(in, state_, sink_);
    EXPECT_EQ(sink_.busy, 0) << "cursor not restored";
  }
  static QStringList shown() { return dialogs::Dialogs::shownTexts(); }

  std::unique_ptr<TestDatabase> db_;
  download::ImportState state_;
  RecordingImportSink sink_;
};

}  // namespace zemra::test
