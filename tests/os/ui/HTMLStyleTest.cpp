// Styled pages in the web view: the blocks and runs read from the markup, the style sheet's
// declarations and the boxes laid out from them.
#include <gtest/gtest.h>

#include "os/gfx/Font.h"
#include "os/testing/Testing.h"
#include "os/ui/HTMLDocument.h"
#include "os/ui/HTMLStyle.h"
#include "os/ui/ScrollView.h"
#include "os/ui/WebView.h"
#include "os/ui/Window.h"

namespace {

using os::HTMLStyleSheet;

// Four rules, for body, h3, p and a, shared by the parsing test and the layout tests. The numbers
// expected below (14 of padding, 20 of line height, margins of 5 and 10) come from here, so a
// change to the sheet has to be carried into both.
const char* const kSheet =
    "body {font-family: \"HelveticaNeue\"; font-size: 13px; color: #565859; padding-left: 14px; margin-left: 0px; } "
    "h3{font-family: \"Helvetica\"; font-size: 17px; color:#999999; margin-top: 10px; margin-bottom: 0px; "
    "padding-top: 0px; } p {margin-top: 5px; margin-bottom: 0px; padding-top: 0px; line-height: 20px} a {color: "
    "#565859; text-decoration: none}";

// Puts the shared sheet in front of the body. Without a style element the web view gives no styled
// boxes, as the last test shows.
std::string page(const std::string& body) {
    return std::string("<html><style type=\"text/css\">") + kSheet + "</style><body>" + body + "</body></html>";
}

TEST(HTMLBlocks, HeadingsParagraphsListsBreaksAndInlineLooks) {
    auto doc = os::HTMLDocument::parse(
        "<h3></h3><p>A <b>roomy</b>,\n  <i>quiet</i> <a href=\"/x\">sedan</a>.</p>loose <em>text</em>"
        "<ul><li>One</li><li>Two<br>lines</li></ul><p>  </p><h2>End</h2>");
    // The five blocks are the paragraph, the loose text, two list items and the h2.
    ASSERT_EQ(doc.blocks().size(), 5u);
    const auto& p = doc.blocks()[0];
    EXPECT_EQ(p.element, "p");
    EXPECT_EQ(p.text(), "A roomy, quiet sedan.");
    // The runs are "A ", "roomy", ", ", "quiet", " ", "sedan" and ".": each change of look or link
    // starts a new one. The line break and the spaces after the comma fold into one space.
    ASSERT_EQ(p.runs.size(), 7u);
    EXPECT_EQ(p.runs[1], (os::HTMLRun{"roomy", true, false, std::nullopt}));
    EXPECT_EQ(p.runs[3], (os::HTMLRun{"quiet", false, true, std::nullopt}));
    EXPECT_EQ(p.runs[5], (os::HTMLRun{"sedan", false, false, std::string("/x")}));
    // Text outside a block element gets a block of its own with an empty element name.
    EXPECT_EQ(doc.blocks()[1].element, "");
    EXPECT_EQ(doc.blocks()[1].text(), "loose text");
    EXPECT_EQ(doc.blocks()[2].element, "li");
    EXPECT_EQ(doc.blocks()[2].listDepth, 1);
    EXPECT_EQ(doc.blocks()[3].text(), "Two\nlines");
    // The empty paragraph and the empty heading give no block.
    EXPECT_EQ(doc.blocks()[4].element, "h2");
    EXPECT_FALSE(doc.hasStyleSheet());
}

TEST(HTMLStyleSheet, ReadsTheDeclarationsTheViewDraws) {
    auto sheet = HTMLStyleSheet::parse(kSheet);
    ASSERT_EQ(sheet.rules().size(), 4u);
    auto body = sheet.bodyStyle();
    EXPECT_EQ(body.fontFamily, "HelveticaNeue");
    EXPECT_EQ(body.fontSize, 13);
    EXPECT_EQ(body.color, os::Color::fromHex(0x565859));
    EXPECT_EQ(body.paddingLeft, 14);
    EXPECT_EQ(body.marginLeft, 0);
    EXPECT_EQ(body.marginTop, 8);  // the default the sheet leaves
    auto h3 = sheet.styleFor("h3");
    // The sheet sets the family but no weight; the bold face comes from the heading's own default.
    EXPECT_EQ(h3.font().fontName(), "Helvetica-Bold");
    EXPECT_EQ(h3.fontSize, 17);
    EXPECT_EQ(h3.color, os::Color::fromHex(0x999999));
    EXPECT_EQ(h3.marginTop, 10);
    EXPECT_EQ(h3.marginBottom, 0);
    auto p = sheet.styleFor("p");
    EXPECT_EQ(p.font().fontName(), "HelveticaNeue");
    EXPECT_EQ(p.lineHeight, 20);
    EXPECT_EQ(p.marginTop, 5);
    // A link starts from the style of the text around it, and the "a" rule is laid over that. With
    // an empty sheet, the underline stays on.
    auto link = sheet.linkStyle(p);
    EXPECT_EQ(link.color, os::Color::fromHex(0x565859));
    EXPECT_FALSE(link.underline);
    EXPECT_TRUE(HTMLStyleSheet::parse("").linkStyle(p).underline);

    // Values and rules the view cannot use are skipped, never an error.
    auto odd = HTMLStyleSheet::parse(
        "/* c */ p, .x, div#y { color: rgb(1, 2, 3); font-size: -4px; margin: 2px 4px; line-height: 1.5; } "
        "@media print { p { color: red } } h1 { font-size: 99999px; font-weight: 700 } broken { color: ");
    // Of the three selectors only "p" is used, and the red inside "@media print" is not applied.
    // The negative font size is ignored, which leaves 16, and the line height of 1.5 is taken
    // times that: 24. "margin: 2px 4px" sets 2 at the top and 4 at the left.
    auto op = odd.styleFor("p");
    EXPECT_EQ(op.color, os::Color::fromRGB255(1, 2, 3));
    EXPECT_EQ(op.fontSize, 16);
    EXPECT_EQ(op.marginTop, 2);
    EXPECT_EQ(op.marginLeft, 4);
    EXPECT_EQ(op.lineHeight, 24);
    // An oversized font is held to 200 rather than skipped.
    EXPECT_EQ(odd.styleFor("h1").fontSize, 200);
    EXPECT_TRUE(odd.styleFor("h1").bold);
    for (const char* bad : {"#12", "#gggggg", "rgb(1,2)", "rgb(1,2,3,4)", "chartreuse-ish", ""})
        EXPECT_FALSE(HTMLStyleSheet::parseColor(bad)) << bad;
    // Each digit of the short form is doubled, so "#abc" reads as AABBCC.
    EXPECT_EQ(HTMLStyleSheet::parseColor("#abc"), os::Color::fromHex(0xAABBCC));
}

class StyledWebViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = os::make<os::Window>(os::Rect(0, 0, 375, 667));
        web = os::make<os::WebView>(os::Rect(0, 0, 375, 667));
        window->addSubview(web);
    }
    // The order matters: loading has to settle before layout, and the boxes are read only after
    // layout. The same web view is reused, so a second call replaces the page shown before.
    std::vector<os::WebView::StyledBox> show(const std::string& html) {
        web->loadHTMLStringBaseURL(html, nullptr);
        os::testing::runUntilIdle();
        web->layoutIfNeeded();
        return web->styledBoxes();
    }
    os::Ref<os::Window> window;
    os::Ref<os::WebView> web;
};

