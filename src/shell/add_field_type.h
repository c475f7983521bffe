#pragma once
// The column type the add-field tool writes after the new column's name. The
// operator types it as in a table definition ("varchar(20)", "int(11) default
// 0", "decimal(10,2) not null"); only text that reads as a column type of the
// known kinds, followed by the usual column options, is taken, and it reaches
// the statement rebuilt from its parts, so nothing else can ride along.
#include <QString>
#include <optional>

namespace zemra::shell {

// The type text to put into "alter table ... add <field> <type>", or nothing
// when the text is not a column type this tool knows. Known:
//   char(n), varchar(n), binary(n), varbinary(n), bit[(n)],
//   tinyint, smallint, mediumint, int, integer, bigint [(n)] [unsigned] [zerofill],
//   decimal, numeric, dec, float, double, real [(m[,d])] [unsigned] [zerofill],
//   date, year, datetime, timestamp, time [(fsp)],
//   text, tinytext, mediumtext, longtext, blob, tinyblob, mediumblob, longblob,
//   bool, boolean, enum('a',...), set('a',...);
// then, in any order: null, not null, default <number | 'text' | null |
// current_timestamp[()]>, character set <name>, charset <name>,
// collate <name>, first, after <column>.
std::optional<QString> columnTypeText(const QString& typed);

}  // namespace zemra::shell
