#include "os/device/ImageRegistry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "os/gfx/Image.h"
#include "os/storage/Bundle.h"
#include "os/testing/TestEnvironment.h"

namespace {

// A bundle folder holding a launch-sized image and an icon.
void useBundleWithImages() {
    const std::string folder = os::testing::TestEnvironment::sandboxFolder() + "/Images.bundle";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/Info.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict/></plist>\n";
    ASSERT_TRUE(os::Image::filled({320, 568}, os::Color::gray(), 2)->writePNG(folder + "/Launch@2x.png"));
    ASSERT_TRUE(os::Image::filled({20, 20}, os::Color::red(), 2)->writePNG(folder + "/Icon@2x.png"));
    os::Bundle::setMainBundlePath(folder);
}

// Large bundle images are held only while something shows them, then loaded again under their
// name; small ones stay loaded; a name never sticks to another image at a freed one's address.
TEST(ImageRegistry, LargeBundleImagesAreHeldOnlyWhileInUse) {
    useBundleWithImages();
    auto launch = os::ImageRegistry::imageNamed("Launch");
    ASSERT_TRUE(launch);
    EXPECT_EQ(os::ImageRegistry::imageNamed("Launch.png"), launch);
    EXPECT_EQ(os::ImageRegistry::nameOfImage(launch), "Launch");
    std::weak_ptr<os::Image> gone = launch;
    launch.reset();
    EXPECT_TRUE(gone.expired());

    auto again = os::ImageRegistry::imageNamed("Launch");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->pixelWidth(), 640);
    EXPECT_EQ(os::ImageRegistry::nameOfImage(again), "Launch");
    EXPECT_NE(os::ImageRegistry::pathOfImage("Launch").value_or("").find("Launch@2x.png"), std::string::npos);
    again.reset();
    auto stranger = os::Image::filled({320, 568}, os::Color::gray(), 2);
    EXPECT_EQ(os::ImageRegistry::nameOfImage(stranger), std::nullopt);

    std::weak_ptr<os::Image> icon = os::ImageRegistry::imageNamed("Icon");
    EXPECT_FALSE(icon.expired());
    EXPECT_EQ(os::ImageRegistry::nameOfImage(icon.lock()), "Icon");

    // A registered image stays however large it is.
    std::weak_ptr<os::Image> registered;
    {
        auto big = os::Image::filled({600, 600}, os::Color::blue(), 1);
        os::ImageRegistry::registerImage("Registered", big);
        registered = big;
    }
    EXPECT_FALSE(registered.expired());
    EXPECT_EQ(os::ImageRegistry::imageNamed("Registered"), registered.lock());
    os::ImageRegistry::unregisterImage("Registered");
    EXPECT_TRUE(registered.expired());
}

}  // namespace
