#include "registration/reference_subject_run.h"

#include "shell/sql_error.h"

namespace zemra::registration {

using shell::runSql;

namespace {

// The reference subject's present registrations of the matching candidates.
const char* kReferenceRows =
    " select * from canddet where fdegree = ? and fexamno = ?"
    " and fsubcode = ? and fregno like ? and fpresent = 'P'";

}  // namespace

void createFromReferenceSubject(const QSqlDatabase& db, const ReferenceSubjectRequest& r) {
  const QVariantList reference{r.degree, r.examLetter, r.referenceSubject, r.regNoPattern};
  runSql(db, "drop table if exists tfr11");
  runSql(db, QStringLiteral("create table tfr11") + kReferenceRows, reference);
  runSql(db, "create index tfr11_inx1 on tfr11(fregno, fsubcode)");
  // The copies name the new subject and keep every other value of the
  // reference row.
  runSql(db, "update tfr11 set fsubcode = ?", {r.addedSubject});
  runSql(db, "insert ignore into canddet select * from tfr11");
  runSql(db, "drop table if exists tfr12");
  runSql(db, QStringLiteral("create table tfr12") + kReferenceRows, reference);
  runSql(db, "create index tfr12_inx1 on tfr12(fregno, fsubcode)");
  runSql(db,
         "update canddet set fpresent = 'P' where fdegree = ? and fexamno = ?"
         " and fsubcode = ? and fregno in(select fregno from tfr12)",
         {r.degree, r.examLetter, r.addedSubject});
}

}  // namespace zemra::registration
