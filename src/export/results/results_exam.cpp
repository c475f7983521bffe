/*
 * ResultsExam carries what one exam file set's export steps share: the window inputs, the per-exam
 * values, the progress sink and a single DBFS connection held in folder_. officeQuery opens a new
 * connection for every call, releasing the previous one. officeQueryHere and officeExec reuse the
 * current connection, opening one only when there is none. Every office statement and its text
 * parameters are upper-cased before they run. Values that could not be read are kept in
 * unreadable_ as each connection is released, so unreadableValues can report them for the whole
 * run.
 */
#include "export/results/results_exam.h"

#include "export/office_keys.h"
#include "shell/connection.h"
#include "shell/session.h"

namespace zemra::exporting::results {

ResultsExam::ResultsExam(ResultsInputs inputs, shell::ProgressSink& sink)
    : in(std::move(inputs)), progress(sink) {}

ResultsExam::~ResultsExam() = default;

QString ResultsExam::instCode() const { return shell::session().profile.instCode; }

QString ResultsExam::instVariant() const { return shell::session().profile.instVariant; }

// The result is three leading characters, a backquote, then two trailing characters: "ABCDEFG"
// gives "ABC`FG". On short text the parts overlap, so "ABCD" gives "ABC`CD".
QString ResultsExam::shortDate(const QString& examDate) {
  return examDate.left(3) + QLatin1Char('`') + examDate.right(2);
}

QString ResultsExam::lineDegree(const QString& rowDegree) const {
  const QString alt = in.altDegree();
  return alt.isEmpty() ? rowDegree : alt;
}

// The exam degree wins. The Alt Degree box counts only when it holds more than blanks, and it is
// then returned untrimmed.
QString ResultsExam::examLineDegree(const QString& rowDegree) const {
  if (!examDegree.isEmpty()) return examDegree;
  if (!in.altDegreeTyped.trimmed().isEmpty()) return in.altDegreeTyped;
  return rowDegree;
}

QString ResultsExam::dbfsFolder() {
  return shell::session().programPath(QStringLiteral("DBFS"));
}


dbase::Folder& ResultsExam::openFolder() {
  // Releasing the old connection first logs its unreadable values into unreadable_ before the new
  // one replaces it.
  releaseFolder();  // the old connection is released before the new one opens
  auto f = std::make_unique<dbase::Folder>();
  QString error;
  // An open failure throws with the message reported by open.
  if (!f->open(dbfsFolder() + QLatin1Char('/'), &error)) throw dbase::Error(error);
  // The exam file set's tables.
  requireOfficeKeys(*f, {QStringLiteral("rvstud"), QStringLiteral("rvmark"), QStringLiteral("rvdet"),
                         QStringLiteral("rvsub"), QStringLiteral("rvdeg"), QStringLiteral("rvcoll"),
                         QStringLiteral("mresult"), QStringLiteral("tabulate"), QStringLiteral("withheld"),
                         QStringLiteral("student"), QStringLiteral("degree"), QStringLiteral("subject"),
                         QStringLiteral("college")});
  // folder_ is set only after the key check passes. If the check throws, the new folder is
  // destroyed and folder_ stays empty, since the old one was already released.
  folder_ = std::move(f);
  return *folder_;
}

dbase::Folder& ResultsExam::folder() {
  // This opens a connection lazily. Later calls reuse it until openFolder or closeFolder replaces
  // or releases it.
  if (!folder_) openFolder();
  return *folder_;
}

void ResultsExam::closeFolder() { releaseFolder(); }

void ResultsExam::releaseFolder() { dbase::releaseFolder(folder_, unreadable_); }

QList<dbase::UnreadableValue> ResultsExam::unreadableValues() const {
  // The result combines the values logged from connections already closed with those of the open
  // connection, if any.
  return dbase::unreadableOfRun(unreadable_, folder_.get());
}

QVariantList ResultsExam::upper(const QVariantList& params) {
  QVariantList out;
  out.reserve(params.size());
  for (const QVariant& v : params)
    out << (v.typeId() == QMetaType::QString ? QVariant(v.toString().toUpper()) : v);
  return out;
}

dbase::Cursor ResultsExam::officeQuery(const QString& sql, const QVariantList& params) {
  openFolder();
  // The whole statement is upper-cased, quoted literals included, so a literal such as 'RV'
  // reaches the office in capitals.
  return folder_->select(sql.toUpper(), upper(params));
}

dbase::Cursor ResultsExam::officeQueryHere(const QString& sql, const QVariantList& params) {
  return folder().select(sql.toUpper(), upper(params));
}

qint64 ResultsExam::officeExec(const QString& sql, const QVariantList& params) {
  return folder().exec(sql.toUpper(), upper(params));
}

QSqlDatabase ResultsExam::web() const { return shell::mainConnection(); }

RowProgress ResultsExam::beginRows(qint64 total) { return RowProgress(progress, total); }

}  // namespace zemra::exporting::results
