/*
 * Checks the app's helpers for device traits, version texts and URL texts. The device tests set a
 * property on the shared device object and then read it back through the helpers, so each test
 * sets what it depends on before it asserts. The version and resource tests write a real
 * Info.plist into the sandbox and load a bundle from that folder, which exercises the reading of
 * settings from disk.
 */
#include "app/core/ZCUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/core/ZCNibUtil.h"
#include "os/net/URL.h"
#include "os/storage/Bundle.h"
#include "os/storage/PropertyList.h"
#include "os/testing/TestEnvironment.h"

namespace {

os::Ref<os::Device> device() { return os::Device::currentDevice(); }

// A bundle folder (its name may hold blanks) with the given settings.
os::Ref<os::Bundle> bundleWithSettings(const os::Dictionary& settings, const std::string& name = "App") {
    auto folder = std::filesystem::path(os::testing::TestEnvironment::sandboxFolder()) / name;
    std::filesystem::create_directories(folder);
    // The stream is a temporary destroyed at the end of this statement, which flushes and closes
    // the file before the bundle is opened.
    std::ofstream(folder / "Info.plist") << *os::PropertyList::write(os::Value(settings));
    return os::Bundle::bundleWithPath(folder.string());
}

TEST(ZCUtil, IdiomPlatformAndNibNames) {
    struct Case {
        os::UserInterfaceIdiom idiom;
        bool iPad;
        const char* platform;
    } cases[] = {
        {os::UserInterfaceIdiom::Phone, false, "iPhone"},
        {os::UserInterfaceIdiom::Pad, true, "iPad"},
        {os::UserInterfaceIdiom::Unspecified, false, "iPhone"},
    };
    // An unspecified idiom falls back to the phone names, so "DealerCell" becomes
    // "DealerCell_iPhone" for it and "DealerCell_iPad" for Pad alone.
    for (const auto& c : cases) {
        device()->setUserInterfaceIdiom(c.idiom);
        EXPECT_EQ(ZCUtil::isiPad(), c.iPad);
        EXPECT_EQ(ZCUtil::platformName(), c.platform);
        EXPECT_EQ(ZCNibUtil::platformNibName("DealerCell"), std::string("DealerCell_") + c.platform);
    }
    ASSERT_TRUE(os::Device::configureFromArgument("tablet"));
    EXPECT_EQ(ZCNibUtil::platformNibName("X"), "X_iPad");
}

TEST(ZCUtil, Orientation) {
    using O = os::DeviceOrientation;
    struct Case {
        O orientation;
        bool portrait, landscape;
    } cases[] = {
        {O::Portrait, true, false},        {O::PortraitUpsideDown, true, false}, {O::LandscapeLeft, false, true},
        {O::LandscapeRight, false, true},  {O::FaceUp, false, false},            {O::FaceDown, false, false},
        {O::Unknown, false, false},
    };
    // Lying flat or unknown makes both answers false, so isLandscape cannot be replaced by the
    // negation of isPortrait.
    for (const auto& c : cases) {
        device()->setOrientation(c.orientation);
        EXPECT_EQ(ZCUtil::isPortrait(), c.portrait) << static_cast<int>(c.orientation);
        EXPECT_EQ(ZCUtil::isLandscape(), c.landscape) << static_cast<int>(c.orientation);
    }
    // The interface orientation is set apart from the device orientation, which the loop left at
    // Unknown. The number itself is checked, so renumbering the enum fails here.
    device()->setInterfaceOrientation(os::InterfaceOrientation::LandscapeLeft);
    EXPECT_EQ(static_cast<int>(ZCUtil::interfaceOrientation()), 4);
}

TEST(ZCUtil, ScreenResolutionInPixels) {
    struct Case {
        os::Size points;
        double scale;
        const char* text;
    } cases[] = {
        {{320, 568}, 2, "640x1136"},
        {{768, 1024}, 1, "768x1024"},
        {{320.7, 480.2}, 2, "640x960"},  // points are truncated before scaling
        {{100, 100}, 1.5, "150x150"},
        {{101, 101}, 1.5, "151x151"},    // and the product after
    };
    // With 320.7 points at scale 2, truncating first gives 320 * 2 = 640; scaling first would give
    // 641. With 101 points at 1.5 the product 151.5 is cut to 151, not rounded up.
    for (const auto& c : cases) {
        device()->setScreenSize(c.points);
        device()->setScreenScale(c.scale);
        EXPECT_EQ(ZCUtil::screenResAsString(), c.text);
    }
}

TEST(ZCUtil, VersionTexts) {
    auto bundle = bundleWithSettings({{"CFBundleShortVersionString", os::Value("4.2")}, {"CFBundleVersion", os::Value("315")}});
    EXPECT_EQ(ZCUtil::currentVersionAsString(bundle), "4.2315");  // no separator
    EXPECT_EQ(ZCUtil::currentVersionAsStringShort(bundle), "4.2");

    // A second folder keeps these empty settings apart from the App bundle's file.
    auto bare = bundleWithSettings({}, "Bare");
    // Missing settings show up as literal "(null)" text in the joined form, while the short form
    // returns no value, so absence can be tested on the short form.
    EXPECT_EQ(ZCUtil::currentVersionAsString(bare), "(null)(null)");
    EXPECT_EQ(ZCUtil::currentVersionAsStringShort(bare), std::nullopt);
}

TEST(ZCUtil, WebViewResourceURL) {
    // Slashes inside the path are doubled, the blank becomes %20 and a double slash closes the
    // text.
    EXPECT_EQ(ZCUtil::webViewPathForResourcePath("/var/app/A b"), "file:///var//app//A%20b//");
    auto bundle = bundleWithSettings({}, "My App");
    auto url = ZCUtil::webViewPathForResources(bundle);
    ASSERT_TRUE(url);
    // The sandbox folder is not known in advance, so the bundle form is compared with the path
    // form, and just the folder name is checked literally.
    EXPECT_EQ(url->absoluteString(), ZCUtil::webViewPathForResourcePath(bundle->resourcePath()));
    EXPECT_NE(url->absoluteString().find("My%20App//"), std::string::npos);
}

TEST(ZCUtil, QueryStringKeepsOrderAndTrailingAmpersand) {
    // No parameters give an empty text, without a lone ampersand.
    EXPECT_EQ(ZCUtil::dictToURLParamString({}), "");
    EXPECT_EQ(ZCUtil::dictToURLParamString({{"zip", os::Value("90210")}, {"make", os::Value("Land Rover")}}),
              "zip=90210&make=Land%20Rover&");
    // Values cannot add parameters or cut the query; the service's ":" and "," syntax stays.
    EXPECT_EQ(ZCUtil::dictToURLParamString({{"q", os::Value("a&b=c#d/e?f+g%")}, {"sort", os::Value("price:asc,LX")}}),
              "q=a%26b%3Dc%23d%2Fe%3Ff%2Bg%25&sort=price:asc,LX&");
}

}  // namespace
