/*
 * Drives controls and buttons through simulated touches on a window, or directly from code, and
 * checks the events, tracking calls and displayed values that result. A recorder subscribes to the
 * control events while a subclass logs the tracking hooks, which lets one touch sequence be
 * checked from both sides. The button tests cover how a value for one state falls back to the
 * normal state and how image and title are placed. No shared fixture is used: each test builds the
 * objects it needs.
 */
#include "os/ui/Control.h"

#include <gtest/gtest.h>

#include "os/gfx/Image.h"
#include "os/ui/Button.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/Window.h"
#include "PrintHelpers.h"

namespace {

using os::Rect;

// Collects event names in the order they arrive. The handlers it registers capture `this`, so a
// recorder must stay alive and in place for as long as the control may send events.
struct Recorder {
    std::vector<std::string> events;
    void attach(os::Control& c) {
        // Registers one handler for each event bit, since a handler is not told which event caused
        // the call. `name` is copied into the handler because it must outlive this call.
        auto add = [&](unsigned e, std::string name) {
            c.addTarget(this, [this, name](const os::Ref<os::Control>&, const os::Event*) { events.push_back(name); }, e);
        };
        add(os::ControlEventTouchDown, "down");
        add(os::ControlEventTouchUpInside, "upInside");
        add(os::ControlEventTouchUpOutside, "upOutside");
        add(os::ControlEventTouchCancel, "cancel");
        add(os::ControlEventValueChanged, "valueChanged");
    }
};

class TrackingControl : public os::Control {
public:
    using Control::Control;
    bool allowBegin = true;
    std::vector<std::string> calls;
    bool beginTrackingWithTouch(const os::Touch& t, const os::Event* e) override {
        calls.push_back("begin");
        Control::beginTrackingWithTouch(t, e);
        // The base class result is dropped in favour of `allowBegin`, so a test decides whether
        // tracking starts.
        return allowBegin;
    }
    bool continueTrackingWithTouch(const os::Touch&, const os::Event*) override {
        calls.push_back("continue");
        // Returning true keeps the tracking going until the touch ends or is cancelled.
        return true;
    }
    void endTrackingWithTouch(const os::Touch*, const os::Event*) override { calls.push_back("end"); }
    void cancelTrackingWithEvent(const os::Event*) override { calls.push_back("cancel"); }
};

TEST(Control, TouchesSendTouchEventsAndDriveTracking) {
    auto window = os::make<os::Window>(Rect(0, 0, 320, 480));
    auto c = os::make<TrackingControl>(Rect(10, 10, 100, 40));
    window->addSubview(c);
    Recorder r;
    r.attach(*c);

    // Touch points are in window coordinates; (20, 20) lies inside the control, which covers x 10
    // to 110 and y 10 to 50.
    window->touchBegan({20, 20});
    EXPECT_TRUE(c->isHighlighted());
    window->touchMoved({30, 25});
    window->touchEnded({30, 25});
    EXPECT_EQ(r.events, (std::vector<std::string>{"down", "upInside"}));
    EXPECT_EQ(c->calls, (std::vector<std::string>{"begin", "continue", "end"}));
    EXPECT_FALSE(c->isHighlighted());

    // Lifting far outside is touch-up outside; a refused begin means no continue or end.
    r.events.clear();
    c->calls.clear();
    c->allowBegin = false;
    window->touchBegan({20, 20});
    window->touchMoved({300, 400});
    window->touchEnded({300, 400});
    // Refusing to track stops only the tracking hooks; the touch events are sent to the targets
    // all the same.
    EXPECT_EQ(r.events, (std::vector<std::string>{"down", "upOutside"}));
    EXPECT_EQ(c->calls, (std::vector<std::string>{"begin"}));

    r.events.clear();
    window->touchBegan({20, 20});
    window->touchCancelled();
    // `allowBegin` is still false here, so the cancel event too reaches targets without any
    // tracking.
    EXPECT_EQ(r.events, (std::vector<std::string>{"down", "cancel"}));
}

TEST(Control, TargetsCanBeRemovedAndActionsSentFromCode) {
    auto c = os::make<os::Control>();
    int a = 0, b = 0;
    // Only the addresses of these two matter, as identities for adding and removing targets; their
    // values are never read.
    int tokenA, tokenB;
    c->addTarget(&tokenA, [&](const os::Ref<os::Control>& sender, const os::Event* e) {
        EXPECT_EQ(sender, c);
        // An action sent from code has no touch event behind it, so handlers must accept a null
        // event.
        EXPECT_EQ(e, nullptr);
        ++a;
    }, os::ControlEventValueChanged | os::ControlEventTouchUpInside);
    c->addTarget(&tokenB, [&](const os::Ref<os::Control>&, const os::Event*) { ++b; }, os::ControlEventValueChanged);
    EXPECT_EQ(os::ControlEventValueChanged, 4096u);
    c->sendActionsForControlEvents(os::ControlEventValueChanged);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    // Takes away one of the two events A was registered for. The next send carries both bits: A
    // runs once for touch-up inside, B once for the value change, which makes both counts 2.
    c->removeTarget(&tokenA, os::ControlEventValueChanged);
    c->sendActionsForControlEvents(os::ControlEventValueChanged | os::ControlEventTouchUpInside);
    EXPECT_EQ(a, 2);  // still there for touch-up inside
    EXPECT_EQ(b, 2);
    c->removeAllTargets();
    c->sendActionsForControlEvents(os::ControlEventAllEvents);
    // The sum is still 2 + 2, so sending every event after the removal reached nobody.
    EXPECT_EQ(a + b, 4);
    EXPECT_TRUE(c->allTargets().empty());
}

TEST(Control, DisabledControlsTakeNoTouches) {
    auto window = os::make<os::Window>(Rect(0, 0, 320, 480));
    auto button = os::make<os::Button>(Rect(0, 0, 100, 44));
    window->addSubview(button);
    int taps = 0;
    button->addTarget(nullptr, [&](const os::Ref<os::Control>&, const os::Event*) { ++taps; }, os::ControlEventTouchUpInside);
    button->setEnabled(false);
    // `tap` returns the view that took the touch. A disabled button is passed over, so the window
    // behind it is hit and no action is sent.
    EXPECT_EQ(window->tap({10, 10}), window);
    button->setEnabled(true);
    EXPECT_EQ(window->tap({10, 10}), button);
    EXPECT_EQ(taps, 1);
}

TEST(Button, PerStateValuesFallBackToNormal) {
    auto b = os::Button::buttonWithType(os::ButtonType::Custom);
    b->setTitleForState("Go", os::ControlStateNormal);
    b->setTitleForState("Going", os::ControlStateHighlighted);
    b->setTitleColorForState(os::Color::red(), os::ControlStateNormal);
    EXPECT_EQ(b->currentTitle(), "Go");
    b->setHighlighted(true);
    EXPECT_EQ(b->currentTitle(), "Going");
    // No colour was set for the highlighted state, so the normal one is used, although the title
    // does have a highlighted value: each attribute falls back on its own.
    EXPECT_EQ(b->currentTitleColor(), os::Color::red());
    EXPECT_EQ(b->titleLabel()->text(), "Going");
    b->setHighlighted(false);
    b->setSelected(true);
    // Selected has no title of its own, so the normal title returns.
    EXPECT_EQ(b->currentTitle(), "Go");
    EXPECT_EQ(b->accessibilityLabel(), "Go");

    // An attributed title is nil until set, and cleared by setting nil (cell reuse).
    EXPECT_FALSE(b->attributedTitleForState(os::ControlStateNormal));
    b->setAttributedTitleForState(os::AttributedString("Rich"), os::ControlStateNormal);
    EXPECT_EQ(b->titleLabel()->text(), "Rich");
    b->setAttributedTitleForState(std::nullopt, os::ControlStateNormal);
    EXPECT_FALSE(b->currentAttributedTitle());
    // The plain title was kept underneath the attributed one and shows again once that is cleared.
    EXPECT_EQ(b->titleLabel()->text(), "Go");
}

TEST(Button, LaysOutImageAndTitleSideBySide) {
    auto b = os::make<os::Button>(Rect(0, 0, 200, 44));
    b->setImageForState(os::Image::filled({20, 20}, os::Color::red()), os::ControlStateNormal);
    b->setTitleForState("Title", os::ControlStateNormal);
    // Frames are read only after a layout pass, which places the image and the title.
    b->layoutIfNeeded();
    Rect image = b->imageView()->frame(), title = b->titleLabel()->frame();
    EXPECT_EQ(image.size, (os::Size{20, 20}));
    EXPECT_DOUBLE_EQ(image.maxX(), title.minX());
    // Half of the 200 point width is 100. Image and title are centred together, so neither is
    // centred by itself; vertically the image is centred at 22, half of 44.
    EXPECT_NEAR((image.minX() + title.maxX()) / 2, 100, 1e-9);  // centred as a group
    EXPECT_DOUBLE_EQ(image.midY(), 22);

    // No frame is given here: this type brings its own size.
    auto detail = os::Button::buttonWithType(os::ButtonType::DetailDisclosure);
    EXPECT_EQ(detail->bounds().size, (os::Size{22, 22}));
}

}  // namespace
