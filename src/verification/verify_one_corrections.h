#pragma once
// The single-record corrections of "Verify - 1": a missing registered subject
// or mark slot of one candidate, the tagged practical centre of a group of
// practical slots, and the college of a range of registration numbers. Each
// function runs its statements on the connection given, with every value
// bound; a failing statement throws shell::SqlFailure and what ran before it
// stays done.
#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <vector>

namespace zemra::verification::verify_one {

// ---- subject and mark-slot additions ----

struct StudentInfo {
  QString degree;
  QString exam;
  QString college;
  QString name;
};
// The student row of a registration number, when there is one.
std::optional<StudentInfo> findStudent(const QSqlDatabase& db, const QString& regno);

// Year and examination type of a degree's main examination (null as "").
struct MainExam {
  QString year;
  QString examType;
};
std::optional<MainExam> findDegreeExam(const QSqlDatabase& db, const QString& degree, const QString& exam);

// Whether the degree has a subject of that code: the subject code alone, or
// (byCodeAndSubCode) the subject code followed by the sub-subject code.
bool subjectExists(const QSqlDatabase& db, const QString& degree, const QString& subject, bool byCodeAndSubCode);

// The new row's values; exam is the typed box, of which the first character
// is stored.
struct NewSubjectRow {
  QString degree;
  QString exam;
  QString college;
  QString regno;
  QString subject;
  MainExam mainExam;
};

// Registered subjects of that degree, registration number and subject, of
// any exam letter.
int registeredSubjectCount(const QSqlDatabase& db, const QString& degree, const QString& regno,
                           const QString& subject);
void insertRegisteredSubject(const QSqlDatabase& db, const NewSubjectRow& row, bool present);
// Marks every such registered subject present; returns the rows matched.
qint64 markRegisteredSubjectPresent(const QSqlDatabase& db, const QString& degree, const QString& regno,
                                  const QString& subject);

// Mark slots of a registration number and subject, of any degree and exam.
bool markSlotExists(const QSqlDatabase& db, bool practical, const QString& regno, const QString& subject);
// A slot with mark -1 (not entered); a practical slot is tagged to the own college.
void insertMarkSlot(const QSqlDatabase& db, bool practical, const NewSubjectRow& row);

// ---- tagged practical centres ----

struct PracticalSlotOfCandidate {
  QString degree, exam, subject3, ownCollege, centre, collegeName, name, subjectName;
};
// The candidate's practical slots with names (no order).
std::vector<PracticalSlotOfCandidate> practicalSlotsOf(const QSqlDatabase& db, const QString& regno);

// Moves the practical slots of an own college, a degree pattern and a
// registration range (and the exam letter when `exam` is not empty, and the
// subjects beginning with the first three characters of `subjectFilter` when
// it is not empty) to another centre.
struct GroupChange {
  QString centre, college, degreePattern, regFrom, regTo, exam, subjectFilter;
};
// Returns the slots matched.
qint64 changeTaggedCentre(const QSqlDatabase& db, const GroupChange& change);

// One line of the group grid.
struct TaggedGroupRow {
  QString degree, exam, subject4, ownCollege, centre, subjectName;
};
// The distinct degree, exam, subject and centre of an own college's slots
// whose degree begins with the prefix, through a work table of its own name.
std::vector<TaggedGroupRow> searchTaggedGroup(const QSqlDatabase& db, const QString& college,
                                              const QString& degreePrefix);
// The work table's name for a search started at `at`.
QString taggedGroupWorkTable(const QDateTime& at);
// Moves every slot of the own college, degree, exam and subject prefix;
// returns the slots matched.
qint64 changeTaggedRow(const QSqlDatabase& db, const QString& centre, const QString& college, const QString& degree,
                     const QString& exam, const QString& subject);

// ---- college change of a registration range ----

// The tables whose rows of the range move, in the order they are rewritten.
const std::vector<QString>& collegeChangeTables();
// Rewrites the college of every row of the range in the tables above (own
// college and centre both for practical slots), then writes the "CLCH" log
// row for the user, all in one transaction. Returns the rows matched; with
// none, nothing is written (no log row either).
qint64 changeCollegeOfRange(const QSqlDatabase& db, const QString& newCollege, const QString& regFrom,
                          const QString& regTo, const QString& userName);

}  // namespace zemra::verification::verify_one
