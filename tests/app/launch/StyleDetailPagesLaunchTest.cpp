// The tablet style detail's research pages that replace the plain ones, as the launched
// application installs them.
#include <gtest/gtest.h>

#include "TabletLaunchTest.h"
#include "app/finder/model/ZHFinderRepository.h"
#include "app/finder/model/ZHStyle.h"
#include "app/research/detail/ZHStyleController.h"
#include "app/pricing/ZVIncentiveGroups.h"
#include "app/pricing/lre/ZVStyleLRE.h"
#include "app/pricing/screens/summary/ZVPriceSummaryController.h"
#include "app/research/incentives/ZHIncentivesPage.h"
#include "app/research/incentives/ZVLREPieChartController.h"
#include "app/research/safety/ZHSafetyPage.h"
#include "kits/plot/PieChart.h"
#include "kits/plot/PlotTextLayer.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/TableView.h"
#include "app/reviews/safety/ZVIIHSRatingView.h"
#include "app/reviews/safety/ZVNHTSARatingView.h"
#include "app/shell/assembly/ZVSceneRegistry.h"
#include "os/device/LocationDriver.h"
#include "os/testing/SnapshotCheck.h"
#include "os/testing/UIDriver.h"
#include "os/ui/Label.h"
#include "os/ui/ScrollView.h"
#include "os/ui/SegmentedControl.h"
#include "os/ui/Storyboard.h"
#include "os/ui/Window.h"
#include "tests/app/TrackingLog.h"

