/*
 * Measures and draws labels without a screen and checks the sizes, the text runs and the pixels
 * that come out. Drawing goes through Renderer, which turns a view tree into an image at a given
 * scale or draws it into a Context that can record its operations. The attributed text tests
 * compare what the label was given with what it resolves to, and the drawing tests compare pixels
 * with the clip or with a second label set up the same way.
 */
#include "os/ui/Label.h"

#include <gtest/gtest.h>

#include <functional>

#include "os/gfx/Context.h"
#include "os/gfx/Image.h"
#include "os/gfx/TextLayout.h"
#include "os/ui/Renderer.h"
#include "PrintHelpers.h"

namespace {

using os::Rect;

TEST(Label, SizeThatFitsFollowsLinesAndWidth) {
    auto label = os::make<os::Label>(Rect(0, 0, 100, 20));
    label->setFont(os::Font::systemFont(15));
    label->setText("A\nB\nC");
    label->setNumberOfLines(0);
    // The expected heights are multiples of one measured line, so the test does not depend on the
    // font's real metrics.
    double line = os::sizeWithFont("A", os::Font::systemFont(15)).height;
    EXPECT_NEAR(label->sizeThatFits({100, 0}).height, 3 * line, 1e-9);
    // The text still has three lines; the limit of two cuts the height, where 0 above meant no
    // limit.
    label->setNumberOfLines(2);
    EXPECT_NEAR(label->sizeThatFits({100, 0}).height, 2 * line, 1e-9);

    label->setNumberOfLines(1);
    label->setText("a long single line of text that is wider than the label");
    EXPECT_GT(label->sizeThatFits({100, 0}).width, 100);  // one line: unconstrained width
    // With no limit on lines the text wraps, so the width offered becomes an upper bound again.
    label->setNumberOfLines(0);
    EXPECT_LE(label->sizeThatFits({100, 0}).width, 100);
}

// attributedText gives back the runs as they were set, gaps included, while resolvedText fills
// each gap from the label's own font and colour. An attribute the run does have, such as the bold
// font, wins over the label's.
TEST(Label, AttributedRunsKeepTheirAttributesAndFallBackToTheLabels) {
    auto label = os::make<os::Label>();
    label->setFont(os::Font::fontWithName("Helvetica", 13));
    label->setTextColor(os::Color::gray());
    os::AttributedString text("Deal ");
    os::TextAttributes bold;
    bold.font = os::Font::fontWithName("Helvetica-Bold", 15);
    text.append("Anchor\u2120", bold);
    label->setAttributedText(text);
    EXPECT_EQ(label->text(), "Deal Anchor\u2120");
    auto runs = label->attributedText().runs();
    ASSERT_EQ(runs.size(), 2u);
    // "Deal " with its space is five characters, so the first run starts at 0 and is 5 long.
    EXPECT_EQ(runs[0].range, (os::TextRange{0, 5}));
    EXPECT_FALSE(runs[0].attributes.font);  // no attributes of its own
    auto resolved = label->resolvedText().runs();
    ASSERT_EQ(resolved.size(), 2u);
    EXPECT_EQ(resolved[0].attributes.font->fontName(), "Helvetica");
    EXPECT_EQ(*resolved[0].attributes.color, os::Color::gray());
    EXPECT_EQ(resolved[1].attributes.font->fontName(), "Helvetica-Bold");
    // Plain text replaces the attributed text altogether rather than editing its runs.
    label->setText("plain");
    EXPECT_FALSE(label->hasAttributedText());
    EXPECT_EQ(label->accessibilityLabel(), "plain");
}

// A label cut by a clipping view draws what the clip shows of it, up to the clip's edge; one the
// clip leaves out draws nothing, though a recording context still records it.
TEST(Label, DrawsWhatItsClippingSuperviewShows) {
    // The label is 24 high in a box of 40. At 28 its top 12 points show, at -10 its bottom 14; at
    // 40 it starts on the clip's lower edge, and at -24.5 it ends half a point above the upper
    // one.
    struct Case {
        double y;
        bool shows;
    } cases[] = {{5, true}, {28, true}, {-10, true}, {40, false}, {-24.5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        auto box = os::make<os::View>(Rect(0, 0, 100, 40));
        box->setClipsToBounds(true);
        auto label = os::make<os::Label>(Rect(0, c.y, 100, 24));
        label->setFont(os::Font::boldSystemFont(20));
        label->setText("MMMMMM");
        box->addSubview(label);
        auto image = os::Renderer::imageOfView(*box, 2);
        std::size_t inked = 0;
        // The top byte of a pixel is its alpha. The box has no background set, so whatever is not
        // transparent comes from the text.
        for (auto pixel : image->pixels()) inked += (pixel >> 24) != 0;
        EXPECT_EQ(inked > 0, c.shows);

        os::Context recording({100, 40}, 2);
        recording.setRecording(true);
        os::Renderer::renderView(*box, recording);
        bool recorded = false;
        // One text operation is enough, and it is expected for the hidden labels too: recording
        // must not skip what the clip leaves out.
        for (const auto& op : recording.operations()) recorded |= op.kind == os::DrawOperation::Kind::Text;
        EXPECT_TRUE(recorded);
    }
}

// A label keeps the layout it drew between frames: after any change to what it draws, it draws
// the same pixels as a new label made with the change.
TEST(Label, DrawsEachChangeAsANewLabelWould) {
    // Shared by all three labels of a pass, so they differ just in the change and in having been
    // drawn before.
    auto setUp = [](os::Label& l) {
        l.setFont(os::Font::systemFont(14));
        l.setText("Springfield Aurelia dealer");
    };
    struct Change {
        const char* what;
        std::function<void(os::Label&)> change;
        // The alignment case asks for 300 instead, where the line has spare room and moving it to
        // the right changes the pixels.
        double width = 120;
    };
    const Change changes[] = {
        {"text", [](os::Label& l) { l.setText("Another dealer"); }},
        {"attributed text",
         [](os::Label& l) {
             os::TextAttributes red;
             red.color = os::Color::withRGBA(0.8, 0.1, 0.1, 1);
             os::AttributedString text("Deal ");
             text.append("Anchor", red);
             l.setAttributedText(text);
         }},
        {"font", [](os::Label& l) { l.setFont(os::Font::boldSystemFont(16)); }},
        {"colour", [](os::Label& l) { l.setTextColor(os::Color::withRGBA(0, 0.4, 0.8, 1)); }},
        {"highlighted",
         [](os::Label& l) {
             // The colour shows once the label is also highlighted, so both are set.
             l.setHighlightedTextColor(os::Color::withRGBA(0.9, 0.5, 0, 1));
             l.setHighlighted(true);
         }},
        {"disabled", [](os::Label& l) { l.setEnabled(false); }},
        {"alignment", [](os::Label& l) { l.setTextAlignment(os::TextAlignment::Right); }, 300},
        {"line breaks", [](os::Label& l) { l.setLineBreakMode(os::LineBreakMode::TruncateHead); }},
        {"lines", [](os::Label& l) { l.setNumberOfLines(2); }},
        {"size", [](os::Label& l) { l.setFrame(Rect(0, 0, 90, 36)); }},
        {"shrinks to fit",
         [](os::Label& l) {
             // Lets the 14 point text shrink to no less than 7 to fit the width; the factor sets
             // the limit and the flag below turns shrinking on.
             l.setMinimumScaleFactor(0.5);
             l.setAdjustsFontSizeToFitWidth(true);
         }},
    };
    for (const auto& [what, change, width] : changes) {
        SCOPED_TRACE(what);
        auto kept = os::make<os::Label>(Rect(0, 0, width, 36));
        setUp(*kept);
        os::Renderer::imageOfView(*kept, 2);  // drawn once before the change
        change(*kept);
        // Gets the same set-up and change but was not drawn in between, so it has no earlier
        // layout to reuse.
        auto fresh = os::make<os::Label>(Rect(0, 0, width, 36));
        setUp(*fresh);
        change(*fresh);
        // Left without the change. Comparing with it proves that the change is visible at all;
        // otherwise a stale layout could pass the first comparison.
        auto before = os::make<os::Label>(Rect(0, 0, width, 36));
        setUp(*before);
        auto drawn = os::Renderer::imageOfView(*kept, 2);
        EXPECT_TRUE(drawn->samePixels(*os::Renderer::imageOfView(*fresh, 2)));
        EXPECT_FALSE(drawn->samePixels(*os::Renderer::imageOfView(*before, 2)));
    }
}

}  // namespace
