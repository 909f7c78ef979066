// The image repository against the fixture back end's generated pictures: cache keys per size,
// hits before the call returns, base URL and Referer, rescaling, pinned "@2x" addresses, failures.
#include "app/vehicles/images/ZCImageRepository.h"

#include <gtest/gtest.h>

#include "backend/testing/FixtureServer.h"
#include "os/device/Device.h"
#include "os/runtime/DispatchQueue.h"
#include "os/testing/LogCapture.h"
#include "os/testing/Testing.h"

namespace {

// What a download callback delivered. The count tells a callback that never came from one that
// came with neither image nor error.
struct Delivery {
    int calls = 0;
    bool onMain = false;
    os::Ref<os::Image> image;
    std::optional<os::Error> error;
};

// The callback keeps a reference, so the Delivery must outlive any download still under way; tests
// wait for idle before it goes out of scope.
ZCImageRepository::Callback record(Delivery& d) {
    return [&d](os::Ref<os::Image> image, std::optional<os::Error> error) {
        ++d.calls;
        d.onMain = os::DispatchQueue::isMainThread();
        d.image = std::move(image);
        d.error = std::move(error);
    };
}

class ZCImageRepositoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The environment is installed before the repository is made, and a failure here keeps the
        // test body from running.
        ASSERT_TRUE(server.installAsEnvironment("Local", {{"Image Base URL", ""}, {"Publisher Web Site URL", "/"}}));
        repository = os::make<ZCImageRepository>();
    }
    // Downloads without the retina flag and waits until idle, which also keeps the local Delivery
    // alive for the callback. A refused request simply returns with calls at 0.
    Delivery fetch(const std::string& path, os::Size size, bool skipRescaling = false) {
        Delivery d;
        repository->downloadImageByPathKeySizeCallbackRetinaSkipRescaling(path, nullptr, size, record(d), false,
                                                                          skipRescaling);
        EXPECT_TRUE(os::testing::waitForIdle());
        return d;
    }

    os::testing::FixtureServer server;
    os::Ref<ZCImageRepository> repository;
};

TEST_F(ZCImageRepositoryTest, OneEntryPerPathAndSizeAndAHitAnswersBeforeTheCallReturns) {
    // The size enters the key with six decimals for each side, so sizes that differ only slightly
    // get separate entries.
    EXPECT_EQ(ZCImageRepository::memCacheKeyForPathSize("/a/b_600.jpg", {300, 200}), "/a/b_600.jpg||300.000000x200.000000");
    auto small = fetch("/photos/car_600.jpg", {300, 200});
    ASSERT_TRUE(small.image);
    EXPECT_TRUE(small.onMain);
    EXPECT_EQ(small.image->size().width, 300);
    auto large = fetch("/photos/car_600.jpg", {600, 400});
    ASSERT_TRUE(large.image);
    EXPECT_EQ(repository->memCache().count(), 2u);
    // An entry costs four units per pixel: 300 x 200 x 4 = 240000 and 600 x 400 x 4 = 960000,
    // together 1200000.
    EXPECT_EQ(repository->memCache().totalCost(), 300u * 200 * 4 + 600u * 400 * 4);

    Delivery hit;
    // No wait follows this call, so the count of 1 below can only come from a callback run inside
    // it.
    repository->downloadImageByPathKeySizeCallbackRetina("/photos/car_600.jpg", nullptr, {300, 200}, record(hit), false);
    EXPECT_EQ(hit.calls, 1);  // before the call returned
    EXPECT_EQ(hit.image, small.image);
    // One request for each size: the larger picture was not made from the smaller one's download,
    // and the hit sent nothing.
    EXPECT_EQ(server.requestsTo("/photos/car_600.jpg").size(), 2u);
}

TEST_F(ZCImageRepositoryTest, PathsJoinTheImageBaseURLAndCarryTheReferer) {
    // An absolute address is kept as it is; only the path from the root below gets the base URL
    // put in front.
    EXPECT_EQ(repository->urlForPathSize("http://images.example.test/x.jpg", {1, 1})->absoluteString(),
              "http://images.example.test/x.jpg");
    EXPECT_EQ(repository->urlForPathSize("/photos/y_300.jpg", {1, 1})->absoluteString(), server.baseUrl() + "/photos/y_300.jpg");
    auto request = repository->requestForResizableImageAndSizeRetina("/photos/y_300.jpg", {1, 1}, true);
    EXPECT_EQ(request.timeoutInterval(), 20);
    fetch("/photos/y_300.jpg", {150, 100});
    auto sent = server.requestsTo("/photos/y_300.jpg");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].header("Referer"), server.baseUrl() + "/");
}

