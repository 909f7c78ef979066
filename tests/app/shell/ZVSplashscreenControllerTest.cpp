/*
 * Checks the launch-image controllers with the device configured as a tablet and as a phone, then
 * the image files the shell ships. The controller tests pick a device and a status bar
 * orientation, build a controller, ask for its view and look at what its image view holds. Images
 * arrive asynchronously, so each check for a loaded image comes after waitForIdle(). The image
 * registry is static state: the fixture registers placeholders in it, and the last test resets it
 * before and after its lookups.
 */
#include "app/shell/roots/ZVSplashscreenController.h"

#include <gtest/gtest.h>

#include <set>

#include "app/shell/roots/ZVSplashscreenController_iPhone.h"
#include "os/device/Device.h"
#include "os/gfx/Image.h"
#include "os/storage/Bundle.h"
#include "os/ui/Application.h"
#include "os/device/ImageRegistry.h"
#include "os/ui/ImageView.h"
#include "os/testing/Testing.h"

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
    // Set before the view is asked for, because the first image follows this orientation:
    // landscape right leads to the landscape image below.
    os::Application::sharedApplication()->setStatusBarOrientation(os::StatusBarOrientation::LandscapeRight);
    auto splash = os::make<ZVSplashscreenController>();
    splash->view();
    ASSERT_TRUE(splash->splashImageView());
    // The image is found and decoded off the main thread, then shown.
    EXPECT_FALSE(splash->splashImageView()->image());
    os::testing::waitForIdle();
    EXPECT_EQ(splash->splashImageView()->image(), landscape);
    // The question is also what turns the picture: no other call is made between the landscape
    // image above and the portrait one below.
    EXPECT_TRUE(splash->shouldAutorotateToInterfaceOrientation(os::InterfaceOrientation::PortraitUpsideDown));
    os::testing::waitForIdle();
    EXPECT_EQ(splash->splashImageView()->image(), portrait);
    // Of two turns before either image arrives, the later one's image stays.
    splash->shouldAutorotateToInterfaceOrientation(os::InterfaceOrientation::Portrait);
    // Portrait is already on show and no wait separates the two calls, so ending at landscape
    // proves that the second request took effect.
    EXPECT_TRUE(splash->shouldAutorotateToInterfaceOrientation(os::InterfaceOrientation::LandscapeLeft));
    os::testing::waitForIdle();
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
    phone->view();
    os::testing::waitForIdle();
    EXPECT_EQ(os::ImageRegistry::nameOfImage(phone->splashImageView()->image()), "Default-568h");
    EXPECT_EQ(phone->supportedInterfaceOrientations(), os::InterfaceOrientationMaskPortrait);
    // The two answers differ on purpose here: the mask names portrait alone, while this call also
    // accepts upside down.
    EXPECT_TRUE(phone->shouldAutorotateToInterfaceOrientation(os::InterfaceOrientation::PortraitUpsideDown));
    EXPECT_FALSE(phone->shouldAutorotateToInterfaceOrientation(os::InterfaceOrientation::LandscapeRight));
}

// The images the shell shows come from resources/images, drawn at the screens' scale, and are
// drawings, not flat stand-ins.
TEST(ShippedImages, LaunchImagesArrowAndIconsAreDrawings) {
    os::Device::configureFromArgument("phone");
    // The fixture above registers placeholders under two of the names in the table below, so the
    // lookups start from a reset registry.
    os::ImageRegistry::reset();
    struct Case {
        const char* name;
        os::Size points;
    } cases[] = {
        {"Arrow", {12, 7}},
        {"Default", {320, 480}},
        {"Default-568h", {320, 568}},
        {"Default-Portrait", {768, 1024}},
        {"Default-Landscape", {1024, 768}},
        {"Icon", {57, 57}},
        {"Icon-72", {72, 72}},
    };
    for (const auto& c : cases) {
        auto image = os::ImageRegistry::imageNamed(c.name);
        ASSERT_TRUE(image) << c.name;
        EXPECT_EQ(image->size(), c.points) << c.name;
        // Collects the distinct pixel values; an image filled with one colour would give 1, and at
        // least 9 are needed.
        std::set<std::uint32_t> colours(image->pixels().begin(), image->pixels().end());
        EXPECT_GT(colours.size(), 8u) << c.name << " is a flat stand-in";
    }
    auto icons = os::Bundle::mainBundle()->objectForInfoDictionaryKey("CFBundleIconFiles");
    ASSERT_TRUE(icons && icons->array());
    for (const auto& name : *icons->array()) EXPECT_TRUE(os::ImageRegistry::imageNamed(*name.text())) << name.description();
    os::ImageRegistry::reset();
}

}  // namespace
