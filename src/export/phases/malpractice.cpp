#include "export/phases/malpractice.h"

#include <QSet>
#include <QSqlQuery>
#include <QStringList>
#include <utility>
#include <vector>

#include "export/phases/candsum_values.h"
#include "shell/sql_error.h"

namespace zemra::exporting {

namespace {

struct WithheldLists {
  std::vector<std::pair<QString, QString>> pairs;  // register number, exam letter
  QSet<QString> malpractice;                       // register numbers withheld for "MP"
};

WithheldLists readWithheld(AppExportContext& ctx) {
  const AppExportInputs& in = ctx.in;
  dbase::Cursor c = ctx.officeQuery(
      QStringLiteral("select * from withheld where fdegree between ? and ? and instr(?, fexamno) > 0"
                     " and fregno between ? and ? and fdegree <> '' and fremarks <> ''"
                     " and freasoncd = 'MP' order by fdegree, fcollcode, fregno"),
      {in.degreeFrom, in.degreeTo, in.examLetters, in.regFrom, in.regTo});
  WithheldLists lists;
  QSet<QPair<QString, QString>> seen;
  const int regno = c.columnIndex("fregno"), examno = c.columnIndex("fexamno"),
            reason = c.columnIndex("freasoncd");
  while (c.next()) {
    const QString reg = c.text(regno);
    const QString letter = c.text(examno);
    if (!seen.contains({reg, letter})) {
      seen.insert({reg, letter});
      lists.pairs.emplace_back(reg, letter);
    }
    if (c.text(reason) == QLatin1String("MP")) lists.malpractice.insert(reg);
  }
  return lists;
}

// The lists as two work tables of the connection: the withheld candidates
// and the withheld (register number, exam letter) pairs. Matching on them
// is exact: "R1" never stands for "R10".
void sendLists(const QSqlDatabase& db, const WithheldLists& lists) {
  shell::runSql(db, QStringLiteral("drop temporary table if exists tmpmpcand"));
  shell::runSql(db, QStringLiteral("drop temporary table if exists tmpmppair"));
  // In the character set of the registration tables: a key of another set
  // cannot serve their "fregno in (...)" lookups, which then scan the work
  // table once per registration row.
  shell::runSql(db, QStringLiteral("create temporary table tmpmpcand (fregno varchar(64) not null,"
                                   " fmp varchar(1), primary key (fregno)) default charset=utf8mb4"));
  shell::runSql(db, QStringLiteral("create temporary table tmpmppair (fregno varchar(64) not null,"
                                   " fexamno varchar(1) not null, primary key (fregno, fexamno))"
                                   " default charset=utf8mb4"));

  std::vector<QVariantList> candidates, pairs;
  QSet<QString> seen;
  for (const auto& [reg, letter] : lists.pairs) {
    pairs.push_back({reg, letter});
    if (!seen.contains(reg)) {
      seen.insert(reg);
      candidates.push_back({reg, lists.malpractice.contains(reg) ? QVariant(QStringLiteral("T")) : QVariant()});
    }
  }
  shell::insertRows(db, QStringLiteral("insert ignore into tmpmpcand"), 2, candidates);
  shell::insertRows(db, QStringLiteral("insert ignore into tmpmppair"), 2, pairs);
}

// The present subjects of the withheld pairs are barred ("X") and the
// summary letter of each barred subject reads "M".
void barWithheldSubjects(const QSqlDatabase& db) {
  shell::runSql(db, QStringLiteral("update canddet d, tmpmppair p set d.fpresent = 'X'"
                                   " where p.fregno = d.fregno and p.fexamno = d.fexamno"
                                   " and d.fpresent = 'P'"));
  for (int i = 0; i < kExamLetterCount; ++i) {
    const QString L = examLetter(i);
    shell::runSql(db, "update candsum c, canddet d, tmpmppair p set c.fappear" + L.toLower() +
                          " = 'M' where c.fregno = d.fregno and p.fregno = d.fregno"
                          " and p.fexamno = d.fexamno and d.fexamno = '" + L +
                          "' and d.fpresent = 'X'");
  }
}

void dropLists(const QSqlDatabase& db) {
  shell::runSql(db, QStringLiteral("drop temporary table if exists tmpmpcand"));
  shell::runSql(db, QStringLiteral("drop temporary table if exists tmpmppair"));
  shell::runSql(db, QStringLiteral("drop temporary table if exists tmpmpbarred"));
}

// The subject rows of the withheld pairs that stand barred, by their key.
std::vector<QVariantList> barredRows(const QSqlDatabase& db) {
  QSqlQuery q = shell::runSql(db, QStringLiteral("select d.fdegree, d.fexamno, d.fregno, d.fsubcode"
                                                 " from canddet d, tmpmppair p where p.fregno = d.fregno"
                                                 " and p.fexamno = d.fexamno and d.fpresent = 'X'"));
  std::vector<QVariantList> rows;
  while (q.next()) rows.push_back({q.value(0), q.value(1), q.value(2), q.value(3)});
  return rows;
}

void writeFlags(const QSqlDatabase& db, bool anyMalpractice) {
  shell::runSql(db, QStringLiteral("update candsum set fremarks = null"
                                   " where fregno in (select fregno from tmpmpcand)"));
  // Earlier bars of the listed candidates are lifted, except those of the
  // examinations still withheld: a repeated run keeps them barred.
  shell::runSql(db, QStringLiteral("update canddet d left join tmpmppair p"
                                   " on p.fregno = d.fregno and p.fexamno = d.fexamno"
                                   " set d.fpresent = null"
                                   " where d.fpresent = 'X' and p.fregno is null"
                                   " and d.fregno in (select fregno from tmpmpcand)"));
  shell::runSql(db, QStringLiteral("update student set fmp = null"
                                   " where fregno in (select fregno from tmpmpcand)"));
  barWithheldSubjects(db);
  if (anyMalpractice)
    shell::runSql(db, QStringLiteral("update student set fmp = 'T'"
                                     " where fregno in (select fregno from tmpmpcand where fmp = 'T')"));
}

}  // namespace

void exportMalpractice(AppExportContext& ctx) {
  ctx.progress.yieldToWindow();
  ctx.openFolder();
  const WithheldLists lists = readWithheld(ctx);
  if (lists.pairs.empty()) return;  // nobody withheld in the ranges: the web is not touched
  ctx.showWebStep(QStringLiteral("canddet"));
  const QSqlDatabase db = ctx.web();
  sendLists(db, lists);
  writeFlags(db, !lists.malpractice.isEmpty());
  ctx.barredSubjects = barredRows(db);
  dropLists(db);
  ctx.withheldPairs = lists.pairs;
  ctx.withheldMalpractice = QStringList(lists.malpractice.begin(), lists.malpractice.end());
}

void reapplyMalpracticeBars(AppExportContext& ctx) {
  if (ctx.withheldPairs.empty()) return;
  ctx.showWebStep(QStringLiteral("canddet"));
  WithheldLists lists;
  lists.pairs = ctx.withheldPairs;
  for (const QString& reg : ctx.withheldMalpractice) lists.malpractice.insert(reg);
  const QSqlDatabase db = ctx.web();
  sendLists(db, lists);
  // The rows the malpractice phase barred come back from the detail reload
  // without their bar (neither active nor barred): they are barred again
  // whatever they read now.
  shell::runSql(db, QStringLiteral("drop temporary table if exists tmpmpbarred"));
  shell::runSql(db, QStringLiteral("create temporary table tmpmpbarred (fdegree varchar(64) not null,"
                                   " fexamno varchar(1) not null, fregno varchar(64) not null,"
                                   " fsubcode varchar(64) not null,"
                                   " primary key (fregno, fexamno, fdegree, fsubcode)) default charset=utf8mb4"));
  shell::insertRows(db, QStringLiteral("insert ignore into tmpmpbarred"), 4, ctx.barredSubjects);
  shell::runSql(db, QStringLiteral("update canddet d, tmpmpbarred b set d.fpresent = 'X'"
                                   " where d.fdegree = b.fdegree and d.fexamno = b.fexamno"
                                   " and d.fregno = b.fregno and d.fsubcode = b.fsubcode"));
  barWithheldSubjects(db);
  dropLists(db);
}

}  // namespace zemra::exporting
