/*
 * Shows when the placeholder screen offers a way to close itself. The fixture puts a bare root
 * controller on a window, and a test either presents the placeholder over that root or makes it
 * part of what the window shows as its root. The close control depends on where the screen stands:
 * a button in its own view, an item in the navigation bar, or none. SetUp must have shown the
 * window before anything is presented.
 */
#include "app/shell/roots/ZVPlaceholderViewController.h"

#include <gtest/gtest.h>

#include "os/device/Device.h"
#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/ui/BarButtonItem.h"
#include "os/ui/Button.h"
#include "os/ui/NavigationController.h"
#include "os/ui/NavigationItem.h"
#include "os/ui/Window.h"

namespace {

class ZVPlaceholderViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = os::make<os::Window>(os::Device::currentDevice()->screenBounds());
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        os::testing::runUntilIdle();
    }
    // Presents without animation, so the screen is up once the pending work has run. Returns void
    // because ASSERT_TRUE needs it.
    void present(const os::Ref<os::ViewController>& controller) {
        ASSERT_TRUE(root->presentViewController(controller, false));
        os::testing::runUntilIdle();
    }
    os::Ref<os::ViewController> root = os::make<os::ViewController>();
    os::Ref<os::Window> window;
};

TEST_F(ZVPlaceholderViewControllerTest, PresentedAloneItClosesWithItsButton) {
    auto placeholder = os::make<ZVPlaceholderViewController>("LiveAdviceViewController", "Live Advice");
    present(placeholder);
    ASSERT_TRUE(placeholder->closeButton());
    os::testing::UIDriver ui;
    EXPECT_TRUE(ui.findByText("Live Advice"));
    ASSERT_TRUE(ui.tapLabel("Close"));
    os::testing::advance(1);  // the dismissal's animation
    EXPECT_FALSE(root->presentedViewController());
}

TEST_F(ZVPlaceholderViewControllerTest, AsThePresentedNavigationRootItClosesFromTheBar) {
    auto placeholder = os::make<ZVPlaceholderViewController>("Settings", "Settings");
    auto navigation = os::make<os::NavigationController>(placeholder);
    present(navigation);
    auto close = placeholder->navigationItem()->leftBarButtonItem();
    ASSERT_TRUE(close);
    EXPECT_EQ(close->title(), "Close");
    // The bar item replaces the button in the view; a screen with both would offer two ways to
    // close.
    EXPECT_FALSE(placeholder->closeButton());
    EXPECT_TRUE(close->press());
    os::testing::advance(1);
    EXPECT_FALSE(root->presentedViewController());
}

TEST_F(ZVPlaceholderViewControllerTest, NotPresentedOrPushedItHasNoClose) {
    auto shown = os::make<ZVPlaceholderViewController>("Home", "Home");
    window->setRootViewController(shown);
    os::testing::runUntilIdle();
    EXPECT_FALSE(shown->closeButton());

    // Neither the first screen nor the pushed one was presented, so there is nothing for a Close
    // to dismiss.
    auto first = os::make<ZVPlaceholderViewController>("Finder", "Finder");
    auto navigation = os::make<os::NavigationController>(first);
    window->setRootViewController(navigation);
    os::testing::runUntilIdle();
    auto pushed = os::make<ZVPlaceholderViewController>("Recent", "Recently Viewed");
    navigation->pushViewControllerAnimated(pushed, false);
    os::testing::runUntilIdle();
    EXPECT_FALSE(first->navigationItem()->leftBarButtonItem());
    EXPECT_FALSE(pushed->navigationItem()->leftBarButtonItem());
    EXPECT_FALSE(pushed->closeButton());
}

}  // namespace
