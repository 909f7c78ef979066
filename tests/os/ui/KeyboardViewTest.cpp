/*
 * Brings up the on-screen keyboard by making a text input the first responder, then looks at what
 * the window shows: where the keyboard and its accessory bar go, which taps they take and which
 * key layout is drawn. Each test builds a window and an input, calls becomeFirstResponder and
 * reads shownKeyboardView; resigning takes the keyboard away again. The device configuration is
 * shared state that sets the screen size, so the tests that depend on it set it before they make
 * the window.
 */
#include "os/ui/KeyboardView.h"

#include <gtest/gtest.h>

#include "os/base/NotificationCenter.h"
#include "os/device/Device.h"
#include "os/gfx/Image.h"
#include "os/testing/SnapshotCheck.h"
#include "os/ui/Button.h"
#include "os/ui/Keyboard.h"
#include "os/ui/TextField.h"
#include "os/ui/TextView.h"
#include "os/ui/Window.h"
#include "PrintHelpers.h"

namespace {

using os::Rect;
using os::Size;

struct Screen {
    const char* name;
    bool tablet;
    bool landscape;
    Rect keyboard;  // where the keyboard goes, in the screen as it is turned
};

// The keyboard sits at the bottom of the screen on both devices, upright and on its side, the
// posted frame is where it is drawn, and the bar sits right on top of it.
TEST(KeyboardViewTest, DrawnInThePostedFrameAtTheBottomWithTheBarOnTop) {
    // Each top edge is the screen height less the keyboard height: the upright phone gives 568 -
    // 216 = 352, the tablet on its side 768 - 352 = 416.
    const Screen screens[] = {
        {"phone portrait", false, false, Rect(0, 568 - 216, 320, 216)},
        {"phone landscape", false, true, Rect(0, 320 - 162, 568, 162)},
        {"tablet portrait", true, false, Rect(0, 1024 - 264, 768, 264)},
        {"tablet landscape", true, true, Rect(0, 768 - 352, 1024, 352)},
    };
    for (const auto& s : screens) {
        SCOPED_TRACE(s.name);
        auto config = s.tablet ? os::Device::tabletConfiguration() : os::Device::phoneConfiguration();
        // The configurations come upright, so swapping the sides turns the screen: 320 by 568
        // becomes 568 by 320.
        if (s.landscape) config.screenSize = Size{config.screenSize.height, config.screenSize.width};
        os::Device::setCurrentConfiguration(config);
        // Made without a rect, so it takes its size from the configuration just set; made earlier,
        // it would have the previous pass's screen.
        auto window = os::make<os::Window>();
        auto field = os::make<os::TextField>(Rect(10, 10, 200, 30));
        auto bar = os::make<os::View>(Rect(0, 0, 100, 44));
        field->setInputAccessoryView(bar);
        window->addSubview(field);
        Rect posted;
        // The address of posted doubles as the observer's identity, which is how removeObserver
        // finds this registration. The block writes to a local of this pass, so it has to be
        // removed before the pass ends.
        os::NotificationCenter::defaultCenter()->addObserver(&posted, [&](const os::Notification& n) {
            posted = os::rectFromValue(n.userInfo.get(os::kKeyboardFrameEndUserInfoKey));
        }, os::kKeyboardWillShowNotification);

        // The notification and the new views are expected as soon as this returns; no clock is
        // advanced before the checks.
        ASSERT_TRUE(field->becomeFirstResponder());
        auto keyboard = window->shownKeyboardView();
        ASSERT_NE(keyboard, nullptr);
        EXPECT_EQ(posted, s.keyboard);
        EXPECT_EQ(keyboard->frame(), s.keyboard);
        EXPECT_EQ(keyboard->frame().maxY(), window->bounds().maxY());
        // The bar was made 100 wide at the origin. It is stretched to the keyboard's width, keeps
        // its height of 44 and ends where the keyboard starts: on the upright phone 352 - 44 =
        // 308.
        EXPECT_EQ(bar->frame(), Rect(0, s.keyboard.minY() - 44, s.keyboard.size.width, 44));
        // In front of the screen's views: the bar, then the keyboard under it.
        auto& views = window->subviews();
        // The field, the keyboard and the bar make three; the size is asserted because the next
        // checks index back from the end.
        ASSERT_GE(views.size(), 3u);
        EXPECT_EQ(views[views.size() - 1], bar);
        EXPECT_EQ(views[views.size() - 2], keyboard);

        field->resignFirstResponder();
        EXPECT_EQ(window->shownKeyboardView(), nullptr);
        // The local reference keeps the view alive after the window has let go of it, so its
        // missing superview can still be checked.
        EXPECT_EQ(keyboard->superview(), nullptr);
        os::NotificationCenter::defaultCenter()->removeObserver(&posted);
    }
}

// Taps above the keyboard reach the views there; taps on it reach nothing under it.
TEST(KeyboardViewTest, TakesOnlyTheTouchesInItsFrame) {
    auto window = os::make<os::Window>(Rect(0, 0, 320, 568));
    auto field = os::make<os::TextField>(Rect(10, 10, 200, 30));
    int above = 0, under = 0;
    // Spans y 322 to 352, ending exactly where the keyboard begins.
    auto aboveButton = os::make<os::Button>(Rect(0, 568 - 216 - 30, 320, 30));
    // Spans y 468 to 528, wholly covered by the keyboard.
    auto underButton = os::make<os::Button>(Rect(0, 568 - 100, 320, 60));
    aboveButton->addTarget(nullptr, [&](const os::Ref<os::Control>&, const os::Event*) { ++above; },
                           os::ControlEventTouchUpInside);
    underButton->addTarget(nullptr, [&](const os::Ref<os::Control>&, const os::Event*) { ++under; },
                           os::ControlEventTouchUpInside);
    for (const auto& v : {os::Ref<os::View>(field), os::Ref<os::View>(aboveButton), os::Ref<os::View>(underButton)})
        window->addSubview(v);
    ASSERT_TRUE(field->becomeFirstResponder());

    // y is 351, the last point above the keyboard's top edge at 352.
    EXPECT_EQ(window->tap({160, 568 - 216 - 1}), aboveButton);
    // y is 498, in the middle of underButton; tap returns the view that was hit, and the keyboard
    // has to win.
    EXPECT_EQ(window->tap({160, 568 - 70}), window->shownKeyboardView());
    EXPECT_EQ(above, 1);
    EXPECT_EQ(under, 0);
    EXPECT_TRUE(field->isFirstResponder());  // a tap on the keys keeps the field editing
}

// Letters for text, digits for number-pad fields, and the same keyboard for a text view; the
// pictures are the references.
TEST(KeyboardViewTest, LettersOrANumberPadAsTheInputAsks) {
    struct Case {
        const char* reference;
        bool tablet;
        os::KeyboardType type;
        os::KeyboardView::Layout layout;
    };
    // An e-mail field is expected to get the plain letters, so a type without a layout of its own
    // is covered too.
    const Case cases[] = {
        {"keyboard-phone-letters.png", false, os::KeyboardType::Default, os::KeyboardView::Layout::Letters},
        {"keyboard-phone-numbers.png", false, os::KeyboardType::NumberPad, os::KeyboardView::Layout::NumberPad},
        {"keyboard-tablet-letters.png", true, os::KeyboardType::EmailAddress, os::KeyboardView::Layout::Letters},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reference);
        os::Device::setCurrentConfiguration(c.tablet ? os::Device::tabletConfiguration()
                                                     : os::Device::phoneConfiguration());
        auto window = os::make<os::Window>();
        window->setBackgroundColor(os::Color::white());
        auto field = os::make<os::TextField>(Rect(10, 10, 200, 30));
        // Set before the field becomes first responder, so the keyboard comes up with the right
        // layout at once.
        field->setKeyboardType(c.type);
        window->addSubview(field);
        ASSERT_TRUE(field->becomeFirstResponder());
        auto keyboard = window->shownKeyboardView();
        ASSERT_NE(keyboard, nullptr);
        EXPECT_EQ(keyboard->layout(), c.layout);
        // The picture is of the whole window, so the field and the white background are part of
        // the reference as well as the keys.
        auto image = window->snapshot();
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(os::testing::matchesReference(image, std::string("tests/os/ui/reference/") + c.reference));
        field->resignFirstResponder();
    }

    auto window = os::make<os::Window>(Rect(0, 0, 320, 568));
    auto text = os::make<os::TextView>(Rect(10, 10, 200, 100));
    window->addSubview(text);
    ASSERT_TRUE(text->becomeFirstResponder());
    ASSERT_NE(window->shownKeyboardView(), nullptr);
    EXPECT_EQ(window->shownKeyboardView()->layout(), os::KeyboardView::Layout::Letters);
    text->resignFirstResponder();
    EXPECT_EQ(window->shownKeyboardView(), nullptr);
}

}  // namespace
