#include "pg_admission/optionwise_list_sheet.h"

#include <QLocale>

namespace zemra::pg_admission {

namespace {

constexpr const char* kEntered[6][2] = {{"famo", "famm"}, {"fbmo", "fbmm"}, {"fcmo", "fcmm"},
                                        {"fdmo", "fdmm"}, {"femo", "femm"}, {"ffmo", "ffmm"}};
constexpr const char* kValuation[6][2] = {{"fmarksa", "fmaxmarksa"}, {"fmarksb", "fmaxmarksb"},
                                          {"fmarksc", "fmaxmarksc"}, {"fmarksd", "fmaxmarksd"},
                                          {"fmarkse", "fmaxmarkse"}, {"fmarksf", "fmaxmarksf"}};

void writeHeadings(ListSheetWriter& w) {
  w.heading(QStringLiteral("Sl. No."), 5);
  w.heading(QStringLiteral("App. No."), 12);
  w.heading(QStringLiteral("Name of the Candidate"), 25, true);
  w.heading(QStringLiteral("Reg. No."), 9);
  w.heading(QStringLiteral("Cat."), 5.5);
  w.heading(QStringLiteral("Sp. Cat."), 8);
  w.heading(QStringLiteral("HK"), 5);
  w.heading(QStringLiteral("Qual. Degree"), 6);
  w.groupHeading(QStringLiteral("Marks in Cognate Subject"), {"I", "II", "III", "IV", "V", "VI"}, 7);
  for (const char* h : {"Tot. Obt. Marks", "Tot. Max. Marks", "Per. (%)", "Overall Sec.", "Overall Max.",
                        "Overall Per.", "Ent. Marks", "Degree Per. (50%)", "Ent. Marks (50%)",
                        "Tot. Marks (for 100)"})
    w.heading(QString::fromLatin1(h), 6);
  w.heading(QStringLiteral("Rank"), 5);
}

}  // namespace

QString semesterMarks(double obtained, double maximum) {
  const auto shortest = [](double v) { return QString::number(v, 'f', QLocale::FloatingPointShortest); };
  return shortest(obtained) + QLatin1Char('/') + shortest(maximum);
}

void writeOptionwiseSheet(spreadsheet::Workbook& book, const ListCourse& course, QSqlQuery& rows,
                          const ListProgress& progress) {
  ListSheetWriter w(book, course.code, collegewiseTitle(course, QString()));
  writeHeadings(w);
  do {
    w.collegeBlock(collegeKey(rows), textOf(rows, "fcollname"));
    progress(QStringLiteral("Processing...") + course.code + QStringLiteral(", ") + textOf(rows, "fappno"));
    // Own-university applicants show their valuation marks; a semester without
    // any falls back to the marks they entered.
    double marks[6][2];
    const bool own = textOf(rows, "funivstud") == QLatin1String("Y");
    for (int s = 0; s < 6; ++s) {
      if (!own) {
        marks[s][0] = numberOf(rows, kEntered[s][0]);
        marks[s][1] = numberOf(rows, kEntered[s][1]);
        continue;
      }
      marks[s][0] = numberOf(rows, kValuation[s][0]);
      marks[s][1] = numberOf(rows, kValuation[s][1]);
      if (marks[s][0] == 0) {
        marks[s][0] = numberOf(rows, kEntered[s][0]);
        if (marks[s][1] == 0) marks[s][1] = numberOf(rows, kEntered[s][1]);
      }
    }
    const double entMarks = numberOf(rows, "fentmarks");
    const double per = numberOf(rows, "fper");
    const double totSec = numberOf(rows, "ftotsec");
    const double totMax = numberOf(rows, "ftotmax");
    const double oTotSec = numberOf(rows, "fototsec");
    const double oTotMax = numberOf(rows, "fototmax");
    const double oPer = numberOf(rows, "foper");
    w.nextRow();
    w.put(double(w.serial()));
    w.put(textOf(rows, "fappno"));
    w.put(textOf(rows, "fname"));
    w.put(textOf(rows, "fregno"));
    w.put(textOf(rows, "fcategory"));
    w.put(specialCategories(rows));
    w.put(hkText(rows));
    w.put(textOf(rows, "fqdegree"));
    for (const auto& m : marks) w.put(semesterMarks(m[0], m[1]));
    for (double v : {totSec, totMax, per, oTotSec, oTotMax, oPer, entMarks}) w.put(v);
    for (const char* c : {"feffper50", "fentmarks50", "ffinalper", "frank"}) w.put(storedOf(rows, c));
    w.nextSerial();
  } while (rows.next());
}

}  // namespace zemra::pg_admission