namespace {

// Opens the tablet style screen with a chosen style, moves it to the safety or incentives page
// through the segment control and compares that page with the style's own data. The pages read
// their ratings, offers and costs from the style, so the tests change the style or script the back
// end first and then make the page load or update. Requests and log lines are cleared just before
// the step under test, so exact counts belong to that step alone. A last test needs no launch and
// checks the tax credit text and the pie chart's lookups directly.
class StyleDetailPagesLaunchTest : public TabletLaunchTest {
protected:
    std::unique_ptr<os::HeadlessHost> start() { return startAt(39.8100, -89.6500); }
    // Sets no start index, so tests do not rely on the page it opens on and go to theirs with
    // goTo(). Null means the scene was not a ZHStyleController.
    os::Ref<ZHStyleController> open(os::HeadlessHost& host, os::Ref<ZHStyle> style) {
        auto screen = os::cast<ZHStyleController>(
            os::Storyboard::named("iPad_StyleDetail")->instantiateViewControllerWithIdentifier("Style"));
        if (!screen) return nullptr;
        screen->setStyle(std::move(style));
        screen->setSubnav(0);
        auto root = host.keyWindow()->rootViewController();
        root->addChildViewController(screen);
        screen->view()->setFrame(root->view()->bounds());
        root->view()->addSubview(screen->view());
        screen->didMoveToParentViewController(root.get());
        settle(host);
        return screen;
    }
    // Selects the segment, sends its event and lets the slide finish. Null stands for two cases, a
    // page of another type and anything but exactly one visible page, so one ASSERT_TRUE at the
    // caller covers both.
    template <class Page> os::Ref<Page> goTo(os::HeadlessHost& host, ZHStyleController& screen, int index) {
        screen.pageSegments()->setSelectedSegmentIndex(index);
        screen.pageSegments()->sendActionsForControlEvents(os::ControlEventValueChanged);
        host.runFor(0.6);
        settle(host);
        auto pages = screen.visiblePages();
        return pages.size() == 1 ? os::cast<Page>(pages[0]) : nullptr;
    }
};

TEST_F(StyleDetailPagesLaunchTest, SafetyPageShowsTheStylesRatingsAndFeatures) {
    auto host = start();
    auto board = os::Storyboard::named("iPad_StyleDetail");
    ASSERT_TRUE(board);
    EXPECT_TRUE(os::cast<ZHSafetyPage>(board->instantiateViewControllerWithIdentifier("Safety Ratings")));
    auto screen = open(*host, styleNamedOrFirst("Ferro", 2015));
    ASSERT_TRUE(screen && screen->loaded());
    screen->helpOverlayTapped();
    host->runFor(0.4);
    auto page = goTo<ZHSafetyPage>(*host, *screen, 5);
    ASSERT_TRUE(page);
    // Read back from the page, so the rows are compared with the style the page actually drew.
    auto style = page->style();
    ASSERT_TRUE(style && style->iihsRating() && style->nhtsaRating());
    // One row for each rating: a style with five ratings must give five subviews, tested or not.
    EXPECT_EQ(page->iihsContainer()->subviews().size(), style->iihsRating()->size());
    EXPECT_EQ(page->nhtsaContainer()->subviews().size(), style->nhtsaRating()->size());
    // The fixture's year: a rating text without ":::" and one without a value read as not tested.
    std::vector<std::string> notTested;
    // The label and the stars in a row are found by type. Both must be present, or the row's title
    // could not be matched to its rating.
    for (const auto& row : page->nhtsaContainer()->subviews()) {
        os::Ref<os::Label> title;
        os::Ref<ZVNHTSARatingView> stars;
        for (const auto& v : row->subviews()) {
            if (auto l = std::dynamic_pointer_cast<os::Label>(v)) title = l;
            if (auto s = std::dynamic_pointer_cast<ZVNHTSARatingView>(v)) stars = s;
        }
        ASSERT_TRUE(title && stars);
        // A visible not-available view marks the row as untested. Titles are gathered in subview
        // order, so the expected list depends on order as well as content.
        if (!stars->notAvailableView()->isHidden()) notTested.push_back(title->text());
    }
    EXPECT_EQ(notTested, (std::vector<std::string>{"Side Crash", "Rollover Resistance"}));
    EXPECT_GT(page->scroller()->contentSize().height, 12);
    EXPECT_TRUE(os::testing::matchesReference(host->snapshot(), "tests/app/launch/reference/style_detail_safety.png"));
}

TEST_F(StyleDetailPagesLaunchTest, IncentivesPageLoadsItsFourPartsAndRefetchesOnAZipChange) {
    auto host = start();
    auto screen = open(*host, styleNamedOrFirst("Ferro", 2015));
    ASSERT_TRUE(screen && screen->loaded());
    screen->helpOverlayTapped();
    host->runFor(0.4);
    auto page = goTo<ZHIncentivesPage>(*host, *screen, 1);
    ASSERT_TRUE(page);
    host->runFor(0.5);
    settle(*host);
    auto style = page->style();
    ASSERT_TRUE(style);
    EXPECT_FALSE(page->incentivesActivityIndicator()->isAnimating());
    ASSERT_TRUE(style->incentives());
    // Written as an equality, so it holds with or without offers: the notice is hidden exactly
    // when the count is above zero.
    EXPECT_EQ(page->incentivesNotAvailableView()->isHidden(), style->incentives()->count() > 0);
    EXPECT_TRUE(page->usedIncentivesNotAvailableView()->isHidden());
    // With nothing selected as used, the page must be on the summary for new cars; the used test
    // below expects the other one.
    EXPECT_EQ(page->currentPriceSummaryController(), page->priceNewSummaryController());
    ASSERT_TRUE(style->lre() && style->lre()->isValid());
    EXPECT_FALSE(page->lreSummaryView()->isHidden());
    EXPECT_TRUE(page->lreNotAvailableView()->isHidden());
    EXPECT_EQ(page->pieChartController()->pieData().size(), style->lre()->categoryTotals().size());
    // The scrolled content ends at the lower edge of the cost section, so none of it is cut off
    // and no gap follows.
    EXPECT_EQ(page->summaryScrollView()->contentSize().height, page->lreContainer()->frame().maxY());
    EXPECT_FALSE(page->lrePriceLabel()->text().empty());
    EXPECT_TRUE(os::testing::matchesReference(host->snapshot(), "tests/app/launch/reference/style_detail_incentives_page.png"));
    // Opening the third offer of the flattened list reports the toggle (and a page view first).
    auto groups = style->incentives()->groups();
    ASSERT_GE(groups.size(), 2u);
    // The first offer of the second group. With two offers in the first group its flattened index
    // is 2, which makes it the third when counted from one.
    auto third = groups[1]->incentives().at(0);
    third->setIsOpen(true);
    // Empties the log, so the two lines expected below can come only from the toggle.
    log->take();
    // Marks the page view as not yet reported, so the toggle has to send it before the click. That
    // is why two lines are expected, in this order.
    page->setIsPageTracked(false);
    page->didToggleIncentive(third);
    auto lines = log->take();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("_model_mydp_lre_incentives:page_enter"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find(":link_click"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("link_action=expand"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("name=full_incentive"), std::string::npos) << lines[1];
    EXPECT_EQ(style->incentives()->flattenedIndexForIncentive(third) + 1, 3);
    // A new ZIP code drops the cached results and asks for all of them again.
    server.clearRequests();
    // The requests were cleared just before, so one of each kind means the change asked once for
    // offers and once for costs, without repeats.
    page->didUpdateZipCode();
    host->runFor(0.5);
    settle(*host);
    EXPECT_EQ(server.requestsTo("/mobilerest/mobile-rest-incentives/*").size(), 1u);
    EXPECT_EQ(server.requestsTo("/mobilerest/mobile-rest-lre/*").size(), 1u);
    EXPECT_TRUE(style->incentives());
    EXPECT_TRUE(style->lre());
}

TEST_F(StyleDetailPagesLaunchTest, AUsedSelectionAsksNoIncentives) {
    auto host = start();
    auto screen = open(*host, styleNamedOrFirst("Ferro", 2015));
    ASSERT_TRUE(screen && screen->loaded());
    screen->helpOverlayTapped();
    host->runFor(0.4);
    auto style = screen->style();
    ASSERT_TRUE(style);
    // Dropping the loaded offers first matters: with them still held, the lack of a request would
    // prove nothing about the used selection.
    style->clearIncentives();
    // State 1 is the used selection here; the page answers with its used summary and its used
    // notice.
    style->setSelectedPublicationState(1);
    server.clearRequests();
    auto page = goTo<ZHIncentivesPage>(*host, *screen, 1);
    ASSERT_TRUE(page);
    // Asks for an update explicitly, so the changed selection is applied even if the page had been
    // filled before.
    page->updateContent();
    host->runFor(0.5);
    settle(*host);
    EXPECT_TRUE(server.requestsTo("/mobilerest/mobile-rest-incentives/*").empty());
    EXPECT_FALSE(page->usedIncentivesNotAvailableView()->isHidden());
    // The page has two separate notices. For a used car only the used one may show, and the
    // general one stays hidden.
    EXPECT_TRUE(page->incentivesNotAvailableView()->isHidden());
    EXPECT_FALSE(page->incentivesActivityIndicator()->isAnimating());
    EXPECT_EQ(page->currentPriceSummaryController(), page->usedPriceSummaryController());
    EXPECT_TRUE(page->deliveryChargeLabel1()->isHidden());
}

TEST_F(StyleDetailPagesLaunchTest, FailedIncentivesAndCostShowTheirNotAvailableStates) {
    auto host = start();
    auto screen = open(*host, styleNamedOrFirst("Ferro", 2015));
    ASSERT_TRUE(screen && screen->loaded());
    screen->helpOverlayTapped();
    host->runFor(0.4);
    auto style = screen->style();
    ASSERT_TRUE(style);
    // Drops what opening the screen may have loaded; otherwise old offers and costs could hide the
    // failures scripted next.
    style->clearZipSpecificContent();
    server.backend().script("GET", "/mobilerest/mobile-rest-incentives/*", {.status = 500});
    // The two requests fail in different ways: offers by status 500, costs by a body that is cut
    // off before its closing brace and has text for its total. The second failure has to be found
    // while reading the reply.
    server.backend().script("GET", "/mobilerest/mobile-rest-lre/*", {.body = std::string("{\"totalLRE\": \"lots\"")});
    auto page = goTo<ZHIncentivesPage>(*host, *screen, 1);
    ASSERT_TRUE(page);
    page->didUpdateZipCode();
    host->runFor(0.5);
    settle(*host);
    EXPECT_FALSE(style->incentives());
    EXPECT_FALSE(page->incentivesActivityIndicator()->isAnimating());
    EXPECT_FALSE(page->incentivesNotAvailableView()->isHidden());
    EXPECT_FALSE(page->lreNotAvailableView()->isHidden());
    EXPECT_TRUE(page->lreSummaryView()->isHidden());
    // With no costs to show, the content is exactly as high as the frame, leaving nothing to
    // scroll.
    EXPECT_EQ(page->summaryScrollView()->contentSize().height, page->summaryScrollView()->frame().size.height);
}

TEST(ZHIncentivesPageRulesTest, TaxCreditLineAndChartCategories) {
    EXPECT_EQ(ZHIncentivesPage::taxCreditText(7500), std::optional<std::string>("A tax credit of $7,500 was applied."));
    // Zero, a negative amount, 0.4 and no amount at all must give no line, so 0.4 does not turn
    // into a credit of "$0".
    for (std::optional<double> none : {std::optional<double>(0), std::optional<double>(-5), std::optional<double>(0.4),
                                       std::optional<double>()})
        EXPECT_EQ(ZHIncentivesPage::taxCreditText(none), std::nullopt);
    EXPECT_EQ(ZVLREPieChartController::categoryLabel(2), "Insurance");
    EXPECT_EQ(ZVLREPieChartController::categoryLabel(7), "");
    EXPECT_EQ(ZVLREPieChartController::categoryColor(1), os::Color::fromRGB255(191, 47, 55));
    EXPECT_EQ(ZVLREPieChartController::categoryColor(-1), std::nullopt);
    // A reply without financing: the insurance slice keeps its own label and colour.
    auto chart = os::make<ZVLREPieChartController>();
    // Insurance sits at record 1 here, while label 2 is the one that reads "Insurance". Looking
    // labels or colours up by record position would give the slice the wrong ones, such as colour
    // 1 checked above.
    chart->setPieData({{ZVStyleLRE::Depreciation, 9000}, {ZVStyleLRE::Insurance, 4000}});
    auto pie = os::make<os::kit::PieChart>();
    auto& plot = *pie;
    EXPECT_EQ(chart->numberOfRecordsForPlot(plot), 2u);
    EXPECT_EQ(chart->dataLabelForPlotRecord(plot, 1)->text(), "Insurance\n ");
    EXPECT_EQ(chart->sliceFillForPieChartRecord(plot, 1), os::Color::fromRGB255(51, 153, 0));
    EXPECT_EQ(chart->radialOffsetForPieChartRecord(plot, 0), 5);
    // Two records have the indexes 0 and 1, so 2 is one past the end and must give no number.
    EXPECT_EQ(chart->numberForPlotRecord(plot, 2), std::nullopt);
}

}  // namespace
