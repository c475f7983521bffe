#pragma once
// Cluster examination centres: the registered, present candidates of "BED1"
// who hold a fee receipt are spread, college by college and exam letter by
// exam letter, over the centres of their college's region that still have
// room, and the centre is written into candsum.fcntrcodep.
#include <QString>
#include <functional>
#include <stdexcept>

namespace zemra::transfers {

// An exam letter of the range that cannot name a counter column.
class ClusterLetterError : public std::runtime_error {
 public:
  explicit ClusterLetterError(const QString& message)
      : std::runtime_error(message.toStdString()), message_(message) {}
  const QString& message() const { return message_; }

 private:
  QString message_;
};

struct ClusterCallbacks {
  // Text for panel 2 of the main window's status bar.
  std::function<void(const QString&)> status;
  // A region without a centre that has room for the letter.
  std::function<void()> noCentre;
  // Called once per college so the window loop can run.
  std::function<void()> yield;
};

// Runs the allotment for a degree group and a range of exam letters (both
// already trimmed and upper case) on the shared connection. Returns why
// nobody was placed when the run gave no candidate a centre ("" otherwise):
// a group without centres, a group that "BED1" does not belong to, or no
// candidate to place end the run before anything is changed. Throws
// shell::SqlFailure or ClusterLetterError; nothing done before is undone.
QString allotClusterCentres(const QString& group, const QString& range, const ClusterCallbacks& callbacks);

// The older form of the allotment, without exam letters: candsum is read and
// written directly and one total per centre is counted. Asks for the group
// and whether to start afresh. No command of the program runs it.
void ClusterUpdateByRegion();

// The main-window command "Cluster Update": asks for the group and the range,
// reopens the shared connection, allots and reports.
void ClusterUpdate();

}  // namespace zemra::transfers
