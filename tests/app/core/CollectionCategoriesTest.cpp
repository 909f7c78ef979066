/*
 * Checks small helpers for reading and writing collections: bounds-checked and null-safe lookups,
 * binary search, the success range of an HTTP status and text keys for index paths. The lookups
 * hand back a pointer, so a missing element is nullptr and a found one is dereferenced, while the
 * searches hand back an index. The tests build their values in memory and share no state, so they
 * can run in any order.
 */
#include <gtest/gtest.h>

#include "app/core/ArrayBinarySearch.h"
#include "app/core/ArrayBoundSafe.h"
#include "app/core/DictionaryNilSafe.h"
#include "app/core/HTTPURLResponseStatus.h"
#include "app/core/IndexPathKey.h"
#include "os/json/JSONReader.h"
#include "os/net/URL.h"

namespace {

TEST(ArrayBoundSafe, NilOutsideTheRange) {
    const std::vector<int> three{10, 20, 30};
    const std::vector<int> empty;
    EXPECT_EQ(*boundSafeObjectAtIndex(three, 0), 10);
    EXPECT_EQ(*boundSafeObjectAtIndex(three, 2), 30);
    EXPECT_EQ(boundSafeObjectAtIndex(three, -1), nullptr);
    EXPECT_EQ(boundSafeObjectAtIndex(three, 3), nullptr);
    EXPECT_EQ(boundSafeObjectAtIndex(empty, 0), nullptr);

    os::Value json(os::Array{os::Value("a"), os::Value()});
    EXPECT_EQ(*boundSafeObjectAtIndex(json, 0)->text(), "a");
    EXPECT_TRUE(boundSafeObjectAtIndex(json, 1)->isNull());  // an element that is null is still there
    EXPECT_EQ(boundSafeObjectAtIndex(json, 2), nullptr);
    // A JSON value that is not an array acts like one without elements, so even index 0 is
    // outside.
    EXPECT_EQ(boundSafeObjectAtIndex(os::Value("not an array"), 0), nullptr);
}

// The best match is the index of the first element not below the sought value, cut to the last
// index. So 250 gives 2 (the 300), 150 gives 1 (the 200) and 50 gives 0, while 400 would fall on 3
// and is held at 2. The array must already be sorted.
TEST(ArrayBinarySearch, ExactAndBestMatch) {
    const std::vector<int> prices{100, 200, 300};
    struct Case {
        int sought;
        long exact;
        long best;
    } cases[] = {
        {100, 0, 0}, {200, 1, 1}, {300, 2, 2},
        {250, kBinarySearchNotFound, 2},
        {50, kBinarySearchNotFound, 0},
        {150, kBinarySearchNotFound, 1},
        {400, kBinarySearchNotFound, 2},  // never past the last index
    };
    for (const auto& c : cases) {
        EXPECT_EQ(binarySearch(prices, c.sought), c.exact) << c.sought;
        EXPECT_EQ(bestMatchBinarySearch(prices, c.sought), c.best) << c.sought;
    }
    const std::vector<int> empty;
    EXPECT_EQ(binarySearch(empty, 1), kBinarySearchNotFound);
    // Index 0 comes back even though there is no element there, so a caller has to check for an
    // empty array before using a best match as an index.
    EXPECT_EQ(bestMatchBinarySearch(empty, 1), 0);
    // The not-found mark is the largest 32-bit signed integer and not -1, so a check for a
    // negative result would miss it.
    EXPECT_EQ(kBinarySearchNotFound, 2147483647);
}

TEST(ArrayBinarySearch, SubrangeStaysInsideTheArray) {
    const std::vector<int> values{1, 3, 5, 7, 9, 11};
    // The search starts at index 2, where the value is 5, so the 3 at index 1 is not seen.
    EXPECT_EQ(binarySearchStartEnd(values, 3, 2, 5), kBinarySearchNotFound);  // outside the sub-range
    // The result counts from the start of the whole array: 9 is at index 4, though only two places
    // into the sub-range.
    EXPECT_EQ(binarySearchStartEnd(values, 9, 2, 5), 4);
    EXPECT_EQ(binarySearchStartEnd(values, 11, -4, 40), 5);  // bounds beyond the array are cut
    EXPECT_EQ(bestMatchBinarySearchStartEnd(values, 100, 0, 40), 5);
}

TEST(ArrayBinarySearch, ComparatorAndJsonValues) {
    // Sorted descending: the comparator is asked (object, element).
    const std::vector<int> descending{30, 20, 10};
    // A negative result means that the object belongs before the element. For 25 the comparison
    // with 30 gives 5 (further right) and with 20 gives -5 (before it), which makes index 1 the
    // best match.
    auto reversed = [](int object, int element) { return element - object; };
    EXPECT_EQ(binarySearch(descending, 10, reversed), 2);
    EXPECT_EQ(bestMatchBinarySearch(descending, 25, reversed), 1);

    // The middle year is stored as a real and sought as an integer, so numbers have to compare by
    // value and not by kind.
    const os::Array years{os::Value(2012), os::Value(2014.0), os::Value(2016)};
    EXPECT_EQ(binarySearch(years, os::Value(2014)), 1);
    EXPECT_EQ(bestMatchBinarySearch(years, os::Value(2015)), 2);
    const os::Array names{os::Value("Aurelia"), os::Value("Brenholt"), os::Value("Corvane"), os::Value("aurelia")};
    EXPECT_EQ(binarySearch(names, os::Value("Corvane")), 2);
    EXPECT_EQ(binarySearch(names, os::Value("aurelia")), 3);  // code-unit order: upper case first
}

TEST(DictionaryNilSafe, ReadingServiceJson) {
    auto parsed = os::JSONReader::read(R"({"name":"Solenne","none":null,"count":5,"price":19999.9,
        "text":"5","flag":true,"off":0,"yes":"true","nested":{"a":null}})");
    ASSERT_TRUE(parsed.ok());
    const os::Value& json = parsed.value();

