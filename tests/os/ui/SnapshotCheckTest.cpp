// The snapshot check: a screen with a photo, a title and a spinner area against its reference.
// Faint changes within the tolerance pass; a blank or black frame, the photo missing, a spinner
// left running, another size or a missing reference fail, and leave the actual and a diff image.
#include "os/testing/SnapshotCheck.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "os/gfx/Image.h"
#include "os/testing/TestEnvironment.h"
#include "os/testing/UIDriver.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/Window.h"

namespace {

namespace fs = std::filesystem;
using os::testing::checkAgainstReference;

// Every colour channel of every pixel moved by `levels` (kept in range).
os::Ref<os::Image> shifted(const os::Image& image, int levels) {
    // A channel that would leave 0 to 255 moves the other way instead of being clamped: white 255
    // with levels 1 becomes 254. Clamping would leave white areas unchanged, and the tolerance
    // tests need each channel to differ by exactly `levels`. This holds for shifts of up to 127
    // either way.
    auto pixels = image.pixels();
    for (auto& px : pixels) {
        std::uint32_t out = 0;
        for (int shift : {16, 8, 0}) {
            int c = static_cast<int>((px >> shift) & 0xff);
            c = c + levels > 255 || c + levels < 0 ? c - levels : c + levels;
            out |= static_cast<std::uint32_t>(c) << shift;
        }
        // Alpha is carried over untouched, so only the colour channels differ.
        px = (px & 0xff000000u) | out;
    }
    return os::make<os::Image>(image.pixelWidth(), image.pixelHeight(), image.scale(), std::move(pixels));
}

// Builds one small screen and writes its own snapshot as the reference, so each test compares
// against what this run rendered, not against a stored picture. Tests then alter the screen or the
// image and call check().
class SnapshotCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With this variable set to 1 a differing reference is rewritten and the check passes, so
        // an inherited value would hide the failures these tests expect.
        unsetenv("ZV_UPDATE_REFERENCES");
        window = os::make<os::Window>(os::Rect(0, 0, 200, 160));
        // At scale 2 the 200 by 160 point window gives a 400 by 320 pixel snapshot, the size named
        // in the message tested below.
        window->setScreenScale(2);
        window->setBackgroundColor(os::Color::white());
        photo = os::make<os::ImageView>(os::Rect(10, 10, 120, 80));
        photo->setImage(os::Image::filled({120, 80}, os::Color::fromRGB255(40, 120, 200), 2));
        auto title = os::make<os::Label>(os::Rect(10, 100, 180, 24));
        title->setText("2016 Sedan Touring");
        // The spinner is placed but not started, so the reference shows the screen with loading
        // finished.
        spinner = os::make<os::ActivityIndicatorView>(os::Rect(150, 30, 37, 37));
        spinner->setColor(os::Color::withWhite(0.3));
        window->addSubview(photo);
        window->addSubview(title);
        window->addSubview(spinner);
        window->makeKeyAndVisible();
        ui = std::make_unique<os::testing::UIDriver>(window);
        ui->layout();
        reference = dir() + "/reference/screen.png";
        fs::create_directories(dir() + "/reference");
        ASSERT_TRUE(ui->snapshot()->writePNG(reference));
    }
    // The environment belongs to the whole process, so a value set by one test must not reach the
    // next.
    void TearDown() override { unsetenv("ZV_UPDATE_REFERENCES"); }
    static std::string dir() { return os::testing::TestEnvironment::sandboxFolder(); }
    os::testing::ReferenceResult check(const os::Ref<os::Image>& image) {
        return checkAgainstReference(*image, reference, dir() + "/failures", "screen");
    }

    os::Ref<os::Window> window;
    os::Ref<os::ImageView> photo;
    os::Ref<os::ActivityIndicatorView> spinner;
    std::unique_ptr<os::testing::UIDriver> ui;
    std::string reference;
};

TEST_F(SnapshotCheckTest, TheSameScreenAndFaintChangesPass) {
    auto image = ui->snapshot();
    EXPECT_TRUE(check(image).ok);
    EXPECT_TRUE(check(shifted(*image, 1)).ok);
    EXPECT_TRUE(check(shifted(*image, os::testing::kSnapshotTolerance)).ok);
    // This has to come before the check below, which fails and so writes into that folder.
    EXPECT_FALSE(fs::exists(dir() + "/failures"));  // a pass leaves nothing behind
    EXPECT_FALSE(check(shifted(*image, os::testing::kSnapshotTolerance + 1)).ok);
}

