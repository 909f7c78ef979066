/*
 * Checks that a text view reports user-style edits to its delegate but not text set from code,
 * that its content height grows with the text, and that it honours a refusal.
 */
#include "os/ui/TextView.h"

#include <gtest/gtest.h>

#include "os/ui/Window.h"

namespace {

using os::Rect;

class Recorder : public os::TextViewDelegate {
public:
    int changes = 0;
    bool allow = true;
    void textViewDidChange(os::TextView&) override { ++changes; }
    bool textViewShouldChangeTextInRange(os::TextView&, os::TextRange, const std::string&) override { return allow; }
};

TEST(TextView, DidChangeOnUserEditsOnlyAndContentSizeFollowsTheText) {
    auto window = os::make<os::Window>(Rect(0, 0, 320, 480));
    auto view = os::make<os::TextView>(Rect(0, 0, 200, 100));
    window->addSubview(view);
    auto delegate = std::make_shared<Recorder>();
    view->setDelegate(delegate);
    view->setText("code");
    EXPECT_EQ(delegate->changes, 0);
    double oneLine = view->contentSize().height;
    EXPECT_TRUE(view->insertText("\nsecond line"));
    EXPECT_EQ(delegate->changes, 1);
    EXPECT_EQ(view->text(), "code\nsecond line");
    EXPECT_GT(view->contentSize().height, oneLine);
    delegate->allow = false;
    // Deleting asks the same should-change question as inserting, so the refusal returns false and
    // the change count stays at 1.
    EXPECT_FALSE(view->deleteBackward());
    EXPECT_EQ(delegate->changes, 1);
    view->setEditable(false);
    // Focus is given up first, so that the next line tests a new request for it.
    view->resignFirstResponder();
    EXPECT_FALSE(view->becomeFirstResponder());
}

}  // namespace
