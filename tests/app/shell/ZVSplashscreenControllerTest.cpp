#include "app/shell/ZVSplashscreenController.h"

#include <gtest/gtest.h>

#include "app/shell/ZVSplashscreenController_iPhone.h"
#include "os/device/Device.h"
#include "os/ui/Application.h"
#include "os/ui/ImageRegistry.h"
#include "os/ui/ImageView.h"

namespace {

class ZVSplashscreenControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        portrait = os::ImageRegistry::registerPlaceholder("Default-Portrait");
        landscape = os::ImageRegistry::registerPlaceholder("Default-Landscape");
    }
    os::Ref<os::Image> portrait, landscape;
};

TEST_F(ZVSplashscreenControllerTest, TabletShowsTheImageOfItsOrientationAndFollowsRotation) {
    os::Device::configureFromArgument("tablet");
    os::Application::sharedApplication()->setStatusBarOrientation(os::StatusBarOrientation::LandscapeRight);
    auto splash = os::make<ZVSplashscreenController>();
    splash->view();
    ASSERT_TRUE(splash->splashImageView());
    EXPECT_EQ(splash->splashImageView()->image(), landscape);
    EXPECT_TRUE(splash->shouldAutorotateToInterfaceOrientation(os::InterfaceOrientation::PortraitUpsideDown));
    EXPECT_EQ(splash->splashImageView()->image(), portrait);
    EXPECT_TRUE(splash->shouldAutorotateToInterfaceOrientation(os::InterfaceOrientation::LandscapeLeft));
    EXPECT_EQ(splash->splashImageView()->image(), landscape);
}

TEST_F(ZVSplashscreenControllerTest, PhoneStaysInPortrait) {
    os::Device::configureFromArgument("phone");
    os::Application::sharedApplication()->setStatusBarOrientation(os::StatusBarOrientation::LandscapeLeft);
    auto base = os::make<ZVSplashscreenController>();
    base->view();
    EXPECT_FALSE(base->splashImageView()->image());  // the phone's image comes from its interface file
    EXPECT_FALSE(base->shouldAutorotateToInterfaceOrientation(os::InterfaceOrientation::LandscapeLeft));
    EXPECT_FALSE(base->shouldAutorotateToInterfaceOrientation(os::InterfaceOrientation::PortraitUpsideDown));

    auto phone = os::make<ZVSplashscreenController_iPhone>();
    EXPECT_EQ(phone->supportedInterfaceOrientations(), os::InterfaceOrientationMaskPortrait);
    EXPECT_TRUE(phone->shouldAutorotateToInterfaceOrientation(os::InterfaceOrientation::PortraitUpsideDown));
    EXPECT_FALSE(phone->shouldAutorotateToInterfaceOrientation(os::InterfaceOrientation::LandscapeRight));
}

}  // namespace
