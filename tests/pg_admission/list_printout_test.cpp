// The merit list as the office prints it: the written workbook is converted to
// PDF by LibreOffice (headless) and its text read back, so the headings and the
// page header are checked as they show on paper, not as cell XML.
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "merit_fixture.h"

using namespace zemra;

namespace {

class ListPrintoutTest : public test::MeritDbTest {
 protected:
  // The printed text of a workbook, its white space collapsed.
  static QString printed(const QString& workbook, QString& why) {
    QTemporaryDir out;
    if (!test::convertWithLibreOffice(workbook, "pdf", out.path(), why)) return {};
    const QString pdf = out.filePath(QFileInfo(workbook).completeBaseName() + ".pdf");
    if (!QFileInfo::exists(pdf)) {
      if (why.isEmpty()) why = "LibreOffice wrote no PDF";
      return {};
    }
    const QString text = test::runTool(QStringLiteral("pdftotext"), {"-layout", pdf, "-"}, 60, why);
    return text.simplified();
  }
};

TEST_F(ListPrintoutTest, TheMeritListPrintsItsHeaderAndHeadings) {
  if (QStandardPaths::findExecutable("libreoffice").isEmpty() || QStandardPaths::findExecutable("pdftotext").isEmpty())
    GTEST_SKIP() << "LibreOffice or pdftotext is not installed (scripts/deps installs both)";
  generate(window(), "MSCPH", "MSCPH", "");
  ASSERT_EQ(messages(), QStringList({"Generated!!"}));
  ASSERT_EQ(viewed().size(), 1);
  QString why;
  const QString text = printed(viewed()[0], why);
  ASSERT_FALSE(text.isEmpty()) << why.toStdString();
  // The three header lines.
  for (const char* shown :
       {"Test University", "Campus Road",
        "Provisional Merit List for the Admission to Master of Science in Physics a for the Academic year 2021-22"
        " (2nd Round)",
        // Headings standing in cells merged over the two heading rows, the
        // group heading and its sub-headings, and the first applicant.
        "Sl. No.", "App. No.", "Name of the Candidate", "Qual.", "Marks in Cognate Subject", "Rank", "Asha", "NSS, SP"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << "\n" << text.toStdString();
  EXPECT_TRUE(text.contains(QRegularExpression("\\bI II III IV V VI\\b"))) << text.toStdString();
  // Every page carries "page of pages" below.
  EXPECT_TRUE(text.contains(QRegularExpression("\\b1 of [1-9]\\b"))) << text.toStdString();
}

}  // namespace
