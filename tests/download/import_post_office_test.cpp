// The post-office payment import: the payment file staged in tmppostoffice,
// the payments of one kind matched to the pending post-office applications
// and services, the application kind's registration fees, subjects and fee
// lines, and the mismatch report.
#include <QTextStream>

#include "import_fixture.h"
#include "support/other_server.h"

using namespace zemra;
using dialogs::Answer;
using dialogs::Dialogs;

namespace {

// The first line of a payment file must equal this header; a file whose first line differs is
// refused with Invalid data format.
const char* const kHeader = "REFERENCE NO,REG NO,AMOUNT,MOBILE,NAME,OFFICE,DATE,SERIAL";

class ImportPostOfficeTest : public test::ImportTest {
 protected:
  // Writes the payment file (lines joined by CR LF) and queues its choice.
  QString paymentFile(const QStringList& lines) {
    // The file sits outside the CSV folder, where the run writes its POSTOFF.csv staging copy.
    const QString path = db_->programFolder() + "/payments.txt";
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    // Every line, the last included, ends in CR LF, and an empty list leaves an empty file.
    for (const QString& l : lines) f.write(l.toLatin1() + "\r\n");
    // The queued path answers the run's file choice.
    Dialogs::queuePath(path);
    return path;
  }
  void runKind(int box) { run(inputs({box})); }
  // Keeps only the records of kind message, which are the texts the run showed.
  static QStringList messages() {
    QStringList out;
    for (const auto& s : Dialogs::shown())
      if (s.kind == "message") out << s.text;
    return out;
  }
  static QString todayIso() { return QDate::currentDate().toString("yyyy-MM-dd"); }
  // The report is dated like the marks files, as PO_MISMATCH followed by ddMMyyyy and .csv.
  QString mismatchReport() const { return file("PO_MISMATCH"); }
};

// Box 7 takes the lines whose reference starts with 2 and matches them to the POSTOFFICE rows of
// res_stud that still have no acknowledgement.
TEST_F(ImportPostOfficeTest, ServicePaymentsAreAcknowledgedOnceAndTheRestReported) {
  // Application 2001 has two subjects, one with an empty rather than a null acknowledgement date,
  // and both count as pending; 2004 was paid online and 2005 was acknowledged earlier.
  db_->exec("insert into res_stud (appno, fdegree, fregno, fsubcode, fpaymentype, fackdate, fackuser) values"
            " ('2001', 'BA', 'R1', 'S1', 'POSTOFFICE', null, null),"
            " ('2001', 'BA', 'R1', 'S2', 'POSTOFFICE', '', null),"
            " ('2002', 'BA', 'R2', 'S1', 'POSTOFFICE', null, null),"
            " ('2004', 'BA', 'R4', 'S1', 'ONLINE', null, null),"
            " ('2005', 'BA', 'R5', 'S1', 'POSTOFFICE', '2024-01-01', 'old')");
  paymentFile({kHeader,
               "2001,r1,500,9845,Asha O'Neil,PO1,05/03/2024,S1",
               // An empty fourth field: the later fields move one place left.
               "2002,R2,400,,PO2,Name2,Ignored,07/03/2024",
               "1003,R3,300,9845,Appl,PO3,05/03/2024,S3",   // another kind
               "2abc,r9,100,9845,Nobody,PO4,05/03/2024,S4",  // lower-case reference
               "2004,R4,100,9845,Online,PO5,05/03/2024,S5",  // paid online: never updated
               "2005,R5,100,9845,Earlier,PO6,05/03/2024,S6",  // acknowledged earlier
               "2006,R6,100,9845,BadDate,PO7,notadate,S7"});  // no date: not staged, reported
  runKind(7);
  // References and registration numbers are upper-cased (2abc becomes 2ABC), the apostrophe
  // becomes a backtick, the degree is XXXXX and the date is stored as yyyy-MM-dd. 1003 belongs to
  // another kind and 2006 has no date, so neither is staged. Unmatched lines are marked F, while
  // 2005, acknowledged earlier, stays unmarked.
  EXPECT_EQ(rows("select frefno, fregno, fdegree, famount, fname, ftrandate, ifnull(fupdated,'-') from tmppostoffice"
                 " order by frefno"),
            QStringList({"2001 R1 XXXXX 500 Asha O`Neil 2024-03-05 -", "2002 R2 XXXXX 400 Name2 2024-03-07 -",
                         "2004 R4 XXXXX 100 Online 2024-03-05 F", "2005 R5 XXXXX 100 Earlier 2024-03-05 -",
                         "2ABC R9 XXXXX 100 Nobody 2024-03-05 F"}));
  // The remarks keep the whole payment line as read, with the apostrophe already replaced.
  const QString line1 = "2001,r1,500,9845,Asha O`Neil,PO1,05/03/2024,S1";
  // Each pending subject row takes the transaction date as its acknowledgement date and today as
  // its receipt date.
  EXPECT_EQ(rows("select appno, fsubcode, fpaymentstatus, fpaymentconfirm, fackdate, funivrecdate, fackuser,"
                 " fchallanno, fpaymentremarks from res_stud where appno in ('2001', '2002') order by appno, fsubcode"),
            QStringList({"2001 S1 success success 2024-03-05 " + todayIso() + " Quorin-ADMIN 124 " + line1,
                         "2001 S2 success success 2024-03-05 " + todayIso() + " Quorin-ADMIN 124 " + line1,
                         "2002 S1 success success 2024-03-07 " + todayIso() + " Quorin-ADMIN 124 "
                         "2002,R2,400,,PO2,Name2,Ignored,07/03/2024"}));
  // The online row and the earlier acknowledgement are left as they were.
  EXPECT_EQ(rows("select appno, ifnull(fpaymentstatus,'-'), ifnull(fackdate,'-'), ifnull(fackuser,'-') from res_stud"
                 " where appno in ('2004', '2005') order by appno"),
            QStringList({"2004 - - -", "2005 - 2024-01-01 old"}));
  // The report numbers its lines from 1 and gives each line as written in the file, so 2abc keeps
  // its lower case; here the undated 2006 line comes last.
  EXPECT_EQ(lines(mismatchReport()),
            QStringList({"SL NO.,REFERENCE NUMBER,NAME OF CANDIDATE,REGISTRATION NUMBER,CENTRE/DEGREE CODE,AMOUNT,"
                         "MOBILE NUMBER,Receipt Number,Post Office,Pincode,Transaction Date,Trans Serial,Account Date",
                         "1,2004,R4,100,9845,Online,PO5,05/03/2024,S5", "2,2abc,r9,100,9845,Nobody,PO4,05/03/2024,S4",
                         "3,2006,R6,100,9845,BadDate,PO7,notadate,S7"}));
  // The last message counts the undated lines, which here is one.
  EXPECT_EQ(messages(), QStringList({"Are you sure about importing the post office file",
                                     "Mismatch report saved in " + QDir::toNativeSeparators(mismatchReport()),
                                     "Updated Successfully\n\n1 payment line(s) without a readable transaction date "
                                     "were not applied; they are listed in the mismatch report."}));
  // After the run the caption is back to its plain text.
  EXPECT_EQ(sink_.caption(), "Import Utility . . .");
}

TEST_F(ImportPostOfficeTest, ApplicationPaymentsCarryFeesSubjectsAndFeeLines) {
  // The same import runs twice, answering Yes and then No to the question whether to insert into
  // canddet.
  for (const Answer answer : {Answer::Yes, Answer::No}) {
    SCOPED_TRACE(answer == Answer::Yes ? "insert" : "no insert");
    // Both passes share one database, so the tables are emptied first.
    db_->exec("delete from appcandsum; delete from candsum; delete from canddet; delete from appcanddet;"
              " delete from appstudfee; delete from studfee");
    // 1001 is a pending post-office application; 1002 was paid online and must stay as it is.
    db_->exec("insert into appcandsum (appno, fdegree, fregno, fexamno, fcollcode, fexamfeea, fexamfeeb, fpaymentype,"
              " fpaymentstatus) values ('1001', 'BA', 'R1', 'A', 'C001', 300, 200, 'POSTOFFICE', null),"
              " ('1002', 'BA', 'R2', 'A', 'C001', 300, null, 'ONLINE', 'success')");
    db_->exec("insert into candsum (fdegree, fregno, fcollcode, fexamfeea, fexamfeeb, ftotalfee) values"
              " ('BA', 'R1', 'C009', 0, 150, 150)");
    db_->exec("insert into canddet (fdegree, fexamno, fregno, fsubcode, fcollcode, fpresent, finserted) values"
              " ('BA', 'A', 'R1', 'S1', 'C009', null, null)");
    // S1 is already in canddet and S2 is not; the P that 1002 has in fdeleted is set to F, as is
    // 1001 S1.
    db_->exec("insert into appcanddet (appno, fdegree, fexamno, fregno, fsubcode, fpresent, finserted, fyear,"
              " fexamtype, fdeleted) values ('1001', 'BA', 'A', 'R1', 'S1', 'P', 'F', '2024', '1', null),"
              " ('1001', 'BA', 'A', 'R1', 'S2', 'P', 'T', '2024', '1', null),"
              " ('1002', 'BA', 'A', 'R2', 'S1', 'P', 'T', '2024', '1', 'P')");  // left by an interrupted import
    // F01 has two lines, 100 and 20, which sum to the 120 expected in studfee in place of its 50;
    // F02's null amount becomes 0.
    db_->exec("insert into appstudfee (appno, fdegree, fexamno, fcollcode, fregno, ffeecode, famount) values"
              " ('1001', 'BA', 'A', 'C001', 'R1', 'F01', 100), ('1001', 'BA', 'A', 'C001', 'R1', 'F01', 20),"
              " ('1001', 'BA', 'A', 'C001', 'R1', 'F02', null)");
    db_->exec("insert into studfee (fdegree, fexamno, fcollcode, fregno, ffeecode, famount) values"
              " ('BA', 'A', 'C001', 'R1', 'F01', 50)");
    // Cleared so that messages() holds only the texts of this pass.
    Dialogs::reset();
    // The 2001 line belongs to the service kind and is passed over without a report.
    paymentFile({kHeader, "1001,R1,500,9845,Asha,PO1,05/03/2024,S1", "2001,R1,500,9845,Other,PO1,05/03/2024,S1"});
    Dialogs::queueAnswer(Answer::Yes);  // the confirmation
    Dialogs::queueAnswer(answer);       // insert into canddet
    runKind(8);

    // The application takes today as its receipt date and the transaction date as its
    // acknowledgement date.
    EXPECT_EQ(rows("select appno, ifnull(fpaymentstatus,'-'), ifnull(frecptdate,'-'), ifnull(fackdate,'-'),"
                   " ifnull(fackuser,'-') from appcandsum order by appno"),
              QStringList({"1001 success " + todayIso() + " 2024-03-05 Quorin-po", "1002 success - - -"}));
    EXPECT_EQ(rows("select fexamfeea, fexamfeeb, ftotalfee, frecptdate from candsum"),
              QStringList({"300 150 500 " + todayIso()}));
    // S1 takes the presence and insert marks of its application row and the college from candsum;
    // S2 is added only when the question is answered Yes.
    QStringList detail = {"A S1 C009 P F"};
    if (answer == Answer::Yes) detail << "A S2 C009 P T";
    EXPECT_EQ(rows("select fexamno, fsubcode, fcollcode, fpresent, finserted from canddet order by fsubcode"), detail);
    // 1001 S2 keeps a null fdeleted in both passes.
    EXPECT_EQ(rows("select appno, fsubcode, ifnull(fdeleted,'-') from appcanddet order by appno, fsubcode"),
              QStringList({"1001 S1 F", "1001 S2 -", "1002 S1 F"}));
    EXPECT_EQ(rows("select ffeecode, famount from studfee order by ffeecode"), QStringList({"F01 120", "F02 0"}));
    EXPECT_EQ(messages(), QStringList({"Are you sure about importing the post office file",
                                       "Do you want to insert records into canddet", "Updated Successfully"}));
    EXPECT_FALSE(QFile::exists(mismatchReport()));
  }
}

// The DC kind (box 10, dctran) and the PM kind (box 11, servtran) each match the lines of their
// own digit to unpaid POSTOFFICE transactions.
TEST_F(ImportPostOfficeTest, DcAndPmPaymentsMarkTheirTransactions) {
  struct Case {
    int box;
    const char* table;
    const char* digit;
    QStringList staged;  // references staged
  };
  // DC stages only the lines that start with 3, while PM also stages the 1001 line of another
  // kind.
  const Case cases[] = {
      {10, "dctran", "3", {"3001", "3002"}},
      // The PM kind stages lines of any digit, but matches only its own.
      {11, "servtran", "4", {"1001", "4001", "4002"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    Dialogs::reset();
    // Removed so that the report checked below comes from this case's run.
    QFile::remove(mismatchReport());
    const QString t = c.table;
    const QString d = c.digit;
    // The 001 row is unpaid; the 002 row was paid earlier and must keep its date and remarks.
    db_->exec("insert into " + t + " (fappno, fpaytype, fpaystatus, fpaydate, fpayremarks) values"
              " ('" + d + "001', 'POSTOFFICE', null, null, null), ('" + d + "002', 'POSTOFFICE', 'success',"
              " '2024-01-01', 'earlier')");
    // Lines of seven fields, with no serial, are accepted; the 003 line has no transaction row.
    paymentFile({kHeader, "1001,R1,1,9,N,P,05/03/2024", d + "001,R1,1,9,N,P,05/03/2024,x",
                 d + "002,R2,1,9,N,P,06/03/2024", d + "003,R3,1,9,N,P,06/03/2024"});
    runKind(c.box);
    QStringList refs = rows("select frefno from tmppostoffice order by frefno");
    EXPECT_EQ(refs, c.staged + QStringList{d + "003"});
    // The 001 row takes the transaction date and its payment line as remarks.
    EXPECT_EQ(rows("select fappno, fpaystatus, fpaydate, fpayremarks from " + t + " order by fappno"),
              QStringList({d + "001 success 2024-03-05 " + d + "001,R1,1,9,N,P,05/03/2024,x",
                           d + "002 success 2024-01-01 earlier"}));
    // Only the line without a transaction row is reported; the one paid earlier is not.
    EXPECT_EQ(lines(mismatchReport()).mid(1), QStringList({"1," + d + "003,R3,1,9,N,P,06/03/2024"}));
  }
}

TEST_F(ImportPostOfficeTest, FilesThatAreNotImported) {
  // A row left by an earlier import shows whether each case below touches the staging table.
  db_->exec("insert into tmppostoffice (frefno, fupdated) values ('2999', 'F')");
  // The staging copy is written into the CSV folder, and its name carries no date.
  const QString staging = csvFolder() + "/POSTOFF.csv";

  // No file chosen.
  run(inputs({7}));
  // With no path queued, no file is chosen.
  EXPECT_EQ(messages(), QStringList({"Select valid file"}));

  // Not confirmed.
  Dialogs::reset();
  paymentFile({kHeader, "2001,R1,1,9,N,P,05/03/2024"});
  // Refusing the confirmation stops the run before the staging copy is written.
  Dialogs::queueAnswer(Answer::No);
  run(inputs({7}));
  EXPECT_EQ(messages(), QStringList({"Are you sure about importing the post office file"}));
  EXPECT_FALSE(QFile::exists(staging));

  // A first line that is no header: nothing is uploaded, the staging file is empty.
  Dialogs::reset();
  // Without the header the run still writes the staging copy but leaves it empty, and the staging
  // table keeps its row.
  paymentFile({"2001,R1,1,9,N,P,05/03/2024"});
  run(inputs({7}));
  EXPECT_EQ(messages(), QStringList({"Are you sure about importing the post office file", "Invalid data format"}));
  EXPECT_EQ(QFileInfo(staging).size(), 0);
  EXPECT_EQ(rows("select frefno from tmppostoffice"), QStringList({"2999"}));

  // An empty file does not touch the database either.
  Dialogs::reset();
  // An empty file still reports success.
  paymentFile({});
  run(inputs({7}));
  EXPECT_EQ(messages().last(), "Updated Successfully");
  EXPECT_EQ(rows("select frefno from tmppostoffice"), QStringList({"2999"}));

  // A file with its header alone empties the staging table; no report.
  Dialogs::reset();
  // The header alone empties the staging table and, with no lines to match, writes no report.
  paymentFile({kHeader});
  run(inputs({7}));
  EXPECT_EQ(messages().last(), "Updated Successfully");
  EXPECT_EQ(rows("select frefno from tmppostoffice"), QStringList());
  EXPECT_FALSE(QFile::exists(mismatchReport()));
}

TEST_F(ImportPostOfficeTest, ABadLineOfTheKindStopsTheRunBeforeTheUpload) {
  db_->exec("insert into tmppostoffice (frefno, fupdated) values ('2999', 'F')");
  // A short line of another kind is skipped; one of the kind ends the run.
  paymentFile({kHeader, "1001,R1,1", "2001,R1,1,,N,P,05/03/2024"});
  // Set beforehand to show that the bad line clears it.
  state_.continueImport = true;
  run(inputs({7}));
  EXPECT_EQ(messages(), QStringList({"Are you sure about importing the post office file",
                                     "Line 3 of the post office file has fewer than seven fields"}));
  EXPECT_EQ(Dialogs::shown().back().icon, dialogs::Icon::Warning);
  EXPECT_FALSE(state_.continueImport);
  EXPECT_EQ(rows("select frefno from tmppostoffice"), QStringList({"2999"}));

  Dialogs::reset();
  // The trailing empty string writes an empty third line.
  paymentFile({kHeader, "2001,R1,1,9,N,P,05/03/2024", ""});
  run(inputs({7}));
  EXPECT_EQ(messages().last(), "Line 3 of the post office file is empty");
  EXPECT_EQ(rows("select frefno from tmppostoffice"), QStringList({"2999"}));
}

// Boxes 8 and 10 are both ticked, but only the application kind runs, so the 3001 line is not
// staged.
TEST_F(ImportPostOfficeTest, OnlyTheFirstTickedKindRunsAndABarStaysInItsField) {
  db_->exec("insert into appcandsum (appno, fdegree, fregno, fpaymentype) values ('1001', 'BA', 'R1', 'POSTOFFICE')");
  // A "|" in the payment line stays where it stands, the columns after it unshifted.
  paymentFile({kHeader, "1001,R1,500,9,Ram|Kumar,P,05/03/2024,S|1", "3001,R1,1,9,N,P,05/03/2024"});
  // Yes confirms the import and No answers the canddet question.
  Dialogs::queueAnswer(Answer::Yes);
  Dialogs::queueAnswer(Answer::No);
  run(inputs({8, 10}));
  // The bar stays in the name and in the stored line, and the date still comes from the seventh
  // field.
  EXPECT_EQ(rows("select frefno, fname, ftrandate, fremarks, ifnull(fupdated,'-') from tmppostoffice"),
            QStringList({"1001 Ram|Kumar 2024-03-05 1001,R1,500,9,Ram|Kumar,P,05/03/2024,S|1 -"}));
}

// The whole seventh field is read as a date in several forms; a field with trailing text or an
// impossible day is not applied and is reported.
TEST_F(ImportPostOfficeTest, TheWholeDateFieldIsReadAndNoPaymentIsLostWithoutTrace) {
  db_->exec("insert into dctran (fappno, fpaytype) values ('3001', 'POSTOFFICE'), ('3002', 'POSTOFFICE'),"
            " ('3003', 'POSTOFFICE'), ('3004', 'POSTOFFICE'), ('3005', 'POSTOFFICE'), ('3006', 'POSTOFFICE')");
  paymentFile({kHeader,
               "3001,R1,100,9845,A,PO,15-May-2024,S1",       // month by name
               "3002,R2,100,9845,B,PO,1/5/2024 10:30,S2",    // with a time of day
               "3003,R3,100,9845,C,PO,26/05/2024xyz,S3",     // not a date as a whole
               "3004,R4,100,9845,D,PO,2024-05-27,S4",
               "3005,R5,100,9845,E,PO,31/02/2024,S5",        // no such day
               "3006,R6,100,9845,F,PO,03.06.2024 4:05 PM,S6"});
  runKind(10);
  // 15-May-2024, 1/5/2024 10:30, 2024-05-27 and 03.06.2024 4:05 PM give 2024-05-15, 2024-05-01,
  // 2024-05-27 and 2024-06-03, so 1/5 and 03.06 are read day first.
  EXPECT_EQ(rows("select fappno, ifnull(fpaystatus,'-'), ifnull(fpaydate,'-') from dctran order by fappno"),
            QStringList({"3001 success 2024-05-15", "3002 success 2024-05-01", "3003 - -", "3004 success 2024-05-27",
                         "3005 - -", "3006 success 2024-06-03"}));
  const QStringList report = lines(mismatchReport());
  // The two undated lines are the only entries in the report; the success message counts them and
  // carries a warning icon.
  EXPECT_EQ(report.mid(1), QStringList({"1,3003,R3,100,9845,C,PO,26/05/2024xyz,S3", "2,3005,R5,100,9845,E,PO,31/02/2024,S5"}));
  EXPECT_EQ(messages().last(), "Updated Successfully\n\n2 payment line(s) without a readable transaction date were not "
                               "applied; they are listed in the mismatch report.");
  EXPECT_EQ(Dialogs::shown().back().icon, dialogs::Icon::Warning);
}

// Runs the post-office fixture under test::OnRefusingServer.
class ImportPostOfficeRefusedLoadTest : public test::OnRefusingServer<ImportPostOfficeTest> {};

// A row staged by an earlier import and an unpaid DC transaction must both be unchanged after the
// refused run, and no success is shown.
TEST_F(ImportPostOfficeRefusedLoadTest, ARefusedLoadKeepsTheLastImportsPayments) {
  db_->exec("insert into tmppostoffice (frefno, fregno, fupdated) values ('3999', 'OLD', 'F')");
  db_->exec("insert into dctran (fappno, fpaytype) values ('3001', 'POSTOFFICE')");
  paymentFile({kHeader, "3001,R1,100,9845,A,PO,15/05/2024,S1"});
  runKind(10);
  EXPECT_EQ(rows("select frefno, fregno from tmppostoffice"), QStringList({"3999 OLD"}));
  EXPECT_EQ(rows("select fappno, ifnull(fpaystatus,'-') from dctran"), QStringList({"3001 -"}));
  EXPECT_FALSE(messages().contains("Updated Successfully"));
}

}  // namespace