    EXPECT_EQ(*nullSafeForKey(json, "name")->text(), "Solenne");
    EXPECT_EQ(nullSafeForKey(json, "none"), nullptr);
    EXPECT_EQ(nullSafeForKey(json, "absent"), nullptr);
    EXPECT_EQ(nullSafeForKey(json["nested"], "a"), nullptr);
    EXPECT_EQ(nullSafeForKey(json["name"], "a"), nullptr);  // not a dictionary

    // Text is not converted: "5" reads as 0 and "true" as false. A real loses its fraction instead
    // of being rounded, so 19999.9 gives 19999. Null and absent keys read as 0 and false, which
    // means a result of 0 does not tell a stored zero from a missing key.
    struct Case {
        const char* key;
        std::int64_t integer;
        bool boolean;
    } cases[] = {
        {"count", 5, true}, {"price", 19999, true}, {"text", 0, false}, {"flag", 1, true},
        {"off", 0, false},  {"yes", 0, false},      {"none", 0, false}, {"absent", 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(integerForKey(json, c.key), c.integer) << c.key;
        EXPECT_EQ(booleanForKey(json, c.key), c.boolean) << c.key;
    }
}

// 1e300 is far outside the 64-bit range, where a plain C++ cast from double is undefined, so the
// ends of the range are expected instead.
TEST(DictionaryNilSafe, IntegerOfHugeRealsSaturates) {
    os::Dictionary d{{"big", os::Value(1e300)}, {"small", os::Value(-1e300)}};
    EXPECT_EQ(integerForKey(d, "big"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(integerForKey(d, "small"), std::numeric_limits<std::int64_t>::min());
}

TEST(DictionaryNilSafe, WritingOptionalValues) {
    os::Dictionary d;
    setObjectNilSafeForKey(d, std::optional<std::string>("90210"), "zip");
    setObjectNilSafeForKey(d, std::optional<std::string>(), "zip");  // nil keeps the earlier value
    setObjectNilSafeForKey(d, std::nullopt, "make");
    // A zero is not written at all, and -0.0f counts as zero because it compares equal to 0.0f. Of
    // the five numbers only -3 and 0.1f leave a key behind.
    setIntegerForKey(d, 0, "page");
    setIntegerForKey(d, -3, "offset");
    setFloatForKey(d, 0.0f, "lat");
    setFloatForKey(d, -0.0f, "lon");
    setFloatForKey(d, 0.1f, "radius");
    // The keys come back in the order they were first written; sorted, "zip" would be last.
    EXPECT_EQ(d.keys(), (std::vector<std::string>{"zip", "offset", "radius"}));
    EXPECT_EQ(*d.get("zip").text(), "90210");
    EXPECT_EQ(d.get("offset"), os::Value(-3));
    // 0.1f widened to a double is about 0.1000000015, so the short text shows that the float's own
    // precision decides the digits.
    EXPECT_EQ(d.get("radius").description(), "0.1");

    os::Array a;
    addObjectNilSafe(a, std::nullopt);
    addObjectNilSafe(a, os::Value("x"));
    std::vector<os::Ref<os::Object>> refs;
    // For a vector of references, an empty reference counts as nil and is not appended.
    addObjectNilSafe(refs, os::Ref<os::Object>());
    EXPECT_EQ(a.size(), 1u);
    EXPECT_TRUE(refs.empty());
}

TEST(HTTPURLResponseStatus, SuccessRange) {
    auto url = os::URL::URLWithString("http://localhost/x");
    for (auto [status, valid] : std::vector<std::pair<int, bool>>{{199, false}, {200, true}, {204, true},
                                                                   {299, true}, {300, false}, {404, false}}) {
        os::HTTPURLResponse response(url, status, {});
        EXPECT_EQ(isValid(response), valid) << status;
    }
    EXPECT_FALSE(isValid(os::Ref<os::HTTPURLResponse>()));
}

// Position is a local struct, so key() has to accept any type with section() and row(). The
// underscore keeps pairs apart: without it, (1, 12) and (11, 2) would both give "112".
TEST(IndexPathKey, SectionThenRow) {
    struct Position {
        long s, r;
        long section() const { return s; }
        long row() const { return r; }
    };
    EXPECT_EQ(key(Position{2, 5}), "2_5");
    EXPECT_EQ(indexPathKey(0, 12), "0_12");
}

}  // namespace