TEST_F(SnapshotCheckTest, ABlankFrameAMissingPhotoAndARunningSpinnerFail) {
    // The size is in points and is paired with scale 2 below, so the blank and black frames match
    // the reference in pixels. They then fail on their content and not on their size.
    const auto size = ui->snapshot()->size();
    struct Case {
        const char* what;
        // Frames are made lazily, because each must be drawn from the screen that SetUp rebuilds
        // inside the loop. The lambdas read the photo, spinner and ui members when called, not
        // when the table is built.
        std::function<os::Ref<os::Image>()> frame;
    } cases[] = {
        {"blank", [&] { return os::Image::filled(size, os::Color::white(), 2); }},
        {"black", [&] { return os::Image::filled(size, os::Color::black(), 2); }},
        {"no photo", [&] {
             photo->setImage(nullptr);
             ui->layout();
             return ui->snapshot();
         }},
        {"spinner running", [&] {
             spinner->startAnimating();
             ui->layout();
             return ui->snapshot();
         }},
    };
    for (auto& c : cases) {
        SetUp();  // a fresh screen and reference each time
        auto result = check(c.frame());
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_NE(result.message.find("pixels differ by more than"), std::string::npos) << result.message;
        EXPECT_NE(result.message.find("failures/screen.diff.png"), std::string::npos) << result.message;
    }
}

TEST_F(SnapshotCheckTest, AFailureLeavesTheActualAndADiffMarkingOnlyTheChangedPixels) {
    photo->setImage(nullptr);
    ui->layout();
    auto actual = ui->snapshot();
    auto result = check(actual);
    ASSERT_FALSE(result.ok);
    auto written = os::Image::fromFile(dir() + "/failures/screen.actual.png");
    ASSERT_TRUE(written);
    // Tolerance 0 asks for identical pixels, so the actual image must come through the PNG file
    // without loss.
    EXPECT_TRUE(os::testing::compareImages(*written, *actual, 0).matches());
    auto diff = os::Image::fromFile(dir() + "/failures/screen.diff.png");
    ASSERT_TRUE(diff);
    const double s = 2;
    EXPECT_TRUE(diff->pixelAt(int(60 * s), int(50 * s)).isClose(os::Color::red(), 0.01));   // where the photo was
    // Point 190, 150 lies outside the photo, the title and the spinner, so it is the same in both
    // images.
    EXPECT_FALSE(diff->pixelAt(int(190 * s), int(150 * s)).isClose(os::Color::red(), 0.3)); // untouched corner
    auto d = os::testing::compareImages(*actual, *os::Image::fromFile(reference));
    // The photo covers 120 by 80 points, which is 240 by 160 or 38400 pixels. An exact match means
    // every photo pixel counts as changed and nothing outside it does.
    EXPECT_EQ(d.pixelsOver, long(120 * s) * long(80 * s));
}

TEST_F(SnapshotCheckTest, AnotherSizeOrNoReferenceFailsUnlessReferencesAreBeingRewritten) {
    auto small = os::Image::filled({100, 80}, os::Color::white(), 2);
    auto result = check(small);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.message.find("size 200x160, the reference is 400x320"), std::string::npos) << result.message;

    auto missing = checkAgainstReference(*ui->snapshot(), dir() + "/reference/none.png", dir() + "/failures", "none");
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.message.find("no reference image"), std::string::npos) << missing.message;

    // Rewriting: the missing and the differing references are written; a matching one is left alone.
    setenv("ZV_UPDATE_REFERENCES", "1", 1);
    // The write time shows whether the file was touched, which comparing its content could not
    // tell for a matching image.
    auto matching = fs::last_write_time(reference);
    EXPECT_TRUE(check(ui->snapshot()).ok);
    EXPECT_FALSE(check(ui->snapshot()).updated);
    EXPECT_EQ(fs::last_write_time(reference), matching);
    // In this mode even another size is accepted. The small white image is the reference from here
    // on, which the last check relies on.
    auto rewritten = check(small);
    EXPECT_TRUE(rewritten.ok && rewritten.updated);
    EXPECT_TRUE(os::testing::compareImages(*small, *os::Image::fromFile(reference), 0).matches());
    // The folder "new" does not exist yet, so the check has to create it before writing.
    auto created = checkAgainstReference(*small, dir() + "/reference/new/one.png", dir() + "/failures", "one");
    EXPECT_TRUE(created.ok && created.updated);
    EXPECT_TRUE(fs::exists(dir() + "/reference/new/one.png"));
    setenv("ZV_UPDATE_REFERENCES", "0", 1);
    // The reference is now the small image, so the full screen differs from it and only rewriting
    // could make this pass.
    EXPECT_FALSE(check(ui->snapshot()).ok);  // "0" does not rewrite
}

}  // namespace
