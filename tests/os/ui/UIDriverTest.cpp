/*
 * Checks the UI driver itself: that it finds the right views, and that its typing, taps, gestures
 * and drags set off the same callbacks as real input. Each test adds its views to the fixture's
 * window, acts through the driver, and compares a log kept by small local delegates or closures.
 * Text goes through the should-change filter, gestures through recognizer states, and drags
 * through the scroll delegate, so the expected logs fix both the order and the values.
 */
#include "os/testing/UIDriver.h"

#include "ControllerTestSupport.h"
#include "os/ui/Button.h"
#include "os/ui/GestureRecognizer.h"
#include "os/ui/Label.h"
#include "os/ui/ScrollView.h"
#include "os/ui/TextField.h"
#include "os/ui/TextFieldDelegate.h"
#include "os/ui/TextView.h"

namespace {

using namespace uitest;
using os::make;
using os::Rect;
using os::Ref;

class UIDriverTest : public UIFixture {
protected:
    os::testing::UIDriver ui{nullptr};  // the key window
};

TEST_F(UIDriverTest, FindsVisibleViewsByLabelTextIdentifierAndClass) {
    auto label = make<os::Label>(Rect(0, 0, 100, 20));
    label->setText("Price");
    auto hidden = make<os::Label>(Rect(0, 40, 100, 20));
    hidden->setText("Secret");
    hidden->setHidden(true);
    auto button = make<os::Button>(Rect(0, 80, 100, 40));
    button->setTitleForState("Go", os::ControlStateNormal);
    button->setAccessibilityIdentifier("go-button");
    // The element type is spelled out because a braced list mixing label and button references has
    // no single type to deduce.
    for (auto& v : std::vector<Ref<os::View>>{label, hidden, button}) window->addSubview(v);

    EXPECT_EQ(ui.findByText("Price"), label);
    // The label is in the window and has this text, yet being hidden is enough to keep it out of
    // the search.
    EXPECT_EQ(ui.findByLabel("Secret"), nullptr);
    EXPECT_EQ(ui.findByLabel("Go"), button);  // the button, not its title label
    EXPECT_EQ(ui.findByIdentifier("go-button"), button);
    EXPECT_FALSE(ui.findAllOf<os::Label>().empty());
    EXPECT_EQ(ui.find<os::Button>(), button);
    int taps = 0;
    button->addTarget(this, [&](const Ref<os::Control>&, const os::Event*) { ++taps; }, os::ControlEventTouchUpInside);
    EXPECT_EQ(ui.tap(button), button);
    // A label that cannot be found gives false and sends no touch, so the tap count below stays at
    // 1.
    EXPECT_FALSE(ui.tapLabel("Secret"));
    EXPECT_EQ(taps, 1);
}

TEST_F(UIDriverTest, TypingPastingAndDeletingGoThroughTheDelegateFilter) {
    struct Filter : os::TextFieldDelegate {
        std::vector<std::string> edits;
        bool textFieldShouldChangeCharactersInRange(os::TextField&, os::TextRange r, const std::string& s) override {
            edits.push_back(std::to_string(r.location) + "," + std::to_string(r.length) + ":" + s);
            // This limits each inserted string, not the whole text, and counts UTF-8 bytes: "é" is
            // 2, "123456" is 6 and is refused, and a deletion is 0.
            return s.size() <= 5;
        }
    };
    auto field = make<os::TextField>(Rect(0, 0, 200, 30));
    window->addSubview(field);
    auto filter = std::make_shared<Filter>();
    field->setDelegate(filter);
    ui.type(field, "né");  // one edit a character, ranges in UTF-16
    ui.paste(field, "123456");  // one edit, refused
    ui.paste(field, "12");
    ui.deleteBackward(field);
    EXPECT_EQ(field->text(), "né1");
    // "é" is one UTF-16 unit, so after "né" the caret is at 2. The refused paste leaves it there,
    // which is why both pastes report 2,0. Adding "12" makes four units, and the deletion removes
    // the one at 3.
    EXPECT_EQ(filter->edits, (std::vector<std::string>{"0,0:n", "1,0:é", "2,0:123456", "2,0:12", "3,1:"}));

    auto notes = make<os::TextView>(Rect(0, 40, 200, 100));
    window->addSubview(notes);
    ui.type(notes, "ok!");
    ui.deleteBackward(notes);
    EXPECT_EQ(notes->text(), "ok");
}

TEST_F(UIDriverTest, PinchAndPanRunTheRecognizerActionsThroughTheirStates) {
    auto view = make<os::View>(Rect(0, 0, 200, 200));
    window->addSubview(view);
    std::vector<std::string> seen;
    auto pinch = make<os::PinchGestureRecognizer>([&](const Ref<os::GestureRecognizer>& g) {
        // std::to_string writes six decimals, so the first three characters turn 1.500000 into
        // 1.5.
        seen.push_back("pinch " + std::to_string(static_cast<int>(g->state())) + " " +
                       std::to_string(std::static_pointer_cast<os::PinchGestureRecognizer>(g)->scale()).substr(0, 3));
    });
    view->addGestureRecognizer(pinch);
    ASSERT_TRUE(ui.pinch(view, {1.5, 2.0}));
    // State 1 opens the gesture at scale 1.0, state 2 comes once for each scale passed in, and
    // state 3 repeats the last scale. Two scales therefore give four calls.
    EXPECT_EQ(seen, (std::vector<std::string>{"pinch 1 1.0", "pinch 2 1.5", "pinch 2 2.0", "pinch 3 2.0"}));

    seen.clear();
    auto pan = make<os::PanGestureRecognizer>([&](const Ref<os::GestureRecognizer>& g) {
        auto p = std::static_pointer_cast<os::PanGestureRecognizer>(g);
        seen.push_back("pan " + std::to_string(static_cast<int>(g->state())) + " " +
                       std::to_string(static_cast<int>(p->translationInView(nullptr).x)));
    });
    view->addGestureRecognizer(pan);
    ASSERT_TRUE(ui.pan(view, {{10, 0}, {40, 0}}, {300, 0}));
    // Translations are measured from where the pan began, not from the previous step: the points
    // 10 and 40 are reported as 10 and 40, never as a sum.
    EXPECT_EQ(seen, (std::vector<std::string>{"pan 1 0", "pan 2 10", "pan 2 40", "pan 3 40"}));
    EXPECT_FALSE(ui.pinch(make<os::View>(), {2}));  // no recognizer
}

TEST_F(UIDriverTest, DragReportsTheDelegateSequenceAndFinishScrollingEndsTheDeceleration) {
    struct Recorder : os::ScrollViewDelegate {
        std::vector<std::string> calls;
        void scrollViewWillBeginDragging(os::ScrollView&) override { calls.push_back("willBegin"); }
        void scrollViewDidEndDragging(os::ScrollView&, bool decelerate) override {
            calls.push_back(decelerate ? "endDrag+decelerate" : "endDrag");
        }
        void scrollViewDidEndDecelerating(os::ScrollView&) override { calls.push_back("endDecelerating"); }
    };
    auto scroll = make<os::ScrollView>(Rect(0, 0, 320, 400));
    scroll->setContentSize({320, 4000});
    window->addSubview(scroll);
    auto d = std::make_shared<Recorder>();
    scroll->setDelegate(d);
    // Dragging up by 100 moves the content offset down by 100. With no third argument the drag
    // ends without deceleration.
    ui.drag(scroll, {0, -100});
    EXPECT_EQ(scroll->contentOffset().y, 100);
    ui.drag(scroll, {0, -100}, {0, -1000});
    ui.finishScrolling(scroll);
    // The second drag alone brings the offset to 200, so a larger value shows that the
    // deceleration carried it further. Finishing the scroll also delivers the last entry of the
    // log.
    EXPECT_GT(scroll->contentOffset().y, 200);
    EXPECT_EQ(d->calls, (std::vector<std::string>{"willBegin", "endDrag", "willBegin", "endDrag+decelerate", "endDecelerating"}));

    // Only the one view that scrolls to top answers the status bar.
    EXPECT_TRUE(ui.tapStatusBar());
    EXPECT_EQ(scroll->contentOffset().y, 0);
    auto second = make<os::ScrollView>(Rect(0, 0, 100, 100));
    window->addSubview(second);
    scroll->setContentOffset({0, 50});
    // With two scroll views that could answer, the tap is turned down and neither moves. The
    // offset was set to 50 beforehand because at 0 a wrong scroll to the top would go unnoticed.
    EXPECT_FALSE(ui.tapStatusBar());
    EXPECT_EQ(scroll->contentOffset().y, 50);
}

}  // namespace
