/*
 * Checks that layouts with equal input share one implementation through the shared
 * TextLayoutCache, and that sharing changes nothing a caller can see. Tests compare impl()
 * pointers to see whether a layout was reused, and read the hit, miss, count and byte figures to
 * see what the cache did. Because the cache is shared state, the fixture clears it before each
 * test, and the absolute counts expected here depend on that. drawFrame() renders one varied
 * picture whose pixels are compared with caching off and on.
 */
#include <gtest/gtest.h>

#include "os/gfx/Context.h"
#include "os/gfx/TextLayout.h"

using namespace os;

namespace {

// Restores the shared cache's limits and empties it around each test.
class TextLayoutCacheTest : public ::testing::Test {
protected:
    TextLayoutCache& cache = TextLayoutCache::shared();
    // Read while the fixture is constructed, before the test body can change the limits, so
    // TearDown() puts back the values found. They must be declared after cache, since members are
    // initialised in order.
    std::size_t entries = cache.entryLimit(), bytes = cache.byteLimit();
    void SetUp() override { cache.removeAll(); }
    void TearDown() override {
        cache.setLimits(entries, bytes);
        cache.removeAll();
    }
};

// A height of 0 and a line count of 0 set no bound, so by default only the width shapes the text.
TextContainer box(double width, int lines = 0, std::optional<LineBreakMode> mode = std::nullopt) {
    TextContainer c;
    c.size = {width, 0};
    c.maximumNumberOfLines = lines;
    c.lineBreakMode = mode;
    return c;
}

TextAttributes colored(Color c) {
    TextAttributes a;
    a.color = c;
    return a;
}

// A frame with the kinds of text the screens draw: wrapped, truncated, clipped, coloured runs,
// an attachment, half transparent, stroked.
Ref<Image> drawFrame() {
    Context ctx({200, 160}, 2);
    ctx.setFillColor(Color::withWhite(1, 1));
    ctx.fillRect({0, 0, 200, 160});
    ctx.setFillColor(Color::black());
    AttributedString mixed("Price $21,450 Used");
    // Units 6 to 12 are "$21,450", which makes three runs in one line.
    mixed.addAttributes(colored(Color::withRGBA(0.8, 0.1, 0.1, 1)), {6, 7});
    ctx.drawText(mixed, {4, 4, 190, 20}, {}, Font::boldSystemFont(14));
    ctx.drawText(AttributedString("The quick brown fox jumps over the lazy dog and runs on"), {4, 26, 120, 40},
                 box(120, 2, LineBreakMode::TruncateTail), Font::systemFont(12));
    ctx.drawText(AttributedString("Middle truncation of a long dealer name"), {4, 70, 110, 16},
                 box(110, 1, LineBreakMode::TruncateMiddle), Font::systemFont(11));
    // Static, so each call attaches the same Image object and the text stays equal from frame to
    // frame, whether attachments are compared by identity or by content.
    static const Ref<Image> star = Image::filled({8, 8}, Color::withRGBA(0, 0.4, 0.9, 1), 2);
    AttributedString icon = AttributedString::withAttachment(star);
    icon.append(" 4.5 stars");
    ctx.drawText(icon, {4, 90, 100, 16});
    // The saved state confines the alpha, drawing mode and stroke colour to the two texts drawn
    // before the restore.
    ctx.saveGState();
    ctx.setAlpha(0.5);
    ctx.drawTextAtPoint(AttributedString("Half transparent"), {4, 110}, Font::italicSystemFont(13));
    ctx.setTextDrawingMode(TextDrawingMode::FillStroke);
    ctx.setStrokeColor(Color::withRGBA(0, 0.5, 0, 1));
    ctx.drawTextAtPoint(AttributedString("Outlined"), {110, 110}, Font::boldSystemFont(16));
    ctx.restoreGState();
    // Where a layout is drawn is given at drawing time, so one object serves both places.
    TextLayout layout(AttributedString("Laid out once, drawn twice"), box(90), Font::systemFont(10));
    ctx.drawTextLayout(layout, {4, 130});
    ctx.drawTextLayout(layout, {100, 130});
    return ctx.makeImage();
}

}  // namespace

TEST_F(TextLayoutCacheTest, TheSameTextIsLaidOutOnceAndShared) {
    AttributedString text("Springfield Aurelia");
    TextLayout a(text, box(100), Font::systemFont(14));
    TextLayout b(text, box(100), Font::systemFont(14));
    // Equal pointers mean one shared layout, not two equal ones: the first construction missed and
    // the second hit.
    EXPECT_EQ(a.impl(), b.impl());
    EXPECT_EQ(cache.misses(), 1u);
    EXPECT_EQ(cache.hits(), 1u);
    EXPECT_EQ(cache.count(), 1u);
    EXPECT_GT(cache.bytes(), 0u);
    EXPECT_EQ(a.size(), b.size());
    EXPECT_EQ(a.lines().size(), b.lines().size());
}

