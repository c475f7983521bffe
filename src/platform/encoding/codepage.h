#pragma once
// The office's single-byte code page (Windows-1252). The settings-file password
// scrambling and the sign-in password encoding shift character codes within
// this code page, and files for the office system are written in it.
#include <QByteArray>
#include <QString>
#include <array>
#include <optional>
#include <string_view>

namespace zemra::encoding {

// Code (0..255) of a character in the code page, or -1 when it has none.
int codeOf(QChar c);
// Character for a code 0..255.
QChar charOf(int code);

QByteArray toCodePage(const QString& text);   // characters without a code become '?'
// The characters of text that have no code in the code page, each once, in
// the order they first appear; empty when every character has one.
QString charactersWithoutCode(const QString& text);
QString fromCodePage(const QByteArray& bytes);

// Shifts every character's code by delta; nullopt when a code leaves 0..255 or a
// character has no code in the code page.
std::optional<QString> shiftCodes(const QString& text, int delta);

// Settings-file password: each character moved up (scramble) or down
// (unscramble) by the number of characters of the text.
std::optional<QString> scramble(const QString& password);
std::optional<QString> unscramble(const QString& stored);

// Stored form of an office user's password: user name as typed followed by the
// trimmed password, every code raised by the joined length, then reversed.
std::optional<QString> encodeUserPassword(const QString& userName, const QString& trimmedPassword);

// A single-byte code page an office table may be written in: the office's own
// (Windows-1252), or another that the table's header marks (an old table of
// MS-DOS, code page 437 or 866, say). Bytes below 0x80 are ASCII in all of
// them; a byte a code page leaves undefined reads as U+FFFD, except in the
// office's own code page, where it keeps its own value as above.
class CodePage {
 public:
  CodePage(int number, const char* name, const std::array<char16_t, 128>& high);

  int number() const { return number_; }
  const char* name() const { return name_; }
  // UTF-16 of each byte.
  const std::array<char16_t, 256>& chars() const { return chars_; }
  // UTF-8 of byte b.
  std::string_view utf8(unsigned char b) const { return {utf8_[b].data(), utf8Length_[b]}; }

  QString toUnicode(const QByteArray& bytes) const;
  // Code of a character, or -1 when it has none.
  int codeOf(QChar c) const;
  // Characters without a code become '?'.
  QByteArray fromUnicode(const QString& text) const;
  // The characters of text without a code, each once, in the order they first
  // appear; empty when every character has one.
  QString charactersWithoutCode(const QString& text) const;

 private:
  int number_;
  const char* name_;
  std::array<char16_t, 256> chars_{};
  std::array<std::array<char, 4>, 256> utf8_{};
  std::array<unsigned char, 256> utf8Length_{};
};

// The office's code page (Windows-1252) as a CodePage.
const CodePage& officeCodePage();
// The code page of that number, or null when the program has no table for it.
const CodePage* codePage(int number);

// The code page a dBASE table's language-driver byte (byte 29 of its header)
// marks: 0 when the byte marks none or the workstation's own ANSI code page
// (the office's), -1 for a byte that is no language driver known here.
int languageDriverCodePage(unsigned char driver);

}  // namespace zemra::encoding
