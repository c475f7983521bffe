/*
 * Places the present BED1 candidates who hold a fee receipt at the cluster centres of a degree
 * group, one exam letter at a time. allotClusterCentres copies those candidates into tmpcandclust.
 * On the first letter it clears the group's earlier placements. Then, for each letter and region,
 * placeRegion spreads each college's unplaced candidates over the centres with room, and
 * recountRegion writes that letter's counts back to clust_cntr. After each letter the centres go
 * into candsum.fcntrcodep, and carryCentres copies them onto the candidate's other letters.
 * allotByRegion is the older single-pass form working on candsum directly; the two commands share
 * one busy flag and report through dialogs and panel 2.
 */
#include "transfers/cluster_update.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlQuery>
#include <optional>
#include <vector>

#include "platform/dialogs/dialogs.h"
#include "shell/connection.h"
#include "shell/main_window.h"
#include "shell/sql_error.h"

namespace zemra::transfers {

using dialogs::Dialogs;

namespace {

// The degree whose candidates are placed; the group only chooses the centres.
const QString kPlacedDegree = QStringLiteral("BED1");

// Every statement of this file goes through here on the main connection, with the values bound to
// its ? marks in order; callers read rows from the returned query.
QSqlQuery exec(const QString& sql, const QVariantList& values = {}) {
  return shell::runSql(shell::mainConnection(), sql, values);
}

// The counter column of an exam letter. Only letters and digits reach the
// statement; letters without a counter (G, H, ...) name a column the table
// lacks and the server refuses the statement.
QString counterColumn(QChar letter) {
  // The letter is lower-cased first and must then be a single ASCII letter or digit, because it
  // becomes part of a column name in the SQL text: 'A' gives fallotteda, and '*' throws
  // ClusterLetterError.
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]$"));
  const QString l = QString(letter).toLower();
  if (!plain.match(l).hasMatch())
    throw ClusterLetterError(QStringLiteral("Invalid exam letter '") + letter + QStringLiteral("' in the range"));
  return QStringLiteral("fallotted") + l;
}

// Subquery text for the degrees of a group; each statement that appends it must bind the group to
// its ? in the right position among its other values.
const QString kGroupDegrees = QStringLiteral("(select fdegree from degree where fdeggrp = ?)");

// Clears the group's earlier run: all seven counters of its centres go to zero, every candidate of
// its degrees loses fcntrcodep, and the tmpcandclust rows lose their centre. It runs only on the
// first letter, so later letters build on what earlier ones placed.
void startAfresh(const QString& group) {
  exec(QStringLiteral("update clust_cntr set fallotted = 0, fallotteda = 0, fallottedc = 0, fallottede = 0,"
                      " fallottedB = 0, fallottedD = 0, fallottedF = 0 where fdeggrp = ?"),
       {group});
  exec(QStringLiteral("update candsum set fcntrcodep = null where fdegree in") + kGroupDegrees, {group});
  // Centres fixed for a candidate beforehand stay.
  exec(QStringLiteral("update candsum set fcntrcodep = fcntrcodet where fcntrcodet is not null and fdegree in") +
           kGroupDegrees,
       {group});
  exec(QStringLiteral("update tmpcandclust set fcntrcode = null where fdegree in") + kGroupDegrees, {group});
}

// A candidate keeps one centre for every letter: rows of the later letters
// take the centre already written into candsum.
void carryCentres(const QString& group) {
  // The join overwrites fcntrcode on the candidate's row for every exam letter, not only on empty
  // ones. So a candidate placed under letter A is kept out of placeRegion for C, which takes only
  // rows with a null centre.
  exec(QStringLiteral("update tmpcandclust d, candsum c set d.fcntrcode = c.fcntrcodep where c.fdegree = d.fdegree"
                      " and c.fregno = d.fregno and c.fdegree in") +
           kGroupDegrees + QStringLiteral(" and ifnull(c.fcntrcodep,'') <> ''"),
       {group});
}

// Rebuilds tmpclustallot with the number of placed, receipted rows per centre and exam letter,
// then copies each letter's number into its counter column: 12 rows of centre X under letter B set
// fallottedb of X to 12. A centre with no row for a letter keeps the counter it had.
void countAllotted(const QString& group) {
  exec(QStringLiteral("drop table if exists tmpclustallot"));
  exec(QStringLiteral("create table tmpclustallot select fcntrcode, fexamno, count(fregno) as fcnt from tmpcandclust"
                      " where fdegree in") +
           kGroupDegrees +
           QStringLiteral(" and ifnull(fcntrcode,'') <> '' and ifnull(frecptdate,'') <> ''"
                          " group by fcntrcode, fexamno"),
       {group});
  // The list is fixed at a to f, so counts for any other letter in tmpclustallot reach no counter
  // here.
  for (const char* l : {"a", "b", "c", "d", "e", "f"}) {
    const QString letter = QString::fromLatin1(l);
    exec(QStringLiteral("update clust_cntr a, tmpclustallot b set a.fallotted") + letter +
             QStringLiteral(" = b.fcnt where a.fcntrcode = b.fcntrcode and a.fdeggrp = ? and b.fexamno = ?"),
         {group, letter.toUpper()});
  }
}

// One college's unplaced candidates for the current letter and region: count is how many there
// are, and limit is the share of each centre worked out in SQL.
struct College {
  QString code;
  qlonglong count = 0;
  qlonglong limit = 0;
};

// n is the number of the region's centres with room by the letter's counter, and m the smallest
// room left among them. Each college gets limit = min(floor(count / n), m) per centre, plus one
// more on the first count % n centres. For 23 candidates, 5 centres and m = 10 this gives limit 4
// and extra 3, so the centres take 5, 5, 5, 4 and 4.
void placeRegion(const QString& group, const QString& letter, const QString& counter, const QString& region,
                 int position, const ClusterCallbacks& cb) {
  const QString pos = QString::number(position);
  // The inner ifnull turns a null capacity or counter into zero room, so such centres are neither
  // counted in n nor used for m; with no centre at all the outer ifnull gives m = 0.
  QSqlQuery room = exec(QStringLiteral("select count(*) as fcntrcnt, ifnull(min(ifnull(fcapacity-") + counter +
                            QStringLiteral(",0)),0) as fmincap from clust_cntr where fregion = ? and fdeggrp = ?"
                                           " and ifnull(fcapacity - ") +
                            counter + QStringLiteral(",0) > 0"),
                        {region, group});
  qlonglong n = 0, m = 0;
  if (room.next()) {
    n = room.value(0).toLongLong();
    m = room.value(1).toLongLong();
  }
  // With no centre that has room, the region is skipped for this letter after telling the caller,
  // and its candidates stay unplaced.
  if (n == 0) {
    if (cb.noCentre) cb.noCentre();
    return;
  }
  const QString sn = QString::number(n), sm = QString::number(m);
  // All rows selected still have a null centre, so grouping by fcntrcode as well still yields one
  // row per college. When count < n the floor is 0, and the code below raises the share to 1.
  QSqlQuery colleges = exec(
      QStringLiteral("select fcollcode, fcntrcode, count(fregno) as fcnt, if(floor(count(fregno) / ") + sn +
          QStringLiteral(") < ") + sm + QStringLiteral(",floor(count(fregno) / ") + sn + QStringLiteral("),") + sm +
          QStringLiteral(") as flimit from tmpcandclust c where c.fdegree = ? and c.fexamno = ?"
                         " and ifnull(c.frecptdate,'') <> '' and c.fcollcode in(select fcollcode from college"
                         " where fregion = ?) and c.fcntrcode is null group by c.fcollcode, c.fcntrcode"
                         " order by c.fcollcode"),
      {kPlacedDegree, letter, region});
  std::vector<College> list;
  while (colleges.next())
    list.push_back({colleges.value(0).toString(), colleges.value(2).toLongLong(), colleges.value(3).toLongLong()});
  colleges.finish();
  for (const College& college : list) {
    if (cb.yield) cb.yield();
    if (cb.status) cb.status(pos + ", " + region + ", " + college.code);
    // extra counts down with each centre, giving the first count % n centres in code order one
    // more candidate each.
    qlonglong extra = college.count % n;
    // The counter does not change while a region is being placed, so every college sees the same
    // centres and the same room; recountRegion refreshes the counter afterwards.
    QSqlQuery centres = exec(QStringLiteral("select fcntrcode from clust_cntr where fregion = ? and fdeggrp = ?"
                                            " and fcapacity - ") +
                                 counter + QStringLiteral(" > 0 order by fcntrcode"),
                             {region, group});
    QStringList codes;
    while (centres.next()) codes << centres.value(0).toString();
    centres.finish();
    for (const QString& centre : codes) {
      if (cb.status) cb.status(pos + ", " + region + ", " + centre + ", " + college.code);
      // A zero share becomes 1: 3 candidates over 5 centres give limit 1 and extra 3, so the first
      // centre takes 2, the second the last 1 and the rest none. When m is the smaller term, say m
      // = 3 for 23 over 5, the centres take 4, 4, 4, 3, 3 and 5 candidates stay unplaced.
      const qlonglong limit = (college.limit == 0 ? 1 : college.limit) + (extra > 0 ? 1 : 0);
      // update with limit changes at most that many matching rows; the statement has no order, so
      // the server chooses which rows.
      exec(QStringLiteral("update tmpcandclust set fcntrcode = ? where fdegree = ? and fexamno = ?"
                          " and fcollcode in(select fcollcode from college where fregion = ?) and fcollcode = ?"
                          " and fcntrcode is null and ifnull(frecptdate,'') <> '' limit ") +
               QString::number(limit),
           {centre, kPlacedDegree, letter, region, college.code});
      if (extra > 0) --extra;
    }
    // An empty text clears panel 2 once the college is done.
    if (cb.status) cb.status(QString());
  }
}

// Counts, per centre, the group's placed rows of this letter in the region's colleges, including
// rows filled by carryCentres. Each count replaces the letter's counter; a centre with no such
// rows keeps its old value.
void recountRegion(const QString& group, const QString& letter, const QString& counter, const QString& region) {
  exec(QStringLiteral("truncate table tmpclustcnt"));
  exec(QStringLiteral("insert into tmpclustcnt select fcntrcode as fcntrcode, count(fregno) as fcnt from tmpcandclust"
                      " where fdegree in") +
           kGroupDegrees +
           QStringLiteral(" and ifnull(frecptdate,'') <> '' and fcollcode in(select fcollcode from college"
                          " where fregion = ?) and ifnull(fcntrcode,'') <> '' and fexamno = ? group by fcntrcode"),
       {group, region, letter});
  exec(QStringLiteral("update clust_cntr a, tmpclustcnt b set a.") + counter +
           QStringLiteral(" = b.fcnt where a.fcntrcode = b.fcntrcode and a.fregion = ? and a.fdeggrp = ?"),
       {region, group});
}

}  // namespace

