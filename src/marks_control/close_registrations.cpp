// Close Data category of examination registrations: registrations, online
// applications and fee lines of one year and exam type, then the hall-ticket
// and registration flags, room allotments and answer-book despatch.
#include "marks_control/close_data.h"

namespace zemra::marks_control {

void CloseDataRun::closeExamRegistrations() {
  struct Closed {
    const char* table;
    QStringList key;
  };
  const QStringList candidate{QStringLiteral("fdegree"), QStringLiteral("fregno")};
  const QStringList subject{QStringLiteral("fdegree"), QStringLiteral("fexamno"), QStringLiteral("fregno"),
                            QStringLiteral("fsubcode")};
  // A candidate may hold one subject in several online applications: each
  // application's line is its own row, and must reach the backup before the
  // live line is deleted.
  const QStringList applicationSubject = QStringList{QStringLiteral("appno")} + subject;
  const Closed tables[] = {{"candsum", candidate},         {"appcandsum", candidate},
                           {"canddet", subject},           {"appcanddet", applicationSubject},
                           {"studfee", candidate},         {"appstudfee", candidate}};
  const BoundSql sel = registrationSelection(QString());

  // Every copy completes before the first delete; all of them in one
  // transaction, so a failing delete leaves the live tables and the backup
  // as they were.
  CloseTransaction tx(db_);
  if (in_.backup)
    for (const Closed& c : tables)
      copyToBackup(QLatin1String(c.table), c.key, [this](const QString& p) { return registrationSelection(p); });
  for (const Closed& c : tables)
    exec(QStringLiteral("delete from ") + live(QLatin1String(c.table)) + QStringLiteral(" where ") + sel.sql,
         sel.params);
  tx.commit();

  // Hall tickets stopped and registration left open, for every college.
  exec(QStringLiteral("update ") + live(QStringLiteral("colldeg")) +
           QStringLiteral(" set fhtstop = 'T', fexregstop = 'F' where fdegree like ?"),
       {bound(in_.degree)});

  // The question papers of the matching degrees that have students, within
  // the exam letters; their room allotments and despatch rows go.
  const QString papers = dbName_ + QStringLiteral(".tmpstudqp_tmp");
  exec(QStringLiteral("drop temporary table if exists ") + papers);
  exec(QStringLiteral("create temporary table ") + papers + QStringLiteral(" select distinct u.fqpcode from ") +
           live(QStringLiteral("subject")) +
           QStringLiteral(" u where u.fdegree like ? and u.fexamno between ? and ?"
                          " and exists(select 1 from ") +
           live(QStringLiteral("student")) + QStringLiteral(" s where s.fdegree = u.fdegree)"),
       {bound(in_.degree), bound(in_.examFrom), bound(in_.examTo)});
  exec(QStringLiteral("delete from ") + live(QStringLiteral("room_allotment")) +
       QStringLiteral(" where fqpcode in(select fqpcode from ") + papers + QStringLiteral(")"));
  exec(QStringLiteral("delete from ") + live(QStringLiteral("colldesp")) +
       QStringLiteral(" where fqpcode in(select fqpcode from ") + papers + QStringLiteral(")"));
  logRow(QStringLiteral("EXAM APP Purge"), QStringLiteral("APPU"));
}

}  // namespace zemra::marks_control
