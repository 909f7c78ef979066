/*
 * Checks os::Image from encoding to editing: PNG and JPEG decoding, error codes, choice of file by
 * scale, scaling, cropping and tinting. Most tests start from sample(), whose eight known pixels
 * let them check exact positions, and the malformed inputs are made by cutting or patching its PNG
 * or the JPEG bytes. The file test writes encoded images into a TempDir, which must live as long
 * as the files are read. Sizes come in two units, pixels and points, and the scale is the number
 * of pixels per point.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "os/gfx/Image.h"

using namespace os;

namespace {

// 16 × 8 pixels, left half red, right half blue, quality 95.
const Data kJpeg = {
    0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, 0x4a, 0x46, 0x49, 0x46, 0x00, 0x01, 0x01, 0x00, 0x00, 0x01,
    0x00, 0x01, 0x00, 0x00, 0xff, 0xdb, 0x00, 0x43, 0x00, 0x02, 0x01, 0x01, 0x01, 0x01, 0x01, 0x02,
    0x01, 0x01, 0x01, 0x02, 0x02, 0x02, 0x02, 0x02, 0x04, 0x03, 0x02, 0x02, 0x02, 0x02, 0x05, 0x04,
    0x04, 0x03, 0x04, 0x06, 0x05, 0x06, 0x06, 0x06, 0x05, 0x06, 0x06, 0x06, 0x07, 0x09, 0x08, 0x06,
    0x07, 0x09, 0x07, 0x06, 0x06, 0x08, 0x0b, 0x08, 0x09, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x06, 0x08,
    0x0b, 0x0c, 0x0b, 0x0a, 0x0c, 0x09, 0x0a, 0x0a, 0x0a, 0xff, 0xdb, 0x00, 0x43, 0x01, 0x02, 0x02,
    0x02, 0x02, 0x02, 0x02, 0x05, 0x03, 0x03, 0x05, 0x0a, 0x07, 0x06, 0x07, 0x0a, 0x0a, 0x0a, 0x0a,
    0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a,
    0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a,
    0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0xff, 0xc0,
    0x00, 0x11, 0x08, 0x00, 0x08, 0x00, 0x10, 0x03, 0x01, 0x22, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11,
    0x01, 0xff, 0xc4, 0x00, 0x15, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0xff, 0xc4, 0x00, 0x14, 0x10, 0x01, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0xc4,
    0x00, 0x14, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x08, 0xff, 0xc4, 0x00, 0x18, 0x11, 0x00, 0x02, 0x03, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x09, 0x46, 0x84, 0xc4, 0xff, 0xda,
    0x00, 0x0c, 0x03, 0x01, 0x00, 0x02, 0x11, 0x03, 0x11, 0x00, 0x3f, 0x00, 0x8b, 0xd2, 0x18, 0x15,
    0x0b, 0x2e, 0x57, 0x47, 0x60, 0xd4, 0x61, 0x91, 0x9b, 0xb9, 0x0f, 0xff, 0xd9, 
};

// A 4 × 2 image: opaque red, green, blue, white on top; clear and half-transparent red below.
Ref<Image> sample() {
    // Packed as 0xAARRGGBB.
    const std::uint32_t red = 0xFFFF0000, green = 0xFF00FF00, blue = 0xFF0000FF, white = 0xFFFFFFFF;
    // Half of full red: 255 × 128 / 255 = 128 = 0x80, with the same 0x80 as alpha. Reading it back
    // unpremultiplied gives red 1 at alpha 128/255.
    const std::uint32_t halfRed = 0x80800000;  // premultiplied
    // Rows run from the top, four pixels each, so index 5 (halfRed) is column 1 of row 1.
    return make<Image>(4, 2, 1, std::vector<std::uint32_t>{red, green, blue, white, 0, halfRed, 0, 0});
}

// A directory that lives as long as the object. It takes its name from the running test, so it has
// to be created inside a test body, where current_test_info() is not null.
class TempDir {
public:
    TempDir() {
        path_ = std::filesystem::temp_directory_path() /
                ("gfx-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Succeeds as well when the directory already exists.
        std::filesystem::create_directories(path_);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// Binary mode keeps newline bytes in the data from being translated on platforms that do so. The
// stream closes on return, so the file can be read right after.
void writeBytes(const std::string& path, const Data& data) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

}  // namespace

TEST(Image, PngRoundTripKeepsPixels) {
    Ref<Image> image = sample();
    auto png = image->pngData();
    ASSERT_TRUE(png);
    Error error;
    // The bytes are decoded at scale 2 although the source had scale 1: the pixels must match,
    // while 4 × 2 pixels now measure 2 × 1 points.
    Ref<Image> back = Image::fromData(*png, 2, &error);
    ASSERT_TRUE(back) << error.localizedDescription();
    EXPECT_TRUE(back->samePixels(*image));
    EXPECT_EQ(back->scale(), 2);
    EXPECT_EQ(back->size(), (Size{2, 1}));
    // pixelAt() counts pixels, not points: (1, 0) is the second pixel, green, whatever the scale.
    EXPECT_TRUE(back->pixelAt(1, 0).isClose(Color::withRGBA(0, 1, 0, 1)));
    EXPECT_TRUE(back->pixelAt(1, 1).isClose(Color::withRGBA(1, 0, 0, 128 / 255.0)));  // not premultiplied
    // Outside the bitmap a read gives clear instead of failing.
    EXPECT_EQ(back->pixelAt(9, 9), Color::clear());
}

TEST(Image, DecodesJpeg) {
    Ref<Image> image = Image::fromData(kJpeg);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 16);
    EXPECT_EQ(image->pixelHeight(), 8);
    // JPEG is lossy, hence the tolerance. Columns 1 and 14 lie well away from the colour edge at
    // column 8.
    EXPECT_TRUE(image->pixelAt(1, 4).isClose(Color::red(), 0.1));
    EXPECT_TRUE(image->pixelAt(14, 4).isClose(Color::blue(), 0.1));
}

TEST(Image, BadDataGivesAnErrorNotACrash) {
    Data png = *sample()->pngData();
    Data badPng = png;
    // Leaves the signature and header chunk (bytes 0 to 32) and the 12-byte end chunk intact, so
    // the data is still recognised as PNG and fails only in decoding.
    for (std::size_t i = 40; i < badPng.size() - 12; ++i) badPng[i] ^= 0x5A;  // damaged image data
    // Input with no known signature expects UnknownFormat; input that starts like a PNG or JPEG
    // but cannot be decoded expects Corrupt.
    struct Case {
        const char* what;
        Data data;
        ImageError code;
    } cases[] = {
        {"empty", {}, ImageError::UnknownFormat},
        {"text", {'h', 'e', 'l', 'l', 'o'}, ImageError::UnknownFormat},
        {"png signature only", Data(png.begin(), png.begin() + 8), ImageError::Corrupt},
        {"png cut in half", Data(png.begin(), png.begin() + static_cast<long>(png.size() / 2)), ImageError::Corrupt},
        {"png damaged", badPng, ImageError::Corrupt},
        {"jpeg header only", Data(kJpeg.begin(), kJpeg.begin() + 20), ImageError::Corrupt},
        {"jpeg cut short", Data(kJpeg.begin(), kJpeg.end() - 60), ImageError::Corrupt},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so an error left by the previous one cannot satisfy the checks.
        Error error;
        EXPECT_EQ(Image::fromData(c.data, 1, &error), nullptr) << c.what;
        EXPECT_EQ(error.domain, kImageErrorDomain) << c.what;
        EXPECT_EQ(error.code, static_cast<long>(c.code)) << c.what;
    }
}

TEST(Image, HugeDeclaredSizeIsRefusedBeforeAllocating) {
    // A valid header chunk announcing 100000 × 100000 pixels, with a correct checksum.
    Data png = *sample()->pngData();
    // PNG numbers are big-endian: 100000 = 0x000186A0 is stored as 00 01 86 A0.
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) png[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
    };
    // Width sits at 16, after the 8-byte signature, 4-byte length and 4-byte type; height follows
    // at 20.
    put32(16, 100000);
    put32(20, 100000);
    // CRC-32 starts from all ones and is inverted at the end. Without a matching checksum the
    // decoder could reject the header as corrupt and the size check would go untested.
    std::uint32_t crc = 0xFFFFFFFF;
    // 4 type bytes plus 13 data bytes, 12 to 28; the length field is not part of the checksum.
    for (std::size_t i = 12; i < 29; ++i) {  // chunk type and data
        crc ^= png[i];
        // 0u - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial
        // is applied only for a set bit.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    put32(29, ~crc);
    Error error;
    EXPECT_EQ(Image::fromData(png, 1, &error), nullptr);
    EXPECT_EQ(error.code, static_cast<long>(ImageError::TooLarge));
}

TEST(Image, FromFilePrefersTheDoubleScaleVariant) {
    TempDir dir;
    writeBytes(dir.file("badge.png"), *sample()->pngData());
    // Twice the size of the plain file, so the dimensions alone tell which of the two was loaded.
    writeBytes(dir.file("badge@2x.png"), *make<Image>(8, 4, 1)->pngData());

    Ref<Image> at2 = Image::fromFile(dir.file("badge.png"), 2);
    ASSERT_TRUE(at2);
    EXPECT_EQ(at2->scale(), 2);
    // 8 × 4 pixels at scale 2. The plain file at that scale would measure 2 × 1.
    EXPECT_EQ(at2->size(), (Size{4, 2}));
    Ref<Image> at1 = Image::fromFile(dir.file("badge.png"), 1);
    ASSERT_TRUE(at1);
    EXPECT_EQ(at1->scale(), 1);
    EXPECT_TRUE(at1->samePixels(*sample()));

    writeBytes(dir.file("only.png"), *sample()->pngData());
    // The scale reported belongs to the file found, not to the one asked for.
    EXPECT_EQ(Image::fromFile(dir.file("only.png"), 2)->scale(), 1);  // no variant: the plain file

    Error error;
    EXPECT_EQ(Image::fromFile(dir.file("missing.png"), 2, &error), nullptr);
    EXPECT_EQ(error.code, static_cast<long>(ImageError::FileNotFound));
}

TEST(Image, ScaleCropAndTint) {
    // Sizes are in points: 10 × 5 at scale 2 makes a 20 × 10 bitmap.
    Ref<Image> red = Image::filled({10, 5}, Color::red(), 2);
    EXPECT_EQ(red->pixelWidth(), 20);

    // The target is in points too and keeps the source's scale unless another is passed: 4 × 3
    // gives 8 × 6 pixels at scale 2, but 4 pixels across at scale 1.
    Ref<Image> scaled = red->scaledToSize({4, 3});
    EXPECT_EQ(scaled->pixelWidth(), 8);
    EXPECT_EQ(scaled->pixelHeight(), 6);
    EXPECT_EQ(scaled->scale(), 2);
    // The last pixel of the 8 × 6 result, where blending with empty space beyond the edge would
    // lower the alpha.
    EXPECT_TRUE(scaled->pixelAt(7, 5).isClose(Color::red()));  // edges stay opaque
    EXPECT_EQ(red->scaledToSize({4, 3}, 1)->pixelWidth(), 4);
    EXPECT_EQ(red->scaledToSize({0, 3})->pixelWidth(), 0);

    struct Case {
        Rect rect;
        int w, h;
    } crops[] = {
        {{40, 0, 80, 10}, 0, 0},   // outside the 20 × 10 bitmap
        {{5, 2, 10, 4}, 10, 4},
        {{15, 5, 10, 10}, 5, 5},   // cut at the bitmap's edge
        {{-5, -5, 10, 10}, 5, 5},
        {{2, 2, -4, 1}, 2, 1},     // standardized to x -2, then cut at 0
    };
    for (const Case& c : crops) {
        // A rect that misses the bitmap still gives an image, of 0 × 0 pixels, not null.
        Ref<Image> cut = red->croppedToPixelRect(c.rect);
        EXPECT_EQ(cut->pixelWidth(), c.w) << c.rect.description();
        EXPECT_EQ(cut->pixelHeight(), c.h) << c.rect.description();
        // Cropping by pixels drops the source's scale of 2; cropping by points, below, keeps it.
        EXPECT_EQ(cut->scale(), 1);
    }
    Ref<Image> inPoints = red->croppedToRect({1, 1, 3, 2});
    EXPECT_EQ(inPoints->pixelWidth(), 6);
    EXPECT_EQ(inPoints->size(), (Size{3, 2}));

    // Tinting replaces the colour and keeps each pixel's alpha, so half-transparent red turns into
    // half-transparent blue and clear stays clear.
    Ref<Image> tinted = sample()->tinted(Color::blue());
    EXPECT_TRUE(tinted->pixelAt(0, 0).isClose(Color::blue()));
    EXPECT_TRUE(tinted->pixelAt(1, 1).isClose(Color::withRGBA(0, 0, 1, 128 / 255.0)));
    EXPECT_EQ(tinted->pixelAt(0, 1).a(), 0);
}
