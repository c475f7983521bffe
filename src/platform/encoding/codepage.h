#pragma once
// The office's single-byte code page (Windows-1252). The settings-file password
// scrambling and the sign-in password encoding shift character codes within
// this code page, and files for the office system are written in it.
#include <QByteArray>
#include <QString>
#include <optional>

namespace zemra::encoding {

// Code (0..255) of a character in the code page, or -1 when it has none.
int codeOf(QChar c);
// Character for a code 0..255.
QChar charOf(int code);

QByteArray toCodePage(const QString& text);   // characters without a code become '?'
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

}  // namespace zemra::encoding
