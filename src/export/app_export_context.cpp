#include "export/app_export_context.h"

#include "export/office_keys.h"
#include "shell/connection.h"

namespace zemra::exporting {

namespace {
// How often the window is updated while rows are written.
constexpr qint64 kFlushMillis = 100;
}  // namespace

RowProgress::RowProgress(shell::ProgressSink& sink, qint64 total, bool yields)
    : sink_(sink), total_(total), yields_(yields) {
  sink_.setProgressVisible(true);
  sink_.setProgress(0);
  sinceFlush_.start();
}

void RowProgress::step(const QString& caption) {
  ++done_;
  caption_ = caption;
  if (sinceFlush_.elapsed() >= kFlushMillis) {
    flush();
    if (yields_) sink_.yieldToWindow();
    sinceFlush_.restart();
  }
}

void RowProgress::finish() { flush(); }

void RowProgress::flush() {
  if (!caption_.isNull()) sink_.setCaption(caption_);
  sink_.setProgress(total_ > 0 ? int(std::min<qint64>(100, done_ * 100 / total_)) : 0);
}

AppExportContext::AppExportContext(AppExportInputs inputs, QString code, shell::ProgressSink& sink)
    : in(std::move(inputs)), instCode(std::move(code)), progress(sink) {}

AppExportContext::~AppExportContext() { workAhead.reset(); }

void AppExportContext::showWebStep(const QString& table) {
  progress.setCaption(QStringLiteral("Exporting to Web ") + table);
  progress.yieldToWindow();
}

QSqlDatabase AppExportContext::web() const { return shell::mainConnection(); }

namespace {
// The exam year and type join a summary to its results.
void requireExportKeys(dbase::Folder& folder) {
  const QStringList term{QStringLiteral("FYEAR"), QStringLiteral("FEXAMTYPE")};
  requireOfficeKeys(folder, {QStringLiteral("subject"), QStringLiteral("college"), QStringLiteral("student"),
                             QStringLiteral("options"), QStringLiteral("withheld"), QStringLiteral("masqp")},
                    {QStringLiteral("FQPCODE")});
  QStringList termTables{QStringLiteral("degree")};
  for (char letter = 'A'; letter <= 'J'; ++letter) termTables << QStringLiteral("result") + QLatin1Char(letter);
  requireOfficeKeys(folder, termTables, term);
}
}  // namespace

void AppExportContext::openFolder() {
  workAhead.reset();
  releaseFolder();  // the old connection is released first, as the office export does
  auto f = std::make_unique<dbase::Folder>();
  QString error;
  if (!f->open(folderPath(), &error)) throw dbase::Error(error);
  requireExportKeys(*f);
  folder_ = std::move(f);
}

dbase::Folder& AppExportContext::folder() {
  if (!folder_) openFolder();
  return *folder_;
}

void AppExportContext::closeFolder() {
  workAhead.reset();
  releaseFolder();
}

void AppExportContext::releaseFolder() { dbase::releaseFolder(folder_, unreadable_); }

QList<dbase::UnreadableValue> AppExportContext::unreadableValues() const {
  return dbase::unreadableOfRun(unreadable_, folder_.get());
}

QString AppExportContext::folderPath() const { return in.folder + QLatin1Char('\\'); }

QVariantList AppExportContext::upper(const QVariantList& params) const {
  QVariantList out;
  out.reserve(params.size());
  for (const QVariant& v : params)
    out << (v.typeId() == QMetaType::QString ? QVariant(v.toString().toUpper()) : v);
  return out;
}

void AppExportContext::remember(const QString& sql, const QVariantList& params) {
  // The statement as the office export would have sent it: values written in.
  QString text;
  int next = 0;
  bool inQuote = false;
  for (QChar c : sql) {
    if (c == QLatin1Char('\'')) inQuote = !inQuote;
    if (c == QLatin1Char('?') && !inQuote && next < params.size()) {
      const QVariant& v = params[next++];
      if (v.typeId() == QMetaType::QString)
        text += QLatin1Char('\'') + v.toString() + QLatin1Char('\'');
      else
        text += v.isNull() ? QStringLiteral("NULL") : v.toString();
    } else {
      text += c;
    }
  }
  lastOfficeStatement_ = text;
}

template <class F>
auto AppExportContext::withStaleRetry(const QString& sql, F&& run) -> decltype(run()) {
  Q_UNUSED(sql);
  try {
    return run();
  } catch (const dbase::Error& e) {
    // A work table left by an earlier run: drop it and repeat the statement,
    // once per run; a second failure goes to the error handler. Only the
    // creation that meets the old table is repeated: any other error naming
    // the work table (a value that does not fit it, say) is the real cause and
    // is shown as it stands, with the table kept.
    const QString& text = e.message();
    if (staleDropped_ || !text.contains(QLatin1String("TMPEXPST#DBF")) ||
        !text.contains(QLatin1String("already exists")))
      throw;
    staleDropped_ = true;
    folder().exec(QStringLiteral("drop table TMPEXPST.DBF"));
    return run();
  }
}

dbase::Cursor AppExportContext::officeQuery(const QString& sql, const QVariantList& params) {
  const QString text = sql.toUpper();
  const QVariantList values = upper(params);
  remember(text, values);
  return withStaleRetry(text, [&] { return folder().select(text, values); });
}

qint64 AppExportContext::officeExec(const QString& sql, const QVariantList& params) {
  const QString text = sql.toUpper();
  const QVariantList values = upper(params);
  remember(text, values);
  return withStaleRetry(text, [&] { return folder().exec(text, values); });
}

RowProgress AppExportContext::beginRows(qint64 total, bool yields) { return RowProgress(progress, total, yields); }

}  // namespace zemra::exporting
