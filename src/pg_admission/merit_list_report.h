#pragma once
// The merit-list sheets of the candidate-list window: which rows a course
// lists in each mode, the list title, the columns by institution code and
// mode, and how one row is written.
#include <QSqlRecord>
#include <QString>
#include <QVariantList>
#include <vector>

#include "pg_admission/list_sheet_layout.h"

namespace zemra::pg_admission::merit {

enum class ListMode {
  Merit,       // the work table of the merit computation, merit order
  OpenRound,   // the candidate list, open-round conditions, rank order
  OpenRound2,  // the candidate list with the college allotted, rank order
};

// The selection of a course's rows; its bound values go into params.
QString listSelection(ListMode mode, const QString& instCode, const QString& course, const QString& university,
                      QVariantList& params);

// Line 3 of the page header. earlier: the one-pass routine's titles.
QString listTitle(const QString& instCode, const QString& description, const QString& university, ListMode mode,
                  bool earlier);

enum class ListColumn {
  SlNo, AppNo, Name, Univ, RegNo, Cat, SpCat, HK, QualDegree, Semesters, TotObt, TotMax, Per, Attempt, Eff,
  OverallSec, OverallMax, OverallPer, EntMarks, DegreePer50, EntMarks50, Final, Rank, AllottedCollege,
  AllottedCollegeBlank, AllottedCat, Signature, DateTime,
};

// The columns of a sheet in order. earlier: the one-pass routine's set.
std::vector<ListColumn> listColumns(const QString& instCode, ListMode mode, bool earlier);

void writeListHeadings(ListSheetWriter& w, const std::vector<ListColumn>& columns);

// One data row. rank: the running rank (merit mode); hkText: what the HK
// column shows for "Yes".
void writeListRow(ListSheetWriter& w, const std::vector<ListColumn>& columns, const QSqlRecord& row, ListMode mode,
                  int rank, const QString& hkText);

}  // namespace zemra::pg_admission::merit
