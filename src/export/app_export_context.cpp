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

AppExportContext::~AppExportContext() { dropWorkAhead(); }

void AppExportContext::dropWorkAhead() {
  detailAhead.reset();
  summaryAhead.reset();
}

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

OfficeConnection AppExportContext::newOfficeConnection() const {
  OfficeConnection c;
  c.folder = std::make_unique<dbase::Folder>();
  QString error;
  if (!c.folder->open(folderPath(), &error)) throw dbase::Error(error);
  requireExportKeys(*c.folder);
  return c;
}

void AppExportContext::openFolder() {
  releaseFolder();  // the old connection is released first, as the office export does
  office_.folder = newOfficeConnection().folder;
}

void AppExportContext::adopt(OfficeConnection connection) {
  releaseFolder();
  office_.folder = std::move(connection.folder);
  office_.lastStatement = std::move(connection.lastStatement);
  office_.staleDropped = office_.staleDropped || connection.staleDropped;
}

dbase::Folder& AppExportContext::folder() {
  if (!office_.folder) openFolder();
  return *office_.folder;
}

void AppExportContext::closeFolder() { releaseFolder(); }

void AppExportContext::releaseFolder() { dbase::releaseFolder(office_.folder, unreadable_); }

QList<dbase::UnreadableValue> AppExportContext::unreadableValues() const {
  return dbase::unreadableOfRun(unreadable_, office_.folder.get());
}

QString AppExportContext::folderPath() const { return in.folder + QLatin1Char('\\'); }

namespace {

// The statement as the office export would have sent it: values written in.
QString withValues(const OfficeStatement& s) {
  QString text;
  int next = 0;
  bool inQuote = false;
  for (QChar c : s.text) {
    if (c == QLatin1Char('\'')) inQuote = !inQuote;
    if (c == QLatin1Char('?') && !inQuote && next < s.params.size()) {
      const QVariant& v = s.params[next++];
      if (v.typeId() == QMetaType::QString)
        text += QLatin1Char('\'') + v.toString() + QLatin1Char('\'');
      else
        text += v.isNull() ? QStringLiteral("NULL") : v.toString();
    } else {
      text += c;
    }
  }
  return text;
}

template <class F>
auto withStaleRetry(OfficeConnection& c, F&& run) -> decltype(run()) {
  try {
    return run();
  } catch (const dbase::Error& e) {
    // A work table left by an earlier run: drop it and repeat the statement,
    // once per run; a second failure goes to the error handler. Only the
    // creation that meets the old table is repeated: any other error naming
    // the work table (a value that does not fit it, say) is the real cause and
    // is shown as it stands, with the table kept.
    const QString& text = e.message();
    if (c.staleDropped || !text.contains(QLatin1String("TMPEXPST#DBF")) ||
        !text.contains(QLatin1String("already exists")))
      throw;
    c.staleDropped = true;
    c.folder->exec(QStringLiteral("drop table TMPEXPST.DBF"));
    return run();
  }
}

}  // namespace

dbase::Cursor OfficeConnection::query(const OfficeStatement& s) {
  lastStatement = withValues(s);
  return withStaleRetry(*this, [&] { return folder->select(s.text, s.params); });
}

qint64 OfficeConnection::exec(const OfficeStatement& s) {
  lastStatement = withValues(s);
  return withStaleRetry(*this, [&] { return folder->exec(s.text, s.params); });
}

OfficeStatement officeStatement(const QString& sql, const QVariantList& params) {
  OfficeStatement s{sql.toUpper(), {}};
  s.params.reserve(params.size());
  for (const QVariant& v : params)
    s.params << (v.typeId() == QMetaType::QString ? QVariant(v.toString().toUpper()) : v);
  return s;
}

dbase::Cursor AppExportContext::officeQuery(const QString& sql, const QVariantList& params) {
  folder();
  return office_.query(officeStatement(sql, params));
}

qint64 AppExportContext::officeExec(const QString& sql, const QVariantList& params) {
  folder();
  return office_.exec(officeStatement(sql, params));
}

RowProgress AppExportContext::beginRows(qint64 total, bool yields) { return RowProgress(progress, total, yields); }

}  // namespace zemra::exporting
