/*
 * Builds the previous-year result rows for a degree and a registration range from a folder of DBF
 * tables, then loads them into ssp_univ_marks of the main database. Once the boxes are checked,
 * exam A's degree row picks one of two paths. A marks degree has its per-candidate maximum and
 * obtained marks for the two previous semesters gathered into the work table tmpstssp. A credit
 * degree has each semester's SGPA computed into tmpcr1. One final select yields a 27-field row per
 * candidate; these rows are written to a staging file, bulk-loaded, and then completed with codes
 * and names by updates keyed on the institution code. SQL, folder and run errors come back as a
 * Failed outcome instead of being thrown.
 */
#include <QSqlQuery>
#include <algorithm>

#include "platform/dbase/folder.h"
#include "shell/connection.h"
#include "shell/pipe_file.h"
#include "shell/run_error.h"
#include "shell/session.h"
#include "shell/sql_error.h"
#include "shell/typed_paths.h"
#include "transfers/ssp_marks_upload.h"

namespace zemra::transfers {

namespace {

// runSspMarksUpload uses the same staging file name.
const QString kStagingFile = QStringLiteral("SSPPREVMARKS.csv");
// The columns of ssp_univ_marks the 27 fields of a row go to, in order.
const QString kColumns = QStringLiteral(
    "University_Registration_Number, Student_Name, Previous_Year_Course_Year, Course_Acadamic_Year,"
    " Is_Semester_Annual, Is_CGPA_Marks, Previous_Year_Max_Marks, Previous_Year_Obtained_Marks,"
    " Annual_Total_CGPA_Obtained, Annual_CGPA_Percentage_Conversion_Factor, Previous_Year_Percentage_Obtained,"
    " Sem_1_Maximum_Marks, Sem_1_Total_Marks_Obtained, Sem_1_CGPA_Obtained, Sem_1_CGPA_Percentage_Conversion_Factor,"
    " Sem_1_Percentage, Sem_2_Maximum_Marks, Sem_2_Total_Marks_Obtained, Sem_2_CGPA_Obtained,"
    " Sem_2_CGPA_Percentage_Conversion_Factor, Sem_2_Percentage, Promoted, Pass_in_all_Subjects, funivcode,"
    " fdegree, fcollcode, frowend");
// This is subtracted from a grade point before it is scaled to a percentage. It also appears as
// the text "0.75" in every conversion-factor field of a credit row.
const double kFactor = 0.75;

// Builds a refusal from the message to show and the box it concerns.
SspOutcome refused(const QString& message, SspBox focus) { return {SspOutcome::Refused, message, focus}; }

// Removes a work table left by an earlier run, so that the SELECT INTO that follows creates it
// afresh.
void dropWorkTable(dbase::Folder& folder, const QString& fileName) {
  if (folder.hasTable(fileName)) folder.exec(QStringLiteral("DROP TABLE ") + fileName);
}

// Returns the first refusal in box order, or nullopt when every box passes. Degree, exam, range
// and year are only checked for being empty, not for their values.
std::optional<SspOutcome> checkBoxes(const SspInputs& in) {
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
  const QString ugPg = in.ugPg.trimmed();
  if (ugPg.isEmpty()) return refused(QStringLiteral("UG / PG should be entered"), SspBox::UgPg);
  // The text is accepted when its trimmed form occurs in "UG*PG*" with case kept, so "UG" and "PG"
  // pass and "ug" does not.
  if (!QStringLiteral("UG*PG*").contains(ugPg, Qt::CaseSensitive))
    return refused(QStringLiteral("Enter UG or PG"), SspBox::UgPg);
  return std::nullopt;
}

// A percentage from an SGPA or CGPA; below the factor it is 0.
QString gradePercent(const QVariant& gpa) {
  // Example: an SGPA of 8.25 gives (8.25 - 0.75) * 10 = 75, while 0.5 gives -2.5, which is clamped
  // to 0.
  const double p = (gpa.toDouble() - kFactor) * 10;
  return shell::fieldText(QVariant(std::max(0.0, p)));
}

}  // namespace

SspOutcome runSspCreditUpload(const SspInputs& in, const SspStatus& status) {
  if (auto refusal = checkBoxes(in)) return *refusal;
  const std::optional<PreviousYear> prev = previousYearOf(in.exam, false);
  if (!prev) return refused(QStringLiteral("Invalid Semester"), SspBox::Degree);
  // Both letters come from the previous-year table: the names built from them
  // are fixed names.
  const QString a = prev->first, b = prev->second;
  // Bound, in this order, to every query whose placeholders are the degree and then the first and
  // last registration number.
  const QVariantList range{in.degree, in.regFrom, in.regTo};
  const QString instCode = shell::session().profile.instCode;

  // Values the folder could not read. They are collected only when the run reaches its end, and
  // are handed back with the Done outcome.
  QList<dbase::UnreadableValue> unreadable;
  try {
    status(QStringLiteral("Connecting DBFs..."));
    dbase::Folder folder;
    QString error;
    // A folder that cannot be opened becomes a dbase::Error, which is returned below as Failed
    // with -1.
    if (!folder.open(shell::resolveOfficeFolder(in.folder), &error)) throw dbase::Error(error);
    // Every statement sent through this helper is upper-cased as a whole before it runs, string
    // literals included.
    auto run = [&folder](const QString& sql, const QVariantList& values) { folder.exec(sql.toUpper(), values); };

    // Exam A's degree row decides whether the degree is graded by credits.
    bool credit = false;
    {
      dbase::Cursor kind = folder.select(
          QStringLiteral("select * from degree where fdegree = ? and fexamno = 'A'").toUpper(), {in.degree});
      // A missing exam-A degree row, or an fcredit that does not start with T or t, selects the
      // marks path. The cursor ends with the block, before any work table is written.
      credit = kind.next() && kind.text(QStringLiteral("fcredit")).startsWith(QLatin1Char('T'), Qt::CaseInsensitive);
    }

    dropWorkTable(folder, QStringLiteral("tmpstssp.DBF"));
    // tmpstssp starts as a copy of the student rows in range. Its per-letter mark columns are
    // overwritten below.
    run(QStringLiteral("select * into tmpstssp.DBF from student where fdegree = ? and fregno between ? and ?"), range);

    if (!credit) {
      // Marks are summed once for each previous semester letter, and tmpmkssp is rebuilt each
      // time.
      for (const QString& x : {a, b}) {
        dropWorkTable(folder, QStringLiteral("tmpmkssp.DBF"));
        // A subject's marks: a repeater's fmarks; else fprevmarks when fmarks
        // is not entered (-1); else fmarks when present and fprevmarks when
        // not; grace marks added unless -1. Subsidiary subjects do not count.
        run(QStringLiteral(
                "select m.fdegree, m.fexamno, m.fregno, sum(s.fsmaxmarks) as fmaxmarks,"
                " sum(iif(m.frepeater = 'True', m.fmarks, iif(m.fmarks = -1, m.fprevmarks,"
                " iif(m.fpresent = 'P', m.fmarks, m.fprevmarks))) + iif(m.fgracemark = -1, 0, m.fgracemark)) as fmarks"
                " into tmpmkssp.DBF from marks") +
                x +
                QStringLiteral(" m, subject s where m.fdegree = s.fdegree and m.fexamno = s.fexamno"
                               " and m.fsubcode = s.fsubcode || ifnull(s.fssubcode, '') and m.fdegree = ?"
                               " and m.fexamno = ? and m.fregno between ? and ? and s.fsubsidary = 'False'"
                               " group by m.fdegree, m.fexamno, m.fregno"),
            {in.degree, x, in.regFrom, in.regTo});
        // Only candidates whose result for this semester is N receive the recomputed sums. All
        // others keep the values tmpstssp copied from student.
        run(QStringLiteral("update tmpstssp set fmaxmarks") + x + QStringLiteral(" = tmpmkssp.fmaxmarks, fmarks") + x +
                QStringLiteral(" = tmpmkssp.fmarks from tmpmkssp where tmpstssp.fdegree = tmpmkssp.fdegree"
                               " and tmpstssp.fregno = tmpmkssp.fregno and tmpstssp.fresult") +
                x + QStringLiteral(" = 'N'"),
            {});
        // This runs after the sums, so a candidate with a non-empty withheld remark for this
        // semester ends up with 0 marks for it.
        run(QStringLiteral("update tmpstssp set fmarks") + x +
                QStringLiteral(" = 0 from withheld where tmpstssp.fdegree = withheld.fdegree"
                               " and tmpstssp.fregno = withheld.fregno and withheld.fexamno = ?"
                               " and withheld.fremarks <> ''"),
            {x});
      }
    } else {
      // tmpsubcr lists each subject of the degree with its subsidiary flag, so that credits rows
      // of subsidiary subjects can be left out below.
      dropWorkTable(folder, QStringLiteral("tmpsubcr.DBF"));
      run(QStringLiteral("select distinct fdegree, fexamno, fsubcode, fsubsidary, fcredits into tmpsubcr.DBF"
                         " from subject where fdegree = ? order by fdegree, fexamno, fsubcode"),
          {in.degree});
      dropWorkTable(folder, QStringLiteral("tmpcr1.DBF"));
      // Each semester's SGPA is its credit points over its credits, to two
      // decimals; only candidates with credits in both semesters get a row.
      const QString cgp = QStringLiteral("sum(iif(credits.fexamno = '%1', credits.fcgp, 0))");
      // The HAVING test on both credit sums also keeps the SGPA divisions away from zero. Example:
      // 180 credit points over 22 credits give an SGPA of 8.18.
      const QString cr = QStringLiteral("sum(iif(credits.fexamno = '%1', credits.fcredits, 0))");
      run(QStringLiteral("select credits.fdegree, credits.fregno, ") + cgp.arg(a) + " as fsumcgp" + a + ", " +
              cgp.arg(b) + " as fsumcgp" + b + ", " + cr.arg(a) + " as fsumcr" + a + ", " + cr.arg(b) +
              " as fsumcr" + b + ", round(1.0 * " + cgp.arg(a) + " / " + cr.arg(a) + ", 2) as fsgpa" + a +
              ", round(1.0 * " + cgp.arg(b) + " / " + cr.arg(b) + ", 2) as fsgpa" + b +
              " into tmpcr1.DBF from credits, tmpsubcr where credits.fdegree = tmpsubcr.fdegree"
              " and credits.fexamno = tmpsubcr.fexamno and credits.fsubcode = tmpsubcr.fsubcode"
              " and tmpsubcr.fsubsidary = 'False' and credits.fdegree = ? and credits.fexamno in(?, ?)"
              " and credits.fregno between ? and ? group by credits.fdegree, credits.fregno having " +
              cr.arg(a) + " > 0 and " + cr.arg(b) + " > 0 order by credits.fdegree, credits.fregno",
          {in.degree, a, b, in.regFrom, in.regTo});
    }

    // Gives Y only when both previous semesters are Y; any other pair, such as Y and N, gives N.
    const QString passAll = QStringLiteral("case when s.fresult%1 = 'Y' and s.fresult%2 = 'Y' then 'Y' else 'N' end")
                                .arg(a, b);
    QString sql;
    // Columns by position: 0 regno, 1 name, 2 college, 3 pass flag, 4 and 5 the two SGPAs, and 6
    // the CGPA as their mean. For example, 8.18 and 7.90 give 8.04.
    if (credit) {
      sql = QStringLiteral("select s.fregno, s.fname, s.fcollcode, ") + passAll + ", c.fsgpa" + a + ", c.fsgpa" + b +
            ", round((c.fsgpa" + a + " + c.fsgpa" + b +
            ") / 2.0, 2) as fcgpa from tmpstssp s, tmpcr1 c where s.fdegree = c.fdegree and s.fregno = c.fregno"
            " and s.fdegree = ? and s.fregno between ? and ? and s.fresult" + a + " in('Y','N') and s.fresult" + b +
            " in('Y','N') order by s.fcollcode, s.fregno";
    } else {
      // Columns by position: 0 to 3 as in the credit select, then 4 max total, 5 marks total and 6
      // year percentage. Columns 7 to 9 hold the first semester's max, marks and percentage, and
      // 10 to 12 the same for the second. Example: 730 of 1000 gives 73.00.
      const QString mx = "s.fmaxmarks" + a + " + s.fmaxmarks" + b, mk = "s.fmarks" + a + " + s.fmarks" + b;
      sql = QStringLiteral("select s.fregno, s.fname, s.fcollcode, ") + passAll + ", " + mx + " as fmaxtotal, " + mk +
            " as fmarkstotal, round((" + mk + ") * 100.0 / (" + mx + "), 2) as fpercent, s.fmaxmarks" + a +
            ", s.fmarks" + a + ", round(s.fmarks" + a + " * 100.0 / s.fmaxmarks" + a + ", 2), s.fmaxmarks" + b +
            ", s.fmarks" + b + ", round(s.fmarks" + b + " * 100.0 / s.fmaxmarks" + b +
            ", 2) from tmpstssp s where fdegree = ? and fregno between ? and ? and fmaxmarks" + a +
            " > 0 and fmaxmarks" + b + " > 0 and fresult" + a + " in('Y','N') and fresult" + b +
            " in('Y','N') order by fcollcode, fregno";
    }
    // Only candidates with a Y or N result in both semesters are selected. A marks candidate also
    // needs a positive maximum in both semesters.
    dbase::Cursor rows = folder.select(sql.toUpper(), range);
    const QString zero = QStringLiteral("0"), factor = QStringLiteral("0.75");
    struct Row {
      QStringList fields;
      QString college, regno;
    };
    std::vector<Row> out;
    while (rows.next()) {
      QString name = rows.text(1);
      name.remove(QLatin1Char('.'));
      name.remove(QLatin1Char(','));
      // The first five fields are the registration number, the cleaned name, the course year, the
      // academic year as typed, and S.
      QStringList f{rows.text(0), name, prev->courseYear, in.acaYear, QStringLiteral("S")};
      auto num = [&rows](int i) { return shell::fieldText(rows.value(i)); };
      // Credit rows carry C, zero marks, and each grade point with factor 0.75 and its percentage.
      // Marks rows carry M and the marks, with zero grade fields. Each row runs year, first
      // semester, second semester, 15 fields in all.
      if (credit) {
        f << QStringLiteral("C") << zero << zero << num(6) << factor << gradePercent(rows.value(6))  // year
          << zero << zero << num(4) << factor << gradePercent(rows.value(4))                      // first semester
          << zero << zero << num(5) << factor << gradePercent(rows.value(5));                     // second semester
      } else {
        f << QStringLiteral("M") << num(4) << num(5) << zero << zero << num(6)  // year
          << num(7) << num(8) << zero << zero << num(9)                         // first semester
          << num(10) << num(11) << zero << zero << num(12);                     // second semester
      }
      // Six closing fields follow: promoted Y, the pass flag, the institution code as funivcode,
      // the degree, the college, and the row end X. That makes 27 fields, one for each name in
      // kColumns.
      f << QStringLiteral("Y") << rows.text(3) << instCode << in.degree << rows.text(2) << QStringLiteral("X");
      out.push_back({f, rows.text(2), rows.text(0)});
    }
    // When no candidate qualifies, nothing is written to the staging file or the database, and the
    // work tables stay in the folder.
    if (out.empty()) return refused(QStringLiteral("No Records Found!!"), SspBox::Degree);

    shell::ensureStagingFolder();
    // Rows go to the file in the select's college and registration order, and each is reported
    // through status before it is written.
    shell::PipeFileWriter file(shell::stagingFilePath(kStagingFile));
    for (const Row& row : out) {
      status(QStringLiteral("Processing, Degree File ") + row.college + QStringLiteral(" - ") + row.regno);
      file.writeRow(row.fields);
    }
    file.close();

    // If the main connection cannot be opened, the result is Failed with an empty message; the
    // staging file has already been written.
    if (!shell::openConnection()) return {SspOutcome::Failed, QString(), SspBox::Path};
    // Earlier rows are kept; a row whose key is already there is skipped.
    shell::loadPipeFile(file.path(), QStringLiteral("tarnova3_comexam.ssp_univ_marks"), kColumns);
    // The order matters. University_SSP_Code and college_ssp_code are set before the college-name
    // update joins on them, and ssp_course_code is set before the course-name update. Each
    // statement covers every row with this institution code, including rows from earlier runs.
    const char* const updates[] = {
        "update tarnova3_comexam.ssp_univ_marks a, control b set a.University_SSP_Code = b.funivsspcode"
        " where a.funivcode = ?",
        "update tarnova3_comexam.ssp_univ_marks a, degree b set a.ssp_course_code = b.fsspdegcode"
        " where a.fdegree = b.fdegree and a.funivcode = ?",
        "update tarnova3_comexam.ssp_univ_marks a, tarnova3_comexam.ssp_course_master b set a.course_name = b.fdegreename"
        " where a.ssp_course_code = b.fdegree_ssp and a.funivcode = ?",
        "update tarnova3_comexam.ssp_univ_marks a, college b set a.college_ssp_code = b.fsspcollcode"
        " where a.fcollcode = b.fcollcode and a.funivcode = ?",
        "update tarnova3_comexam.ssp_univ_marks a, tarnova3_comexam.ssp_college b set a.college_name = b.fcollname"
        " where a.University_SSP_Code = b.funvsspcode and a.college_ssp_code = b.fcollsspcode and a.funivcode = ?",
    };
    // Each update runs on its own; an error in one stops the rest and is returned as Failed.
    for (const char* statement : updates)
      shell::runSql(shell::mainConnection(), QString::fromLatin1(statement), {instCode});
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