TEST_F(TextLayoutCacheTest, AnyChangeOfTextAttributesFontOrContainerLaysOutAgain) {
    AttributedString base("Touring 4dr Sedan");
    // Stays alive through the test and holds its layout, so no later layout can be given the same
    // address and spoil the pointer comparisons.
    TextLayout first(base, box(100), Font::systemFont(14));
    AttributedString red = base;
    red.addAttributes(colored(Color::withRGBA(1, 0, 0, 1)), {0, 7});
    TextContainer twoLines = box(100, 2);
    TextContainer truncating = box(100, 0, LineBreakMode::TruncateHead);
    TextContainer unwrapped = box(100);
    unwrapped.wraps = false;
    // Each case differs from first in a single input, so a miss shows that this input takes part
    // in the lookup.
    struct Case {
        const char* what;
        AttributedString text;
        TextContainer container;
        Font font;
    } cases[] = {
        {"text", AttributedString("Touring 4dr Sedan."), box(100), Font::systemFont(14)},
        {"attributes", red, box(100), Font::systemFont(14)},
        {"font size", base, box(100), Font::systemFont(15)},
        {"font face", base, box(100), Font::boldSystemFont(14)},
        {"width", base, box(99.5), Font::systemFont(14)},
        {"line limit", base, twoLines, Font::systemFont(14)},
        {"break mode", base, truncating, Font::systemFont(14)},
        {"wrapping", base, unwrapped, Font::systemFont(14)},
    };
    for (const Case& c : cases) {
        // Read again for each case: the expected rise of exactly one also fails if a case is
        // served by an earlier case's entry.
        std::size_t misses = cache.misses();
        TextLayout other(c.text, c.container, c.font);
        EXPECT_EQ(cache.misses(), misses + 1) << c.what;
        EXPECT_NE(other.impl(), first.impl()) << c.what;
    }
    TextLayout narrow(AttributedString("Touring 4dr Sedan"), box(60), Font::systemFont(14));
    EXPECT_GT(narrow.lines().size(), first.lines().size());
    // The first entry is still found after the variants were added beside it.
    EXPECT_EQ(TextLayout(base, box(100), Font::systemFont(14)).impl(), first.impl());
}

TEST_F(TextLayoutCacheTest, EvictsTheLeastRecentlyUsedWithinItsBounds) {
    // A byte limit of 1 GiB is out of reach here, so only the entry count can evict.
    cache.setLimits(3, 1u << 30);
    auto layOut = [](const char* s) { return TextLayout(AttributedString(s), box(100)).impl(); };
    layOut("one");
    layOut("two");
    layOut("three");
    layOut("one");  // used again: "two" is now the oldest
    // The order is now two, three, one from oldest to newest, so a fourth entry pushes out "two".
    layOut("four");
    EXPECT_EQ(cache.count(), 3u);
    std::size_t misses = cache.misses();
    // The survivors are looked up first, since asking for "two" stores it again and would evict
    // one of them.
    layOut("one");
    layOut("three");
    layOut("four");
    EXPECT_EQ(cache.misses(), misses);
    layOut("two");
    EXPECT_EQ(cache.misses(), misses + 1);

    // The byte bound: a long text costs more than a short one, and nothing kept exceeds the bound.
    cache.removeAll();
    TextLayout(AttributedString("short"), box(100));
    // The cost of one short text serves as the unit for the byte limit, so no absolute size is
    // assumed.
    std::size_t one = cache.bytes();
    // Five short texts cannot reach 100 entries, which leaves the byte limit as the only one in
    // play.
    cache.setLimits(100, one * 3);
    for (const char* s : {"a1", "a2", "a3", "a4", "a5"}) TextLayout(AttributedString(s), box(100));
    EXPECT_LE(cache.bytes(), one * 3);
    EXPECT_LE(cache.count(), 3u);
    TextLayout huge(AttributedString(std::string(4000, 'x')), box(100));
    EXPECT_LE(cache.bytes(), one * 3);
    EXPECT_FALSE(huge.lines().empty());  // too big to keep, still laid out

    cache.setLimits(1, 1u << 30);  // shrinking evicts at once
    // Read with no lookup in between, so setLimits() itself has to do the evicting.
    EXPECT_LE(cache.count(), 1u);
}

