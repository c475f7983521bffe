#include "export/phases/push.h"

#include "shell/sql_error.h"

namespace zemra::exporting {

void pushToStudentPortal(AppExportContext& ctx) {
  ctx.showWebStep(QStringLiteral("pushstud"));
  // The common table takes the twelve values by position (its column order is
  // fixed in db/comexam); "insert ignore" leaves a known student's row as it is.
  shell::runSql(ctx.web(),
                QStringLiteral("insert ignore into tarnova3_comexam.pushstud select ?, fregno, fdegree, "
                               "fcollcode, fname, fsex, fdob, fcaste, ffatname, fmotname,900,null from student"),
                {ctx.instCode});
}

}  // namespace zemra::exporting