TEST_F(StyledWebViewTest, BlocksAreLaidOutWithTheSheetsFontsAndBoxes) {
    auto boxes = show(page("<h3></h3><p>Summary with <b>bold</b> and <a href=\"http://x.test/\">a link</a>.</p>"
                           "<h3>Pros</h3><p>Quiet</p>"));
    ASSERT_EQ(boxes.size(), 3u);
    // What the sheet's 20-point line adds to the font's natural height. Taking it from the font
    // keeps the expected positions independent of its exact metrics.
    const double extra = 20 - os::Font::fontWithName("HelveticaNeue", 13).lineHeight();
    ASSERT_GT(extra, 0);
    // The summary: 8 from the body's top margin (larger than the paragraph's 5), half the extra
    // line height above the line; 14 in from the body's padding.
    EXPECT_EQ(boxes[0].element, "p");
    EXPECT_DOUBLE_EQ(boxes[0].frame.origin.x, 14);
    EXPECT_DOUBLE_EQ(boxes[0].frame.origin.y, 8 + extra / 2);
    // The left side has the sheet's padding of 14 with a margin of 0; the right side keeps the
    // default margin of 8. That leaves 353.
    EXPECT_DOUBLE_EQ(boxes[0].frame.size.width, 375 - 14 - 8);
    const auto& runs = boxes[0].text.runs();
    // The link is drawn as the text around it (the sheet's "a" rule), so the runs merge.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].attributes.font->fontName(), "HelveticaNeue");
    EXPECT_EQ(runs[0].attributes.font->pointSize(), 13);
    EXPECT_EQ(runs[0].attributes.color, os::Color::fromHex(0x565859));
    EXPECT_DOUBLE_EQ(runs[0].attributes.paragraphStyle->lineSpacing, extra);
    EXPECT_EQ(runs[1].attributes.font->fontName(), "HelveticaNeue-Bold");
    EXPECT_EQ(boxes[0].text.substringText(runs[2].range), " and a link.");
    EXPECT_EQ(runs[2].attributes.underline, false);
    EXPECT_EQ(runs[2].attributes.color, os::Color::fromHex(0x565859));
    // The heading: one 20-point line, then its own 10-point top margin.
    EXPECT_EQ(boxes[1].element, "h3");
    EXPECT_DOUBLE_EQ(boxes[1].frame.origin.y, 8 + 20 + 10);
    EXPECT_EQ(boxes[1].text.runs()[0].attributes.font->fontName(), "Helvetica-Bold");
    EXPECT_EQ(boxes[1].text.runs()[0].attributes.font->pointSize(), 17);
    EXPECT_EQ(boxes[1].text.runs()[0].attributes.color, os::Color::fromHex(0x999999));
    double h3Line = os::Font::fontWithName("Helvetica-Bold", 17).lineHeight();
    // 38 is the heading's top from above. Its bottom margin is 0, so next come its line, the
    // paragraph's 5-point top margin and half the extra line height.
    EXPECT_DOUBLE_EQ(boxes[2].frame.origin.y, 38 + h3Line + 5 + extra / 2);
    // The content reaches past the last box, so the end of the page can be scrolled into view.
    EXPECT_GT(web->scrollView()->contentSize().height, boxes[2].frame.maxY());
    EXPECT_EQ(web->pageText(), "Summary with bold and a link.\nPros\nQuiet");
}

TEST_F(StyledWebViewTest, LongParagraphsWrapAndAPageWithoutStyleStaysPlainText) {
    std::string words;
    // 400 words of five characters each, the space included, make 2000 characters, enough to fill
    // more than ten 20-point lines at this width.
    for (int i = 0; i < 400; ++i) words += "word ";
    auto boxes = show(page("<p>" + words + "</p><ul><li>item</li></ul>"));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_GT(boxes[0].frame.size.height, 20 * 10);
    EXPECT_GT(boxes[1].frame.origin.x, 14);  // list items are indented
    // The bullet is part of the box's text, not drawn apart from it.
    EXPECT_EQ(boxes[1].text.string(), "\u2022 item");
    EXPECT_TRUE(show("<p>Plain</p>").empty());
    EXPECT_EQ(web->pageText(), "Plain");
}

}  // namespace
