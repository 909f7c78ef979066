/*
 * Checks a regular expression class that is compiled once from a pattern and then used to match,
 * search and replace in UTF-8 text. Ranges come back in UTF-16 units, the unit that the text
 * functions take, so a match's range can go straight to replacingRange. Creation gives null for a
 * bad pattern and can fill in an error. One compiled expression is also used from several threads
 * at once.
 */
#include "os/text/RegularExpression.h"

#include <gtest/gtest.h>

#include "tests/os/text/Printers.h"

#include <atomic>
#include <thread>

#include "os/text/Text.h"

namespace {

using os::RegularExpression;
using os::Range;

// For patterns that are meant to compile: a null result is reported along with its pattern and
// still returned. Tests of bad patterns call create themselves.
os::Ref<RegularExpression> re(const char* pattern, unsigned options = RegularExpression::None) {
    auto r = RegularExpression::create(pattern, options);
    EXPECT_TRUE(r) << pattern;
    return r;
}

// The error argument is optional; the later calls leave it out and tell failure by the null result
// alone.
TEST(RegularExpression, InvalidPatternsGiveAnError) {
    os::Error error;
    EXPECT_EQ(RegularExpression::create("(unclosed", 0, &error), nullptr);
    EXPECT_EQ(error.domain, "NSCocoaErrorDomain");
    EXPECT_EQ(error.code, 2048);
    EXPECT_EQ(RegularExpression::create("[a-"), nullptr);
    EXPECT_EQ(RegularExpression::create("*"), nullptr);
}

TEST(RegularExpression, MatchesWithUtf16RangesAndGroups) {
    auto r = re("\\b(\\d)(A|M)");
    // The 4 in 2.4L and the one in 4cyl have no A or M after them, so only 5A at unit 10 and 6M at
    // unit 13 match. Group 2 of the second is the M at unit 14.
    auto all = r->matches("2.4L 4cyl 5A 6M");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].range(), (Range{10, 2}));
    EXPECT_EQ(all[1].range(), (Range{13, 2}));
    EXPECT_EQ(all[1].group(1), "6");
    EXPECT_EQ(all[1].group(2), "M");
    EXPECT_EQ(all[1].rangeAtIndex(2), (Range{14, 1}));
    EXPECT_EQ(r->numberOfCaptureGroups(), 2u);

    // Ranges count UTF-16 units: the star and the clef before the match take 1 and 2.
    auto m = re("(x)|(y)")->firstMatch("\xE2\x98\x85\xF0\x9D\x84\x9Ey");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->range(), (Range{3, 1}));
    EXPECT_FALSE(m->rangeAtIndex(1).found());  // group 1 took no part
    EXPECT_EQ(m->group(1), std::nullopt);
    EXPECT_EQ(m->group(2), "y");
    // A number past the last group gives nullopt, the same answer as a group that took no part.
    EXPECT_EQ(m->group(7), std::nullopt);

    EXPECT_FALSE(re("z")->firstMatch("abc"));
    EXPECT_FALSE(re("z")->rangeOfFirstMatch("abc").found());
    // On baa there is an empty match before the b, then aa at 1, then an empty match at the end,
    // which makes three.
    EXPECT_EQ(re("a*")->numberOfMatches("baa"), 3u);  // empty matches advance
}

TEST(RegularExpression, SearchesARange) {
    auto r = re("\\d");
    // Units 1 to 3 are a2b, so only the 2 is found. A range that starts past the end gives no
    // matches rather than an error.
    EXPECT_EQ(r->matches("1a2b3", {1, 3}).size(), 1u);
    EXPECT_EQ(r->matches("1a2b3", {1, 100}).size(), 2u);  // clipped to the text
    EXPECT_TRUE(r->matches("1a2b3", {9, 1}).empty());
    EXPECT_EQ(re("\\bb")->matches("ab", {1, 1}).size(), 0u);  // the word boundary sees the whole text
}

// The pattern has no anchors, so the call itself must demand that the match cover all of the text:
// one trailing space is enough to fail. The last check shows that an ordinary search still finds
// the address inside a sentence.
TEST(RegularExpression, WholeStringMatch) {
    auto email = re("[A-Z0-9a-z\\._%+-]+@([A-Za-z0-9-]+\\.)+[A-Za-z]{2,4}");
    const std::pair<const char*, bool> cases[] = {
        {"jane.doe+cars@mail.example.com", true},
        {"jane@example.c", false},
        {"jane@example.com ", false},
        {"write to jane@example.com", false},
        {"jane@@example.com", false},
        {"", false},
    };
    for (const auto& [text, ok] : cases) EXPECT_EQ(email->matchesWholeString(text), ok) << text;
    EXPECT_TRUE(email->firstMatch("write to jane@example.com"));
}

// In a template $1 inserts a group and a backslash makes the next character literal, so \$$1 is a
// dollar sign followed by group 1 and turns 5 into $5.
TEST(RegularExpression, ReplacesWithTemplates) {
    struct Case {
        const char* pattern;
        unsigned options;
        const char* text;
        const char* templ;
        const char* out;
    } cases[] = {
        {"\\.(png|gif|jpg|jpeg)", 0, "car.png", "@2x.$1", "car@2x.png"},
        {"([^a-zA-Z0-9])", 0, "Aurelia Solenne-2015!", "", "AureliaSolenne2015"},
        {"<[^>]+>", 0, "<b>Bold</b> text", "", "Bold text"},
        {"(&[^;]+;)", 0, "a&amp;b&lt;", "", "ab"},
        {"[^\\w]+", 0, "Caf\xC3\xA9 au lait!", "", "Caf\xC3\xA9" "aulait"},  // \w is Unicode
        {"aurelia", RegularExpression::CaseInsensitive, "AURELIA Aurelia", "Arlo", "Arlo Arlo"},
        {"aurelia", 0, "AURELIA Aurelia", "Arlo", "AURELIA Aurelia"},
        {"(\\d+)", 0, "5 cars", "\\$$1", "$5 cars"},
        {"(\\d+)", 0, "5 cars", "$9", "5 cars"},  // no such group: unchanged
        {"a.b", RegularExpression::IgnoreMetacharacters, "axb a.b", "_", "axb _"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(re(c.pattern, c.options)->replacingMatches(c.text, c.templ), c.out) << c.pattern << " on " << c.text;
}

TEST(RegularExpression, LastMatchRangeReplacement) {
    // The transmission rewrite: the last " <digit><A|M>" match becomes " <digit>-speed <kind>".
    auto r = re("\\b (\\d)(A|M)");
    const std::string text = "2.4L 4cyl 5A";
    auto all = r->matches(text);
    ASSERT_FALSE(all.empty());
    const auto& last = all.back();
    // The pattern allows only A or M in group 2, so anything but A means M here.
    auto kind = last.group(2) == "A" ? "Automatic" : "Manual";
    // The match is the three units at {9, 3}, with the space before the 5 included, so the new
    // text has to bring that space back.
    EXPECT_EQ(os::text::replacingRange(text, last.range(), " " + *last.group(1) + "-speed " + kind),
              "2.4L 4cyl 5-speed Automatic");
}

TEST(RegularExpression, SharedBetweenThreads) {
    auto r = re("(\\d+)");
    std::vector<std::thread> threads;
    std::atomic<int> found{0};
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            // The text has three runs of digits, so each call adds 3.
            for (int k = 0; k < 200; ++k) found += static_cast<int>(r->matches("a1b22c333").size());
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(found.load(), 4 * 200 * 3);
}

}  // namespace
