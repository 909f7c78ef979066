// One style on the tablet by every road that shows it: the finder's Model Years drawer, its
// breadcrumb and the styles found cover one range, each style once; the grid tile, the style pages
// opened from it, the year and trim picker and the recently viewed tile show the same price under a
// caption that says what it is, the same review and specifications, and the same year.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "LaunchTestSupport.h"
#include "app/core/NumberFormatterPrice.h"
#include "app/core/ZVServices.h"
#include "app/finder/ZHFinderController.h"
#include "app/finder/model/ZHStyle.h"
#include "app/finder/model/ZHYearTrimResult.h"
#include "app/finder/tray/ZHAvailableFacetRangeController.h"
#include "app/finder/tray/ZHFacetsController.h"
#include "app/research/detail/ZHStyleController.h"
#include "app/research/detail/ZHYearTrimController.h"
#include "app/research/grid/ZHListLabel.h"
#include "app/research/grid/ZHOverviewCardView.h"
#include "app/research/grid/ZHReviewCardView.h"
#include "app/research/grid/ZHSpecCardView.h"
#include "app/research/grid/ZHStyleGridTile.h"
#include "app/shell/roots/ZHHomeController.h"
#include "app/shell/services/ZVShellFinder.h"
#include "app/widgets/carousel/ZCCarouselView.h"
#include "app/widgets/labels/ZCVariableFontsLabel.h"
#include "os/device/LocationDriver.h"
#include "os/testing/UIDriver.h"
#include "os/ui/Button.h"
#include "os/ui/Window.h"

