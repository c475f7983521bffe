#pragma once
// A field of a generated office table, as the generators declare them.
#include "platform/dbase/dbf_file.h"

namespace zemra::tools {

inline dbase::FieldDef field(const char* name, char type, int width = 1, int decimals = 0) {
  dbase::FieldDef f;
  f.name = name;
  f.type = type;
  f.width = width;
  f.decimals = decimals;
  return f;
}

}  // namespace zemra::tools