// The empty string means at least one tmpcandclust row ended with a centre; every other return
// begins with the text below, which ClusterUpdate shows as a warning.
QString allotClusterCentres(const QString& group, const QString& range, const ClusterCallbacks& cb) {
  // A run that cannot place anybody says why and changes nothing: the
  // group's earlier centres stay.
  const QString nobody = QStringLiteral("Nobody was placed: ");
  // The first two checks only read, so failing either of them leaves every table as it was.
  if (!exec(QStringLiteral("select 1 from clust_cntr where fdeggrp = ? limit 1"), {group}).next())
    return nobody + QStringLiteral("no cluster centre serves the degree group ") + group + QStringLiteral(".");
  // BED1 must be a degree of the group, because the group's centres and counters are what its
  // candidates are placed on.
  if (!exec(QStringLiteral("select 1 from degree where fdegree = ? and fdeggrp = ? limit 1"), {kPlacedDegree, group})
           .next())
    return nobody + QStringLiteral("the candidates placed are those of ") + kPlacedDegree +
           QStringLiteral(", which is not a degree of the group ") + group + QStringLiteral(".");
  exec(QStringLiteral("truncate table tmpcandclust"));
  // instr keeps rows whose exam letter occurs in the range string, so range 'ACE' takes letters A,
  // C and E. Only present (P) candidates with a receipt are copied, with candsum's fcntrcode;
  // distinct drops repeated pairs.
  exec(QStringLiteral("insert into tmpcandclust select distinct d.fdegree, d.fexamno, d.fregno, c.fcollcode,"
                      " c.frecptdate, c.fcntrcode from candsum c, canddet d where c.fdegree = d.fdegree"
                      " And c.fregno = d.fregno and c.fdegree = ? and instr(?, d.fexamno) > 0"
                      " and ifnull(c.frecptdate,'') <> '' and d.fpresent = 'P'"),
       {kPlacedDegree, range});
  if (!exec(QStringLiteral("select 1 from tmpcandclust limit 1")).next())
    return nobody + QStringLiteral("no candidate of ") + kPlacedDegree +
           QStringLiteral(" with a fee receipt is present in the exam letters ") + range + QStringLiteral(".");
  // One pass per character, in the order typed: with 'CA', C is placed before A, and A's rows of
  // candidates placed under C already carry those centres.
  for (int i = 0; i < range.size(); ++i) {
    const QString letter = range.mid(i, 1);
    exec(QStringLiteral("update clust_cntr set fcapacity = 0 where fcapacity is null and fdeggrp = ?"), {group});
    if (i == 0) {
      startAfresh(group);
      carryCentres(group);
    }
    // Counters are rebuilt from tmpcandclust before every letter, so the room the next letter sees
    // includes what earlier letters placed.
    countAllotted(group);
    QSqlQuery regions =
        exec(QStringLiteral("select distinct fregion from clust_cntr where fdeggrp = ? order by fregion"), {group});
    QStringList regionList;
    while (regions.next()) regionList << regions.value(0).toString();
    regions.finish();
    for (const QString& region : regionList) {
      if (cb.status) cb.status(QString::number(i + 1) + ", " + region);
      // The letter is checked only when a region is reached. A bad character is therefore thrown
      // after the first letter's reset and the earlier letters' placements are written, and with
      // no region it is never checked.
      const QString counter = counterColumn(range.at(i));
      placeRegion(group, letter, counter, region, i + 1, cb);
      recountRegion(group, letter, counter, region);
    }
    // Writes this letter's centres into candsum only for candidates still without one, so a centre
    // from an earlier letter or from fcntrcodet is never replaced. carryCentres then copies them
    // onto the candidate's later-letter rows.
    exec(QStringLiteral("update candsum c, tmpcandclust d set c.fcntrcodep = d.fcntrcode where c.fdegree = d.fdegree"
                        " and c.fregno = d.fregno and c.fcntrcodep is null and ifnull(d.fcntrcode,'') <> ''"
                        " and d.fexamno = ? and c.fdegree in") +
             kGroupDegrees,
         {letter, group});
    carryCentres(group);
  }
  // Centres carried over from fcntrcodet count as well, so a run that placed only those still
  // returns success.
  if (!exec(QStringLiteral("select 1 from tmpcandclust where ifnull(fcntrcode,'') <> '' limit 1")).next())
    return nobody + QStringLiteral("no centre of the degree group ") + group +
           QStringLiteral(" had room for the candidates.");
  return {};
}

