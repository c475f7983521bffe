#pragma once
// Shortcuts for the commonest fields of a raw record, shared by the loader and
// the plain table read: each gives exactly what DbfFile::decode gives, or
// declines and leaves the field to it.
#include <cstdint>

namespace zemra::dbase::field {

inline bool isBlank(char c) { return c == ' ' || c == '\0'; }

// Length of a character field without its trailing blanks.
inline int trimmedLength(const char* p, int n) {
  while (n > 0 && isBlank(p[n - 1])) --n;
  return n;
}

inline bool isAscii(const char* p, int n) {
  for (int i = 0; i < n; ++i)
    if (static_cast<unsigned char>(p[i]) >= 0x80) return false;
  return true;
}

// A number field holding a plain integer (optional sign, at most 18 digits,
// blanks around): its value. Anything else (decimals, overflow marks, blank)
// is declined.
inline bool plainInteger(const char* p, int n, std::int64_t& out) {
  while (n > 0 && isBlank(p[n - 1])) --n;
  while (n > 0 && isBlank(*p)) ++p, --n;
  if (n == 0 || n > 18) return false;
  bool negative = false;
  if (*p == '-' || *p == '+') {
    negative = *p == '-';
    ++p, --n;
    if (n == 0) return false;
  }
  std::int64_t v = 0;
  for (int i = 0; i < n; ++i) {
    if (p[i] < '0' || p[i] > '9') return false;
    v = v * 10 + (p[i] - '0');
  }
  out = negative ? -v : v;
  return true;
}

// A logical field: 1 true, 0 false, kUnset for a field dBASE left unset
// (blank, or "?"), kNotLogical for anything else ("X", "1", "0"): dBASE IV
// writes T or F and takes Y and N, in either case, and nothing else.
constexpr int kUnset = -1;
constexpr int kNotLogical = -2;
inline int logical(const char* p, int n) {
  if (n < 1) return kUnset;
  switch (*p) {
    case 'T': case 't': case 'Y': case 'y': return 1;
    case 'F': case 'f': case 'N': case 'n': return 0;
    case ' ': case '\0': case '?': return kUnset;
    default: return kNotLogical;
  }
}

}  // namespace zemra::dbase::field
