#include "export/phases/odd_even_resets.h"

#include "export/phases/candsum_values.h"
#include "export/phases/degrees_shared.h"
#include "platform/dialogs/dialogs.h"
#include "shell/sql_error.h"

namespace zemra::exporting {

namespace {


struct RangeTail {
  QString sql;  // " and fdegree between ? and ? and fdegree in(...) and fregno between ? and ?"
  QVariantList params;
};

RangeTail rangeTail(const AppExportInputs& in, const QStringList& codes) {
  return {" and fdegree between ? and ? and fdegree in(" + placeholders(codes.size()) +
              ") and fregno between ? and ?",
          QVariantList{in.degreeFrom, in.degreeTo} + boundValues(codes) + QVariantList{in.regFrom, in.regTo}};
}

// Letters missing from the Exam box go from registered to not registered.
void generalReset(AppExportContext& ctx, const RangeTail& tail) {
  for (int i = 0; i < kExamLetterCount; ++i) {
    const QChar L = examLetter(i);
    if (ctx.in.examLetters.contains(L, Qt::CaseInsensitive)) continue;  // the examination holds it
    const QString col = "fappear" + QString(L).toLower();
    shell::runSql(ctx.web(), "update candsum set " + col + " = 'N' where " + col + " = 'A'" + tail.sql,
                  tail.params);
  }
}

// Institution 003: candidates move off the letters of the other parity by
// their fresh-exam letter. Only a registered letter ("A") becomes not
// registered; a pass ("P"), a malpractice bar ("M") or an empty status stays.
void semesterReset(AppExportContext& ctx, const RangeTail& tail) {
  struct Step {
    const char* set;
    const char* fresh;
  };
#define ZEMRA_UNREGISTER(col) col " = if(" col " = 'A', 'N', " col ")"
  static const Step odd[] = {{ZEMRA_UNREGISTER("fappearb") ", ffreshexam = null", "B"},
                             {ZEMRA_UNREGISTER("fappearb"), "C"}};
  static const Step even[] = {{ZEMRA_UNREGISTER("fappeara"), "A"},
                              {ZEMRA_UNREGISTER("fappeara"), "B"},
                              {ZEMRA_UNREGISTER("fappeara") ", " ZEMRA_UNREGISTER("fappearc") ", ffreshexam = null", "C"}};
#undef ZEMRA_UNREGISTER
  const QString letter = ctx.in.oddEvenLetter.toUpper();
  auto run = [&](const Step* steps, int n) {
    for (int i = 0; i < n; ++i)
      shell::runSql(ctx.web(),
                    QStringLiteral("update candsum set %1 where ffreshexam = '%2'").arg(steps[i].set, steps[i].fresh) +
                        tail.sql,
                    tail.params);
  };
  if (letter == QLatin1String("O"))
    run(odd, 2);
  else if (letter == QLatin1String("E"))
    run(even, 3);
}

}  // namespace

void oddEvenResets(AppExportContext& ctx) {
  const bool general =
      ctx.in.oddEven &&
      dialogs::Dialogs::askYesNo(QStringLiteral("Are you sure about updating odd / even information?"));
  const bool semester = ctx.instCode == QLatin1String("003") &&
                        (ctx.in.oddEvenLetter.toUpper() == QLatin1String("O") ||
                         ctx.in.oddEvenLetter.toUpper() == QLatin1String("E"));
  if (!general && !semester) return;

  // The resets are held to the run's degrees.
  const QStringList codes = requireDegreeList(ctx, QStringLiteral("the odd / even resets"));
  const RangeTail tail = rangeTail(ctx.in, codes);
  ctx.showWebStep(QStringLiteral("candsum"));
  if (general) generalReset(ctx, tail);
  if (semester) semesterReset(ctx, tail);
}

}  // namespace zemra::exporting
