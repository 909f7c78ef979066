// The style detail's rules as tables: slider stops, start pages, the page links, the HTML the
// pages build (escaped and made inert) and the gallery's start index.
#include <gtest/gtest.h>

#include "app/finder/model/ZHStyle.h"
#include "app/research/detail/ZHPageSlider.h"
#include "app/research/detail/ZHStyleController.h"
#include "app/research/detail/ZHStylePageController.h"
#include "app/research/pages/ZHColorsPage.h"
#include "app/research/pages/ZHPageHTML.h"
#include "app/research/pages/ZHPhotosPage.h"
#include "app/research/pages/ZHReviewPage.h"
#include "app/research/pages/ZHTechPage.h"
#include "app/research/pages/ZHTechTab.h"
#include "app/research/pages/ZHSpecsPage.h"
#include "app/vehicles/styles/ZVStyleFeature.h"
#include "os/testing/Testing.h"

namespace {

using Nav = os::WebViewNavigationType;
using Action = ZHPageLink::Action;

TEST(ZHPageSliderTest, TenStopsAcrossTheTrackAndTapsSnapToTheNearest) {
    // Ten pages: the slider is 380 points wider than its 28-point thumb.
    auto dots = ZHPageSlider::dotPositions(408, 9);
    ASSERT_EQ(dots.size(), 10u);
    EXPECT_EQ(dots.front(), 11);
    EXPECT_EQ(dots[1], 11 + 42);  // floor((408 - 22) / 9) = 42
    // Rounding the step down to 42 puts the last dot at 389, a few points further from the right
    // edge than the first dot is from the left.
    EXPECT_EQ(dots.back(), 11 + 9 * 42);
    EXPECT_TRUE(ZHPageSlider::dotPositions(408, 0).empty());
    struct Case { double x; long stop; };
    // Stops lie 380 / 9, about 42.2 points, apart, counted from the middle of the thumb at x = 14.
    // A tap 42 * 3.6 = 151.2 points past that is 3.58 steps along and goes to stop 4, while 42 *
    // 3.4 is 3.38 steps and goes to stop 3. Taps outside the track are held to 0 and 9.
    for (auto c : std::vector<Case>{{0, 0}, {14, 0}, {14 + 42 * 3.6, 4}, {14 + 42 * 3.4, 3}, {407, 9}, {2000, 9}, {-50, 0}})
        EXPECT_EQ(ZHPageSlider::stopForTap(c.x, 408, 28, 9), c.stop) << c.x;
}

TEST(ZHStyleControllerRulesTest, StartPageAndGalleryIndex) {
    // A remembered page wins over everything, and 0 counts as remembered. Next come the start
    // indexes 99 and 98, which lead to pages 8 and 0 whatever the subnav is. Any other start
    // index, like 2 here, is passed over and the subnav decides: 0 to 3 give pages 1, 3, 6 and 7.
    struct Case { std::optional<long> remembered, startIndex; int subnav; int page; };
    for (auto c : std::vector<Case>{{std::nullopt, std::nullopt, 0, 1}, {std::nullopt, std::nullopt, 1, 3},
                                    {std::nullopt, std::nullopt, 2, 6}, {std::nullopt, std::nullopt, 3, 7},
                                    {std::nullopt, 99, 1, 8},            {std::nullopt, 98, 3, 0},
                                    {std::nullopt, 2, 2, 6},             {5, 99, 0, 5}, {0, std::nullopt, 3, 0}})
        EXPECT_EQ(ZHStyleController::startPageFor(c.remembered, c.startIndex, c.subnav), c.page)
            << c.remembered.value_or(-1) << " " << c.startIndex.value_or(-1) << " " << c.subnav;
    // An index outside the list falls back to the first photo, and so does any index when the list
    // is empty.
    EXPECT_EQ(ZHStyleController::galleryIndex(3, 5), 3);
    EXPECT_EQ(ZHStyleController::galleryIndex(5, 5), 0);
    EXPECT_EQ(ZHStyleController::galleryIndex(-1, 5), 0);  // a colour photo missing from the assets
    EXPECT_EQ(ZHStyleController::galleryIndex(0, 0), 0);
    // The start pages above are positions in this list, and the slider's last stop is 9, so adding
    // or removing a page affects all of them.
    EXPECT_EQ(ZHStyleController::pageTitles().size(), 10u);
}

TEST(ZHPageLinkTest, SchemesNavigationTypesHostsAndFileNames) {
    // Only links to this host can turn into articles; the elsewhere.example row has the same kind
    // of file name and still leaves the app.
    const std::string site = "127.0.0.1";
    struct Case { std::string url; Nav type; Action action; bool allow; long number; std::string address; };
    // In these rows a navigation that is not a click is let through without an action, whatever
    // its scheme, and a click is not loaded by the page itself but becomes an action or nothing. A
    // clicked ".html" page on the site opens as an article with the ending ".app", except for
    // names like index, prices and features-specs, which leave with the address unchanged.
    std::vector<Case> cases = {
        {"style://200701234", Nav::LinkClicked, Action::Style, false, 200701234, ""},
        {"style://abc", Nav::LinkClicked, Action::None, false, 0, ""},
        {"style://12.5", Nav::LinkClicked, Action::None, false, 0, ""},
        {"style://200701234", Nav::Other, Action::None, true, 0, ""},  // not the shopper's click
        {"image://3/100/250", Nav::LinkClicked, Action::Image, false, 3, ""},
        {"image://3", Nav::LinkClicked, Action::Image, false, 3, ""},
        {"image://x/1/2", Nav::LinkClicked, Action::None, false, 0, ""},
        {"image://2/10/20", Nav::Other, Action::None, true, 0, ""},
        {"article://http//127.0.0.1/car/review.html", Nav::LinkClicked, Action::Article, false, 0,
         "http://127.0.0.1/car/review.app"},
        {"http://127.0.0.1/news/story.html", Nav::LinkClicked, Action::Article, false, 0, "http://127.0.0.1/news/story.app"},
        {"http://127.0.0.1/car/prices.html", Nav::LinkClicked, Action::Leave, false, 0, "http://127.0.0.1/car/prices.html"},
        {"http://127.0.0.1/index.html", Nav::LinkClicked, Action::Leave, false, 0, "http://127.0.0.1/index.html"},
        {"http://127.0.0.1/car/features-specs.html", Nav::LinkClicked, Action::Leave, false, 0,
         "http://127.0.0.1/car/features-specs.html"},
        {"http://127.0.0.1/news/story.app", Nav::LinkClicked, Action::Leave, false, 0, "http://127.0.0.1/news/story.app"},
        {"http://elsewhere.example/a.html", Nav::LinkClicked, Action::Leave, false, 0, "http://elsewhere.example/a.html"},
        {"http://127.0.0.1/news/story.html", Nav::Other, Action::None, true, 0, ""},
        {"https://127.0.0.1/news/story.html", Nav::LinkClicked, Action::None, false, 0, ""},
        {"mailto:someone@example.com", Nav::LinkClicked, Action::None, false, 0, ""},
        {"tel:5551234", Nav::Other, Action::None, true, 0, ""},
        {"", Nav::LinkClicked, Action::None, false, 0, ""},
    };
    for (const auto& c : cases) {
        // The 40 is the page's scroll offset; it matters only to image links, which carry a point.
        auto link = ZHPageLink::read(c.url, c.type, site, 40);
        EXPECT_EQ(link.action, c.action) << c.url;
        EXPECT_EQ(link.allowLoad, c.allow) << c.url;
        EXPECT_EQ(link.number, c.number) << c.url;
        EXPECT_EQ(link.url, c.address) << c.url;
    }
    // The parts are index, x, y and scale. The y of 250 counts from the top of the page, so the
    // offset of 40 gives 210 on screen. A link without these parts gets a scale of 1.
    auto image = ZHPageLink::read("image://3/100/250/175", Nav::LinkClicked, site, 40);
    EXPECT_EQ(image.point.x, 100);
    EXPECT_EQ(image.point.y, 210);  // the scroll offset taken off
    EXPECT_EQ(image.scale, 175);
    EXPECT_EQ(ZHPageLink::read("image://3", Nav::LinkClicked, site, 40).scale, 1);
}

TEST(ZHPageHTMLTest, TextsAreEscapedAndOnlyWebAddressesAreInserted) {
    // The ampersands of the entities themselves must not be escaped a second time, so "<" ends as
    // "&lt;" and not as "&amp;lt;".
    EXPECT_EQ(zhhtml::escape(std::string("Tom's <b>\"A&B\"</b>")), "Tom&#39;s &lt;b&gt;&quot;A&amp;B&quot;&lt;/b&gt;");
    // The address is inserted into an HTML attribute, so its ampersand has to be escaped as well.
    EXPECT_EQ(zhhtml::webAddress(std::string("https://video.example/v?a=1&b=2")), "https://video.example/v?a=1&amp;b=2");
    // A script address, another scheme and a missing value all give an empty text, so a caller can
    // drop the whole element.
    EXPECT_EQ(zhhtml::webAddress(std::string("javascript:alert(1)")), "");
    EXPECT_EQ(zhhtml::webAddress(std::string("ftp://x/y")), "");
    EXPECT_EQ(zhhtml::webAddress(std::nullopt), "");
}

TEST(ZHReviewPageTest, ReviewFragmentsInOrderAndTheNoReviewForm) {
    auto page = os::make<ZHReviewPage>();
    auto noReview = ZHStyle::initWithDictionary(os::Dictionary{{"styleId", 7}, {"year", 2015}});
    page->setStyle(noReview);
    auto html = *page->html();
    // The closing tags are part of the expected text, which shows that nothing follows the
    // message.
    EXPECT_NE(html.find("<h1>Zemvale does not yet have a review for this vehicle</h1></div></body></html>"), std::string::npos);
    EXPECT_NE(html.find("</div/></div>"), std::string::npos);  // the template's own markup, unchanged

    auto reviewed = ZHStyle::initWithDictionary(os::Dictionary{{"styleId", 7}, {"year", 2015}});
    reviewed->setEditorialReviewFromDict(os::Dictionary{
        {"editorialReview", os::Dictionary{{"pro", "<li>Roomy</li>"},
                                           {"con", "<li onmouseover='x()'>Loud</li><script>bad()</script>"},
                                           {"whatsNew", "<p>New grille</p>"},
                                           {"safety", "<p>Six airbags</p>"}}}});
    page->setStyle(reviewed);
    // The same page object is used for both styles, so the HTML must be built from the new style
    // and not kept from the first call.
    html = *page->html();
    auto at = [&](const std::string& s) { return html.find(s); };
    EXPECT_NE(at("<h1 class='title-pros'>PROS</h1><li>Roomy</li>"), std::string::npos);
    // The event attribute and the script element are removed while the list item and its text
    // stay. The "<div" directly after it shows that nothing of the script is left in between.
    EXPECT_NE(at("<h1 class='title-cons'>CONS</h1><li>Loud</li><div"), std::string::npos);
    EXPECT_EQ(at("bad()"), std::string::npos);
    // Comparing the two positions checks the order of the sections; the year in the heading comes
    // from the style.
    EXPECT_LT(at("<h1>What's New for 2015?</h1><p>New grille</p>"), at("<h1>Safety</h1><p>Six airbags</p>"));
    EXPECT_EQ(at("<h1>Introduction</h1>"), std::string::npos);  // empty sections are left out
    EXPECT_NE(at("</div></body></html>"), std::string::npos);
}

TEST(ZHColorsPageTest, CaptionsAvailabilityMarksAndTileSizes) {
    // Sets exactly one of the two flags and gives the color no photo, so the captions below differ
    // only by exterior or interior.
    auto color = [](bool exterior, const char* name) {
        auto f = os::make<ZVStyleFeature>();
        f->setName(std::string(name));
        f->setIsExterior(exterior);
        f->setIsInterior(!exterior);
        return f;
    };
    // Only exterior colors are marked when their photo is missing; an interior color keeps its
    // plain name.
    EXPECT_EQ(ZHColorsPage::captionFor(*color(true, "Deep Blue")), "Deep Blue (Photo not available)");
    EXPECT_EQ(ZHColorsPage::captionFor(*color(false, "Ash Cloth")), "Ash Cloth");
    EXPECT_EQ(ZHColorsPage::carouselContentPaddingForOrientation(os::InterfaceOrientation::LandscapeLeft), 8);
    EXPECT_EQ(ZHColorsPage::carouselContentPaddingForOrientation(os::InterfaceOrientation::Portrait), 60);
    EXPECT_EQ(ZHPhotosPage::tileSizeFor(true), (os::Size{220, 147}));
    EXPECT_EQ(ZHPhotosPage::tileSizeFor(false), (os::Size{229, 153}));
    EXPECT_EQ(ZHTechTab::availabilityImageName(3), "tech_standard_graphic.png");
    EXPECT_EQ(ZHTechTab::availabilityImageName(7), "tech_notavail_graphic.png");
}

TEST(ZHTechPageTest, TheSelectedTechnologyWithItsMarkupMadeInertItsListsUnderHeadingsAndOnlyWebVideos) {
    // One technology fills every list the page can show, and each holds something to handle:
    // markup in the name, a script in the description, an empty feature, an ampersand in a style
    // name and a video with a script address.
    auto style = ZHStyle::initWithDictionaryForTablet(
        os::Dictionary{{"styleId", 7},
                       {"technologies",
                        os::Array{os::Dictionary{
                            {"name", "Lane <Keep> Assist"},
                            {"availability", "Included"},
                            {"description", "<p>Keeps <b>you</b> in lane</p><script>steal()</script>"},
                            {"features", os::Array{"camera based", "", "works above 40 mph"}},
                            {"styles", os::Array{os::Dictionary{{"name", "Base & Sport"}, {"styleId", 101}},
                                                 os::Dictionary{{"name", "Touring"}, {"styleId", 102}}}},
                            {"articles", os::Array{os::Dictionary{{"title", "How it works"}, {"path", "http//127.0.0.1/t/lane.html"}}}},
                            {"videos", os::Array{os::Dictionary{{"videoId", "1"}, {"videoUrl", "https://video.example/lane?a=1&b=2"}},
                                                 os::Dictionary{{"videoId", "2"}, {"videoUrl", "javascript:alert(1)"}}}}}}}},
        true);
    auto page = os::make<ZHTechPage>();
    // No index is set before the first HTML is built, so the page starts with the first
    // technology.
    page->setStyle(style);
    auto html = *page->html();
    auto has = [&](const std::string& s) { return html.find(s) != std::string::npos; };
    // The name is plain text and is escaped, while the description is HTML and keeps its harmless
    // tags. The page puts its own paragraph around it, hence the doubled "<p>".
    EXPECT_TRUE(has("<h1>Lane &lt;Keep&gt; Assist</h1><p><p>Keeps <b>you</b> in lane</p>"));
    EXPECT_FALSE(has("steal()"));
    // The empty feature is skipped and the others get a capital first letter.
    EXPECT_TRUE(has("<h2>This model includes</h2><ul><li>Camera based</li><li>Works above 40 mph</li></ul>"));
    EXPECT_TRUE(has("<h2>Available on models</h2><ul class='button'><li"));
    EXPECT_TRUE(has("<h2>Related Articles</h2><ul class='button'><li"));
    EXPECT_TRUE(has("<h2>Related Videos</h2><ul class='video'><li><embed"));
    EXPECT_TRUE(has("<li onclick=\"javascript:window.location='style://101';\">Base &amp; Sport</li>"));
    EXPECT_TRUE(has("window.location='style://102';"));
    // The path has no colon after "http"; ZHPageLink puts it back when it reads the article link.
    EXPECT_TRUE(has("window.location='article://http//127.0.0.1/t/lane.html';\">How it works</li>"));
    EXPECT_TRUE(has("src='https://video.example/lane?a=1&amp;b=2'"));
    EXPECT_FALSE(has("alert(1)"));
    EXPECT_EQ(page->pageNameForTracking(), "new_model_mydp_tech");
    // Videos without a web address leave the whole list out.
    auto noWebVideo = ZHStyle::initWithDictionaryForTablet(
        os::Dictionary{{"styleId", 8},
                       {"technologies", os::Array{os::Dictionary{{"name", "Bluetooth"},
                                                                 {"availability", "Available"},
                                                                 {"videos", os::Array{os::Dictionary{{"videoId", "3"}}}}}}}},
        true);
    page->setStyle(noWebVideo);
    // The index is chosen anew after the style changes, since the new style has its own list of
    // technologies.
    page->setSelectedIndex(0);
    // The heading goes together with its list, so a video without an address must not leave an
    // empty section behind.
    EXPECT_EQ(page->html()->find("Related Videos"), std::string::npos);
    EXPECT_EQ(page->html()->find("<h2>"), std::string::npos) << "an available technology lists no features";
    page->setStyle(style);
    // The style has a single technology, so 0 is its only valid index.
    page->setSelectedIndex(5);  // beyond the technologies: nothing selected, an empty page
    EXPECT_FALSE(page->selectedTech());
    EXPECT_FALSE(page->html()->find("<h1>") != std::string::npos);
}

TEST(ZHSpecsPageTest, StillReviewingWithoutTheThreeGroups) {
    auto page = os::make<ZHSpecsPage>();
    // The style holds nothing but its id, so none of the groups the page needs can be found.
    page->setStyle(ZHStyle::initWithDictionaryForTablet(os::Dictionary{{"styleId", 7}}, true));
    EXPECT_NE(page->html()->find("<h1>Zemvale is still reviewing the features and specs of this vehicle</h1></body></html>"),
              std::string::npos);
    // The page keeps a selected group even when it has no groups to show.
    EXPECT_EQ(page->selectedGroup(), "Mechanical");
    const auto& body = ZHSpecsPage::shotCodeByFeatureName().at("Body");
    // The order of the codes within a feature matters: "FQN" has to stand before "r34" in the same
    // list.
    EXPECT_LT(std::find(body.begin(), body.end(), "FQN"), std::find(body.begin(), body.end(), "r34"));
}

}  // namespace
