#include "registration/reg_gen_run.h"

#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <optional>
#include <vector>

#include "shell/connection.h"
#include "shell/session.h"
#include "shell/sql_error.h"
#include "shell/transaction.h"

namespace zemra::registration {

using dialogs::Icon;
using shell::runSql;

namespace {

// Institutions that number only verified admissions.
constexpr const char* kVerifiedOnly = "003*027*041*042*052*";

QString instCode() { return shell::session().profile.instCode; }

// "<column> between ? and ?" for the degree and the college, with the values.
struct RangeTest {
  QString sql;
  QVariantList values;
};
RangeTest rangeTest(const QString& alias, const RegGenRanges& r) {
  const QString a = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
  return {QStringLiteral(" and %1fdegree between ? and ? and %1fcollcode between ? and ?").arg(a),
          {nonNull(r.degreeFrom), nonNull(r.degreeTo), nonNull(r.collegeFrom), nonNull(r.collegeTo)}};
}

// One line per pair: degree, college and count separated by commas.
QString pairLines(QSqlQuery& q) {
  QString out;
  while (q.next())
    out += QLatin1Char('\n') + q.value(0).toString() + QLatin1Char(',') + q.value(1).toString() +
           QLatin1Char(',') + q.value(2).toString();
  return out;
}

// The refusal of the numbers in the work table (with `pairTest`, those of
// one degree and college) that admissions hold already, naming each by its
// degree, college and number; none when every number is new.
std::optional<RegGenOutcome> refuseHeldNumbers(const QSqlDatabase& db, const QString& pairTest,
                                               const QVariantList& pairValues) {
  QSqlQuery q = runSql(db,
                       "select fdegree, fcollcode, faregno from tmpreggen where faregno in("
                       "select faregno from studadm where ifnull(faregno,'') <> '')" +
                           pairTest,
                       pairValues);
  QString lines;
  while (q.next())
    lines += QLatin1Char('\n') + q.value(0).toString() + QLatin1Char(',') + q.value(1).toString() +
             QLatin1Char(',') + q.value(2).toString();
  if (lines.isEmpty()) return std::nullopt;
  RegGenOutcome stop{"Duplicate Register numbers generated.\nThe details are:-" + lines};
  stop.icon = Icon::Critical;
  return stop;
}

struct Group {
  QString degree;
  QString college;
  QString prefix;
  qlonglong first = 0;
  qlonglong to = 0;
  qlonglong last = 0;
  QString types;  // "052": the admission types of the group's blocks, each followed by "*"
};

}  // namespace

int regNoLength() {
  const QString code = instCode();
  if (code == QLatin1String("049")) return 10;
  if (code == QLatin1String("050")) return 11;
  if (code == QLatin1String("052")) return 13;
  return 8;
}

RegGenOutcome generateRegularNumbers(const RegGenRanges& ranges, const PhaseCaption& phase,
                                     const std::function<void()>& yield) {
  const bool at008 = instCode() == QLatin1String("008");
  const bool at050 = instCode() == QLatin1String("050");
  const bool at052 = instCode() == QLatin1String("052");
  const QString key = at008 ? QStringLiteral("fslno") : QStringLiteral("fappno");
  const bool verifiedOnly = instCodeInList(QString::fromLatin1(kVerifiedOnly));
  const QString verifiedS =
      verifiedOnly ? QStringLiteral(" and ifnull(s.fappstatus,'') = 'verified'") : QString();

  phase(QStringLiteral("Connecting to DB..."));
  if (!shell::openConnection()) return {};
  const QSqlDatabase db = shell::mainConnection();

  const RangeTest onBlocks = rangeTest(QStringLiteral("m"), ranges);
  const RangeTest onAdmissions = rangeTest(QStringLiteral("s"), ranges);

  // 1. Any block at all in the ranges.
  phase(QStringLiteral("Checking Reg. Range defined..."));
  {
    QSqlQuery q = runSql(db, "select m.fdegree from mapcoll m where m.fexamno = 'A'" + onBlocks.sql +
                                 " order by m.fdegree, m.fcollcode",
                         onBlocks.values);
    if (!q.next()) return {QStringLiteral("Reg. No. range not defined for the given criteria!!")};
  }

  // 2 and 3. Pairs with waiting admissions and no block, or a locked block.
  const auto pairsWithBlocks = [&](const QString& test, const QString& blockCondition) {
    return runSql(db,
                  "select s.fdegree, s.fcollcode, count(s." + key +
                      ") from studadm s where s.fexamno = 'A'" + onAdmissions.sql +
                      " and concat(s.fdegree, s.fcollcode) " + test +
                      "(select concat(m.fdegree, m.fcollcode) from mapcoll m"
                      " where m.fdegree between ? and ? and m.fcollcode between ? and ?" +
                      blockCondition +
                      ") and ifnull(s.faregno,'') = '' and ifnull(s.fdeleted,'') <> 'T'"
                      " and ifnull(s.flateral_entry,'') <> 'T'" +
                      verifiedS + " group by s.fdegree, s.fcollcode order by s.fdegree, s.fcollcode",
                  onAdmissions.values + onBlocks.values);
  };
  phase(QStringLiteral("Checking Reg. Range defined..."));
  {
    QSqlQuery q = pairsWithBlocks(QStringLiteral("not in"), QString());
    const QString lines = pairLines(q);
    if (!lines.isEmpty())
      return {"Reg. No. range not defined for the below given degree and college range!!" + lines};
  }
  phase(QStringLiteral("Checking Reg. Range Reset Lock ..."));
  {
    QSqlQuery q = pairsWithBlocks(QStringLiteral("in"), QStringLiteral(" and m.fupdated = 'T'"));
    const QString lines = pairLines(q);
    if (!lines.isEmpty())
      return {"Resetting of Reg. No. range not done for the below given degree and college range!!" +
              lines};
  }

  // 4. One group per block definition with waiting admissions.
  phase(QStringLiteral("Checking for admission entry..."));
  std::vector<Group> groups;
  {
    QSqlQuery q = runSql(
        db,
        QStringLiteral(
            "select m.fdegree, m.fexamno, m.fcollcode, m.fregprefix, m.ffrregno, m.ftoregno, ") +
            (at052 ? QStringLiteral("concat(group_concat(distinct concat(ifnull(m.fadmtype,''),'') "
                                    "separator '*'),'*'), ")
                   : QStringLiteral("'', ")) +
            // A block whose last serial holds no value starts at its first serial.
            "if(ifnull(m.fregno,0) = 0, m.ffrregno-1, m.fregno) as flastno"
            " from mapcoll m, studadm s where m.fdegree = s.fdegree and m.fexamno = 'A'"
            " and m.fcollcode = s.fcollcode" +
            (at052 ? QStringLiteral(" and m.fadmtype = s.fadmtype") : QString()) + onBlocks.sql +
            " and ifnull(s.fdeleted,'') <> 'T'" + verifiedS +
            " and ifnull(s.faregno,'') = '' and ifnull(s.flateral_entry,'') <> 'T'"
            " group by m.fdegree, m.fexamno, m.fcollcode, m.fregprefix, m.ffrregno, m.ftoregno"
            " order by m.fdegree, m.fcollcode",
        onBlocks.values);
    while (q.next()) {
      Group g;
      g.degree = q.value(0).toString();
      g.college = q.value(2).toString();
      g.prefix = q.value(3).toString();
      g.first = q.value(4).toLongLong();
      g.to = q.value(5).toLongLong();
      g.types = q.value(6).toString();
      g.last = q.value(7).toLongLong();
      groups.push_back(g);
    }
  }
  if (groups.empty()) return {QStringLiteral("No records found!!")};

  QString summary;
  for (const Group& g : groups) {
    // Each pair is numbered as a whole or not at all: work table, numbers and
    // the block's last serial and lock together.
    shell::Transaction tx(db);
    runSql(db, QStringLiteral("delete from tmpreggen"));
    const qlonglong room = g.to - g.last;
    yield();
    phase(QStringLiteral("Generating Reg. No...") + g.degree + ", " + g.college + ", " + g.prefix +
          ", " + QString::number(g.first) + ", " + QString::number(g.to) + ", " +
          QString::number(g.last));
    const int width = regNoLength() - static_cast<int>(g.prefix.size());
    if (width < 1) {
      tx.commit();
      return {QStringLiteral("Error in regno format")};
    }

    const bool byType = at052 && !g.types.isEmpty();
    const QString pairWaiting =
        " and ifnull(s.faregno,'') = '' and s.fexamno = 'A' and ifnull(s.fdeleted,'') <> 'T'" +
        verifiedS + " and ifnull(s.flateral_entry,'') <> 'T'" +
        (byType ? QStringLiteral(" and instr(?,ifnull(s.fadmtype,'')) > 0") : QString());
    const QVariantList pairValues =
        QVariantList{nonNull(g.degree), nonNull(g.college)} +
        (byType ? QVariantList{g.types} : QVariantList{});

    qlonglong count = 0;
    {
      QSqlQuery q = runSql(db,
                           "select count(*) from studadm s where s.fdegree = ? and s.fcollcode = ?" +
                               pairWaiting,
                           pairValues);
      if (q.next()) count = q.value(0).toLongLong();
    }
    // Refusals before any admission is numbered keep the work table as it
    // stands, for the operator to look at.
    if (room < count) {
      tx.commit();
      return {"Register number exceeding the range (" + QString::number(room) + ") given.\n" +
              " Degree : " + g.degree + ", College : " + g.college +
              ", Admission count : " + QString::number(count)};
    }

    // A group whose admissions another group of the pair has already numbered
    // writes nothing, so its block keeps its last serial and its lock.
    if (count > 0) {
      // Serials in order of combination, (at "050") language, then name.
      const QString order = QStringLiteral("s.fdegree, s.fcollcode, s.fcombcode, ") +
                            (at050 ? QStringLiteral("ifnull(s.flang,''), ") : QString()) +
                            QStringLiteral("s.fname");
      runSql(db,
             "insert into tmpreggen(faregno, fdegree, fexamno, fcollcode, fcombcode, fname, fappno, "
             "fslno) select concat(?, right(concat(repeat('0', ?), ? + row_number() over (order by " +
                 order +
                 ")), ?)) as freg, s.fdegree, s.fexamno, s.fcollcode, s.fcombcode, s.fname, s.fappno, "
                 "s.fslno from studadm s where s.fdegree = ? and s.fcollcode = ?" +
                 pairWaiting,
             QVariantList{nonNull(g.prefix), width, g.last, width} + pairValues);

      if (std::optional<RegGenOutcome> stop =
              refuseHeldNumbers(db, QStringLiteral(" and fdegree = ? and fcollcode = ?"),
                                {nonNull(g.degree), nonNull(g.college)})) {
        tx.commit();
        return *stop;
      }

      runSql(db,
             "update studadm s, tmpreggen m set s.faregno = m.faregno where m.fdegree = s.fdegree "
             "and m.fexamno = s.fexamno and m.fcollcode = s.fcollcode and m." +
                 key + " = s." + key + " and s.fdegree = ? and s.fcollcode = ?" + pairWaiting,
             pairValues);
      // The admission key links a number back to its admission: one without a
      // key, or two sharing one, would get no number or the same one. Every
      // admission counted must now hold a number of its own.
      {
        QSqlQuery q = runSql(db,
                             "select count(*), count(distinct s.faregno) from studadm s where s.fdegree = ? "
                             "and s.fcollcode = ? and s.faregno in(select faregno from tmpreggen "
                             "where fdegree = ? and fcollcode = ?)",
                             {nonNull(g.degree), nonNull(g.college), nonNull(g.degree), nonNull(g.college)});
        const qlonglong numbered = q.next() ? q.value(0).toLongLong() : 0;
        const qlonglong distinct = q.value(1).toLongLong();
        if (numbered != count || distinct != count)
          return {"Reg. No. generation stopped: only " + QString::number(std::min(numbered, distinct)) + " of " +
                  QString::number(count) + " admissions of Degree : " + g.degree + ", College : " + g.college +
                  " could be given a number of their own (check the " +
                  (at008 ? QStringLiteral("serial") : QStringLiteral("application")) +
                  " numbers: missing or repeated).\nNothing of this degree and college was changed." + summary};
      }

      runSql(db,
             "update mapcoll m set m.fregno = (select right(max(s.faregno), ?) from tmpreggen s "
             "where s.fdegree = ? and s.fcollcode = ?), m.fupdated = 'T' where m.fdegree = ? "
             "and m.fcollcode = ?" +
                 (byType ? QStringLiteral(" and instr(?,ifnull(m.fadmtype,'')) > 0") : QString()),
             QVariantList{width, nonNull(g.degree), nonNull(g.college), nonNull(g.degree),
                          nonNull(g.college)} +
                 (byType ? QVariantList{g.types} : QVariantList{}));
    }
    tx.commit();
    summary += QLatin1Char('\n') + g.college +
               (at052 ? QStringLiteral(" - ") + g.types : QString()) + " - " +
               QString::number(count);
  }
  RegGenOutcome done{"Completed!!\n" + summary, Icon::Information, true};
  return done;
}

RegGenOutcome generateLateralNumbers(const RegGenRanges& ranges, const QString& startingNo,
                                     const PhaseCaption& phase) {
  if (startingNo.trimmed().isEmpty()) {
    RegGenOutcome missing{kStartingNoMissing, Icon::Information};
    missing.focus = 4;
    return missing;
  }
  phase(QStringLiteral("Connecting to DB..."));
  if (!shell::openConnection()) return {};
  const QSqlDatabase db = shell::mainConnection();
  phase(QStringLiteral("Checking for admission entry data..."));

  const RangeTest onAdmissions = rangeTest(QStringLiteral("s"), ranges);
  const QString waiting =
      " and s.fappstatus = 'verified' and s.fexamno = 'C' and ifnull(s.fdeleted,'') <> 'T'"
      " and ifnull(s.faregno,'') = '' and ifnull(s.flateral_entry,'') = 'T'";
  qlonglong n = 0;
  {
    QSqlQuery q = runSql(db, "select count(*) from studadm s where 1=1" + onAdmissions.sql + waiting,
                         onAdmissions.values);
    if (q.next()) n = q.value(0).toLongLong();
  }
  if (n == 0) return {QStringLiteral("No records found!!")};

  qlonglong start = 0;
  const bool isNumber = wholeNumber(startingNo, &start);
  const QString first = isNumber ? zeroPadded(start, 5) : startingNo;
  const QString last = isNumber ? zeroPadded(start + n - 1, 5) : QString();
  // The counter must fit its column as a whole: a cut one would hand out the
  // same serials again on the next run.
  if (isNumber) {
    const QString tooLong =
        controlCounterTooLong(db, QStringLiteral("fregnolat"), QStringLiteral("Reg. No. serial"), last);
    if (!tooLong.isEmpty()) {
      RegGenOutcome stop{tooLong};
      stop.focus = 4;
      return stop;
    }
  }
  phase("Generating Reg. No...." + first + " to " + last);
  if (!isNumber) {
    runSql(db, QStringLiteral("truncate table tmpreggen"));
    throw typeMismatch();
  }

  // Work table, numbers and counter are kept together or not at all.
  shell::Transaction tx(db);
  runSql(db, QStringLiteral("delete from tmpreggen"));

  // One lateral prefix per degree and college, so that each admission takes
  // exactly one serial even where a pair has a block per admission type.
  runSql(db,
         "insert into tmpreggen(fdegree, fexamno, fcollcode, fcombcode, fname, fappno, faregno) "
         "select s.fdegree, s.fexamno, s.fcollcode, s.fcombcode, s.fname, s.fappno, "
         "concat(m.fregprefixlat, ? + row_number() over (order by s.fdegree, s.fcollcode, s.fname)) "
         "as freg from studadm s, (select fdegree, fcollcode, max(fregprefixlat) as fregprefixlat "
         "from mapcoll group by fdegree, fcollcode) m where s.fdegree = m.fdegree "
         "and s.fcollcode = m.fcollcode" +
             onAdmissions.sql + waiting,
         QVariantList{start - 1} + onAdmissions.values);
  // A counter behind the numbers already issued (an older counter cut to its
  // column, or a window opened before another run) would hand out a number
  // another admission holds: the run stops before any admission is numbered,
  // keeping the work table for the operator to look at.
  if (std::optional<RegGenOutcome> stop = refuseHeldNumbers(db, {}, {})) {
    tx.commit();
    return *stop;
  }
  runSql(db,
         "update studadm s, tmpreggen d set s.faregno = d.faregno where s.fdegree = d.fdegree "
         "and s.fcollcode = d.fcollcode and s.fappno = d.fappno" +
             onAdmissions.sql + waiting,
         onAdmissions.values);
  if (runSql(db, QStringLiteral("update control set fregnolat = ?"), {last}).numRowsAffected() < 1)
    return {QStringLiteral("No Control Data!!")};
  tx.commit();

  RegGenOutcome done{QStringLiteral("Reg. No. Generation Completed!!"), Icon::Information, true};
  done.nextStart = zeroPadded(start + n, 8);
  return done;
}

}  // namespace zemra::registration
