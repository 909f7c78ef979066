/*
 * Pins down how Value and Dictionary behave. A Value keeps its kind: the typed accessors don't
 * convert between bool, number and text, and equality crosses kinds only between integers and
 * reals. The loose conversions, such as integerValue, do cross kinds, reading the start of a text
 * and clamping what doesn't fit. Dictionary keeps insertion order while finding entries by key,
 * and the tests follow both through edits, copies, moves and concurrent reads. Copying a Value
 * copies the containers inside it, while an object is held by reference.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <unordered_set>

#include "os/base/Value.h"

namespace {

using os::Array;
using os::Dictionary;
using os::Value;

static_assert(sizeof(Value) <= 48, "Value must stay small for large parsed documents");
// A growing std::vector moves its elements only if the move can't throw. Otherwise it copies them,
// which for nested values means copying whole trees.
static_assert(std::is_nothrow_move_constructible_v<Value>);

class Thing : public os::Object {};

TEST(Value, KindsStayApart) {
    EXPECT_TRUE(Value(true).isBool());
    EXPECT_FALSE(Value(true).isNumber());
    EXPECT_TRUE(Value(1).isInteger());
    EXPECT_TRUE(Value(1.0).isReal());
    EXPECT_TRUE(Value(nullptr).isNull());
    EXPECT_TRUE(Value("x").isText());
    // The typed accessors return an empty optional for another kind, even where a conversion would
    // be easy, as from true to 1.
    EXPECT_FALSE(Value(true).integer().has_value());
    EXPECT_FALSE(Value(1).boolean().has_value());
    EXPECT_EQ(Value(std::numeric_limits<std::int64_t>::max()).integer(), std::numeric_limits<std::int64_t>::max());
    // This is 2^53 + 1, which a double can't hold. Passing it through a double would give
    // 9007199254740992.
    EXPECT_EQ(Value(9007199254740993LL).integer(), 9007199254740993LL);  // beyond double precision
    EXPECT_EQ(Value(2.5).number(), 2.5);
    // number() accepts integers and reals alike, but not text that looks like a number.
    EXPECT_EQ(Value(3).number(), 3.0);
    EXPECT_FALSE(Value("3").number().has_value());
}

TEST(Value, EqualityAndHash) {
    struct Case {
        Value a, b;
        bool equal;
    };
    auto obj = os::make<Thing>();
    // Integers and reals are compared by exact value, without rounding the integer to a double
    // first. Arrays depend on order and dictionaries don't. A key that holds null is different
    // from an absent key. Objects are equal only when they are the same instance.
    const Case cases[] = {
        {Value(2015), Value(2015.0), true},
        {Value(2015), Value(2015.5), false},
        {Value(true), Value(1), false},
        {Value(false), Value(0.0), false},
        {Value(nullptr), Value(0), false},
        {Value("a"), Value("a"), true},
        {Value(9007199254740993LL), Value(9007199254740992.0), false},  // not equal once rounded
        {Value(Array{1, "x"}), Value(Array{1.0, "x"}), true},
        {Value(Array{1, "x"}), Value(Array{"x", 1}), false},
        {Value(Dictionary{{"a", 1}, {"b", 2}}), Value(Dictionary{{"b", 2}, {"a", 1}}), true},
        {Value(Dictionary{{"a", 1}}), Value(Dictionary{{"a", nullptr}}), false},
        {Value(Dictionary{{"a", nullptr}}), Value(Dictionary{}), false},
        {Value(obj), Value(obj), true},
        {Value(obj), Value(os::make<Thing>()), false},
        {Value(os::Data{1, 2}), Value(os::Data{1, 2}), true},
        {Value(os::Date{5}), Value(os::Date{5}), true},
        {Value(os::Date{5}), Value(5), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a.description() + " vs " + c.b.description());
        EXPECT_EQ(c.a == c.b, c.equal);
        // Equality must give the same answer from both sides, which matters where the two operands
        // have different kinds.
        EXPECT_EQ(c.b == c.a, c.equal);
        // Equal values must share a hash, so 2015 and 2015.0 have to agree. Unequal values may
        // collide, so nothing is asked of them.
        if (c.equal) {
            EXPECT_EQ(c.a.hash(), c.b.hash());
        }
    }
}

TEST(Value, Descriptions) {
    EXPECT_EQ(Value(34).description(), "34");
    EXPECT_EQ(Value(0.0825).description(), "0.0825");
    EXPECT_EQ(Value(4.5).description(), "4.5");
    EXPECT_EQ(Value(2015.0).description(), "2015");
    // Reals print the digits needed to tell them apart: 0.0825 stays short, while 0.1 + 0.2 needs
    // 17 digits because it isn't the double nearest to 0.3.
    EXPECT_EQ(Value(0.1 + 0.2).description(), "0.30000000000000004");
    EXPECT_EQ(Value(true).description(), "1");
    EXPECT_EQ(Value(false).description(), "0");
    EXPECT_EQ(Value().description(), "(null)");
    EXPECT_EQ(Value("plain text").description(), "plain text");
    EXPECT_EQ(Value(os::Ref<os::Object>()).description(), "(null)");
    Value nested(Dictionary{{"name", "two words"}, {"list", Array{1, "a"}}, {"empty", Dictionary{}}});
    // Text with a space is quoted inside a container and a plain word isn't. Each level indents by
    // four spaces, and an empty container still spans two lines.
    EXPECT_EQ(nested.description(),
              "{\n    name = \"two words\";\n    list = (\n        1,\n        a\n    );\n    empty = {\n    };\n}");
    EXPECT_EQ(Value(Array{}).description(), "(\n)");
    EXPECT_EQ(Value(Array{1}).stringValue(), "(\n    1\n)");
    EXPECT_EQ(Value(os::Date{0}).description(), "1970-01-01 00:00:00 +0000");
    // A date too far out for a calendar, or one that isn't a number, gets a fixed text instead of
    // a formatted one.
    EXPECT_EQ(Value(os::Date{1e300}).description(), "(invalid date)");
    EXPECT_EQ(Value(os::Date{std::nan("")}).description(), "(invalid date)");
    // The cast selects the C string constructor. A null pointer there gives a null Value, not an
    // empty text.
    EXPECT_TRUE(Value(static_cast<const char*>(nullptr)).isNull());
}

// Text is converted from its start: leading spaces and a sign are accepted, and reading stops at
// the first character that doesn't fit. Text with no leading number gives 0, and numbers out of
// range are clamped to the limits of the type.
TEST(Value, Conversions) {
    struct Case {
        const char* text;
        std::int64_t integer;
        std::int32_t int32;
        double real;
        bool boolean;
    };
    // Each conversion stops by its own rule. ".5e1x" is the real 5, but the integer rule ends at
    // the point and gives 0. "1e400" is the integer 1 and an infinite real. For a bool, leading
    // zeros are skipped and a digit from 1 to 9 or a word like yes or true decides, so " 00Yes" is
    // true. Hexadecimal and "inf" are not read as numbers.
    const Case cases[] = {
        {"12abc", 12, 12, 12, true},
        {"  -34", -34, -34, -34, true},
        {"+7", 7, 7, 7, true},
        {"12.4 miles", 12, 12, 12.4, true},
        {"abc", 0, 0, 0, false},
        {"", 0, 0, 0, false},
        {"-", 0, 0, 0, false},
        {" 00Yes", 0, 0, 0, true},
        {"yes", 0, 0, 0, true},
        {"True", 0, 0, 0, true},
        {"no", 0, 0, 0, false},
        {"-0", 0, 0, -0.0, false},
        {"0.5", 0, 0, 0.5, false},  // the bool rule stops at '.'
        {"  09", 9, 9, 9, true},
        {"3000000000", 3000000000LL, std::numeric_limits<std::int32_t>::max(), 3e9, true},
        {"-3000000000", -3000000000LL, std::numeric_limits<std::int32_t>::min(), -3e9, true},
        {"99999999999999999999", std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int32_t>::max(),
         1e20, true},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int32_t>::min(),
         -9223372036854775808.0, true},
        {".5e1x", 0, 0, 5, false},
        {"1e", 1, 1, 1, true},
        {"1e400", 1, 1, std::numeric_limits<double>::infinity(), true},
        {"inf", 0, 0, 0, false},
        {"0x1A", 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Value v(c.text);
        EXPECT_EQ(v.integerValue(), c.integer);
        EXPECT_EQ(v.intValue(), c.int32);
        EXPECT_EQ(os::leadingInteger32(c.text), c.int32);
        // This comparison treats -0.0 and 0.0 as equal, so the sign of the zero read from "-0"
        // isn't checked.
        EXPECT_DOUBLE_EQ(v.doubleValue(), c.real);
        EXPECT_EQ(v.boolValue(), c.boolean);
    }
    // Reals are cut toward zero, so -3.9 gives -3 and not -4. Values out of range are clamped and
    // NaN becomes 0.
    EXPECT_EQ(Value(-3.9).integerValue(), -3);
    EXPECT_EQ(Value(1e30).integerValue(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(Value(std::nan("")).integerValue(), 0);
    EXPECT_EQ(Value(5e9).intValue(), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(Value(true).integerValue(), 1);
    EXPECT_FALSE(Value(0.0).boolValue());
    // A real is true when it isn't zero, so 0.1 is true here although the text "0.5" is false.
    EXPECT_TRUE(Value(0.1).boolValue());
    // Containers convert to 0 and false even when they hold something.
    EXPECT_EQ(Value(Array{1}).integerValue(), 0);
    EXPECT_FALSE(Value(Dictionary{{"a", 1}}).boolValue());
    EXPECT_EQ(Value(4.5).stringValue(), "4.5");
}

// Unlike integerValue, the whole text must be an optional sign followed by digits. Twenty nines
// overflow and are refused, not clamped.
TEST(Value, StrictInteger) {
    EXPECT_EQ(os::strictInteger("34"), 34);
    EXPECT_EQ(os::strictInteger("-34"), -34);
    EXPECT_EQ(os::strictInteger("+34"), 34);
    for (const char* bad : {" 34", "34 ", "", "-", "3.0", "12abc", "99999999999999999999"})
        EXPECT_FALSE(os::strictInteger(bad).has_value()) << bad;
}

TEST(Dictionary, OrderNullAndAbsent) {
    Dictionary d;
    d.set("b", 1);
    d.set("a", nullptr);
    d.set("c", 3);
    // Setting an existing key replaces the value and keeps its place, so "b" stays ahead of "a".
    d.set("b", "replaced");
    EXPECT_EQ(d.keys(), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(d.get("b"), Value("replaced"));
    // find tells the two cases apart: a pointer to a null Value for a key that holds null, and a
    // null pointer for an absent key. get returns a null Value for both.
    ASSERT_NE(d.find("a"), nullptr);
    EXPECT_TRUE(d.find("a")->isNull());
    EXPECT_EQ(d.find("zzz"), nullptr);
    EXPECT_TRUE(d.get("zzz").isNull());
    EXPECT_TRUE(d.remove("b"));
    EXPECT_FALSE(d.remove("b"));
    EXPECT_EQ(d.keys(), (std::vector<std::string>{"a", "c"}));
    // Assigning through the index operator adds an absent key at the end.
    d["new"] = 5;
    EXPECT_EQ(d.keys().back(), "new");

    Value v(d);
    EXPECT_EQ(v["c"], Value(3));
    // Reading an absent key through a Value gives null and adds no entry, as the find on the next
    // line confirms.
    EXPECT_TRUE(v["missing"].isNull());
    EXPECT_EQ(v.find("missing"), nullptr);
    EXPECT_EQ(Value(5).find("c"), nullptr);
    EXPECT_TRUE(Value(5)["c"].isNull());
}

TEST(Dictionary, LargeDictionariesKeepLookupsRightThroughEdits) {
    Dictionary d;
    // The reservation is far below the 500 entries that follow, so it can only be a hint and not a
    // limit.
    d.reserve(3);
    const int n = 500;
    for (int i = 0; i < n; ++i) {
        if (i % 2) d.append("k" + std::to_string(i), i);
        else EXPECT_EQ(d.emplaceBack("k" + std::to_string(i), i), Value(i));  // built in place
    }
    for (int i = 0; i < n; i += 2) d.set("k" + std::to_string(i), -i);  // replace in place
    // Removes the 167 multiples of 3 from 0 to 498, which leaves 333 entries. Each removal shifts
    // later entries, so the index by key has to follow.
    for (int i = 0; i < n; i += 3) EXPECT_TRUE(d.remove("k" + std::to_string(i)));
    int expectedSize = 0;
    for (int i = 0; i < n; ++i) {
        const Value* v = d.find("k" + std::to_string(i));
        if (i % 3 == 0) {
            EXPECT_EQ(v, nullptr) << i;
            continue;
        }
        ++expectedSize;
        ASSERT_NE(v, nullptr) << i;
        // Even keys were replaced and odd ones weren't: k4 holds -4 and k5 holds 5.
        EXPECT_EQ(*v, Value(i % 2 == 0 ? -i : i));
    }
    EXPECT_EQ(d.size(), static_cast<std::size_t>(expectedSize));
    // Order survives: the keys left are still ascending by number.
    int previous = -1;
    // A removal that filled the gap with the last entry would keep lookups right but break this
    // order.
    for (const auto& [key, value] : d) {
        int k = std::stoi(key.substr(1));
        EXPECT_GT(k, previous);
        previous = k;
    }

    Dictionary copy = d;  // copies are independent, including their index
    copy.set("k1", "changed");
    copy.set("fresh", 1);
    EXPECT_EQ(d.get("k1"), Value(1));
    EXPECT_EQ(d.find("fresh"), nullptr);
    EXPECT_EQ(copy.get("k5"), Value(5));
    Dictionary moved = std::move(copy);
    EXPECT_EQ(moved.get("fresh"), Value(1));
    EXPECT_EQ(moved.get("k7"), Value(7));
    Dictionary assigned{{"old", 1}};
    assigned = moved;  // assignments replace the index too
    EXPECT_EQ(assigned.find("old"), nullptr);
    EXPECT_EQ(assigned.get("fresh"), Value(1));
    moved.set("k7", "changed");
    EXPECT_EQ(assigned.get("k7"), Value(7));
    // Going from a large dictionary to one with a single entry must also drop the old index, or k7
    // would still seem to be present.
    assigned = Dictionary{{"small", 2}};
    EXPECT_EQ(assigned.get("small"), Value(2));
    EXPECT_EQ(assigned.find("k7"), nullptr);

    d.clear();
    EXPECT_TRUE(d.empty());
    EXPECT_EQ(d.find("k1"), nullptr);
    // Adding a key again after clear shows that no trace of its old position is left behind.
    d.set("k1", 1);
    EXPECT_EQ(d.get("k1"), Value(1));
}

TEST(Dictionary, ConcurrentReadsOfALargeDictionary) {
    Dictionary d;
    for (int i = 0; i < 200; ++i) d.append("key" + std::to_string(i), i);
    // The dictionary is complete and const before the first thread starts. The readers use no
    // lock, so a lookup must not change shared state.
    const Value shared(std::move(d));
    std::vector<std::thread> readers;
    std::atomic<int> misses{0};
    for (int t = 0; t < 4; ++t)
        readers.emplace_back([&] {
            for (int i = 0; i < 200; ++i)
                if (shared["key" + std::to_string(i)] != Value(i)) ++misses;
        });
    for (auto& r : readers) r.join();
    EXPECT_EQ(misses.load(), 0);
}

TEST(Value, CopiesAreDeep) {
    Value a(Dictionary{{"list", Array{1, 2}}});
    Value b = a;
    // These accessors return pointers into b's own storage, so the push changes b in place. The
    // list in a must keep its 2 elements while b's grows to 3.
    b.dictionary()->find("list")->array()->push_back(3);
    EXPECT_EQ(a["list"].array()->size(), 2u);
    EXPECT_EQ(b["list"].array()->size(), 3u);
    EXPECT_NE(a, b);
}

TEST(Value, ObjectReferences) {
    auto thing = os::make<Thing>();
    Value v(thing);
    EXPECT_TRUE(v.isObject());
    EXPECT_EQ(v.objectAs<Thing>(), thing);
    EXPECT_EQ(Value(1).object(), nullptr);
    // Two Values made separately around one object must hash alike, so the hash depends on the
    // object and not on the wrapper.
    std::unordered_set<std::size_t> hashes{Value(thing).hash()};
    EXPECT_EQ(hashes.count(v.hash()), 1u);
}

}  // namespace
