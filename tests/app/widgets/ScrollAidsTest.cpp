/*
 * Checks the helpers that react to the keyboard and to scrolling. The keyboard tests post
 * notifications, which the controller turns into a toolbar transform and into delegate calls that
 * KeyboardLog keeps in order. The scrolling tests set offsets and frames by hand, call the helper
 * and read the geometry back. Only the keyboard tests share a fixture, and it is built anew for
 * each of them.
 */
#include <gtest/gtest.h>

#include "app/widgets/bars/ZCKeyboardToolbarController.h"
#include "app/widgets/scrolling/ZCScrollViewDelegate.h"
#include "app/widgets/scrolling/ZCScrollViewUtil.h"
#include "os/testing/Testing.h"
#include "os/ui/Keyboard.h"
#include "os/ui/ViewAnimation.h"
#include "os/ui/WebView.h"

namespace {

// Puts all four callbacks in one list, so a test can check their order as well as the height
// passed to each.
struct KeyboardLog : ZCKeyboardToolbarDelegate {
    std::vector<std::pair<std::string, double>> events;  // operation, keyboard height
    void willShowKeyboardWithToolbar(const os::Rect& k, const os::Ref<os::Toolbar>&) override { events.emplace_back("willShow", k.size.height); }
    void didShowKeyboardWithToolbar(const os::Rect& k, const os::Ref<os::Toolbar>&) override { events.emplace_back("didShow", k.size.height); }
    void willHideKeyboardWithToolbar(const os::Rect& k, const os::Ref<os::Toolbar>&) override { events.emplace_back("willHide", k.size.height); }
    void didHideKeyboardWithToolbar(const os::Rect& k, const os::Ref<os::Toolbar>&) override { events.emplace_back("didHide", k.size.height); }
};

class KeyboardToolbarTest : public ::testing::Test {
protected:
    // The toolbar's bottom edge is 524 + 44 = 568, the same y at which post() starts the keyboard,
    // so a translation of minus the keyboard height sets the toolbar exactly on top of it.
    void SetUp() override {
        toolbar = os::make<os::Toolbar>(os::Rect(0, 524, 320, 44));
        controller = os::make<ZCKeyboardToolbarController>();
        controller->setKeyboardToolbar(toolbar);
        controller->setDelegate(log);
    }
    // The begin frame lies just below y = 568 and the end frame just above it. For a height of 216
    // the end frame starts at 568 - 216 = 352. Hide notifications carry the same two frames, so
    // only the name tells them apart.
    void post(const char* name, double height) {
        os::Keyboard::sharedKeyboard()->postNotification(name, os::Rect(0, 568, 320, height), os::Rect(0, 568 - height, 320, height));
    }
    os::Ref<os::Toolbar> toolbar;
    os::Ref<ZCKeyboardToolbarController> controller;
    std::shared_ptr<KeyboardLog> log = std::make_shared<KeyboardLog>();
};

TEST_F(KeyboardToolbarTest, ATallerKeyboardHidesTheOldFrameThenShowsTheNewOne) {
    post(os::kKeyboardWillShowNotification, 216);
    post(os::kKeyboardDidShowNotification, 216);
    EXPECT_EQ(toolbar->transform(), os::AffineTransform::makeTranslation(0, -216));
    const auto before = os::ViewAnimation::recentAnimations().size();
    // A second willShow without a hide in between stands for a keyboard that changes its height.
    // The delegate first gets willHide with the old 216 and then willShow with 252, yet the
    // toolbar makes the move in a single animation.
    post(os::kKeyboardWillShowNotification, 252);
    EXPECT_EQ(toolbar->transform(), os::AffineTransform::makeTranslation(0, -252));
    EXPECT_EQ(os::ViewAnimation::recentAnimations().size(), before + 1);
    EXPECT_EQ(os::ViewAnimation::recentAnimations().back().duration, os::Keyboard::kAnimationDuration);
    EXPECT_EQ(log->events, (std::vector<std::pair<std::string, double>>{
                               {"willShow", 216}, {"didShow", 216}, {"willHide", 216}, {"willShow", 252}}));
    post(os::kKeyboardWillHideNotification, 252);
    EXPECT_EQ(toolbar->transform(), os::AffineTransform::makeTranslation(0, 44));  // just below its place
    // The remembered size goes back to zero on hiding; a stale 252 would make the next show report
    // a hide first.
    EXPECT_EQ(controller->previousSize().size, (os::Size{0, 0}));
    EXPECT_FALSE(toolbar->isHidden());
    EXPECT_EQ(toolbar->tintColor(), os::Color::white());
}

TEST_F(KeyboardToolbarTest, DisabledControllersIgnoreTheKeyboardUntilEnabledAgain) {
    controller->setDisabled(true);
    post(os::kKeyboardWillShowNotification, 216);
    post(os::kKeyboardWillHideNotification, 216);
    EXPECT_TRUE(log->events.empty());
    EXPECT_TRUE(toolbar->transform().isIdentity());
    controller->setDisabled(false);
    // Enabling twice must not register twice, or the single notification below would be logged two
    // times.
    controller->setDisabled(false);
    post(os::kKeyboardWillShowNotification, 216);
    EXPECT_EQ(log->events.size(), 1u);  // registered once
}

TEST_F(KeyboardToolbarTest, NotificationsWithoutUserInfoCountAsAZeroKeyboard) {
    os::NotificationCenter::defaultCenter()->post(os::kKeyboardWillShowNotification);
    // Has the right keys but unusable values: a string where a frame belongs and a negative
    // duration. The controller has to fall back to a zero height without failing.
    os::Dictionary odd;
    odd[os::kKeyboardFrameEndUserInfoKey] = "tall";
    odd[os::kKeyboardAnimationDurationUserInfoKey] = -3.0;
    os::NotificationCenter::defaultCenter()->post(os::kKeyboardDidShowNotification, nullptr, odd);
    EXPECT_EQ(log->events, (std::vector<std::pair<std::string, double>>{{"willShow", 0}, {"didShow", 0}}));
    EXPECT_EQ(toolbar->transform(), os::AffineTransform::makeTranslation(0, 0));
}

TEST(ScrollAidsTest, PinnedViewRestsBelowTheStoppingViewThenFollowsTheTop) {
    auto scroll = os::make<os::ScrollView>(os::Rect(0, 0, 320, 400));
    scroll->setContentSize({320, 2000});
    auto stopping = os::make<os::View>(os::Rect(0, 0, 320, 200));
    auto pinned = os::make<os::View>(os::Rect(0, 200, 320, 44));
    scroll->addSubview(stopping);
    scroll->addSubview(pinned);
    auto pin = os::make<ZCScrollViewDelegate>();
    pin->setPinnedToTopView(pinned);
    pin->setStoppingView(stopping);
    scroll->setDelegate(pin);
    struct Case { double offset, yOffset, expected; };
    // The expected y is the larger of the stopping view's bottom, 200, and offset + yOffset. For
    // example 350 + 44 = 394 wins over 200, but 100 + 44 = 144 does not, so the view rests at 200.
    for (const auto& c : {Case{0, 0, 200}, Case{350, 0, 350}, Case{350, 44, 394}, Case{100, 44, 200}}) {
        pin->setPinnedViewYOffset(c.yOffset);
        scroll->setContentOffset({0, c.offset});
        pin->scrollViewDidScroll(*scroll);
        EXPECT_EQ(pinned->frame().origin.y, c.expected) << c.offset << " " << c.yOffset;
    }
    // The last case left the view at 200 with a y offset of 44. Following the next scroll would
    // take it to 500 + 44 = 544, so an unchanged 200 shows that the delegate stays out.
    pin->setEnabled(false);
    scroll->setContentOffset({0, 500});
    EXPECT_EQ(pinned->frame().origin.y, 200);
}

TEST(ScrollAidsTest, ScrollsToTopStaysOnOnlyInTheNamedScrollView) {
    auto root = os::make<os::View>(os::Rect(0, 0, 320, 480));
    auto outer = os::make<os::ScrollView>(os::Rect(0, 0, 320, 200));
    auto inner = os::make<os::ScrollView>(os::Rect(0, 0, 320, 100));
    auto holder = os::make<os::View>(os::Rect(0, 200, 320, 200));
    auto third = os::make<os::ScrollView>(os::Rect(0, 0, 320, 200));
    root->addSubview(outer);
    outer->addSubview(inner);
    root->addSubview(holder);
    holder->addSubview(third);
    // The scroll views sit at different depths: outer contains the chosen one and third hides
    // inside a plain view. The walk from root therefore has to go through every level, not just
    // root's direct children.
    ZCScrollViewUtil::setScrollsToTopExclusiveRootView(inner, root);
    EXPECT_FALSE(outer->scrollsToTop());
    EXPECT_TRUE(inner->scrollsToTop());
    EXPECT_FALSE(third->scrollsToTop());
}

TEST(ScrollAidsTest, ContentHeightFitsTheLowestSubview) {
    auto scroll = os::make<os::ScrollView>(os::Rect(0, 0, 320, 400));
    scroll->setContentSize({500, 10});
    // With no subviews the height drops to 0, while the width of 500 is left as it was.
    updateContentSize(*scroll);
    EXPECT_EQ(scroll->contentSize(), (os::Size{500, 0}));
    scroll->addSubview(os::make<os::View>(os::Rect(0, 800, 10, 12.5)));
    // Added last but ending at 10 + 10 = 20, so the result must come from the lowest bottom edge,
    // 800 + 12.5 = 812.5, and not from the last subview.
    scroll->addSubview(os::make<os::View>(os::Rect(0, 10, 10, 10)));
    updateContentSize(*scroll);
    EXPECT_EQ(scroll->contentSize(), (os::Size{500, 812.5}));

    auto web = os::make<os::WebView>(os::Rect(0, 0, 320, 400));
    EXPECT_EQ(webViewScrollView(*web), web->scrollView());
}

}  // namespace
