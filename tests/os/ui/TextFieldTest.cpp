/*
 * Drives a text field inside a window and checks what its delegate, its editing-changed target and
 * the keyboard notifications report as text is typed, deleted, pasted, refused or cleared. The
 * fixture wires a recording delegate and an event counter to one field, and the tests compare
 * those records with the text left in the field. The delegate is asked at the moment of each edit,
 * so its flags have to be set before the call they should steer. Text set from code bypasses both
 * the delegate and the counter, which lets a test prepare content without disturbing its records.
 */
#include "os/ui/TextField.h"

#include <gtest/gtest.h>

#include "os/base/NotificationCenter.h"
#include "os/ui/Keyboard.h"
#include "os/ui/Window.h"
#include "PrintHelpers.h"

namespace {

using os::Rect;
using os::TextRange;

// Answers the begin, change and end questions from flags that start as true, so a test turns off
// just the one it wants refused. The name is logged before the answer is given, so refused
// questions appear in the log too.
class RecordingDelegate : public os::TextFieldDelegate {
public:
    std::vector<std::string> calls;
    bool allowBegin = true;
    bool allowChange = true;
    bool allowEnd = true;
    std::function<void(os::TextField&)> onRefuse;
    std::vector<std::pair<TextRange, std::string>> changes;

    bool textFieldShouldBeginEditing(os::TextField&) override {
        calls.push_back("shouldBegin");
        return allowBegin;
    }
    void textFieldDidBeginEditing(os::TextField&) override { calls.push_back("didBegin"); }
    bool textFieldShouldEndEditing(os::TextField&) override {
        calls.push_back("shouldEnd");
        return allowEnd;
    }
    void textFieldDidEndEditing(os::TextField&) override { calls.push_back("didEnd"); }
    bool textFieldShouldChangeCharactersInRange(os::TextField& f, TextRange r, const std::string& s) override {
        calls.push_back("shouldChange");
        changes.emplace_back(r, s);
        // The hook runs inside the question, before false is returned, so it can rewrite the
        // field's text in the middle of the edit. The emptiness check matters because calling an
        // empty std::function throws.
        if (!allowChange && onRefuse) onRefuse(f);
        return allowChange;
    }
    bool textFieldShouldReturn(os::TextField&) override {
        calls.push_back("shouldReturn");
        return true;
    }
};

// Both vectors grow together, so the same index in each means the same notification. The observers
// capture this object's address, so it must not be copied or moved while registered.
struct KeyboardLog {
    std::vector<std::string> names;
    std::vector<Rect> ends;
    KeyboardLog() {
        for (const char* n : {os::kKeyboardWillShowNotification, os::kKeyboardDidShowNotification,
                              os::kKeyboardWillHideNotification, os::kKeyboardDidHideNotification}) {
            // All four observers are registered under this object as their key, which is why one
            // removeObserver call in the destructor is enough.
            os::NotificationCenter::defaultCenter()->addObserver(this, [this](const os::Notification& note) {
                names.push_back(note.name);
                ends.push_back(os::rectFromValue(note.userInfo.get(os::kKeyboardFrameEndUserInfoKey)));
            }, n);
        }
    }
    ~KeyboardLog() { os::NotificationCenter::defaultCenter()->removeObserver(this); }
};

struct FieldFixture : ::testing::Test {
    os::Ref<os::Window> window = os::make<os::Window>(Rect(0, 0, 320, 568));
    os::Ref<os::TextField> field = os::make<os::TextField>(Rect(10, 10, 200, 30));
    // The fixture holds its own reference, so the records stay readable whether or not the field
    // keeps its delegate alive.
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    int editingChanged = 0;
    void SetUp() override {
        window->addSubview(field);
        field->setDelegate(delegate);
        field->addTarget(this, [this](const os::Ref<os::Control>&, const os::Event*) { ++editingChanged; },
                         os::ControlEventEditingChanged);
    }
};

TEST_F(FieldFixture, DelegateOrderThroughAnEditingSession) {
    window->tap({20, 20});
    EXPECT_TRUE(field->isFirstResponder());
    field->insertText("a");
    field->pressReturn();
    field->resignFirstResponder();
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"shouldBegin", "didBegin", "shouldChange", "shouldReturn",
                                                         "shouldEnd", "didEnd"}));
    EXPECT_EQ(field->text(), "a");
    // Only the inserted character counts; beginning, pressing return and ending raise no
    // editing-changed event.
    EXPECT_EQ(editingChanged, 1);
}

TEST_F(FieldFixture, ShouldBeginAndShouldEndCanRefuse) {
    delegate->allowBegin = false;
    EXPECT_FALSE(field->becomeFirstResponder());
    // Without focus the field takes no typed text: the insert returns false and the text stays
    // empty.
    EXPECT_FALSE(field->insertText("x"));
    EXPECT_EQ(field->text(), "");
    delegate->allowBegin = true;
    ASSERT_TRUE(field->becomeFirstResponder());
    // The flag stays false for the rest of the test, so the forced end below succeeds against a
    // delegate that still refuses.
    delegate->allowEnd = false;
    EXPECT_FALSE(field->resignFirstResponder());
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(window->endEditing(true));  // forced: did-end still reported, keyboard gone
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(delegate->calls.back(), "didEnd");
    EXPECT_FALSE(os::Keyboard::sharedKeyboard()->isVisible());
}

