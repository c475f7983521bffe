#pragma once
// What went wrong in a print: a number the operator can quote and a text that
// says what happened. The numbers follow the office's familiar run-time error
// numbers, so a message reads the same whichever way the report was printed.
#include <QString>

namespace zemra::printing {

enum ErrorNumber {
  kInvalidArgument = 5,       // a page range the printer cannot take
  kSubscriptOutOfRange = 9,   // a page that the report does not have
  kTypeMismatch = 13,         // a page number that is not a whole number
  kFileNotFound = 53,         // a report file or print command that is not there
  kPathFileAccess = 75,       // a file that cannot be read or written
  kPrinterError = 482,        // the printer or the print command failed
};

struct PrintError {
  int number = 0;
  QString description;
};

}  // namespace zemra::printing
