// The demo's office tools of "Utilities" and "During Exam": the portal's
// message boards, office user accounts, the valuation statistics and the
// cluster examination centres.
#include <QDir>
#include <QTemporaryDir>
#include <QFile>
#include <QTextEdit>

#include "demo/demo_fixture.h"
#include "platform/dbase/folder.h"
#include "shell/session.h"
#include "support/ftp_test_server.h"
#include "support/master_data_office.h"

using namespace zemra;
using dialogs::Dialogs;

namespace {

using DemoUtilitiesTest = test::DemoTest;

TEST_F(DemoUtilitiesTest, MessageBoxPublishesTheFlashBoard) {
  QWidget* w = open("N31", "FRMMESSAGE");
  ASSERT_NE(w, nullptr);
  // The board text goes into the window's rich-text box. It is read back from the row whose
  // college code is '0'.
  get<QTextEdit>(w, "RTB(0)")->setPlainText("Examination applications close on 30 September");
  click(w, "cmdupdate(0)");
  EXPECT_EQ(messages(), QStringList{"Updated Successfully"});
  EXPECT_EQ(db_->scalar("select message from message_board where college_code = '0'").toString(),
            "Examination applications close on 30 September");
}

TEST_F(DemoUtilitiesTest, UserInfoCreatesAnOfficeUser) {
  QWidget* w = open("N34", "FRMPASS");
  ASSERT_NE(w, nullptr);
  // The first option button is chosen before the name is entered in box 3.
  get<QRadioButton>(w, "opt(0)")->click();
  box(w, 3)->setText("CLERK");
  auto* kind = get<QComboBox>(w, "cmb(0)");
  // findText returns -1 when "user" is absent, which would leave the combo with no choice.
  kind->setCurrentIndex(kind->findText("user"));
  click(w);
  EXPECT_EQ(messages(), QStringList{"User created sucessfully"});
  // Exactly one row: the user is created once, with that name and type.
  EXPECT_EQ(count("select count(*) from masuser where fusername = 'CLERK' and fusertype = 'user'"), 1);
}

TEST_F(DemoUtilitiesTest, ValuationStatisticsReachTheWeb) {
  // The office puts its valuation table into the program's CSV folder.
  ASSERT_TRUE(QFile::copy(officeDir() + "/office/VALUATION/mastabu.dbf", programFolder() + "/CSV/mastabu.dbf"));
  // The command runs straight from the menu, with no window to fill in.
  main_->runCommand("N71");
  EXPECT_EQ(messages(), QStringList{"Uploading Completed!!"});
  EXPECT_GT(count("select count(*) from mastabu"), 0);
}

TEST_F(DemoUtilitiesTest, ClusterUpdatePlacesTheTeacherEducationCandidates) {
  // Counts distinct BED1 candidates who are marked present on some subject and have a receipt
  // date.
  const qlonglong candidates = count(
      "select count(distinct s.fregno) from candsum s join canddet d on d.fdegree = s.fdegree and d.fregno = s.fregno"
      " where s.fdegree = 'BED1' and d.fpresent = 'P' and ifnull(s.frecptdate,'') <> ''");
  ASSERT_GT(candidates, 0) << "the demo has no candidate of BED1";
  // All distinct BED1 exam letters joined in order with no separator. This is the second answer
  // the command asks for.
  const QString letters =
      db_->scalar("select group_concat(distinct fexamno order by fexamno separator '') from candsum where fdegree = 'BED1'")
          .toString();
  // Inputs are used in the order the prompts come: first "ED", then the letters.
  Dialogs::queueInput(QString("ED"));
  Dialogs::queueInput(letters);
  main_->runCommand("N72");
  EXPECT_EQ(messages(), QStringList{"completed!!"});
  // The number of BED1 rows placed in centre X01 or X02 must equal the number of counted
  // candidates.
  EXPECT_EQ(count("select count(*) from candsum where fdegree = 'BED1' and fcntrcodep in ('X01', 'X02')"), candidates);
}

TEST_F(DemoUtilitiesTest, ImportTeachersDataAppendsTheEligibleTeachers) {
  const QString cms = officeDir() + "/office/CMS";
  // Three replies in prompt order: Yes, then the folder path, then No.
  Dialogs::queueAnswer(dialogs::Answer::Yes);
  Dialogs::queueInput(cms);
  Dialogs::queueAnswer(dialogs::Answer::No);  // the folder's own program is not run
  main_->runCommand("N58");
  // value() yields an empty string on an empty list, where last() would fail. The full message
  // list is printed on mismatch.
  EXPECT_EQ(messages().value(messages().size() - 1), "Import Completed!!") << messages().join("|").toStdString();
  dbase::Folder office;
  QString error;
  ASSERT_TRUE(office.open(cms, &error)) << error.toStdString();
  dbase::Cursor c = office.select("select fteachcode from masteach");
  qlonglong rows = 0;
  while (c.next()) ++rows;
  // The three teachers the office had and every other eligible one.
  EXPECT_EQ(rows,
            3 + count("select count(*) from masteach where fvalelig = 'Yes' and fteachcode > 'T003'"));
}

TEST_F(DemoUtilitiesTest, RenamePhotosCopiesThePhotosUnderTheRegisterNumbers) {
  // The photo download leaves the web's photo store in the program folder.
  const QString store = officeDir() + "/office/PHOTOS/Adm";
  QDir().mkpath(programFolder() + "/Photos/Adm");
  // Copies each degree subfolder of the store, with its files, under Photos/Adm in the program
  // folder.
  for (const QString& degree : QDir(store).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QDir().mkpath(programFolder() + "/Photos/Adm/" + degree);
    for (const QString& f : QDir(store + "/" + degree).entryList(QDir::Files))
      ASSERT_TRUE(QFile::copy(store + "/" + degree + "/" + f, programFolder() + "/Photos/Adm/" + degree + "/" + f));
  }
  const qlonglong withPhoto = count("select count(*) from student where ifnull(fphotopath,'') <> ''");
  ASSERT_GT(withPhoto, 0);
  QWidget* w = open("N42", "FRMRENAMEPHOTOS");
  ASSERT_NE(w, nullptr);
  click(w, "Command1");
  EXPECT_EQ(messages(), QStringList{"Completed!!"});
  // The renamed photos are counted directly in Photos, not in its subfolders.
  const QStringList photos = QDir(programFolder() + "/Photos").entryList({"*.jpg"}, QDir::Files);
  EXPECT_EQ(photos.size(), withPhoto);
  // One photo per student with a photo path, each named after the student's register number plus
  // ".jpg".
  for (const QStringList& r : db_->rows("select fregno from student where ifnull(fphotopath,'') <> ''"))
    EXPECT_TRUE(photos.contains(r[0] + ".jpg")) << r[0].toStdString();
}

TEST_F(DemoUtilitiesTest, UploadMcfSendsTheOfficeDayLog) {
  // Removes the demo's day-log rows from the central table. It runs before the command, so an
  // earlier run leaves no rows behind, and again at the end.
  const auto cleanCentral = [this] {
    db_->exec("delete from tarnova3_empty.daylog where funivcode = '999' and fcompname like 'DEMO-PC%'");
  };
  cleanCentral();
  test::setInstallValue("Transfers", "DayLogFolder", officeDir() + "/office/DAYLOG");
  main_->runCommand("N38");
  EXPECT_EQ(messages(), QStringList{"Uploaded Successfully"});
  // The rows not sent before: the second day's eight.
  EXPECT_EQ(count("select count(*) from tarnova3_empty.daylog where funivcode = '999' and fcompname like 'DEMO-PC%'"),
            8);
  cleanCentral();
}

TEST_F(DemoUtilitiesTest, SspUploadSendsTheSecondYearsFirstYearMarks) {
  // From exams C and D, picks the degree and exam with the most students. Column 2 holds that
  // count and becomes the expected row count.
  const auto exam = db_->rows(
      "select fdegree, fexamno, count(*) from student where fexamno in ('C', 'D') group by 1, 2 order by 3 desc limit 1");
  ASSERT_FALSE(exam.empty()) << "the demo has no second-year students";
  // The same filter is used for the cleanup before and after and for the checks, so only rows of
  // this degree and the demo's students are touched.
  const QString clean = "delete from tarnova3_comexam.ssp_univ_marks where funivcode = '999' and fdegree = '" +
                        exam[0][0] + "' and University_Registration_Number in (select fregno from student)";
  db_->exec(clean);
  QWidget* w = open("N36", "SSPUPLOAD");
  ASSERT_NE(w, nullptr);
  // Typed as the operator types them: the boxes upper-case the path, which
  // still finds the folder.
  const QStringList boxes{exam[0][0], exam[0][1], "U0000000", "U9999999", "2025", officeDir() + "/office/SSP", "UG"};
  for (int i = 0; i < boxes.size(); ++i) type(w, i, boxes[i]);
  EXPECT_EQ(box(w, 5)->text(), boxes[5].toUpper());
  click(w);
  EXPECT_EQ(messages(), QStringList{"Updation Successful"});
  // One uploaded row per student of the chosen degree and exam.
  EXPECT_EQ(count("select count(*) from tarnova3_comexam.ssp_univ_marks where funivcode = '999' and fdegree = '" +
                  exam[0][0] + "' and University_Registration_Number in (select fregno from student)"),
            exam[0][2].toLongLong());
  // The rows carry the portal's names of the course and the colleges.
  EXPECT_EQ(count("select count(*) from tarnova3_comexam.ssp_univ_marks where funivcode = '999' and fdegree = '" +
                  exam[0][0] + "' and University_Registration_Number in (select fregno from student)"
                  " and ifnull(Previous_Year_SSP_Discipline_Code,'') = ''"),
            0);
  db_->exec(clean);
}

TEST_F(DemoUtilitiesTest, UploadPcFilesSendsTheScannedScriptsOfThePhotocopyApplications) {
  // The installation's cloud-storage client: here one that records its
  // arguments and reports each upload done.
  const QString client = programFolder() + "/cloud-client";
  {
    QFile f(client);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"$(dirname \"$0\")/cloud-args.txt\"\n"
            "echo 'Completed 1.0 KiB/1.0 KiB (1.0 KiB/s) with 1 file(s) remaining'; echo \"upload: $3 to $4\"\n");
  }
  // Only the owner may read, write and run the script. Without the execute bit the client could
  // not be started.
  QFile::setPermissions(client, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  test::setInstallValue("Cloud", "Program", client);
  const QString pc = officeDir() + "/office/PCFILES";
  // The expected count comes from the PDFs in the folder before the upload.
  const qlonglong scripts = QDir(pc).entryList({"*.pdf"}, QDir::Files).size();
  ASSERT_GT(scripts, 0);
  QWidget* w = open("N35", "FRMUPDPC");
  ASSERT_NE(w, nullptr);
  // Typed as the operator types them: both paths upper-cased by the boxes.
  type(w, 0, pc);
  type(w, 1, pc);
  type(w, 2, "20241");
  EXPECT_EQ(box(w, 0)->text(), pc.toUpper());
  // The view button is pressed before the upload button.
  click(w, "cmdview");
  click(w);
  EXPECT_EQ(messages(), QStringList{"Uploading completed!!"});
  // Every PDF ends up in the UPLOADED subfolder.
  EXPECT_EQ(QDir(pc + "/UPLOADED").entryList({"*.pdf"}, QDir::Files).size(), scripts);
  // Each copy is recorded on its paid photocopy application.
  EXPECT_EQ(count("select count(*) from res_stud where fcorrtype = 'XR' and ifnull(fxrpath,'') <> ''"), scripts);
}

TEST_F(DemoUtilitiesTest, DownloadPhotosFetchesTheStudentsPhotosFromThePhotoStore) {
  // The web's photo store, served by an FTP server of the test as the
  // installation's photo server serves it: under the institution's short code
  // (institution 026's installation row names "inst026").
  setInstitution("026");
  shell::session().profile.instShortCode = "inst026";
  QTemporaryDir store;
  ASSERT_TRUE(store.isValid());
  // Photos are served under httpdocs/inst026/student_photos, one subfolder per degree, as copied
  // below.
  const QString served = store.path() + "/httpdocs/inst026/student_photos";
  const QString photos = officeDir() + "/office/PHOTOS/Adm";
  for (const QString& degree : QDir(photos).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QDir().mkpath(served + "/" + degree);
    for (const QString& f : QDir(photos + "/" + degree).entryList(QDir::Files))
      ASSERT_TRUE(QFile::copy(photos + "/" + degree + "/" + f, served + "/" + degree + "/" + f));
  }
  test::FtpTestServer server;
  QString why;
  // With no FTP server the test is skipped rather than failed.
  if (!server.start(store.path(), &why)) GTEST_SKIP() << why.toStdString();
  test::setInstallValue("PhotoFtp", "Host", server.host());
  test::setInstallValue("PhotoFtp", "User", "anonymous");
  test::setInstallValue("PhotoFtp", "TimeoutSeconds", "20");
  // Picks the degree and college with the most students having a photo path. Column 2 is how many
  // photos should arrive.
  const auto pick = db_->rows(
      "select fdegree, fcollcode, count(*) from student where ifnull(fphotopath,'') <> ''"
      " group by fdegree, fcollcode order by 3 desc limit 1");
  ASSERT_FALSE(pick.empty());
  QWidget* w = open("N41", "FRMDOWNLOAD");
  ASSERT_NE(w, nullptr);
  // Degree, the college twice, then the register-number bounds.
  const QStringList boxes{pick[0][0], pick[0][1], pick[0][1], "U0000000", "U9999999"};
  for (int i = 0; i < boxes.size(); ++i) box(w, i)->setText(boxes[i]);
  click(w, "cmdDownload");
  // The download lands in the program folder's lower-case photos folder.
  const QStringList fetched = QDir(programFolder() + "/photos").entryList({"*.jpg"}, QDir::Files);
  EXPECT_EQ(fetched.size(), pick[0][2].toLongLong());
  EXPECT_TRUE(messages().isEmpty()) << messages().join("|").toStdString();
}

}  // namespace
