// The shared text-box behaviours: keys typed, the whole text selected on
// focus, Enter and Up moving along the window's order, and the range fill
// when a "from" box is left.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <memory>

#include "shell/text_boxes.h"

using zemra::shell::TextBoxes;

namespace {

// A window of three boxes (from, to, other) and an action button.
class TextBoxesTest : public ::testing::Test {
 protected:
  // Builds a fresh window for a case: three line edits and a button in a vertical layout, with a
  // TextBoxes attached under the given leave rule. Replacing form_ destroys the previous case's
  // window along with its boxes. If the window never becomes active, the assertion records a fatal
  // failure and returns from open only.
  void open(TextBoxes::Leave leave = TextBoxes::Leave::AnyControl) {
    form_ = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(form_.get());
    for (auto*& b : box_) layout->addWidget(b = new QLineEdit(form_.get()));
    layout->addWidget(button_ = new QPushButton("&Go", form_.get()));
    boxes_ = new TextBoxes(form_.get(), leave);
    form_->show();
    QApplication::setActiveWindow(form_.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    focus(button_);  // no box holds the focus before a case gives it one
  }
  // Events are processed after setFocus so that the focus-in and focus-out handling has run before
  // the test checks anything.
  void focus(QWidget* w) {
    w->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
  }
  std::unique_ptr<QWidget> form_;
  // Filled through the reference loop in open; each box is a child of form_.
  QLineEdit* box_[3] = {};
  QPushButton* button_ = nullptr;
  TextBoxes* boxes_ = nullptr;
};

TEST_F(TextBoxesTest, KeysTypedAsEachBoxWants) {
  const struct {
    const char* name;
    TextBoxes::Keys keys;
    int limit;
    const char* before;  // already in the box, put there by the window
    const char* typed;
    const char* result;
  } cases[] = {
      {"upper case keeps spaces", TextBoxes::Keys::UpperCase, 0, "", "ab c1", "AB C1"},
      {"spaces dropped", TextBoxes::Keys::NoSpaceUpperCase, 0, "", " ab c ", "ABC"},
      {"limit stops typing", TextBoxes::Keys::NoSpaceUpperCase, 3, "", "abcde", "ABC"},
      {"limit counts the selection as replaced", TextBoxes::Keys::NoSpaceUpperCase, 3, "XYZ", "pq", "PQ"},
      {"a window's longer text is not cut", TextBoxes::Keys::NoSpaceUpperCase, 3, "ZZZZZ", "", "ZZZZZ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case reopens the window, so no limit, text or key rule carries over from the last case.
    open();
    boxes_->add(box_[0], c.keys, c.limit);
    // The text is set before the box takes focus, so the focus selection covers it. With "XYZ"
    // selected, "p" replaces all three characters, and the limit of 3 then leaves "PQ".
    box_[0]->setText(c.before);
    focus(box_[0]);
    QTest::keyClicks(box_[0], c.typed);
    EXPECT_EQ(box_[0]->text(), c.result);
    // typingLimit reads back the limit stored for the box; in the first two cases 0 lets all five
    // typed keys through.
    EXPECT_EQ(TextBoxes::typingLimit(box_[0]), c.limit);
  }
}

TEST_F(TextBoxesTest, FocusSelectsTheWholeText) {
  open();
  boxes_->add(box_[1]);
  box_[1]->setText("C999");
  // The focus is put in box 0 first, so the click brings a real focus change into box 1.
  focus(box_[0]);
  // The click lands near the left edge at x 2, so a full selection comes from the focus handling
  // and not from the click position.
  QTest::mouseClick(box_[1], Qt::LeftButton, {}, QPoint(2, box_[1]->height() / 2));
  QApplication::processEvents();
  ASSERT_TRUE(box_[1]->hasFocus());
  EXPECT_EQ(box_[1]->selectedText(), "C999");
}

TEST_F(TextBoxesTest, EnterAndUpMoveAlongTheOrder) {
  const struct {
    const char* name;
    int from;
    Qt::Key key;
    int target;  // a box, or -1 for the button
  } cases[] = {
      {"Enter to the next box", 0, Qt::Key_Return, 1},
      {"Enter on the keypad", 0, Qt::Key_Enter, 1},
      {"Enter in the last box to the button", 1, Qt::Key_Return, -1},
      {"Up to the previous box", 1, Qt::Key_Up, 0},
      {"Up in the first box stays", 0, Qt::Key_Up, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open();
    boxes_->add(box_[0]);
    boxes_->add(box_[1]);
    // Only box 1 is given an Up move, so the case that starts in box 0 checks that a box with no
    // Up target keeps the focus.
    boxes_->enterMoves(box_[0], box_[1]);
    boxes_->enterMoves(box_[1], button_);
    boxes_->upMoves(box_[1], box_[0]);
    focus(box_[c.from]);
    QTest::keyClick(box_[c.from], c.key);
    EXPECT_TRUE(c.target < 0 ? button_->hasFocus() : box_[c.target]->hasFocus());
  }
}

TEST_F(TextBoxesTest, LeavingTheFromBoxFillsTheToBox) {
  const struct {
    const char* name;
    bool forwardOnly;
    const char* from;
    bool backwards;  // the other box stands before the from box in the order
    const char* to;
  } cases[] = {
      {"0 gives the run of Z", false, "0", false, "ZZZZ"},
      {"another value is copied", false, "C12", false, "C12"},
      {"an empty box is copied", false, "", false, ""},
      {"forward: filled", true, "0", false, "ZZZZ"},
      {"forward: not when the focus goes back", true, "0", true, "old"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open();
    // All three boxes are added, so box 2 is a managed box for the focus to move to when it leaves
    // box 0.
    for (QLineEdit* b : box_) boxes_->add(b);
    QList<QWidget*> order = {box_[0], box_[1], box_[2]};
    // In the backwards order box 2 comes before box 0, so going from box 0 to box 2 counts as
    // going back, and fillRangeForward leaves the to box alone.
    if (c.backwards) order = {box_[2], box_[0], box_[1]};
    if (c.forwardOnly)
      boxes_->fillRangeForward(box_[0], box_[1], "ZZZZ", order);
    else
      boxes_->fillRangeOnLeave(box_[0], box_[1], "ZZZZ");
    // "old" is put in the to box first, so a to box still holding "old" shows that no fill took
    // place.
    box_[1]->setText("old");
    box_[0]->setText(c.from);
    // Focusing box 0 and then box 2 is what leaves the from box: "0" then fills in the given
    // "ZZZZ", while any other text, even empty, is copied.
    focus(box_[0]);
    focus(box_[2]);
    EXPECT_EQ(box_[1]->text(), c.to);
  }
}

TEST_F(TextBoxesTest, WhichLeavingRunsTheLeaveAction) {
  const struct {
    const char* name;
    TextBoxes::Leave leave;
    bool toOtherWindow;
    bool ran;
  } cases[] = {
      {"any control: another box of the window", TextBoxes::Leave::AnyControl, false, true},
      {"same window: another box of the window", TextBoxes::Leave::SameWindow, false, true},
      {"any control: focus cleared", TextBoxes::Leave::AnyControl, true, true},
      {"same window: focus cleared", TextBoxes::Leave::SameWindow, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open(c.leave);
    boxes_->add(box_[0]);
    // A marker that the leave callback overwrites with whatever widget it receives, so any change
    // shows that the action ran.
    QWidget* seen = reinterpret_cast<QWidget*>(1);
    boxes_->onLeave(box_[0], [&seen](QWidget* next) { seen = next; });
    focus(box_[0]);
    if (c.toOtherWindow) {
      // Clearing the focus gives no next widget, standing for the focus going to another window;
      // under SameWindow the action does not run then.
      box_[0]->clearFocus();
      QApplication::processEvents();
    } else {
      focus(box_[2]);
    }
    EXPECT_EQ(seen != reinterpret_cast<QWidget*>(1), c.ran);
    // Only for a move within the window is the next widget known: it is box 2.
    if (c.ran && !c.toOtherWindow) EXPECT_EQ(seen, box_[2]);
  }
}

}  // namespace
