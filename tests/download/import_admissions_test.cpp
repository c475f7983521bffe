// The admissions download: the three pipe-separated files with their header
// lines, the approval filter and caste field of the institutions that have
// them, the blank substitute and the blanks kept in the values.
#include "import_fixture.h"

using namespace zemra;

namespace {

// Four C001 admissions with distinct serials: " 7 " approved in 2024 with padded name and a "|" in
// the address; "8" pending; "9" with fdeleted 'T'; and "10" of 2023. Options and fees are keyed to
// the same serials.
class ImportAdmissionsTest : public test::ImportTest {
 protected:
  void SetUp() override {
    ImportTest::SetUp();
    if (IsSkipped()) return;
    db_->exec("insert into studadm (fdegree, fexamno, fcollcode, fslno, fayear, fapprstatus, fdeleted, fcombcode,"
              " fname, ffatname, fdob, fsex, fgender, fcaste, fcatbirth, fnational, fenglish, fcurradd1,"
              " fpermadd1, freligion) values"
              " ('BA', 'A', 'C001', ' 7 ', '2024', 'approved', null, 'HEP', 'Asha  ', 'Ravi', '2005-03-01',"
              "  '', 'F', '', 'GM', 'Indian', 'Y', 'No 1|Main Road', null, 'Hindu'),"
              " ('BA', 'A', 'C001', '8', '2024', 'PENDING', 'F', 'HEP', 'Bala', null, null, 'M', null, 'SC',"
              "  '', 'Indian', 'Y', null, null, null),"
              " ('BA', 'A', 'C001', '9', '2024', 'APPROVED', 'T', 'HEP', 'Deleted', null, null, 'M', null, null,"
              "  null, null, null, null, null, null),"
              " ('BA', 'A', 'C001', '10', '2023', 'APPROVED', null, 'HEP', 'Earlier', null, null, 'M', null, null,"
              "  null, null, null, null, null, null)");
    db_->exec("insert into options (fdegree, fexamno, fcollcode, fslno, fsubcode) values"
              " ('BA', 'A', 'C001', ' 7 ', 'KAN'), ('BA', 'A', 'C001', ' 7 ', 'ENG'),"
              " ('BA', 'A', 'C001', '8', 'HIS'), ('BA', 'A', 'C001', '9', 'HIS')");
    db_->exec("insert into admfeedetl (fyear, fdegree, fexamno, fcollcode, fslno, fheadcode, famount) values"
              " ('2024', 'BA', 'A', 'C001', ' 7 ', 'F01', 1500), ('2024', 'BA', 'A', 'C001', '8', 'F01', 1250.5),"
              " ('2023', 'BA', 'A', 'C001', '10', 'F01', 900)");
  }
  // Runs the download (inputs({3})) as the given institution.
  void runAs(const QString& inst) {
    shell::session().profile.instCode = inst;
    run(inputs({3}));
  }
};

const QString kStudentHeader =
    "FSLNO|FDEGREE|FEXAMNO|FCOLLCODE|FREGNO|FNAME|FFATNAME|FMOTNAME|FDOB|FSEX|FCASTE|FNATIONAL|FENGLISH|"
    "FCURRADD1|FCURRADD2|FCURRADD3|FCURRADD4|FPERMADD1|FPERMADD2|FPERMADD3|FPERMADD4|FRELIGION";

// Under institution 999, serial 8 is written despite its pending status. Serial 9 (fdeleted 'T')
// and serial 10 (year 2023) are not. "`" stands for each blank value.
TEST_F(ImportAdmissionsTest, WritesStudentsOptionsAndFeesOfTheYear) {
  runAs("999");
  const QStringList students = lines(file("IMP_AD_STU_"));
  ASSERT_EQ(students.size(), 3);
  EXPECT_EQ(students[0], kStudentHeader);
  QStringList data = students.mid(1);
  // Sorted because the file's line order is not what is being checked.
  data.sort();
  // Serial trimmed; names keep their blanks; sex from gender when empty; an
  // "|" inside an address is written as "/", so no field shifts; 23 fields
  // after a 22-name header.
  EXPECT_EQ(data, QStringList({"7|BA|A|C001|`|Asha  |Ravi|`|01/03/2005|F|`|Indian|Y|No 1/Main Road|`|`|`|`|`|`|`|"
                               "Hindu|HEP",
                               "8|BA|A|C001|`|Bala|`|`|`|M|SC|Indian|Y|`|`|`|`|`|`|`|`|`|HEP"}));
  EXPECT_EQ(kStudentHeader.count('|') + 1, 22);
  for (const QString& line : data) EXPECT_EQ(line.count('|') + 1, 23) << line.toStdString();
  // Options come sorted by subject within a serial. The serial keeps its padding here, and serial
  // 9's option is left out.
  EXPECT_EQ(lines(file("IMP_AD_OPT_")),
            QStringList({"FDEGREE|FEXAMNO|FCOLLCODE|FSLNO|FSUBCODE", "BA|A|C001| 7 |ENG", "BA|A|C001| 7 |KAN",
                         "BA|A|C001|8|HIS"}));
  // Only the 2024 fees go out.
  EXPECT_EQ(lines(file("IMP_AD_FEE_")),
            QStringList({"FYEAR|FDEGREE|FEXAMNO|FCOLLCODE|FSLNO|FHEADCODE|FAMOUNT", "2024|BA|A|C001| 7 |F01|1500",
                         "2024|BA|A|C001|8|F01|1250.5"}));
  EXPECT_EQ(shown(), QStringList({"Exported Successfully"}));
  // The main connection is closed once the run ends.
  EXPECT_FALSE(shell::mainConnection().isOpen());
  // The last caption of each stage shows its row count over the total: 3 options, 2 fees.
  EXPECT_EQ(sink_.captions.filter("Options").last(), "Import Utility . . . &Admission Options 3/3");
  EXPECT_EQ(sink_.captions.filter("Admfee").last(), "Import Utility . . . &Admission Admfee 2/2");
}

TEST_F(ImportAdmissionsTest, InstitutionSwitches) {
  struct Case {
    const char* inst;
    QStringList serials;  // student lines, by serial
    QString caste7, caste8;
    int options;
  };
  const Case cases[] = {
      {"026", {"7"}, "GM", "", 2},         // approved only (any case); caste from fcatbirth
      {"003", {"7"}, "`", "", 2},          // approved only; caste as stored
      {"001", {"7", "8"}, "`", "SC", 3},   // approval plays no part
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inst);
    runAs(c.inst);
    const QStringList students = lines(file("IMP_AD_STU_")).mid(1);
    QStringList serials;
    for (const QString& s : students) {
      const QStringList f = s.split('|');
      serials << f[0];
      // Field 10 is FCASTE. The caste expected depends on the serial.
      EXPECT_EQ(f[10], f[0] == "7" ? c.caste7 : c.caste8);
    }
    serials.sort();
    EXPECT_EQ(serials, c.serials);
    EXPECT_EQ(lines(file("IMP_AD_OPT_")).size() - 1, c.options);
    EXPECT_EQ(lines(file("IMP_AD_FEE_")).size() - 1, 2);  // fees never filtered by approval
  }
}

TEST_F(ImportAdmissionsTest, NoAdmissionOfTheYearWritesNothingAndAnOpenFileIsLeftAlone) {
  // A file kept open by an earlier course stays open and untouched.
  state_.continueImport = true;
  state_.importFilePath = file("IMP_IA_MKS_");
  state_.importFile = std::make_unique<download::OfficeFile>(state_.importFilePath);
  state_.importFile->writeLine("IA,first");
  runAs("999");
  // The download neither ends nor replaces the import file kept open by the earlier course.
  EXPECT_TRUE(state_.continueImport);
  ASSERT_TRUE(state_.importFile);
  EXPECT_EQ(lines(file("IMP_AD_STU_")).size(), 3);

  QFile::remove(file("IMP_AD_STU_"));
  shell::session().profile.instCode = "999";
  // 2030 has no admissions: no student file is made, yet the run still reports success.
  run(inputs({3}, "2030"));
  EXPECT_FALSE(QFile::exists(file("IMP_AD_STU_")));
  EXPECT_EQ(shown().last(), "Exported Successfully");
  state_.importFile->close();
  // The file left open holds only the line written before the runs.
  EXPECT_EQ(lines(file("IMP_IA_MKS_")), QStringList({"IA,first"}));
}

}  // namespace
