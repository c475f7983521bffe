#pragma once
// The result fee step works on the student step's candidate list: it is called
// from inside the student step with that step's query, which it reads again on
// the same DBFS connection.
#include <QString>
#include <QVariantList>

namespace zemra::exporting::results {

class ResultsExam;

// One res_fee line per candidate of the student query (statement and bound
// values as the student step sent them); closes the DBFS connection at its end.
void exportResultFees(ResultsExam& exam, const QString& studentSql, const QVariantList& params);

}  // namespace zemra::exporting::results