TEST_F(FieldFixture, EditsReachTheFilterWithUtf16Ranges) {
    field->setText("a\xF0\x9F\x98\x80");  // "a" + an emoji: 3 UTF-16 units
    EXPECT_TRUE(delegate->calls.empty());  // text from code calls nothing
    EXPECT_EQ(editingChanged, 0);
    ASSERT_TRUE(field->becomeFirstResponder());
    field->insertText("b");
    field->deleteBackward();
    field->deleteBackward();  // the emoji, as one two-unit character
    field->paste("pasted text");
    // The text is 3 units long with the caret at its end, so "b" goes in at {3, 0}. Deleting it
    // covers {3, 1}, deleting the emoji covers {1, 2}, and the paste then lands at {1, 0}, right
    // after the "a".
    ASSERT_EQ(delegate->changes.size(), 4u);
    EXPECT_EQ(delegate->changes[0], (std::pair<TextRange, std::string>{{3, 0}, "b"}));
    EXPECT_EQ(delegate->changes[1], (std::pair<TextRange, std::string>{{3, 1}, ""}));
    EXPECT_EQ(delegate->changes[2], (std::pair<TextRange, std::string>{{1, 2}, ""}));
    EXPECT_EQ(delegate->changes[3], (std::pair<TextRange, std::string>{{1, 0}, "pasted text"}));
    EXPECT_EQ(field->text(), "apasted text");
    EXPECT_EQ(editingChanged, 4);

    // A replaced selection.
    field->setSelectedRange({1, 6});
    // The range {1, 6} covers "pasted" in "apasted text", so the insert replaces those six units
    // and leaves "a", "P" and " text".
    field->insertText("P");
    EXPECT_EQ(field->text(), "aP text");
}

TEST_F(FieldFixture, RefusedEditAppliesNothingAndPutsTheCaretAtTheEnd) {
    ASSERT_TRUE(field->becomeFirstResponder());
    delegate->allowChange = false;
    delegate->onRefuse = [](os::TextField& f) { f.setText("(555) 1"); };  // a formatter
    field->setSelectedRange({0, 0});
    EXPECT_FALSE(field->insertText("1"));
    EXPECT_EQ(field->text(), "(555) 1");
    // The formatter's text has 7 characters, so a caret at 7 is its end, although it stood at 0
    // before the refused insert.
    EXPECT_EQ(field->selectedRange(), (TextRange{7, 0}));
    EXPECT_EQ(editingChanged, 0);
}

TEST_F(FieldFixture, KeyboardShowsOnceAcrossFieldsAndHidesOnResign) {
    KeyboardLog log;
    auto second = os::make<os::TextField>(Rect(10, 50, 200, 30));
    window->addSubview(second);
    ASSERT_TRUE(field->becomeFirstResponder());
    ASSERT_TRUE(second->becomeFirstResponder());  // focus moves; the keyboard stays
    EXPECT_FALSE(field->isFirstResponder());
    second->resignFirstResponder();
    EXPECT_EQ(log.names, (std::vector<std::string>{os::kKeyboardWillShowNotification, os::kKeyboardDidShowNotification,
                                                   os::kKeyboardWillHideNotification,
                                                   os::kKeyboardDidHideNotification}));
    // Index 0 is the will-show notification: the keyboard's top edge is at 568 - 216 = 352. Index
    // 2 is will-hide, where the same rectangle starts at 568, just below the window.
    EXPECT_EQ(log.ends[0], Rect(0, 568 - 216, 320, 216));
    EXPECT_EQ(log.ends[2], Rect(0, 568, 320, 216));
}

TEST_F(FieldFixture, SecureEntryShowsBulletsAndFieldNeedsAWindow) {
    field->setSecureTextEntry(true);
    field->setText("abc");
    EXPECT_EQ(field->displayText(), "\u2022\u2022\u2022");
    auto loose = os::make<os::TextField>();
    EXPECT_FALSE(loose->becomeFirstResponder());
}

}  // namespace

namespace {

// Reopening the unnamed namespace in the same file continues the same one, so FieldFixture is
// still visible here.
TEST_F(FieldFixture, ClearButtonAndClearOnBeginEmptyTheTextThroughNoFilter) {
    field->setText("old");
    field->setClearsOnBeginEditing(true);
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_EQ(field->text(), "");
    field->insertText("new");
    delegate->allowChange = false;  // the clear button does not ask should-change
    EXPECT_TRUE(field->clearText());
    EXPECT_EQ(field->text(), "");
    // The text changes three times after setText: emptied on begin, filled with "new", emptied
    // again. The total is still 2, so not every clearing raises the event.
    EXPECT_EQ(editingChanged, 2);
}

}  // namespace