namespace {

// The older allotment; false when it ended early with a message.
bool allotByRegion(const QString& group, const ClusterCallbacks& cb) {
  QSqlQuery regions =
      exec(QStringLiteral("select distinct fregion from clust_cntr where fdeggrp = ? order by fregion"), {group});
  QStringList regionList;
  while (regions.next()) regionList << regions.value(0).toString();
  regions.finish();
  if (regionList.isEmpty()) {
    Dialogs::warning(QStringLiteral("No Details FOund!!"));
    return false;
  }
  const QString inRegion = QStringLiteral(" and fcollcode in(select fcollcode from college where fregion = ?)");
  for (int r = 0; r < regionList.size(); ++r) {
    const QString& region = regionList[r];
    // Null capacities and totals become 0 only in the first region's centres, and the fresh-run
    // question is asked once, before any region is placed.
    if (r == 0) {
      exec(QStringLiteral("update clust_cntr set fcapacity = 0 where fcapacity is null and fregion = ? and fdeggrp = ?"),
           {region, group});
      exec(QStringLiteral("update clust_cntr set fallotted = 0 where fallotted is null and fregion = ? and fdeggrp = ?"),
           {region, group});
      // Yes clears the group's placements, restores fcntrcodet and recounts fallotted as one total
      // per centre from candsum. No continues from the current placements and totals.
      if (Dialogs::askYesNo(QStringLiteral("Start Fresh Run?"), {}, dialogs::Icon::Question, true)) {
        exec(QStringLiteral("update clust_cntr set fallotted = 0 where fdeggrp = ?"), {group});
        exec(QStringLiteral("update candsum set fcntrcodep = null where fdegree in") + kGroupDegrees, {group});
        exec(QStringLiteral("update candsum set fcntrcodep = fcntrcodet where fcntrcodet is not null and fdegree in") +
                 kGroupDegrees,
             {group});
        exec(QStringLiteral("drop table if exists tmpclustallot"));
        exec(QStringLiteral("create table tmpclustallot select fcntrcodep, count(fregno) as fcnt from candsum"
                            " where fdegree in") +
                 kGroupDegrees +
                 QStringLiteral(" and ifnull(fcntrcodep,'') <> '' and ifnull(frecptdate,'') <> '' group by fcntrcodep"),
             {group});
        exec(QStringLiteral("update clust_cntr a, tmpclustallot b set a.fallotted = b.fcnt"
                            " where a.fcntrcode = b.fcntrcodep and a.fdeggrp = ?"),
             {group});
      }
    }
    if (cb.status) cb.status(region);
    // n and m as in placeRegion, but measured against the single fallotted total instead of a
    // per-letter counter.
    QSqlQuery room = exec(QStringLiteral("select count(*) as fcntrcnt, ifnull(min(fcapacity-fallotted),0) as fmincap"
                                         " from clust_cntr where fregion = ? and fdeggrp = ? and fcapacity - fallotted > 0"),
                          {region, group});
    qlonglong n = 0, m = 0;
    if (room.next()) {
      n = room.value(0).toLongLong();
      m = room.value(1).toLongLong();
    }
    room.finish();
    // A region without room ends the whole run, so the regions after it are not placed.
    if (n == 0) {
      Dialogs::warning(QStringLiteral("No centre in the given region"));
      return false;
    }
    const QString sn = QString::number(n), sm = QString::number(m);
    // Same share formula as placeRegion, but with no extra for the remainder: 23 candidates over 5
    // centres with m = 10 give 4 per centre, so 20 are placed and 3 stay unplaced.
    QSqlQuery colleges = exec(
        QStringLiteral("select fcollcode, fcntrcodep, count(fregno) as fcnt, if(floor(count(fregno) / ") + sn +
            QStringLiteral(") < ") + sm + QStringLiteral(",floor(count(fregno) / ") + sn + QStringLiteral("),") + sm +
            QStringLiteral(") as flimit from candsum where fdegree = ? and ifnull(frecptdate,'') <> ''") + inRegion +
            QStringLiteral(" and fcntrcodep is null group by fcollcode, fcntrcodep order by fcollcode"),
        {kPlacedDegree, region});
    std::vector<College> list;
    while (colleges.next())
      list.push_back({colleges.value(0).toString(), colleges.value(2).toLongLong(), colleges.value(3).toLongLong()});
    colleges.finish();
    // A region with nobody left to place is reported but does not stop the run.
    if (list.empty()) Dialogs::warning(QStringLiteral("Student details not found for ") + region);
    for (const College& college : list) {
      if (cb.yield) cb.yield();
      if (cb.status) cb.status(region + ", " + college.code);
      QSqlQuery centres = exec(QStringLiteral("select fcntrcode from clust_cntr where fregion = ? and fdeggrp = ?"
                                              " and fcapacity - fallotted > 0 order by fcntrcode"),
                               {region, group});
      QStringList codes;
      while (centres.next()) codes << centres.value(0).toString();
      centres.finish();
      const qlonglong limit = college.limit == 0 ? 1 : college.limit;
      for (const QString& centre : codes)
        exec(QStringLiteral("update candsum set fcntrcodep = ? where fdegree = ? and ifnull(frecptdate,'') <> ''") +
                 inRegion + QStringLiteral(" and fcollcode = ? and fcntrcodep is null limit ") +
                 QString::number(limit),
             {centre, kPlacedDegree, region, college.code});
    }
    // Recounts every placed candidate of the region's colleges, not only those of this run, and
    // writes the totals to fallotted before the next region.
    exec(QStringLiteral("drop table if exists tmpclustcnt"));
    exec(QStringLiteral("create table tmpclustcnt select fcntrcodep as fcntrcode, count(fregno) as fcnt from candsum"
                        " where fdegree in") +
             kGroupDegrees + QStringLiteral(" and ifnull(frecptdate,'') <> ''") + inRegion +
             QStringLiteral(" and ifnull(fcntrcodep,'') <> '' group by fcntrcodep"),
         {group, region});
    exec(QStringLiteral("update clust_cntr a, tmpclustcnt b set a.fallotted = b.fcnt where a.fcntrcode = b.fcntrcode"
                        " and a.fregion = ? and a.fdeggrp = ?"),
         {region, group});
  }
  return true;
}

// Panel 2 and the window loop for both forms.
ClusterCallbacks mainWindowCallbacks(QElapsedTimer& sinceYield) {
  // The main window is looked up once; if there is none, only the status texts are lost.
  shell::MainWindow* main = shell::MainWindow::instance();
  ClusterCallbacks cb;
  cb.status = [main](const QString& text) {
    if (main) main->setPanelText(2, text);
  };
  cb.noCentre = [] { Dialogs::warning(QStringLiteral("No centre in the given region")); };
  sinceYield.start();
  // The lambda holds a reference to the caller's timer, which must outlive every use of cb; both
  // commands declare the timer just before cb in the same scope.
  cb.yield = [&sinceYield] {
    // Once per college, at most about ten times a second.
    if (sinceYield.elapsed() < 100) return;
    QCoreApplication::processEvents();
    sinceYield.restart();
  };
  return cb;
}

// Shared by both commands, so neither can start while either one runs.
bool clusterRunning = false;

}  // namespace

