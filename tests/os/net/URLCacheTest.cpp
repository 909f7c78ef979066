/*
 * Checks how long a cached HTTP reply counts as fresh, which replies the cache agrees to keep, and
 * how its memory and disk stores stay within their capacities. Replies are built by one helper and
 * stored under a request, then looked up with an equal request. Setting one of the two capacities
 * to zero isolates the other store, and opening a second cache on the same folder shows what was
 * really written to disk.
 */
#include "os/net/URLCache.h"

#include <gtest/gtest.h>

#include "os/runtime/Clock.h"
#include "os/storage/Sandbox.h"
#include "os/testing/Testing.h"

namespace os {
namespace {

// The reply is stamped with the current clock time, so its age starts at zero when it is built.
Ref<CachedURLResponse> reply(const char* url, HTTPURLResponse::HeaderList headers, std::string body = "body",
                             int status = 200) {
    auto r = make<HTTPURLResponse>(URL::URLWithString(url), status, std::move(headers));
    return make<CachedURLResponse>(r, Data(body.begin(), body.end()), Clock::now());
}

TEST(URLCacheTest, FreshnessFromCacheControlExpiresAndLastModified) {
    // Lifetimes are in seconds. "no-cache" beats a max-age beside it, and an unreadable max-age or
    // Expires gives 0. Expires counts from Date: 12:05 less 12:00 is 300. With only Last-Modified,
    // a tenth of the document's age is used: one hour is 3600, which gives 360.
    struct Case {
        HTTPURLResponse::HeaderList headers;
        double lifetime;
    } cases[] = {
        {{{"Cache-Control", "public, max-age=60"}}, 60},
        {{{"Cache-Control", "max-age=60, no-cache"}}, 0},
        {{{"Cache-Control", "max-age=junk"}}, 0},
        {{{"Date", "Thu, 15 Jan 2026 12:00:00 GMT"}, {"Expires", "Thu, 15 Jan 2026 12:05:00 GMT"}}, 300},
        {{{"Expires", "0"}}, 0},
        {{{"Date", "Thu, 15 Jan 2026 12:00:00 GMT"}, {"Last-Modified", "Thu, 15 Jan 2026 11:00:00 GMT"}}, 360},
        {{}, 0},
    };
    for (auto& c : cases) EXPECT_DOUBLE_EQ(reply("http://h/x", c.headers)->freshnessLifetime(), c.lifetime);

    auto r = reply("http://h/x", {{"Cache-Control", "max-age=10"}});
    // The end of the lifetime is exclusive: with max-age=10, an age of 9 is fresh and an age of 10
    // is already stale.
    EXPECT_TRUE(r->isFreshAt(Clock::now() + 9));
    EXPECT_FALSE(r->isFreshAt(Clock::now() + 10));
}

TEST(URLCacheTest, StoresOnlyWhatMayBeStored) {
    URLCache cache(1 << 20, 0, "");
    URLRequest get(URL::URLWithString("http://h/x#frag"));
    URLRequest post(URL::URLWithString("http://h/x"));
    post.setHTTPMethod("POST");

    // Each refused store is looked up before the next one, so a wrongly kept reply can't hide
    // behind a later case.
    cache.storeCachedResponseForRequest(reply("http://h/x", {{"Cache-Control", "no-store"}}), get);
    EXPECT_EQ(cache.cachedResponseForRequest(get), nullptr);
    cache.storeCachedResponseForRequest(reply("http://h/x", {}, "e", 404), get);
    EXPECT_EQ(cache.cachedResponseForRequest(get), nullptr);
    cache.storeCachedResponseForRequest(reply("http://h/x", {}), post);
    EXPECT_EQ(cache.cachedResponseForRequest(post), nullptr);

    // This reply names no lifetime and is kept all the same: being storable does not depend on
    // being fresh.
    cache.storeCachedResponseForRequest(reply("http://h/x", {{"ETag", "\"v1\""}}), get);
    auto hit = cache.cachedResponseForRequest(URLRequest(URL::URLWithString("http://h/x")));  // fragment ignored
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->eTag(), "\"v1\"");
    // Over 5% of the capacity is not kept.
    cache.storeCachedResponseForRequest(reply("http://h/big", {}, std::string(60000, 'x')),
                                        URLRequest(URL::URLWithString("http://h/big")));
    // The capacity is 1048576 bytes and 5% of it is about 52428, so a body of 60000 is over the
    // limit.
    EXPECT_EQ(cache.cachedResponseForRequest(URLRequest(URL::URLWithString("http://h/big"))), nullptr);
}

TEST(URLCacheTest, MemoryIsBoundedAndDiskSurvivesANewCache) {
    std::string dir = Sandbox::cachesPath() + "/test-cache";
    {
        // The inner scope destroys this cache before the next one opens the same folder.
        URLCache cache(2000, 1 << 20, dir);
        for (int i = 0; i < 20; ++i) {
            std::string url = "http://h/" + std::to_string(i);
            cache.storeCachedResponseForRequest(reply(url.c_str(), {{"Content-Type", "text/plain"}}, "payload" + std::to_string(i)),
                                                URLRequest(URL::URLWithString(url)));
        }
        EXPECT_LE(cache.currentMemoryUsage(), 2000u);
        EXPECT_GT(cache.currentDiskUsage(), 0u);
    }
    URLCache again(2000, 1 << 20, dir);
    // The new cache starts with nothing in memory, so this hit has to be read from the files.
    auto hit = again.cachedResponseForRequest(URLRequest(URL::URLWithString("http://h/3")));
    ASSERT_TRUE(hit);
    EXPECT_EQ(std::string(hit->data().begin(), hit->data().end()), "payload3");
    EXPECT_EQ(hit->response()->statusCode(), 200);
    // The name is asked for in lower case although it was stored as "Content-Type": lookup ignores
    // case, also after the trip through disk.
    EXPECT_EQ(hit->response()->valueForHTTPHeaderField("content-type"), "text/plain");

    again.removeAllCachedResponses();
    EXPECT_EQ(again.cachedResponseForRequest(URLRequest(URL::URLWithString("http://h/3"))), nullptr);
    EXPECT_EQ(again.currentDiskUsage(), 0u);
}

TEST(URLCacheTest, DiskIsBoundedOldestWrittenFirstOutAcrossCaches) {
    std::string dir = Sandbox::cachesPath() + "/test-cache-trim";
    auto url = [](int i) { return "http://h/t" + std::to_string(i); };
    auto request = [&](int i) { return URLRequest(URL::URLWithString(url(i))); };
    auto store = [&](URLCache& cache, int i) {
        cache.storeCachedResponseForRequest(reply(url(i).c_str(), {}, "p" + std::to_string(i)), request(i));
    };
    {
        URLCache cache(0, 1400, dir);  // no memory store: every hit is read from disk
        for (int i = 0; i < 40; ++i) store(cache, i);
        EXPECT_LE(cache.currentDiskUsage(), 1400u);
        // Entry 0 was written first and is gone, while 39, the last, is still there.
        EXPECT_EQ(cache.cachedResponseForRequest(request(0)), nullptr);
        EXPECT_TRUE(cache.cachedResponseForRequest(request(39)));
        // A stored entry written again is the newest.
        store(cache, 15);
        // These 19 writes push out 20, which was written once, but not the renewed 15. For that,
        // 1400 bytes must hold 20 entries, about 70 bytes each, so a larger file format would
        // break this expectation.
        for (int i = 41; i < 60; ++i) store(cache, i);
        EXPECT_TRUE(cache.cachedResponseForRequest(request(15)));
        EXPECT_EQ(cache.cachedResponseForRequest(request(20)), nullptr);
    }
    // A new cache takes the files' sizes from the folder (their order there is by file time,
    // which may be one tick for all of them).
    URLCache again(0, 1400, dir);
    // The amount is measured, not assumed, so that half of it surely forces a trim yet leaves room
    // for something.
    std::size_t held = again.currentDiskUsage();
    ASSERT_GT(held, 0u);
    // Lowering the capacity trims at once, without waiting for the next store.
    again.setDiskCapacity(held / 2);
    EXPECT_LE(again.currentDiskUsage(), held / 2);
    EXPECT_GT(again.currentDiskUsage(), 0u);
    again.removeAllCachedResponses();
    EXPECT_EQ(again.currentDiskUsage(), 0u);
}

}  // namespace
}  // namespace os
