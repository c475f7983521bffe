#pragma once
// Builds small office dBASE folders for tests: each table is written with the
// project's own DBF codec from a few lines of in-test data.
//
//   writeDbf(dir, "DEGREE.DBF",
//            {{"FDEGREE", 'C', 5}, {"FEXAMNO", 'C', 1}, {"FYEAR", 'N', 4}},
//            {{"BA1", "A", 2024}, {"BSC1", "A", 2024}});
//
// Values: QString for C fields (and for D as "yyyy-mm-dd", L as "T"/"F"),
// numbers for N fields, bool for L, QDate for D, a null QVariant for an empty
// field. Row numbers listed in `deleted` are written marked as deleted.
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace zemra::test {

struct DbfField {
  QString name;
  char type = 'C';
  int width = 10;
  int decimals = 0;
};

void writeDbf(const QString& dir, const QString& fileName, const QList<DbfField>& fields,
              const QList<QVariantList>& rows, const QList<int>& deleted = {});

// Raw bytes of a file, for checks of the bytes a write left behind.
QByteArray fileBytes(const QString& path);

// Stores `text` as the bytes of a field of record `record` (from 0), padded
// with blanks, whatever the field's type: a number field holding "12abc" or a
// date field holding "20241399", as a damaged office table may. Text wider
// than the field throws.
void storeFieldText(const QString& path, int record, const QString& field, const QByteArray& text);

// Overwrites the deletion flag of record `record` (from 0) with `flag`: a flag
// neither blank nor "*" puts the records out of step, as in a damaged table.
void storeDeletionFlag(const QString& path, int record, char flag);

}  // namespace zemra::test
