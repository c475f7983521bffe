/*
 * Builds previous-year marks rows for a degree and a registration range from a folder of DBF
 * tables, and replaces the matching rows of ssp_univ_marks in the main database. previousYearOf
 * maps the exam letter to the previous year's one or two exam letters, and these letters name the
 * result tables and tmpstssp columns the queries use. The work tables are filled in a fixed order:
 * student copy, withheld zeroing, then result marks. One select then yields a 14-field row per
 * candidate, and the rows are written to a staging file. The delete, the bulk load and the code
 * updates share one transaction on the main connection.
 */
#include "transfers/ssp_marks_upload.h"

#include <QSqlQuery>

#include "platform/dbase/folder.h"
#include "shell/connection.h"
#include "shell/pipe_file.h"
#include "shell/run_error.h"
#include "shell/session.h"
#include "shell/sql_error.h"
#include "shell/transaction.h"
#include "shell/typed_paths.h"

namespace zemra::transfers {

namespace {

const QString kStagingFile = QStringLiteral("SSPPREVMARKS.csv");
// The target of the delete, the bulk load and every code update.
const QString kMarksTable = QStringLiteral("tarnova3_comexam.ssp_univ_marks");

// Every statement the run sends to the main connection goes through this function.
QSqlQuery web(const QString& sql, const QVariantList& values = {}) {
  return shell::runSql(shell::mainConnection(), sql, values);
}

SspOutcome refused(const QString& message, SspBox focus) {
  return {SspOutcome::Refused, message, focus};
}

// Deletes a work table of the folder left by an earlier run.
void dropWorkTable(dbase::Folder& folder, const QString& fileName) {
  if (folder.hasTable(fileName)) folder.exec(QStringLiteral("DROP TABLE ") + fileName);
}

// The name as the portal takes it: full stops and commas removed.
QString portalName(QString name) {
  // Example: "A.B. Rao, K" becomes "AB Rao K".
  name.remove(QLatin1Char('.'));
  name.remove(QLatin1Char(','));
  return name;
}

// The operator's boxes, checked in the window's order.
std::optional<SspOutcome> checkBoxes(const SspInputs& in) {
  // Degree, exam, range and year are only checked for being empty; previousYearOf checks the exam
  // letter itself.
  if (in.degree.trimmed().isEmpty()) return refused(QStringLiteral("Degree should be entered"), SspBox::Degree);
  if (in.exam.trimmed().isEmpty()) return refused(QStringLiteral("Exam No. should be entered"), SspBox::Exam);
  if (in.regFrom.trimmed().isEmpty())
    return refused(QStringLiteral("From Reg. No. should be entered"), SspBox::RegFrom);
  if (in.regTo.trimmed().isEmpty()) return refused(QStringLiteral("To Reg. No. should be entered"), SspBox::RegTo);
  if (in.acaYear.trimmed().isEmpty())
    return refused(QStringLiteral("Academic year should be entered"), SspBox::AcaYear);
  // The folder as typed (the box upper-cases it), found whatever the case of
  // its letters.
  if (shell::resolveOfficeFolder(in.folder).isEmpty()) return refused(QStringLiteral("Invalid Path!!"), SspBox::Path);
  // UG/PG may stay empty, but it is written to the web as typed: a script the
  // staging file cannot carry would arrive as "?".
  if (auto message = shell::unstorableBoxText(QStringLiteral("UG/PG"), in.ugPg.toUpper()))
    return refused(*message, SspBox::UgPg);
  return std::nullopt;
}

// One candidate: the 14 staging fields, plus the college and registration number for the status
// line.
struct Row {
  QStringList fields;
  QString college, regno;
};

}  // namespace

// Returns the exam letters of the year before exam, with that year's course number as text. Any
// other letter, or a longer text, gives nullopt.
std::optional<PreviousYear> previousYearOf(const QString& exam, bool annual) {
  if (annual) {
    // Annual: B to F each map to the letter before them. For example, D gives C, no second letter,
    // and course year 3.
    static const char* const letters = "BCDEF";
    for (int i = 0; i < 5; ++i)
      if (exam == QLatin1Char(letters[i]))
        return PreviousYear{QString(QChar(letters[i] - 1)), QString(), QString::number(i + 1)};
    return std::nullopt;
  }
  // Semester: each pair of exams maps to the pair two letters earlier. For example, E or F gives C
  // and D with course year 2, and G or H gives E and F with course year 3.
  static const char* const pairs[] = {"CD", "EF", "GH", "IJ"};
  for (int i = 0; i < 4; ++i) {
    if (exam == QLatin1Char(pairs[i][0]) || exam == QLatin1Char(pairs[i][1])) {
      // For pair i the first letter is A + 2i, so i = 1 gives C.
      const char first = char('A' + 2 * i);
      return PreviousYear{QString(QChar(first)), QString(QChar(first + 1)), QString::number(i + 1)};
    }
  }
  return std::nullopt;
}

SspOutcome runSspMarksUpload(const SspInputs& in, const SspStatus& status) {
  if (auto refusal = checkBoxes(in)) return *refusal;
  const std::optional<PreviousYear> prev = previousYearOf(in.exam, in.annual);
  if (!prev) return refused(QStringLiteral("Invalid Semester"), SspBox::Degree);
  // Every letter below comes from the previous-year table, so the table and
  // column names built from them are fixed names.
  QStringList letters{prev->first};
  // An annual year has one letter and a semester year has two; the loops below run once for each
  // letter.
  if (!prev->second.isEmpty()) letters << prev->second;
  const QVariantList range{in.degree, in.regFrom, in.regTo};

  QList<dbase::UnreadableValue> unreadable;
  try {
    status(QStringLiteral("Connecting DBFs..."));
    dbase::Folder folder;
    QString error;
    if (!folder.open(shell::resolveOfficeFolder(in.folder), &error)) throw dbase::Error(error);
    dropWorkTable(folder, QStringLiteral("tmpstssp.DBF"));
    // Leftover work tables are dropped before any SELECT INTO creates them again.
    for (const QString& p : letters) dropWorkTable(folder, QStringLiteral("TMPRP") + p + QStringLiteral(".DBF"));

    // Only students who have a row in the result table of the current exam are copied.
    folder.exec((QStringLiteral("select s.* into tmpstssp.DBF from student s, result") + in.exam +
                 QStringLiteral(" r where s.fregno = r.fregno and s.fdegree = ? and s.fregno between ? and ?"))
                    .toUpper(),
                range);
    // Zeroing comes first and the result tables overwrite below. A withheld candidate with no
    // previous result row keeps 0 and is later dropped by the fmarks > 0 condition.
    for (const QString& p : letters)
      folder.exec((QStringLiteral("update tmpstssp set fmarks") + p +
                   QStringLiteral(" = 0 from withheld where tmpstssp.fdegree = withheld.fdegree"
                                  " and tmpstssp.fregno = withheld.fregno and withheld.fexamno = ?"
                                  " and withheld.fremarks <> ''"))
                      .toUpper(),
                  {p});
    // A withheld candidate with a row in the previous result table takes its
    // marks again: the result tables are read after the withheld entries.
    for (const QString& p : letters) {
      folder.exec((QStringLiteral("select * into TMPRP") + p + QStringLiteral(".DBF from result") + p +
                   QStringLiteral(" r where fdegree = ? and fregno between ? and ?"))
                      .toUpper(),
                  range);
      // For each letter, max marks come from the result table's fmaxmarks and obtained marks from
      // its ftotmarks.
      folder.exec((QStringLiteral("update tmpstssp set fmaxmarks") + p + QStringLiteral(" = res.fmaxmarks, fmarks") +
                   p + QStringLiteral(" = res.ftotmarks from TMPRP") + p +
                   QStringLiteral(" res where tmpstssp.fdegree = res.fdegree and tmpstssp.fregno = res.fregno"
                                  " and res.fexamno = ?"))
                      .toUpper(),
                  {p});
    }

    // The passing year is taken from the last letter, which is the second semester when there are
    // two.
    const QString yearLetter = letters.last();
    QStringList maxParts, obtParts, conditions, passParts;
    for (const QString& p : letters) {
      maxParts << "fmaxmarks" + p;
      obtParts << "fmarks" + p;
      // A candidate is kept only when every previous letter has positive max and obtained marks
      // and a Y or N result.
      conditions << "fmaxmarks" + p + " > 0 and fmarks" + p + " > 0 and fresult" + p + " in('Y','N')";
      passParts << "fresult" + p + " = 'Y'";
    }
    // Example with two letters: max 500 + 500 and marks 320 + 410 give totals of 1000 and 730, and
    // 73.00 percent.
    const QString maxSum = maxParts.join(" + "), obtSum = obtParts.join(" + ");
    // Columns by position: 0 name, 1 regno, 2 college, 3 degree, 4 passing year, 5 max total, 6
    // obtained total, 7 percent, and 8 P only when every result is Y. The passing year is 20
    // followed by the last two characters of flexam, so an ending of 23 gives 2023.
    dbase::Cursor rows = folder.select(
        (QStringLiteral("select fname, fregno, fcollcode, fdegree, case when flexam") + yearLetter +
         QStringLiteral(" is null then null else '20' || substr(flexam") + yearLetter +
         QStringLiteral(", -2) end as fpassyear, ") + maxSum + " as fmaxtotal, " + obtSum +
         " as fobttotal, round((" + obtSum + ") * 100.0 / (" + maxSum + "), 2) as fpercent, case when " +
         passParts.join(" and ") +
         " then 'P' else 'F' end as fpass from tmpstssp where fdegree = ? and fregno between ? and ? and " +
         conditions.join(" and ") + " order by fcollcode, fregno")
            .toUpper(),
        range);
    const QString instCode = shell::session().profile.instCode;
    // Used when flexam is null: the academic year less one, so 2024 gives 2023. A year that does
    // not parse as a number gives -1.
    const QString fallbackYear = QString::number(in.acaYear.trimmed().toInt() - 1);
    std::vector<Row> out;
    while (rows.next()) {
      const QString passYear = rows.value(4).isNull() ? fallbackYear : rows.text(4);
      // Fourteen fields in the order of the load's column list, ending with Promoted Y, funivcode,
      // degree, college and fdeleted F.
      out.push_back({{portalName(rows.text(0)), rows.text(1), in.ugPg.toUpper(), passYear, prev->courseYear,
                      shell::fieldText(rows.value(5)), shell::fieldText(rows.value(6)),
                      shell::fieldText(rows.value(7)), rows.text(8), QStringLiteral("Y"), instCode,
                      rows.text(3), rows.text(2), QStringLiteral("F")},
                     rows.text(2),
                     rows.text(1)});
    }
    // When nobody qualifies, no staging file is written and nothing changes on the web.
    if (out.empty()) return refused(QStringLiteral("No Records Found!!"), SspBox::Degree);

    shell::ensureStagingFolder();
    shell::PipeFileWriter file(shell::stagingFilePath(kStagingFile));
    for (const Row& row : out) {
      status(QStringLiteral("Processing, Degree File ") + row.college + QStringLiteral(" - ") + row.regno);
      file.writeRow(row.fields);
    }
    file.close();

    if (!shell::openConnection()) return {SspOutcome::Failed, QString(), SspBox::Path};
    // Earlier rows of the same degree, range and year go, except those the
    // portal has taken over; they go only together with the new rows and
    // their codes, so a refused load leaves the portal's rows as they were.
    shell::Transaction transaction(shell::mainConnection());
    // Rows marked finserted T are kept, whatever else matches.
    web(QStringLiteral("delete from tarnova3_comexam.ssp_univ_marks where funivcode = ? and ifnull(finserted,'') <> 'T'"
                       " and fdegree = ? and University_Registration_Number between ? and ?"
                       " and Previous_year_course_Year = ?"),
        {instCode, in.degree, in.regFrom, in.regTo, prev->courseYear});
    shell::loadPipeFile(file.path(), kMarksTable,
                            QStringLiteral("Student_Name, University_Registration_Number, UG_PG,"
                                           " Previous_Course_Passed_Year, Previous_Year_Course_Year,"
                                           " Previous_Year_Max_Marks, Previous_Year_Obtained_Marks,"
                                           " Previous_Year_Percentage_Obtained, PASS_or_FAIL, Promoted,"
                                           " funivcode, fdegree, fcollcode, fdeleted"));
    // The order matters. The discipline code comes from the student first, and from the degree
    // only where it is still empty. Course and college names join on codes set by earlier updates,
    // and the college-name update also needs the University_SSP_Code set by the first update.
    const char* const updates[] = {
        "update tarnova3_comexam.ssp_univ_marks a, control b set a.University_Name = b.fsspname,"
        " a.Previous_Year_SSP_University_Name = b.fsspname, a.University_SSP_Code = b.funivsspcode,"
        " a.Previous_Year_SSP_University_Code = b.funivsspcode where a.funivcode = ?",
        "update tarnova3_comexam.ssp_univ_marks a, student b set a.Previous_Year_SSP_Discipline_Code = b.fsspcombcode"
        " where a.fdegree = b.fdegree and a.University_Registration_Number = b.fregno and a.funivcode = ?",
        "update tarnova3_comexam.ssp_univ_marks a, degree b set a.Previous_Year_SSP_Discipline_Code = b.fsspcombcode"
        " where a.fdegree = b.fdegree and ifnull(a.Previous_Year_SSP_Discipline_Code,'') = '' and a.funivcode = ?",
        "update tarnova3_comexam.ssp_univ_marks a, degree b set a.Previous_Year_SSP_Course_Code = b.fsspdegcode"
        " where a.fdegree = b.fdegree and a.funivcode = ?",
        "update tarnova3_comexam.ssp_univ_marks a, tarnova3_comexam.ssp_course_master b"
        " set a.Previous_Year_SSP_Course_Name = b.fdegreename"
        " where a.Previous_Year_SSP_Course_Code = b.fdegree_ssp and a.funivcode = ?",
        "update tarnova3_comexam.ssp_univ_marks a, tarnova3_comexam.ssp_course_comb b"
        " set a.Previous_Year_SSP_Discipline_Name = b.fcombname where a.Previous_Year_SSP_Course_Code = b.fdegree_ssp"
        " and a.Previous_Year_SSP_Discipline_Code = b.fcombcode and a.funivcode = ?",
        "update tarnova3_comexam.ssp_univ_marks a, college b set a.Previous_Year_SSP_College_Code = b.fsspcollcode"
        " where a.fcollcode = b.fcollcode and a.funivcode = ?",
        "update tarnova3_comexam.ssp_univ_marks a, tarnova3_comexam.ssp_college b"
        " set a.Previous_Year_SSP_College_Name = b.fcollname where a.University_SSP_Code = b.funvsspcode"
        " and a.Previous_Year_SSP_College_Code = b.fcollsspcode and a.funivcode = ?",
    };
    for (const char* sql : updates) web(QString::fromLatin1(sql), {instCode});
    transaction.commit();
    // Collected only after the commit, and returned with the Done outcome.
    unreadable = folder.unreadableValues();
  } catch (const shell::SqlFailure& f) {
    // SQL errors show the description followed by the number. Folder and run errors carry -1 as
    // their number.
    return {SspOutcome::Failed, f.description() + QLatin1Char(' ') + f.number(), SspBox::Path};
  } catch (const dbase::Error& e) {
    return {SspOutcome::Failed, e.message() + QStringLiteral(" -1"), SspBox::Path};
  } catch (const shell::RunError& e) {
    return {SspOutcome::Failed, e.message() + QStringLiteral(" -1"), SspBox::Path};
  }
  return {SspOutcome::Done, QStringLiteral("Updation Successful"), SspBox::Path, unreadable};
}

}  // namespace zemra::transfers