namespace {

class OneStyleEveryRoadTabletLaunchTest : public LaunchTest {
protected:
    std::unique_ptr<os::HeadlessHost> start() {
        os::LocationDriver::setAuthorizationStatus(os::kAuthorizationStatusAuthorizedAlways);
        os::LocationDriver::moveTo(39.7990, -89.6650);  // Springfield
        auto host = launch({.device = "tablet"});
        pass(*host);
        return host;
    }
    void pass(os::HeadlessHost& host, int rounds = 4) {
        for (int i = 0; i < rounds; ++i) {
            os::testing::advance(1);
            host.runUntilIdle();
            os::testing::waitForIdle();
            os::testing::UIDriver(host.keyWindow()).layout();
        }
    }
    static os::Ref<ZHStyleGridTile> tileOf(os::testing::UIDriver& ui, const std::function<bool(const ZHStyle&)>& match) {
        for (const auto& tile : ui.findAllOf<ZHStyleGridTile>())
            if (auto s = tile->style(); s && !tile->isHidden() && match(*s)) return tile;
        return nullptr;
    }
    // The year the picker shows in its middle tile, and the one its foot line starts with.
    static std::pair<std::string, std::string> pickerYears(const ZHYearTrimController& picker) {
        std::string heading, foot;
        const auto& years = picker.yearTrimResult() ? picker.yearTrimResult()->yearPhotos() : std::nullopt;
        if (years && picker.selectedYearIndex() < years->size())
            heading = std::to_string((*years)[picker.selectedYearIndex()]->year().value_or(0));
        if (auto label = picker.styleLabel(); label && !label->contents().empty()) foot = label->contents().front().substr(0, 4);
        return {heading, foot};
    }
};

TEST_F(OneStyleEveryRoadTabletLaunchTest, TheTileTheStylePagesThePickerAndTheRecentTileAgree) {
    auto host = start();
    ASSERT_TRUE(gateOpened);
    os::testing::UIDriver ui(host->keyWindow());
    auto home = std::dynamic_pointer_cast<ZHHomeController>(host->keyWindow()->rootViewController());
    ASSERT_TRUE(home);
    auto section = home->controllerForIndexInitNew(0, false);
    auto finder = std::dynamic_pointer_cast<ZHFinderController>(section);
    ASSERT_TRUE(finder && finder->facetsController());

    // Aurelia over the model years: the breadcrumb, the slider's segments and the styles found
    // span the catalogue's years, and no style comes twice.
    ASSERT_TRUE(ui.tapLabel("Aurelia"));
    pass(*host);
    ASSERT_TRUE(ui.tapLabel("Year"));
    pass(*host, 1);
    ASSERT_TRUE(ui.tapLabel("Model Years"));
    pass(*host);
    auto drawers = finder->facetsController()->drawerControllers();
    ASSERT_EQ(drawers.size(), 5u);
    auto years = std::dynamic_pointer_cast<ZHYearDrawer>(drawers[4]);
    ASSERT_TRUE(years && years->slider);
    EXPECT_EQ(years->slider->rangeValue(), (_ZVRangeSliderValue{2012, 2016}));
    EXPECT_TRUE(ui.findByText("2012 - 2016"));
    std::vector<std::string> shown;
    for (const auto& label : years->slider->markerLabels())
        if (label->superview() && years->slider->bounds().contains(label->frame())) shown.push_back(label->text());
    EXPECT_EQ(shown, (std::vector<std::string>{"2012", "2013", "2014", "2015", "2016"}));
    ASSERT_FALSE(finder->styles().empty());
    std::set<std::pair<long long, int>> seen;
    for (const auto& s : finder->styles()) {
        EXPECT_GE(s->year().value_or(0), 2012);
        EXPECT_LE(s->year().value_or(0), 2016);
        EXPECT_TRUE(seen.insert({s->styleId().value_or(0), s->publicationState()}).second)
            << s->year().value_or(0) << " " << s->subModelName().value_or("") << " twice";
    }
    ASSERT_TRUE(ui.tapLabel("Close Tray"));
    pass(*host);

    // The 2015 sedan hybrid's tile: its price says what it is; its review and specifications.
    auto isIt = [](const ZHStyle& s) { return s.subModelName() == std::optional<std::string>("Sedan Hybrid") && s.year() == 2015; };
    auto tile = tileOf(ui, isIt);
    ASSERT_TRUE(tile);
    auto style = tile->style();
    ASSERT_EQ(style->publicationState(), 0);
    const std::string price = tile->overviewCard->priceVal->text();
    EXPECT_EQ(price, formatPrice(static_cast<double>(style->msrp()) + style->destination().value_or(0)).value_or("?"));
    EXPECT_EQ(tile->overviewCard->priceCaption->text(), "Total MSRP");
    ASSERT_TRUE(ui.tapLabel("Reviews"));
    pass(*host, 2);
    EXPECT_FALSE(tile->reviewCard->pros().empty());
    ASSERT_TRUE(ui.tapLabel("Specs"));
    pass(*host, 2);
    EXPECT_FALSE(tile->specCard->engineContentLabel->items().empty());
    EXPECT_FALSE(tile->specCard->utilityContentLabel->items().empty());
    ASSERT_TRUE(ui.tapLabel("Overview"));
    pass(*host, 2);

    // Its style pages: the same year, review and specifications.
    finder->presentStyleFromRectAnimated(style, os::Rect(0, 0, 100, 100), false);
    pass(*host);
    auto detail = std::dynamic_pointer_cast<ZHStyleController>(finder->styleController());
    ASSERT_TRUE(detail && detail->style());
    EXPECT_EQ(detail->styleLabel()->text().substr(0, 5), "2015 ");
    EXPECT_EQ(detail->style()->pros(), style->pros());
    EXPECT_EQ(detail->style()->performance(), tile->specCard->engineContentLabel->items());
    EXPECT_EQ(detail->style()->specs(), tile->specCard->utilityContentLabel->items());

    // The picker: 2015 at its head and foot, and the tile's style at the tile's price.
    if (ui.findByLabel("Help Overlay")) { ASSERT_TRUE(ui.tapLabel("Help Overlay")); }
    pass(*host, 1);
    ui.tap(detail->changeTrimButton());
    pass(*host);
    auto picker = detail->openedZHYearTrimController();
    ASSERT_TRUE(picker);
    EXPECT_EQ(pickerYears(*picker), (std::pair<std::string, std::string>{"2015", "2015"}));
    auto trim = picker->yearTrimResult()->selectedTrim();
    ASSERT_TRUE(trim && trim->selectedStyle());
    EXPECT_EQ(trim->selectedStyle()->styleId(), style->styleId());
    EXPECT_EQ(formatPrice(static_cast<double>(trim->selectedStyle()->price())).value_or(""), price);
    ASSERT_TRUE(ui.tapLabel("Done"));
    pass(*host);
    EXPECT_FALSE(detail->openedZHYearTrimController());
    EXPECT_EQ(detail->style()->year(), 2015);
    auto service = zvService<ZVShellFinder>();
    ASSERT_TRUE(service && service->dismissStyleDetail(section));
    pass(*host, 2);

    // The recently viewed tile of the same style: a caption for its kind of price, and for a new
    // style the tile's figure.
    ASSERT_TRUE(ui.tapLabel("Recent"));
    pass(*host);
    auto recent = tileOf(ui, [&](const ZHStyle& s) { return s.styleId() == style->styleId(); });
    ASSERT_TRUE(recent);
    auto kept = recent->style();
    bool isNew = kept->publicationState() == 0 || kept->publicationState() == 3;
    EXPECT_EQ(recent->overviewCard->priceCaption->text(), isNew ? "Total MSRP" : "Used GRP");
    EXPECT_EQ(recent->overviewCard->priceVal->text(), kept->displayPrice().value_or(""));
    if (isNew) { EXPECT_EQ(recent->overviewCard->priceVal->text(), price); }

    // Another year in the picker, Done at once: head, foot and the year applied agree.
    ASSERT_TRUE(ui.tapLabel("Find"));
    pass(*host);
    finder->presentStyleFromRectAnimated(style, os::Rect(0, 0, 100, 100), false);
    pass(*host);
    detail = std::dynamic_pointer_cast<ZHStyleController>(finder->styleController());
    ASSERT_TRUE(detail);
    ui.tap(detail->changeTrimButton());
    pass(*host);
    picker = detail->openedZHYearTrimController();
    ASSERT_TRUE(picker && picker->yearCarousel());
    ui.drag(picker->yearCarousel(), {300, 0});  // the finger to the right: the year before
    ui.finishScrolling(picker->yearCarousel());
    EXPECT_EQ(pickerYears(*picker), (std::pair<std::string, std::string>{"2014", "2014"}));
    ASSERT_TRUE(ui.tapLabel("Done"));
    pass(*host);
    EXPECT_FALSE(detail->openedZHYearTrimController());
    EXPECT_EQ(detail->style()->year(), 2014);
    EXPECT_EQ(detail->styleLabel()->text().substr(0, 5), "2014 ");
}

}  // namespace
