/*
 * Checks image helpers that decode, scale, fill and crop, with sizes in points and bitmaps in
 * pixels (pixels = points x scale). The screen scale belongs to the shared current device and
 * stays set after a test, so a test that depends on it sets it first. The crop tests use bitmaps
 * whose red level encodes the column, which shows where a strip was cut and not just how wide it
 * is.
 */
#include "app/core/ImageRetina.h"

#include <gtest/gtest.h>

#include "os/device/Device.h"

namespace {

// A bitmap whose column x is opaque with red level 10 * x, so a strip tells where it came from.
os::Ref<os::Image> columnImage(int pixelWidth, int pixelHeight, double scale = 1) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(pixelWidth) * pixelHeight);
    // Pixels lie row by row, with alpha in the top byte and red in the next: column 3 is
    // 0xFF1E0000. The level fits its byte up to column 25 (250), so wider bitmaps suit size checks
    // only.
    for (int y = 0; y < pixelHeight; ++y)
        for (int x = 0; x < pixelWidth; ++x)
            pixels[static_cast<std::size_t>(y) * pixelWidth + x] = 0xFF000000u | (static_cast<std::uint32_t>(10 * x) << 16);
    return os::make<os::Image>(pixelWidth, pixelHeight, scale, std::move(pixels));
}

// Row 0 is enough, since all rows of a column image are alike.
int redAt(const os::Image& image, int x) { return image.pixelAt(x, 0).rgba255()[0]; }

class ImageRetina : public ::testing::Test {
protected:
    void setScreenScale(double scale) { os::Device::currentDevice()->setScreenScale(scale); }
};

TEST_F(ImageRetina, DecodedDataTakesTheScreenScale) {
    // The source has scale 1, so the scale of 2 found after decoding can only come from the
    // screen.
    os::Data png = *columnImage(40, 30)->pngData();
    setScreenScale(2);
    auto image = retinaImageWithData(png);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->scale(), 2);
    EXPECT_EQ(image->pixelWidth(), 40);
    EXPECT_EQ(image->size(), (os::Size{20, 15}));

    setScreenScale(1);
    // The same bytes now measure 40 x 30 points, because the scale is read at each decoding.
    EXPECT_EQ(retinaImageWithData(&png)->size(), (os::Size{40, 30}));

    EXPECT_EQ(retinaImageWithData(nullptr), nullptr);
    EXPECT_EQ(retinaImageWithData(os::Data{1, 2, 3}), nullptr);
    EXPECT_EQ(retinaImageWithDataAndSize(nullptr, {10, 10}), nullptr);
    os::Data junk{'n', 'o', 't'};
    EXPECT_EQ(retinaImageWithDataAndSize(&junk, {10, 10}), nullptr);
}

TEST_F(ImageRetina, ScalingKeepsTheImagesAspectWhenTheyDiffer) {
    setScreenScale(2);
    // When the ratios differ, the result fits inside the target: 400 x 300 has the ratio 1.33
    // against 1 for 200 x 200, so the width stays 200 and the height becomes 200 / 1.33 = 150.
    // Against 200 x 160 (1.25) the gap is only 0.08, so the image is stretched slightly to fill
    // the target.
    struct Case {
        os::Size image, target, expected;
    } cases[] = {
        {{400, 300}, {200, 200}, {200, 150}},
        {{300, 400}, {200, 200}, {150, 200}},
        {{400, 300}, {200, 160}, {200, 160}},  // ratios within 0.1: the target as given
        {{100, 100}, {50, 50}, {50, 50}},
    };
    for (const auto& c : cases) {
        auto source = os::Image::filled(c.image, os::Color::red());
        auto scaled = scaleImageToSize(source, c.target);
        ASSERT_TRUE(scaled);
        EXPECT_EQ(scaled->size(), c.expected) << c.image.width << "x" << c.image.height;
        EXPECT_EQ(scaled->scale(), 2);
        EXPECT_TRUE(scaled->pixelAt(scaled->pixelWidth() / 2, scaled->pixelHeight() / 2).isClose(os::Color::red()));
    }
}

TEST_F(ImageRetina, ScalingWithoutAnImageGivesAClearImage) {
    setScreenScale(2);
    // An image of height 0 has no usable width-to-height ratio, so it is treated like a missing
    // one.
    for (const auto& source : {os::Ref<os::Image>(), os::make<os::Image>(10, 0, 1.0)}) {
        auto scaled = scaleImageToSize(source, {30, 20});
        ASSERT_TRUE(scaled);
        EXPECT_EQ(scaled->size(), (os::Size{30, 20}));
        EXPECT_EQ(scaled->pixelAt(5, 5).a(), 0);
    }
}

TEST_F(ImageRetina, ImageWithColor) {
    setScreenScale(2);
    auto image = imageWithColor(os::Color::withRGBA(0, 0, 1, 0.5));
    EXPECT_EQ(image->size(), (os::Size{1, 1}));
    EXPECT_EQ(image->pixelWidth(), 2);
    // An alpha of 0.5 falls between two 8-bit levels (127.5), hence the tolerance of two levels.
    EXPECT_TRUE(image->pixelAt(1, 1).isClose(os::Color::withRGBA(0, 0, 1, 0.5), 2.0 / 255));
}

TEST_F(ImageRetina, CropAtCenter) {
    auto even = columnImage(10, 4);
    auto strip = cropAtCenterWithWidth(even, 4);
    EXPECT_EQ(strip->size(), (os::Size{4, 4}));
    EXPECT_EQ(redAt(*strip, 0), 30);  // columns 3 to 6

    // Odd widths are made even first: (10 - 4) / 2 = 3, and the strip keeps the asked width.
    auto odd = cropAtCenterWithWidth(columnImage(11, 4), 5);
    EXPECT_EQ(odd->pixelWidth(), 5);
    EXPECT_EQ(redAt(*odd, 0), 30);

    // With nothing to cut (10 and 12 on a 10-point image), or with a width of only 0.5, the image
    // itself comes back.
    EXPECT_EQ(cropAtCenterWithWidth(even, 0.5), even);
    EXPECT_EQ(cropAtCenterWithWidth(even, 10), even);
    EXPECT_EQ(cropAtCenterWithWidth(even, 12), even);
    EXPECT_EQ(cropAtCenterWithWidth(nullptr, 4), nullptr);
}

TEST_F(ImageRetina, CropAtCenterOfAHighDensityImageStaysCentred) {
    auto retina = columnImage(20, 8, 2);  // 10 x 4 points
    auto strip = cropAtCenterWithWidth(retina, 4);
    EXPECT_EQ(strip->size(), (os::Size{4, 4}));
    // The width is asked in points: 4 points are 8 pixels, and the margin is (20 - 8) / 2 = 6
    // pixels, so the strip runs from column 6 to column 13.
    EXPECT_EQ(strip->pixelWidth(), 8);
    EXPECT_EQ(redAt(*strip, 0), 60);  // pixel column 6 = point 3
    EXPECT_EQ(redAt(*strip, 7), 130);
}

}  // namespace
