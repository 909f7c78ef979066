#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "os/gfx/Context.h"
#include "os/gfx/ImageResampleCache.h"

using namespace os;

namespace {

class ImageResampleCacheTest : public ::testing::Test {
protected:
    ImageResampleCache& cache = ImageResampleCache::shared();
    std::size_t entries = cache.entryLimit(), bytes = cache.byteLimit();
    void SetUp() override { cache.removeAll(); }
    void TearDown() override {
        cache.setLimits(entries, bytes);
        cache.removeAll();
    }
};

// A 40 × 30 image with detail to resample: a gradient with a hard diagonal edge and a soft corner.
Ref<Image> detailed() {
    std::vector<std::uint32_t> px(40 * 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            unsigned a = x + y < 12 ? 128 : 255;
            unsigned r = (x * 6 * a) / 255, g = (y * 8 * a) / 255, b = (x > y ? 200u : 40u) * a / 255;
            px[static_cast<std::size_t>(y) * 40 + x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    return make<Image>(40, 30, 1, std::move(px));
}

int largestDifference(const Image& a, const Image& b) {
    EXPECT_EQ(a.pixelWidth(), b.pixelWidth());
    EXPECT_EQ(a.pixelHeight(), b.pixelHeight());
    int largest = 0;
    for (std::size_t i = 0; i < std::min(a.pixels().size(), b.pixels().size()); ++i)
        for (int shift = 0; shift < 32; shift += 8)
            largest = std::max(largest, std::abs(static_cast<int>((a.pixels()[i] >> shift) & 0xff) -
                                                 static_cast<int>((b.pixels()[i] >> shift) & 0xff)));
    return largest;
}

// The image drawn at several sizes and places, over a background, at scale 2 and with alpha.
Ref<Image> frame(const Image& image) {
    Context ctx({120, 100}, 2);
    ctx.setFillColor(Color::withRGBA(0.9, 0.95, 1, 1));
    ctx.fillRect({0, 0, 120, 100});
    ctx.drawImage(image, {2, 2, 30, 22.5});        // smaller, whole pixels
    ctx.drawImage(image, {40, 3.5, 55.5, 41});      // larger
    ctx.drawImage(image, {40.25, 50.75, 20.3, 7});  // between pixels
    ctx.saveGState();
    ctx.translateCTM(0, 50);
    ctx.setAlpha(0.6);
    ctx.drawImage(image, {5, 0, 17, 13});
    ctx.restoreGState();
    ctx.saveGState();
    ctx.setShadow({2, 2}, 3, Color::withWhite(0, 0.5));
    ctx.drawImage(image, {60, 55, 24, 18});
    ctx.restoreGState();
    ctx.drawImage(image, {90, 60, 25, 15});
    ctx.drawImage(image, {90, 80, 25, 15});  // the same size elsewhere: the same copy
    ctx.drawImage(image, {0, 80, 20, 15});   // its own pixel size: drawn straight
    return ctx.makeImage();
}

}  // namespace

TEST_F(ImageResampleCacheTest, FramesStayWithinTheSnapshotToleranceOfDrawingDirectly) {
    Ref<Image> image = detailed();
    cache.setLimits(0, 0);
    Ref<Image> direct = frame(*image);
    EXPECT_EQ(cache.count(), 0u);
    cache.setLimits(entries, bytes);
    Ref<Image> first = frame(*image);
    Ref<Image> second = frame(*image);
    EXPECT_EQ(cache.misses(), 6u);  // one per displayed size and placement
    EXPECT_GE(cache.hits(), 7u);
    EXPECT_LE(largestDifference(*direct, *first), 2);
    EXPECT_TRUE(first->samePixels(*second));
}

TEST_F(ImageResampleCacheTest, KeepsOneCopyPerImageAndDisplayedSize) {
    Ref<Image> image = detailed();
    Ref<Image> a = cache.resampled(*image, {0, 0, 20, 15});
    ASSERT_TRUE(a);
    EXPECT_EQ(a->pixelWidth(), 20);
    EXPECT_EQ(a->pixelHeight(), 15);
    EXPECT_EQ(cache.resampled(*image, {10, 30, 20, 15}), a);  // whole pixels elsewhere: the same
    Ref<Image> shifted = cache.resampled(*image, {0.5, 0, 20, 15});
    ASSERT_TRUE(shifted);
    EXPECT_NE(shifted, a);
    EXPECT_EQ(shifted->pixelWidth(), 21);  // the soft edge reaches into one more pixel
    EXPECT_NE(cache.resampled(*image, {0, 0, 21, 15}), a);
    Ref<Image> other = detailed();  // the same pixels, another image: the same copy
    EXPECT_EQ(cache.resampled(*other, {0, 0, 20, 15}), a);
    EXPECT_EQ(cache.resampled(*image, {0, 0, 20, 15}), a);
    std::vector<std::uint32_t> px = image->pixels();
    px[617] ^= 0x00010000u;  // one pixel apart
    Ref<Image> changed = make<Image>(40, 30, 1, std::move(px));
    Ref<Image> b = cache.resampled(*changed, {0, 0, 20, 15});
    EXPECT_NE(b, a);
    EXPECT_EQ(cache.count(), 4u);
    EXPECT_EQ(cache.hits(), 3u);
}

TEST_F(ImageResampleCacheTest, IsBoundedAndKeepsCopiesForThePicturesOfImagesGone) {
    Ref<Image> image = detailed();
    cache.setLimits(2, 1u << 30);
    cache.resampled(*image, {0, 0, 10, 10});
    cache.resampled(*image, {0, 0, 11, 10});
    cache.resampled(*image, {0, 0, 10, 10});  // used again: 11 × 10 is the oldest
    cache.resampled(*image, {0, 0, 12, 10});
    EXPECT_EQ(cache.count(), 2u);
    std::size_t misses = cache.misses();
    cache.resampled(*image, {0, 0, 10, 10});
    EXPECT_EQ(cache.misses(), misses);

    cache.setLimits(100, 64 * 64 * 4 + 1024);  // the byte bound
    cache.resampled(*image, {0, 0, 64, 64});
    cache.resampled(*image, {0, 0, 60, 64});
    EXPECT_LE(cache.bytes(), 64u * 64 * 4 + 1024);
    EXPECT_FALSE(cache.resampled(*image, {0, 0, 200, 200}));  // larger than the bound: not kept

    cache.setLimits(100, 1u << 30);
    cache.removeAll();
    Ref<Image> copy;
    {
        Ref<Image> gone = detailed();
        copy = cache.resampled(*gone, {0, 0, 10, 10});
    }
    // Other pixels, likely at the address of the image gone: a copy of their own.
    Ref<Image> other = make<Image>(40, 30, 1, std::vector<std::uint32_t>(40 * 30, 0xff336699u));
    Ref<Image> otherCopy = cache.resampled(*other, {0, 0, 10, 10});
    EXPECT_NE(otherCopy, copy);
    EXPECT_EQ(otherCopy->pixels()[55], 0xff336699u);
    // The same picture made again finds the copy of the one gone.
    Ref<Image> again = detailed();
    EXPECT_EQ(cache.resampled(*again, {0, 0, 10, 10}), copy);
    EXPECT_EQ(cache.misses(), 2u);
    EXPECT_EQ(cache.count(), 2u);
    cache.setLimits(1, 1u << 30);  // shrinking lets the oldest go at once
    EXPECT_EQ(cache.count(), 1u);
    EXPECT_EQ(cache.resampled(*again, {0, 0, 10, 10}), copy);
}

TEST_F(ImageResampleCacheTest, RefusesWhatItCannotKeyOrSize) {
    Image onStack(4, 4);
    EXPECT_FALSE(cache.resampled(onStack, {0, 0, 8, 8}));
    Ref<Image> image = detailed();
    EXPECT_FALSE(cache.resampled(*image, {0, 0, 0, 8}));
    EXPECT_FALSE(cache.resampled(*image, {0, 0, 1e9, 8}));
    EXPECT_FALSE(cache.resampled(*image, {0, 0, std::nan(""), 8}));
    EXPECT_EQ(cache.count(), 0u);
    // Drawing such an image still works, straight from its pixels.
    Context ctx({8, 8});
    ctx.drawImage(onStack, {0, 0, 8, 8});
}
