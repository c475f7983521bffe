#pragma once
// Behaviours the windows' text boxes share.
class QLineEdit;

namespace zemra::shell {

// Turns what is typed into upper case as it is typed.
void upperCaseAsTyped(QLineEdit* box);

}  // namespace zemra::shell