TEST_F(ZCImageRepositoryTest, SkippingTheRescaleKeepsTheDecodedSizeUnderTheRequestedKey) {
    // With a screen scale of 1, points and pixels agree, so the widths below can be compared
    // directly with the picture's 640.
    os::Device::currentDevice()->setScreenScale(1);
    auto kept = fetch("/photos/big_640.jpg", {320, 240}, true);
    ASSERT_TRUE(kept.image);
    EXPECT_EQ(kept.image->size().width, 640);
    // The entry is filed under the requested 320 x 240 although the image in it is 640 wide, so a
    // later lookup with that key gets the larger image.
    EXPECT_TRUE(repository->memCache().objectForKey(ZCImageRepository::memCacheKeyForPathSize("/photos/big_640.jpg", {320, 240})));
    // The height differs from the first fetch on purpose: 320 x 240 would find the unscaled entry
    // in the cache, while 320 x 213 has a key of its own and is downloaded and rescaled.
    auto scaled = fetch("/photos/big_640.jpg", {320, 213});
    EXPECT_EQ(scaled.image->size().width, 320);
}

TEST_F(ZCImageRepositoryTest, FailuresCacheNothingAndAZeroSizeIsRefused) {
    server.backend().script("GET", "/photos/broken_300.jpg", {.status = 500});
    auto failed = fetch("/photos/broken_300.jpg", {100, 100});
    EXPECT_EQ(failed.calls, 1);
    EXPECT_FALSE(failed.image);
    EXPECT_TRUE(failed.error);
    EXPECT_TRUE(failed.onMain);
    server.backend().script("GET", "/photos/garbage_300.jpg", {.body = std::string("not a picture"), .contentType = std::string("image/png")});
    auto undecodable = fetch("/photos/garbage_300.jpg", {100, 100});
    EXPECT_EQ(undecodable.calls, 1);
    EXPECT_FALSE(undecodable.image);
    // A reply that arrives but can't be decoded gives neither image nor error, unlike the 500
    // above, so callers can't take a missing error for success.
    EXPECT_FALSE(undecodable.error);
    EXPECT_EQ(repository->memCache().count(), 0u);

    os::testing::LogCapture log;
    auto zero = fetch("/photos/car_600.jpg", {0, 0});
    // A zero size ends before any request and without a callback, so a caller must not wait for
    // one; the warning is the only trace.
    EXPECT_EQ(zero.calls, 0);
    EXPECT_TRUE(server.requestsTo("/photos/car_600.jpg").empty());
    ASSERT_FALSE(log.linesAt(os::LogLevel::Warn).empty());
    EXPECT_EQ(log.linesAt(os::LogLevel::Warn).back(), "requested 0 size for path /photos/car_600.jpg aborting!");
}

TEST_F(ZCImageRepositoryTest, PinnedAddressesTakeTheTwoTimesFileOnAHighDensityScreenAndRootPathsTheImageServer) {
    std::string address = "//" + server.baseUrl().substr(7) + "/Tech/Engine_200.PNG";
    struct Case {
        double scale;
        std::string path;
    };
    // At scale 2 the path is lower-cased and "@2x" goes in before the extension; at scale 1 it is
    // sent exactly as written.
    const Case cases[] = {{2, "/tech/engine_200@2x.png"}, {1, "/Tech/Engine_200.PNG"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        os::Device::currentDevice()->setScreenScale(c.scale);
        // The back end's record is emptied on each pass, so the count of 1 below covers this scale
        // only.
        server.clearRequests();
        Delivery d;
        // The scale is part of the key, for example "tech-2.000000"; with one shared key the
        // second pass would be answered by the first one's pinned image and send nothing.
        std::string key = "tech-" + std::to_string(c.scale);
        repository->downloadAndPinnedImageInMemoryKeySizeCallback(address, key, {100, 66}, record(d));
        ASSERT_TRUE(os::testing::waitForIdle());
        EXPECT_EQ(server.requestsTo(c.path).size(), 1u);
        ASSERT_TRUE(d.image);
        Delivery again;
        repository->downloadAndPinnedImageInMemoryKeySizeCallback(address, key, {100, 66}, record(again));
        EXPECT_EQ(again.calls, 1);
        EXPECT_EQ(again.image, d.image);
    }
    // A path from the root (a technology badge) is the image server's.
    os::Device::currentDevice()->setScreenScale(1);
    Delivery badge;
    repository->downloadAndPinnedImageInMemoryKeySizeCallback("/tech/lane_assist_titled.png", "badge", {60, 40}, record(badge));
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(server.requestsTo("/tech/lane_assist_titled.png").size(), 1u);
    EXPECT_TRUE(badge.image);
    // A failed pinned download reports its error and keeps nothing.
    server.backend().script("GET", "/missing*", {.status = 404});
    Delivery failed;
    repository->downloadAndPinnedImageInMemoryKeySizeCallback(server.baseUrl() + "/missing_100.png", "missing", {10, 10},
                                                              record(failed));
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(failed.calls, 1);
    EXPECT_TRUE(failed.error);
    // Nothing is pinned under the key of a failed download, so no empty entry stands in the way of
    // a later try.
    EXPECT_FALSE(repository->pinnedCache().objectForKey("missing"));
}

TEST_F(ZCImageRepositoryTest, ThePlaceholderIsMadeOncePerSize) {
    auto first = repository->placeholderForSize({80, 60});
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size().width, 80);
    // Compared as references: the same size gives back the same object, not merely an equal
    // picture.
    EXPECT_EQ(repository->placeholderForSize({80, 60}), first);
    EXPECT_NE(repository->placeholderForSize({40, 30}), first);
}

}  // namespace
