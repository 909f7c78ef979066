/*
 * Checks the base utilities: error and exception text, shared singletons and their reset registry,
 * a stable sort, binary search over sorted vectors, and the log sink. The singleton registry and
 * the log sink are process-wide, so the tests that use them put them into a known state first or
 * clear them at the end. Reset callbacks and the sink capture test locals by reference and have to
 * be unregistered before those locals go away. Counter and Hidden give the singleton tests one
 * type that counts its constructions and one that can't be constructed from outside.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <thread>

#include "os/base/Algorithm.h"
#include "os/base/Error.h"
#include "os/base/Exception.h"
#include "os/base/Log.h"
#include "os/base/Singleton.h"

namespace {

using os::Value;

TEST(Error, DescriptionsWithAndWithoutUserInfo) {
    os::Error bare("ZVDomain", 42);
    EXPECT_EQ(bare.localizedDescription(), "The operation couldn't be completed. (ZVDomain error 42.)");
    // A missing reason reads as the text "(null)", not as an empty string.
    EXPECT_EQ(bare.localizedFailureReason(), "(null)");
    EXPECT_EQ(bare.description(),
              "Error Domain=ZVDomain Code=42 \"The operation couldn't be completed. (ZVDomain error 42.)\" UserInfo={}");

    os::Error rich("NSURLErrorDomain", -1009,
                   {{os::kLocalizedDescriptionKey, "The Internet connection appears to be offline."},
                    {os::kLocalizedFailureReasonKey, "offline"}});
    EXPECT_EQ(rich.localizedDescription(), "The Internet connection appears to be offline.");
    EXPECT_EQ(rich.localizedFailureReason(), "offline");
    // The user info is printed as key=value pairs in the order given, joined by a comma and a
    // space.
    EXPECT_EQ(rich.description(),
              "Error Domain=NSURLErrorDomain Code=-1009 \"The Internet connection appears to be offline.\" "
              "UserInfo={NSLocalizedDescription=The Internet connection appears to be offline., "
              "NSLocalizedFailureReason=offline}");
    // Equality looks at domain and code and leaves user info out: rich equals an error that has
    // none, while code -1001 makes it differ.
    EXPECT_EQ(rich, os::Error("NSURLErrorDomain", -1009));
    EXPECT_FALSE(rich == os::Error("NSURLErrorDomain", -1001));
}

TEST(Exception, CarriesNameAndReason) {
    try {
        os::Exception::raise("IllegalArgumentException", "No path found for file storage");
        // Reached only if raise comes back. Without it, a raise that threw nothing would skip the
        // catch block and the test would pass.
        FAIL() << "raise returned";
    } catch (const std::exception& e) {
        // Catching the standard base class shows that generic handlers see the exception, and the
        // cast shows that its full type survives the throw.
        auto* ex = dynamic_cast<const os::Exception*>(&e);
        ASSERT_NE(ex, nullptr);
        EXPECT_EQ(ex->name(), "IllegalArgumentException");
        EXPECT_EQ(ex->reason(), "No path found for file storage");
        EXPECT_STREQ(e.what(), "IllegalArgumentException: No path found for file storage");
    }
    EXPECT_STREQ(os::kInternalInconsistencyException, "NSInternalInconsistencyException");
}

// Counts its constructions, so an instance made twice shows up as a number above 1. The counter is
// atomic because the constructor may run on whichever thread asks first.
class Counter : public os::Object {
public:
    static std::atomic<int> made;
    Counter() { ++made; }
    static os::Ref<Counter> sharedInstance() { return os::sharedSingleton<Counter>(); }
};
std::atomic<int> Counter::made{0};

class Hidden : public os::Object {
public:
    static os::Ref<Hidden> sharedInstance() {
        // The constructor is private, so the helper can't call it. A lambda written inside a
        // member function has access and serves as the factory.
        return os::sharedSingleton<Hidden>([] { return os::Ref<Hidden>(new Hidden); });
    }

private:
    Hidden() = default;
};

TEST(Singleton, CreatedOnceAcrossThreadsAndResettable) {
    // Singletons outlive a single test, so one made earlier is dropped first and the count is
    // zeroed after that. Otherwise the count could stay at 0 because nothing needed constructing.
    os::resetAllSingletons();
    Counter::made = 0;
    std::vector<std::thread> threads;
    // Sized before the threads start, so each thread writes its own slot and the vector never
    // reallocates under them.
    std::vector<os::Ref<Counter>> seen(8);
    for (int i = 0; i < 8; ++i) threads.emplace_back([&, i] { seen[i] = Counter::sharedInstance(); });
    for (auto& t : threads) t.join();
    EXPECT_EQ(Counter::made.load(), 1);
    for (auto& s : seen) EXPECT_EQ(s, seen[0]);

    // The weak reference watches the instance without keeping it alive. Once seen is cleared, the
    // test holds no strong reference, so the reset has to release the last one for old to expire.
    os::Weak<Counter> old = seen[0];
    seen.clear();
    EXPECT_NE(Hidden::sharedInstance(), nullptr);
    os::resetAllSingletons();
    EXPECT_TRUE(old.expired());
    // Asking again after the reset builds a second instance, which brings the count from 1 to 2.
    EXPECT_NE(Counter::sharedInstance(), nullptr);
    EXPECT_EQ(Counter::made.load(), 2);
}

TEST(Singleton, RegistryRunsNewestFirstAndReplacesByName) {
    std::vector<std::string> order;
    os::registerSingletonReset("test.first", [&] { order.push_back("first"); });
    os::registerSingletonReset("test.second", [&] { order.push_back("second"); });
    // Registering a known name swaps the callback but keeps the name's place. The order is still
    // test.first, then test.second, so running newest first gives "second" and then "first-again".
    os::registerSingletonReset("test.first", [&] { order.push_back("first-again"); });
    os::resetAllSingletons();
    auto pos = [&](const std::string& s) { return std::find(order.begin(), order.end(), s) - order.begin(); };
    EXPECT_LT(pos("second"), pos("first-again"));
    EXPECT_EQ(std::count(order.begin(), order.end(), "first"), 0);
    // The callbacks hold a reference to order, which dies with this test. Replacing them with null
    // keeps a later reset from calling into it.
    os::registerSingletonReset("test.first", nullptr);
    os::registerSingletonReset("test.second", nullptr);
}

TEST(StableSort, StableAndSafeWithAnyComparator) {
    struct Item {
        int key, seq;
    };
    // The fixed seed gives the same keys on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::vector<Item> items;
    // With 1000 items on ten possible keys there are many ties, and seq records the order of
    // insertion.
    for (int i = 0; i < 1000; ++i) items.push_back({static_cast<int>(rng() % 10), i});
    os::stableSort(items, [](const Item& a, const Item& b) { return a.key < b.key; });
    for (std::size_t i = 1; i < items.size(); ++i) {
        ASSERT_LE(items[i - 1].key, items[i].key);
        // Among equal keys, seq must still rise. That is what makes the sort stable and not merely
        // ordered.
        if (items[i - 1].key == items[i].key) {
            ASSERT_LT(items[i - 1].seq, items[i].seq);
        }
    }

    // Inconsistent comparators: always true, random, and one that throws away ordering. Each run
    // must stay inside the range and keep every element exactly once.
    const std::vector<std::function<bool(int, int)>> comparators = {
        [](int, int) { return true; },
        [&rng](int, int) { return rng() % 2 == 0; },
        [](int a, int b) { return a <= b; },
    };
    for (std::size_t c = 0; c < comparators.size(); ++c) {
        for (int n : {0, 1, 2, 7, 8, 9, 33, 257}) {
            std::vector<int> v(n);
            for (int i = 0; i < n; ++i) v[i] = i;
            os::stableSort(v.begin(), v.end(), comparators[c]);
            // The order left by a broken comparator is unspecified, so the result is sorted again
            // with the normal one. If v then reads 0 to n-1, no element was lost or duplicated.
            std::sort(v.begin(), v.end());
            for (int i = 0; i < n; ++i) ASSERT_EQ(v[i], i) << "comparator " << c << " n " << n;
        }
    }

    std::vector<std::string> words{"b", "a", "c"};
    os::stableSort(words);
    EXPECT_EQ(words, (std::vector<std::string>{"a", "b", "c"}));
}

// bestMatchIndex falls back in steps: 200 would be found at 1, 250 is absent and gives the first
// greater element, 300 at 2, and 400 has nothing greater and gives the last index, 2.
// binarySearchIndex has no fallback and returns nothing for 250 and 400.
TEST(BinarySearch, EqualElseFirstGreaterElseLast) {
    const std::vector<int> v{100, 200, 300};
    struct Case {
        int value;
        std::size_t best;
        std::optional<std::size_t> exact;
    };
    for (const Case& c : {Case{250, 2, std::nullopt}, Case{50, 0, std::nullopt}, Case{400, 2, std::nullopt},
                          Case{100, 0, 0}, Case{300, 2, 2}, Case{150, 1, std::nullopt}}) {
        EXPECT_EQ(os::bestMatchIndex(v, c.value), c.best) << c.value;
        EXPECT_EQ(os::binarySearchIndex(v, c.value), c.exact) << c.value;
    }
    const std::vector<int> empty;
    // For an empty vector the best index is 0, which points at no element, so a caller must check
    // for emptiness before using it.
    EXPECT_EQ(os::bestMatchIndex(empty, 5), 0u);
    EXPECT_FALSE(os::binarySearchIndex(empty, 5).has_value());
    // A three-way comparator over values, as numbers boxed in Value.
    const std::vector<Value> boxed{Value(1), Value(2.5), Value(4)};
    // The sought value comes first and the element second, and a negative result means the value
    // sorts before the element. The two may differ in type, here double and Value.
    auto cmp = [](double x, const Value& e) { return x < e.doubleValue() ? -1 : (x > e.doubleValue() ? 1 : 0); };
    // 3.0 isn't among 1, 2.5 and 4, so the first greater element, 4 at index 2, is chosen.
    EXPECT_EQ(os::bestMatchIndex(boxed, 3.0, cmp), 2u);
    EXPECT_EQ(os::binarySearchIndex(boxed, 2.5, cmp), 1u);
}

TEST(Log, SinkCapturesLinesUntilCleared) {
    std::vector<std::pair<os::LogLevel, std::string>> lines;
    os::setLogSink([&](os::LogLevel level, const std::string& message) { lines.emplace_back(level, message); });
    os::log(os::LogLevel::Warn, "Not observed");
    os::log(os::LogLevel::Debug, "detail");
    // A null sink ends the capture. The sink refers to the local lines, so it has to be gone
    // before the test returns, and the Info message after it must not be added.
    os::setLogSink(nullptr);
    os::log(os::LogLevel::Info, "to the console");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::make_pair(os::LogLevel::Warn, std::string("Not observed")));
    EXPECT_EQ(lines[1].first, os::LogLevel::Debug);
    EXPECT_STREQ(os::logLevelName(os::LogLevel::Error), "error");
}

}  // namespace
