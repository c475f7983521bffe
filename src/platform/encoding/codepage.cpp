/*
 * Maps characters to and from office code-page codes and shifts those codes to scramble passwords.
 * Codes below 0x80 and from 0xA0 to 0xFF equal the character's own value, and only 0x80..0x9F goes
 * through kHigh. Whole-text conversions are handed to the office CodePage, and all three password
 * functions use shiftCodes.
 */
#include "platform/encoding/codepage.h"

#include <array>
#include <unordered_map>

namespace zemra::encoding {
namespace {

// 0x80..0x9F of Windows-1252; the five unassigned codes keep their own value,
// as the Windows conversion functions do.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

const std::unordered_map<char16_t, int>& reverseHigh() {
  // Built once on first use and shared afterwards; it turns a kHigh entry back into its code,
  // which is 0x80 plus the entry's index.
  static const std::unordered_map<char16_t, int> map = [] {
    std::unordered_map<char16_t, int> m;
    for (int i = 0; i < 32; ++i) m.emplace(kHigh[i], 0x80 + i);
    return m;
  }();
  return map;
}

}  // namespace

int codeOf(QChar c) {
  const char16_t u = c.unicode();
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
  auto it = reverseHigh().find(u);
  return it == reverseHigh().end() ? -1 : it->second;
}

QChar charOf(int code) {
  // For any other code only the low byte is used, so 256 gives the same character as 0.
  if (code >= 0x80 && code < 0xA0) return QChar(kHigh[code - 0x80]);
  return QChar(char16_t(code & 0xFF));
}

QByteArray toCodePage(const QString& text) { return officeCodePage().fromUnicode(text); }

QString charactersWithoutCode(const QString& text) { return officeCodePage().charactersWithoutCode(text); }

QString fromCodePage(const QByteArray& bytes) { return officeCodePage().toUnicode(bytes); }

std::optional<QString> shiftCodes(const QString& text, int delta) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text) {
    const int code = codeOf(c);
    if (code < 0) return std::nullopt;
    const int moved = code + delta;
    // One character moved out of 0..255 fails the whole text; no partial result is returned.
    if (moved < 0 || moved > 255) return std::nullopt;
    out.append(charOf(moved));
  }
  return out;
}

std::optional<QString> scramble(const QString& password) {
  // Round trip: "ab" (length 2) becomes "cd", and unscramble("cd") shifts by -2 back to "ab",
  // because shifting never changes the length.
  return shiftCodes(password, int(password.size()));
}

std::optional<QString> unscramble(const QString& stored) {
  return shiftCodes(stored, -int(stored.size()));
}

std::optional<QString> encodeUserPassword(const QString& userName, const QString& trimmedPassword) {
  const QString joined = userName + trimmedPassword;
  auto shifted = shiftCodes(joined, int(joined.size()));
  if (!shifted) return std::nullopt;
  // Example: user "ab" and password "c" join to "abc" (length 3), shift to "def", and are stored
  // as "fed".
  std::reverse(shifted->begin(), shifted->end());
  return shifted;
}

}  // namespace zemra::encoding