TEST_F(TextLayoutCacheTest, AnEvictedLayoutStaysValidForItsHolder) {
    cache.setLimits(1, 1u << 30);
    TextLayout kept(AttributedString("kept by its holder"), box(100));
    // With room for one entry this displaces the first, and removeAll() then drops what is left.
    // From here kept relies on its own hold on the layout, which drawing and reading lines both
    // use.
    TextLayout(AttributedString("pushes it out"), box(100));
    cache.removeAll();
    Context ctx({120, 20});
    ctx.drawTextLayout(kept, {0, 0});
    EXPECT_FALSE(kept.lines().empty());
}

TEST_F(TextLayoutCacheTest, FramesAreTheSamePixelsWithAndWithoutTheCache) {
    // With limits of zero nothing is kept, so each layout in this frame is made anew and gives the
    // reference picture.
    cache.setLimits(0, 0);
    Ref<Image> uncached = drawFrame();
    EXPECT_EQ(cache.count(), 0u);
    EXPECT_EQ(cache.hits(), 0u);
    cache.setLimits(entries, bytes);
    Ref<Image> first = drawFrame();
    // The first cached frame filled the cache; the second must not add a single miss to this
    // figure.
    std::size_t misses = cache.misses();
    Ref<Image> second = drawFrame();  // every layout from the cache
    EXPECT_EQ(cache.misses(), misses);
    EXPECT_GT(cache.hits(), 0u);
    // Both cached frames are compared with the reference: the one that stored the layouts and the
    // one that reused them.
    EXPECT_TRUE(uncached->samePixels(*first));
    EXPECT_TRUE(uncached->samePixels(*second));
}

TEST_F(TextLayoutCacheTest, AMovedFromLayoutReadsAsEmpty) {
    TextLayout a(AttributedString("moved"), box(100));
    TextLayout b(std::move(a));
    EXPECT_EQ(a.size(), Size{});  // NOLINT(bugprone-use-after-move): defined as empty
    EXPECT_TRUE(a.lines().empty());
    EXPECT_FALSE(b.lines().empty());
    Context ctx({50, 20});
    // Passes if drawing an emptied layout simply returns; there is no result to compare.
    ctx.drawTextLayout(a, {0, 0});
}

TEST_F(TextLayoutCacheTest, AMeasureServesALeftAlignedBoxThatHoldsAllItsLines) {
    AttributedString text("Fuel economy is close to the sticker in mixed driving");
    const Font font = Font::systemFont(14);
    // Laid out 200 wide with no height bound. The cases ask whether this layout can stand in for
    // one made in another box.
    TextLayout measure(text, box(200), font);
    // With a single line, the case limited to one line would cut nothing.
    ASSERT_GT(measure.lines().size(), 1u);
    // The width of the widest line, at most 200, and the height of all lines together.
    const Size fits = measure.size();
    auto sized = [](Size size, int lines = 0, std::optional<TextAlignment> alignment = std::nullopt) {
        TextContainer c = box(size.width, lines);
        c.size.height = size.height;
        c.alignment = alignment;
        return c;
    };
    // A box is served when it is no wider than the measure, holds the widest line and the full
    // height, and has no line limit or centring. Within those widths the line breaks stay the
    // same; at 201 a word might move up a line, and below fits.width the widest line would have to
    // break.
    struct Case {
        const char* what;
        TextContainer container;
        bool served;
    } cases[] = {
        {"the lines' own size", sized(fits), true},
        {"taller, at the measure's width", sized({200, fits.height + 50}), true},
        {"shorter than the lines", sized({fits.width, fits.height - 1}), false},
        {"narrower than the widest line", sized({fits.width - 1, fits.height}), false},
        {"wider than the measure", sized({201, fits.height}), false},
        {"with a line limit", sized(fits, 1), false},
        {"centred", sized(fits, 0, TextAlignment::Center), false},
    };
    for (const Case& c : cases) EXPECT_EQ(TextLayout(text, c.container, font).impl() == measure.impl(), c.served) << c.what;
    // What it serves is what laying the text out in that box makes.
    cache.setLimits(0, 0);
    for (const Case& c : cases) {
        if (!c.served) continue;
        // Caching is off by now, so this is laid out in its own box and can be compared line by
        // line with what the cache handed out.
        TextLayout fresh(text, c.container, font);
        // Has to stop the test on a mismatch, because the loop below indexes both lists with one
        // counter.
        ASSERT_EQ(fresh.lines().size(), measure.lines().size()) << c.what;
        EXPECT_EQ(fresh.size(), measure.size()) << c.what;
        for (std::size_t i = 0; i < fresh.lines().size(); ++i) {
            EXPECT_EQ(fresh.lines()[i].range.location, measure.lines()[i].range.location) << c.what;
            EXPECT_EQ(fresh.lines()[i].rect, measure.lines()[i].rect) << c.what;
        }
    }
}
