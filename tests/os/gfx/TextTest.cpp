/*
 * Checks Font, AttributedString and TextLayout together: names and metrics, then runs of
 * attributes, then how text is wrapped, cut, aligned and measured. Expected heights are multiples
 * of the font's lineHeight(), and expected widths come from sizeWithFont() or the container, so
 * few absolute numbers are needed. Those that do appear, such as line counts and the 17 point line
 * height, hold for the DejaVu faces. The internal header gives access to the underlying Pango
 * layout, which the fallback test asks about missing glyphs.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "os/gfx/TextLayout.h"
#include "os/gfx/internal/TextLayoutImpl.h"

using namespace os;

namespace {

// 43 ASCII characters, so bytes and UTF-16 units coincide. At 17 points it needs five lines in a
// width of 100, which the wrapping and truncation tests count on.
const char* kPangram = "The quick brown fox jumps over the lazy dog";

// Sets the font alone and leaves the other attributes unset, so that adding these to a run changes
// nothing else.
TextAttributes withFont(Font f) {
    TextAttributes a;
    a.font = f;
    return a;
}

TextAttributes withColor(Color c) {
    TextAttributes a;
    a.color = c;
    return a;
}

}  // namespace

TEST(Font, NamesMapOntoDejaVuAndAreKept) {
    struct Case {
        const char* name;
        bool bold, italic;
    } cases[] = {
        {"Helvetica", false, false},         {"Helvetica-Bold", true, false},
        {"HelveticaNeue-Bold", true, false}, {"HelveticaNeue-Medium", false, false},
        {"Helvetica Neue", false, false},    {"HelveticaNeue-BoldItalic", true, true},
        {"Georgia-Italic", false, true},     {"NoSuchFont", false, false},
    };
    // The name asked for is kept while the family is DejaVu Sans throughout. Bold and italic
    // follow from the name: "Medium" counts as regular, and an unknown name gives the regular
    // face.
    for (const Case& c : cases) {
        Font f = Font::fontWithName(c.name, 15);
        EXPECT_EQ(f.fontName(), c.name);
        EXPECT_EQ(f.pointSize(), 15);
        EXPECT_EQ(f.familyName(), "DejaVu Sans");
        EXPECT_EQ(f.isBold(), c.bold) << c.name;
        EXPECT_EQ(f.isItalic(), c.italic) << c.name;
    }
    EXPECT_TRUE(Font::boldSystemFont(12).isBold());
    EXPECT_NE(Font::systemFont(12), Font::fontWithName("Helvetica", 12));  // the name is part of a font
}

TEST(Font, MetricsAreStableAndScaleWithSize) {
    Font f = Font::systemFont(17);
    // DejaVu Sans with hinting off: these are the same on every machine.
    EXPECT_DOUBLE_EQ(f.lineHeight(), 19.7890625);
    // The descender is negative, below the baseline, so subtracting it adds the two distances.
    EXPECT_NEAR(f.ascender() - f.descender(), f.lineHeight(), 1e-9);
    EXPECT_LT(f.descender(), 0);
    EXPECT_GT(f.capHeight(), 0.65 * 17);
    EXPECT_LT(f.capHeight(), f.ascender());
    EXPECT_GT(f.xHeight(), 0);
    EXPECT_LT(f.xHeight(), f.capHeight());
    // Twice 19.789 is about 39.578; the small tolerance allows for rounding in metrics taken
    // separately at each size.
    EXPECT_NEAR(Font::systemFont(34).lineHeight(), 2 * f.lineHeight(), 0.01);
    // Measuring the same text twice, or in a bold face, behaves.
    Size plain = sizeWithFont("Hello world", f);
    EXPECT_EQ(plain, sizeWithFont("Hello world", f));
    EXPECT_GT(sizeWithFont("Hello world", Font::boldSystemFont(17)).width, plain.width);
    EXPECT_DOUBLE_EQ(plain.height, f.lineHeight());
}

TEST(TextLayout, NewlinesMakeLinesAndEmptyTextIsZero) {
    // Used only for the expected height. The text has no font of its own and the call takes none,
    // so this also pins the default to the 12 point system font.
    Font f = Font::systemFont(12);
    Rect r = boundingRectWithSize(AttributedString("A\nB\nC"), {9999, 9999}, UsesLineFragmentOrigin);
    EXPECT_DOUBLE_EQ(r.height(), 3 * f.lineHeight());
    EXPECT_EQ(r.origin, Point{});
    // Empty text measures zero in both directions, not one line high.
    EXPECT_EQ(boundingRectWithSize(AttributedString(""), {100, 100}, UsesLineFragmentOrigin).size, Size{});
    EXPECT_EQ(sizeWithFont("", f), Size{});
}

TEST(TextLayout, WrapsByWordWithinTheWidth) {
    Font f = Font::systemFont(17);
    AttributedString text(kPangram);
    TextContainer c;
    c.size = {100, 0};
    TextLayout layout(text, c, f);
    ASSERT_EQ(layout.lines().size(), 5u);
    // Each line must begin where the one before ended. The space at a break belongs to the line it
    // ends: "The quick " is 10 units long, so the second line starts at 10.
    std::size_t next = 0;
    for (const TextLine& line : layout.lines()) {
        EXPECT_EQ(line.range.location, next);  // lines cover the text in order
        next = line.range.end();
        EXPECT_LE(line.rect.width(), 100);
    }
    EXPECT_EQ(next, text.length());
    EXPECT_EQ(text.substringText(layout.lines()[0].range), "The quick ");  // broken after a word
    EXPECT_DOUBLE_EQ(layout.size().height, 5 * f.lineHeight());
    EXPECT_FALSE(layout.isTruncated());

    // Without the multi-line option the same text is one line, wider than the box.
    Rect single = boundingRectWithSize(AttributedString(kPangram, withFont(f)), {100, 9999}, 0);
    EXPECT_DOUBLE_EQ(single.height(), f.lineHeight());
    EXPECT_GT(single.width(), 100);
}

TEST(TextLayout, LongWordsBreakByCharacterAndCharWrapFillsLines) {
    Font f = Font::systemFont(17);
    TextContainer c;
    c.size = {60, 0};
    // One word offers no place to break between words, so at width 60 it must be split between
    // characters instead of overflowing.
    TextLayout word(AttributedString("Supercalifragilistic"), c, f);
    EXPECT_GT(word.lines().size(), 1u);
    for (const TextLine& line : word.lines()) EXPECT_LE(line.rect.width(), 60);

    c.size = {100, 0};
    c.lineBreakMode = LineBreakMode::CharWrap;
    AttributedString pangram(kPangram);
    TextLayout chars(pangram, c, f);
    bool midWord = false;
    for (const TextLine& line : chars.lines()) {
        EXPECT_LE(line.rect.width(), 100);
        std::string t = pangram.substringText(line.range);
        // The last line is left out because it ends with the text, and a line ending in a space
        // was broken between words. What remains is a break inside a word.
        if (line.range.end() < pangram.length() && t.back() != ' ') midWord = true;
    }
    EXPECT_TRUE(midWord);  // some line is broken inside a word
}

TEST(TextLayout, LineLimitsAndTruncation) {
    Font f = Font::systemFont(17);
    // A line count of 0 sets no limit, so those cases are cut by height alone: two lines of 19.79
    // take 39.58 of the 45 points, and a third would need 59.37.
    struct Case {
        LineBreakMode mode;
        int lines;
        double height;  // container height, 0 = unbounded
        std::size_t expectLines;
    } cases[] = {
        {LineBreakMode::TruncateTail, 2, 0, 2}, {LineBreakMode::WordWrap, 2, 0, 2},
        {LineBreakMode::Clip, 3, 0, 3},         {LineBreakMode::TruncateTail, 0, 45, 2},  // 2 lines fit in 45 pt
        {LineBreakMode::WordWrap, 0, 45, 2},    {LineBreakMode::TruncateMiddle, 1, 0, 1},
        {LineBreakMode::TruncateHead, 1, 0, 1},
    };
    for (const Case& k : cases) {
        TextContainer c;
        c.size = {100, k.height};
        c.maximumNumberOfLines = k.lines;
        c.lineBreakMode = k.mode;
        TextLayout layout(AttributedString(kPangram), c, f);
        EXPECT_EQ(layout.lines().size(), k.expectLines) << static_cast<int>(k.mode) << " " << k.lines;
        // The whole text needs five lines at this width, so each case loses some. WordWrap and
        // Clip report that too, although they are not truncating modes.
        EXPECT_TRUE(layout.isTruncated());
        // The height covers the lines kept, not the container: 39.58 for two lines, even in the
        // box 45 high.
        EXPECT_DOUBLE_EQ(layout.size().height, k.expectLines * f.lineHeight());
        EXPECT_LE(layout.size().width, 100);
    }
    // The truncated line measures its text and "…", not the whole box.
    TextContainer two;
    two.size = {100, 0};
    two.maximumNumberOfLines = 2;
    two.lineBreakMode = LineBreakMode::TruncateTail;
    TextLayout truncated(AttributedString(kPangram), two, f);
    EXPECT_LT(truncated.lines()[1].rect.width(), 95);
    EXPECT_GT(truncated.lines()[1].rect.width(), 80);

    // A text that fits is not truncated.
    TextContainer c;
    c.size = {1000, 0};
    c.maximumNumberOfLines = 1;
    c.lineBreakMode = LineBreakMode::TruncateTail;
    // A line limit and a truncating mode are not enough to count as truncated; text has to be
    // lost.
    EXPECT_FALSE(TextLayout(AttributedString("Short"), c, f).isTruncated());
}

TEST(TextLayout, SingleLineTruncationKeepsTheRightEnd) {
    Font f = Font::systemFont(17);
    TextContainer c;
    c.size = {120, 0};
    // Keeps the text on one line without a line limit, so the width alone forces the cut.
    c.wraps = false;
    for (LineBreakMode mode : {LineBreakMode::TruncateHead, LineBreakMode::TruncateTail, LineBreakMode::TruncateMiddle}) {
        c.lineBreakMode = mode;
        TextLayout layout(AttributedString(kPangram), c, f);
        ASSERT_EQ(layout.lines().size(), 1u);
        EXPECT_TRUE(layout.isTruncated());
        EXPECT_LE(layout.size().width, 120);
        EXPECT_GT(layout.size().width, 90);  // filled up to the ellipsis, not emptied
    }
}

TEST(TextLayout, AlignmentPlacesLines) {
    Font f = Font::systemFont(17);
    // Measured outside any box, this is the width from which the expected positions in the 200
    // wide box follow.
    double natural = sizeWithFont("Hello", f).width;
    struct Case {
        TextAlignment alignment;
        double x;
    } cases[] = {
        {TextAlignment::Left, 0},
        {TextAlignment::Natural, 0},
        {TextAlignment::Center, (200 - natural) / 2},
        {TextAlignment::Right, 200 - natural},
    };
    for (const Case& k : cases) {
        TextContainer c;
        c.size = {200, 0};
        c.alignment = k.alignment;
        TextLayout layout(AttributedString("Hello"), c, f);
        ASSERT_EQ(layout.lines().size(), 1u);
        EXPECT_NEAR(layout.lines()[0].rect.minX(), k.x, 0.01) << static_cast<int>(k.alignment);
        // The size is that of the text, not of the box, and leaves out the offset that alignment
        // adds.
        EXPECT_DOUBLE_EQ(layout.size().width, natural);
    }
    // Justified text stretches every line but the last to the full width.
    ParagraphStyle justified;
    // Set in the paragraph style, with no alignment on the container, so the text's own style has
    // to take effect.
    justified.alignment = TextAlignment::Justified;
    TextAttributes attrs;
    attrs.paragraphStyle = justified;
    TextContainer c;
    c.size = {100, 0};
    TextLayout layout(AttributedString(kPangram, attrs), c, f);
    EXPECT_NEAR(layout.lines()[0].rect.width(), 100, 0.01);
    EXPECT_LT(layout.lines().back().rect.width(), 100);
}

TEST(TextLayout, RunFontsChangeTheMeasure) {
    Font regular = Font::systemFont(13), big = Font::fontWithName("Helvetica-Bold", 26);
    AttributedString text("Deal ", withFont(regular));
    text.append("Anchor", withFont(big));
    Rect r = boundingRectWithSize(text, {9999, 9999}, UsesLineFragmentOrigin);
    EXPECT_DOUBLE_EQ(r.height(), big.lineHeight());  // the tallest run sets the line
    // The runs are measured together on one side and separately on the other, so half a point of
    // difference is allowed.
    EXPECT_NEAR(r.width(), sizeWithFont("Deal ", regular).width + sizeWithFont("Anchor", big).width, 0.5);
}

TEST(AttributedString, RunsSplitMergeAndCountUtf16) {
    AttributedString s("Deal ", withFont(Font::systemFont(13)));
    s.append("Anchor\u2120", withFont(Font::boldSystemFont(13)));
    ASSERT_EQ(s.runs().size(), 2u);
    EXPECT_EQ(s.runs()[0].range, (TextRange{0, 5}));
    // Ranges count UTF-16 units: "Anchor" is 6 and the service mark 1, though that sign takes
    // three bytes in UTF-8.
    EXPECT_EQ(s.runs()[1].range, (TextRange{5, 7}));
    EXPECT_EQ(s.substringText(s.runs()[1].range), "Anchor\u2120");

    // Covers units 3 to 6 and cuts the runs at 3 and 7, giving 0–3, 3–5, 5–7 and 7–12. The middle
    // two share the colour but differ in font, so they stay apart.
    s.addAttributes(withColor(Color::red()), {3, 4});  // across the boundary: splits both runs
    ASSERT_EQ(s.runs().size(), 4u);
    EXPECT_EQ(s.runs()[1].range, (TextRange{3, 2}));
    EXPECT_EQ(s.runs()[1].attributes.font, Font::systemFont(13));  // merged, not replaced
    EXPECT_EQ(s.runs()[1].attributes.color, Color::red());
    TextRange effective;
    // Besides the attributes, the call reports the range of the run that holds unit 6.
    EXPECT_EQ(s.attributesAt(6, &effective).font, Font::boldSystemFont(13));
    EXPECT_EQ(effective, (TextRange{5, 2}));

    // Replaces the attributes, unlike addAttributes(), so the colour is gone and the four runs,
    // now equal, merge into one.
    s.setAttributes(withFont(Font::systemFont(13)), {0, 100});  // past the end: cut at the end
    ASSERT_EQ(s.runs().size(), 1u);
    EXPECT_EQ(s.runs()[0].range, (TextRange{0, 12}));

    AttributedString emoji("a\U0001F697b");  // the car is two UTF-16 units
    EXPECT_EQ(emoji.length(), 4u);
    // Unit 1 with length 2 is the whole surrogate pair; "b" therefore starts at unit 3, not 2.
    EXPECT_EQ(emoji.substringText({1, 2}), "\U0001F697");
    EXPECT_EQ(emoji.substringText({3, 1}), "b");
    EXPECT_EQ(emoji.substring({1, 3}).string(), "\U0001F697b");
}

TEST(AttributedString, InvalidUtf8IsReplacedAndStillMeasures) {
    // Lengths are given because the second literal begins with a zero byte, which would otherwise
    // end it. The two invalid bytes and the zero byte each become one U+FFFD: 2 + 3 + 1 = 6 units.
    AttributedString s(std::string("ok\xff\xfe", 4) + std::string("\0x", 2));
    EXPECT_EQ(s.string(), "ok\uFFFD\uFFFD\uFFFDx");
    EXPECT_EQ(s.length(), 6u);
    EXPECT_GT(boundingRectWithSize(s, {100, 100}, UsesLineFragmentOrigin).width(), 0);
}

TEST(TextLayout, MeasuresTheSameFromManyThreads) {
    Font f = Font::systemFont(15);
    TextContainer c;
    c.size = {120, 0};
    // Worked out before the threads start, so they are compared with a result made without
    // concurrency.
    const Size expected = TextLayout(AttributedString(kPangram), c, f).size();
    std::vector<std::thread> threads;
    std::atomic<int> mismatches{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 25; ++i) {
                // Cycles through 15, 16 and 17 points, with each thread starting at a different
                // step, so metrics for several sizes are requested while others are laying text
                // out.
                Font own = Font::systemFont(15 + (t + i) % 3);  // new metrics entries too
                (void)own.lineHeight();
                // Counted in an atomic so that the threads share one tally, which the main thread
                // checks once at the end.
                if (TextLayout(AttributedString(kPangram), c, f).size() != expected) ++mismatches;
            }
        });
    // Must come before the locals captured by reference go out of scope, and before the tally is
    // read, so that all 100 layouts are included.
    for (auto& th : threads) th.join();
    EXPECT_EQ(mismatches.load(), 0);
}

// Scripts DejaVu lacks fall back to the CJK face: glyphs, not boxes, while Latin text keeps DejaVu's
// metrics.
TEST(TextLayout, TextInScriptsDejaVuLacksFallsBackToGlyphs) {
    for (const char* text : {"検索", "ひらがな カタカナ", "2015 Aurelia 日本", "한국어"}) {
        TextLayout layout(AttributedString(text), TextContainer{}, Font::systemFont(17));
        // Pango counts the characters for which no font supplied a glyph; zero means the fallback
        // covered the whole text, also where it mixes scripts.
        EXPECT_EQ(pango_layout_get_unknown_glyphs_count(layout.impl()->layout), 0) << text;
        EXPECT_GT(layout.size().width, 0) << text;
    }
    // Fallback has to work from the bold and italic faces as well as from the regular one.
    for (Font f : {Font::systemFont(17), Font::boldSystemFont(17), Font::italicSystemFont(17)}) {
        TextLayout layout(AttributedString("駐車場"), TextContainer{}, f);
        EXPECT_EQ(pango_layout_get_unknown_glyphs_count(layout.impl()->layout), 0);
    }
    // The same height as before any fallback: using another face for some glyphs must not alter
    // the system font's own metrics.
    EXPECT_DOUBLE_EQ(Font::systemFont(17).lineHeight(), 19.7890625);
}
