#pragma once
// Comparing what two runs left in the database: each dump is one text per
// table ("<table>: row\nrow..."), rows in a fixed order.
#include <QStringList>
#include <gtest/gtest.h>

namespace zemra::test {

// Adds one failure per table that differs, naming its first differing row,
// which is enough to see what went wrong.
inline void expectSameTables(const QStringList& got, const QStringList& expected, const char* gotName) {
  ASSERT_EQ(got.size(), expected.size());
  for (int i = 0; i < got.size(); ++i) {
    if (got[i] == expected[i]) continue;
    const QStringList g = got[i].split('\n'), e = expected[i].split('\n');
    int k = 0;
    while (k < g.size() && k < e.size() && g[k] == e[k]) ++k;
    ADD_FAILURE() << got[i].section(':', 0, 0).toStdString() << " rows " << g.size() << " vs " << e.size()
                  << ", first difference at " << k << ": " << gotName << " '" << g.value(k).toStdString()
                  << "' reference '" << e.value(k).toStdString() << "'";
  }
}

}  // namespace zemra::test
