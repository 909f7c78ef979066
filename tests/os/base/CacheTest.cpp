/*
 * Checks a cache bounded by entry count and by total cost, where a limit of 0 means no bound.
 * Adding an entry evicts the least recently used ones until both bounds hold, and a successful
 * lookup also counts as a use.
 */
#include "os/base/Cache.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

TEST(CacheTest, EvictsTheLeastRecentlyUsedBeyondEitherBound) {
    struct Case {
        const char* name;
        std::size_t countLimit, costLimit;
        std::vector<std::pair<std::string, std::size_t>> adds;
        std::vector<std::string> kept, dropped;
    };
    // In the cost case a and b total 8 and c would make 12, so a goes and 8 remain. An entry of
    // cost 11 exceeds the bound of 10 by itself, so everything is evicted, the new entry included.
    const Case cases[] = {
        {"count", 2, 0, {{"a", 0}, {"b", 0}, {"c", 0}}, {"b", "c"}, {"a"}},
        {"cost", 0, 10, {{"a", 4}, {"b", 4}, {"c", 4}}, {"b", "c"}, {"a"}},
        {"one entry over the cost bound", 0, 10, {{"a", 4}, {"big", 11}}, {}, {"a", "big"}},
        {"no bounds", 0, 0, {{"a", 100}, {"b", 100}}, {"a", "b"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        os::Cache<std::string, int> cache(c.countLimit, c.costLimit);
        for (const auto& [key, cost] : c.adds) cache.setObjectForKey(1, key, cost);
        for (const auto& key : c.kept) EXPECT_TRUE(cache.objectForKey(key)) << key;
        for (const auto& key : c.dropped) EXPECT_FALSE(cache.objectForKey(key)) << key;
    }
}

TEST(CacheTest, ALookupIsAUseAndAReplacementKeepsOneEntry) {
    os::Cache<std::string, int> cache(2);
    cache.setObjectForKey(1, "a");
    cache.setObjectForKey(2, "b");
    EXPECT_EQ(cache.objectForKey("a"), 1);  // "b" is now the oldest
    cache.setObjectForKey(3, "c");
    EXPECT_FALSE(cache.objectForKey("b"));
    cache.setObjectForKey(4, "a", 7);
    EXPECT_EQ(cache.count(), 2u);
    // Replacing "a" swaps its cost as well: the earlier adds cost 0 by default, so the total is
    // just 7.
    EXPECT_EQ(cache.totalCost(), 7u);
    EXPECT_EQ(cache.objectForKey("a"), 4);
    cache.removeAllObjects();
    EXPECT_EQ(cache.count(), 0u);
}

TEST(CacheTest, ManyThreadsAddAndReadWithinTheBounds) {
    os::Cache<int, int> cache(50, 1000);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&cache, t] {
            for (int i = 0; i < 2000; ++i) {
                // Thread t owns the keys from t * 10000 to t * 10000 + 1999, so no two threads
                // write the same key. Fifty entries of cost 7 make 350, so the count bound is the
                // one that bites.
                cache.setObjectForKey(i, t * 10000 + i, 7);
                cache.objectForKey(t * 10000 + i / 2);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_LE(cache.count(), 50u);
    EXPECT_LE(cache.totalCost(), 1000u);
}

}  // namespace