void ClusterUpdateByRegion() {
  if (clusterRunning) return;
  clusterRunning = true;
  // The guard's destructor clears the flag on every return and on any escaping exception.
  struct Done {
    ~Done() { clusterRunning = false; }
  } done;
  // A cancelled prompt yields an empty value and is treated like an empty entry.
  const QString group = Dialogs::input(QStringLiteral("Enter Degree Group")).value_or(QString()).trimmed().toUpper();
  if (group.isEmpty()) {
    Dialogs::warning(QStringLiteral("Enter Degree Group!!"));
    return;
  }
  // A connection that fails to open ends the command here with no further message from this code.
  if (!shell::openConnection()) return;
  QElapsedTimer sinceYield;
  const ClusterCallbacks cb = mainWindowCallbacks(sinceYield);
  try {
    // Only SqlFailure is caught here; a false result has already shown its own warning.
    if (!allotByRegion(group, cb)) return;
  } catch (const shell::SqlFailure& f) {
    Dialogs::warning(f.description() + QLatin1Char(' ') + f.number());
    return;
  }
  Dialogs::info(QStringLiteral("completed!!"));
}

void ClusterUpdate() {
  // The run lets the window loop serve the menu between colleges; a second
  // start from the menu meanwhile is ignored.
  if (clusterRunning) return;
  clusterRunning = true;
  struct Done {
    ~Done() { clusterRunning = false; }
  } done;

  const QString group = Dialogs::input(QStringLiteral("Enter Degree Group")).value_or(QString()).trimmed().toUpper();
  if (group.isEmpty()) {
    Dialogs::warning(QStringLiteral("Enter Degree Group!!"));
    return;
  }
  // The range is trimmed and upper-cased whole, so 'ace' runs exactly like 'ACE'.
  const QString range =
      Dialogs::input(QStringLiteral("Enter Semester Range")).value_or(QString()).trimmed().toUpper();
  if (range.isEmpty()) {
    Dialogs::warning(QStringLiteral("Enter Semester Range!!"));
    return;
  }
  if (!shell::openConnection()) return;
  QElapsedTimer sinceYield;
  const ClusterCallbacks cb = mainWindowCallbacks(sinceYield);
  // Stays empty after a successful run; otherwise it holds the reason nobody was placed.
  QString nobodyPlaced;
  try {
    nobodyPlaced = allotClusterCentres(group, range, cb);
  } catch (const shell::SqlFailure& f) {
    Dialogs::warning(f.description() + QLatin1Char(' ') + f.number());
    return;
  } catch (const ClusterLetterError& e) {
    // The letter's message is shown, and any placements already written stay.
    Dialogs::warning(e.message());
    return;
  }
  // "completed!!" only for a run that gave candidates their centres.
  if (!nobodyPlaced.isEmpty()) {
    Dialogs::warning(nobodyPlaced);
    return;
  }
  Dialogs::info(QStringLiteral("completed!!"));
}

}  // namespace zemra::transfers
