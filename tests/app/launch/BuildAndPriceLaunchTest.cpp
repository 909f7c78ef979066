// The tablet style detail's "Build & Price" page as the launched application installs it: the
// configuration, then the price, repricing half a second after the last change, the new/used
// toggle, the mileage keyboard and the list of chosen options.
#include <gtest/gtest.h>

#include "TabletLaunchTest.h"
#include "app/finder/model/ZHFinderRepository.h"
#include "app/finder/model/ZHStyle.h"
#include "app/pricing/ZVPrice.h"
#include "app/pricing/ZVStyleOption.h"
#include "app/pricing/ZVStyleOptions.h"
#include "app/pricing/screens/cells/ZVPricingSectionHeaderCell.h"
#include "app/pricing/screens/summary/ZVForecastView.h"
#include "app/pricing/screens/summary/ZVPriceSummaryController.h"
#include "app/pricing/screens/table/ZVMileageCell.h"
#include "app/pricing/screens/table/ZVNewAndUsedTableController.h"
#include "app/pricing/screens/table/ZVOptionCell.h"
#include "app/research/detail/ZHStyleController.h"
#include "app/research/incentives/ZHIncentivesPage.h"
#include "app/research/pricing/ZHPricingPage.h"
#include "app/research/pricing/ZHSelectedOptionsTableController.h"
#include "app/shell/assembly/ZVSceneRegistry.h"
#include "os/device/LocationDriver.h"
#include "os/runtime/Timer.h"
#include "os/testing/SnapshotCheck.h"
#include "os/testing/UIDriver.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/SegmentedControl.h"
#include "os/ui/Storyboard.h"
#include "os/ui/TableView.h"
#include "os/ui/Window.h"
#include "tests/app/TrackingLog.h"

namespace {

constexpr const char* kNewConfig = "/mobilerest/api/vehicle/styleconfig/*";
constexpr const char* kUsedConfig = "/mobilerest/mobile-rest-usedappraisal/styleconfig/*";
// The two price paths are complete, without the trailing wildcard of the configuration paths. One
// test compares the new price path with a recorded path by plain equality, which a wildcard would
// break.
constexpr const char* kNewPrice = "/api/grp/grpservice/calculatenewgrp";
constexpr const char* kUsedPrice = "/api/grp/grpservice/calculateusedgrp";

// A missing controller or indicator counts as not busy, so a false result alone does not show that
// the summary is there.
bool busy(const os::Ref<ZVPriceSummaryController>& summary) {
    return summary && summary->centerActivityIndicator() && summary->centerActivityIndicator()->isAnimating();
}

class BuildAndPriceLaunchTest : public TabletLaunchTest {
protected:
    std::unique_ptr<os::HeadlessHost> start() { return startAt(39.8100, -89.6500); }
    // Builds the style screen from its storyboard and places it under the window's root
    // controller. The style and the starting page are set before the view is first asked for, so
    // they are in place when it loads. Returns null when the storyboard does not yield the
    // expected class.
    os::Ref<ZHStyleController> open(os::HeadlessHost& host, os::Ref<ZHStyle> style) {
        auto screen = os::cast<ZHStyleController>(
            os::Storyboard::named("iPad_StyleDetail")->instantiateViewControllerWithIdentifier("Style"));
        if (!screen) return nullptr;
        screen->setStyle(std::move(style));
        screen->setSubnav(0);
        auto root = host.keyWindow()->rootViewController();
        // The usual containment order: add the child, add its view, then tell the child that the
        // move is complete.
        root->addChildViewController(screen);
        screen->view()->setFrame(root->view()->bounds());
        root->view()->addSubview(screen->view());
        screen->didMoveToParentViewController(root.get());
        settle(host);
        // Dismisses the help overlay and gives it time to go, so that it does not cover the page
        // in the snapshots.
        screen->helpOverlayTapped();
        host.runFor(0.4);
        return screen;
    }
    // Selects a page through the segmented control and sends the change event itself, as a tap
    // would. Returns null when the wrong class shows up or when the number of visible pages is not
    // exactly one, such as in an unfinished transition.
    template <class Page> os::Ref<Page> goTo(os::HeadlessHost& host, ZHStyleController& screen, int index) {
        screen.pageSegments()->setSelectedSegmentIndex(index);
        screen.pageSegments()->sendActionsForControlEvents(os::ControlEventValueChanged);
        host.runFor(0.6);
        settle(host);
        auto pages = screen.visiblePages();
        return pages.size() == 1 ? os::cast<Page>(pages[0]) : nullptr;
    }
    // The page of the 2015 Ferro (sold new and used), loaded and priced.
    os::Ref<ZHPricingPage> pricingPage(os::HeadlessHost& host) {
        auto style = styleNamed("Ferro", 2015);
        if (!style) return nullptr;
        // Kept in the fixture and not in a local, because a test goes on to another page of the
        // same screen after this returns.
        screen = open(host, style);
        if (!screen || !screen->loaded()) return nullptr;
        auto page = goTo<ZHPricingPage>(host, *screen, 2);
        // A second wait, so that the requests started by showing the page are answered before a
        // test looks at it.
        if (page) settle(host);
        return page;
    }
    // Chooses the option of the row through the options table, as a tap does.
    void tapOptionRow(os::HeadlessHost& host, ZHPricingPage& page, const os::IndexPath& path) {
        auto table = page.optionsTable();
        page.priceTableController()->tableViewDidSelectRowAtIndexPath(*table, path);
        os::testing::waitForIdle();
        host.runUntilIdle();
    }
    // The first option row (not a colour) of the new options table.
    std::optional<os::IndexPath> firstOptionRow(ZHPricingPage& page) {
        auto table = page.optionsTable();
        auto controller = page.priceTableController();
        for (long section = 0; section < controller->numberOfSectionsInTableView(*table); ++section)
            for (long row = 1; row < controller->tableViewNumberOfRowsInSection(*table, section); ++row) {
                auto option = controller->optionAtIndexPath({section, row});
                if (option && !option->isColor() && !option->included() && !option->excluded() && !option->selected())
                    return os::IndexPath{section, row};
            }
        return std::nullopt;
    }
    os::Ref<ZHStyleController> screen;
};

TEST_F(BuildAndPriceLaunchTest, ThePageLoadsTheConfigurationThenThePrice) {
    auto host = start();
    auto board = os::Storyboard::named("iPad_StyleDetail");
    ASSERT_TRUE(board);
    // The page must also be obtainable by its identifier alone, apart from the style screen that
    // normally hosts it.
    EXPECT_TRUE(os::cast<ZHPricingPage>(board->instantiateViewControllerWithIdentifier("Build & Price")));
    // Clears what the launch itself requested, so the single configuration request counted below
    // belongs to opening the page.
    server.clearRequests();
    auto page = pricingPage(*host);
    ASSERT_TRUE(page);
    auto style = page->style();
    ASSERT_TRUE(style);
    EXPECT_EQ(style->publicationState(), 3);
    EXPECT_FALSE(page->publicationStateContainer()->isHidden());
    // With the toggle showing, the options table starts right at its lower edge and still reaches
    // the bottom of the surrounding view.
    EXPECT_EQ(page->optionsTable()->frame().origin.y, page->publicationStateContainer()->frame().maxY());
    EXPECT_EQ(page->optionsTable()->frame().maxY(), page->optionsView()->frame().size.height);
    auto configs = server.requestsTo(kNewConfig), prices = server.requestsTo(kNewPrice);
    // The incentives page beside it prices the style too.
    ASSERT_EQ(configs.size(), 1u);
    ASSERT_GE(prices.size(), 1u);
    // The sequence numbers show that the configuration was requested before the first price
    // request.
    EXPECT_LT(configs[0].sequence, prices[0].sequence);
    EXPECT_EQ(page->currentPriceSummaryController(), page->priceNewSummaryController());
    EXPECT_FALSE(busy(page->currentPriceSummaryController()));
    ASSERT_TRUE(style->price() && style->price()->grp());
    EXPECT_TRUE(page->forecastView()->isHidden());
    // The forecast is hidden for the new selection, and the list of chosen options takes its place
    // instead of leaving a gap.
    EXPECT_EQ(page->selectedOptionsTable()->frame().origin.y, page->forecastView()->frame().origin.y);
    EXPECT_EQ(page->selectedOptionsTable()->accessibilityLabel(), "SelectedOptionsTable");
    // Nothing chosen yet: no list.
    EXPECT_TRUE(page->selectedOptionsTable()->isHidden());
    EXPECT_GT(page->optionsTable()->numberOfSections(), 2);
    auto lines = log->lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "mobile_app_new_model_mydp_pricing_config:page_enter"), lines.end());
    EXPECT_TRUE(os::testing::matchesReference(host->snapshot(), "tests/app/launch/reference/style_detail_build_price.png"));
}

TEST_F(BuildAndPriceLaunchTest, OptionTapsWithinHalfASecondSendOnePriceRequest) {
    auto host = start();
    auto page = pricingPage(*host);
    ASSERT_TRUE(page);
    auto style = page->style();
    server.clearRequests();
    // Empties the tracking log so that the three lines read later come from the three taps alone.
    log->take();
    std::vector<std::string> chosen;
    for (int i = 0; i < 3; ++i) {
        auto row = firstOptionRow(*page);
        ASSERT_TRUE(row);
        // The identifier is noted before the tap, since the same search will no longer return this
        // row afterwards.
        chosen.push_back(page->priceTableController()->optionAtIndexPath(*row)->optionId());
        tapOptionRow(*host, *page, *row);
        // The spinner runs from the tap on, while the price request is still only pending on the
        // timer.
        EXPECT_TRUE(busy(page->currentPriceSummaryController()));
        EXPECT_TRUE(page->priceUpdateTimer());
        // Three rounds of 0.3 seconds add up to 0.9, well beyond the half second. No request
        // leaves, because each tap starts the wait again.
        os::testing::advance(0.3);
        os::testing::waitForIdle();
    }
    // Each choice is reported at once.
    auto lines = log->take();
    ASSERT_EQ(lines.size(), 3u);
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], "mobile_app_new_model_mydp_pricing_config:check_uncheck:checked_flag=1:option_id=" + chosen[i]);
    EXPECT_TRUE(server.requestsTo(kNewPrice).empty());
    // 0.45 seconds have now passed since the last tap, still short of the half second.
    os::testing::advance(0.15);
    os::testing::waitForIdle();
    EXPECT_TRUE(server.requestsTo(kNewPrice).empty());
    // This brings the total to 0.51 seconds, and the one request goes out.
    os::testing::advance(0.06);
    settle(*host);
    ASSERT_EQ(server.requestsTo(kNewPrice).size(), 1u);
    // Compared with the style's own selection and not with the number of taps, so the request has
    // to carry exactly what the style holds.
    EXPECT_EQ(server.requestsTo(kNewPrice)[0].paramValues("optionid").size(), style->options()->selectedOptionIds().size());
    EXPECT_FALSE(busy(page->currentPriceSummaryController()));
    EXPECT_FALSE(page->priceUpdateTimer());
    // Two more seconds show that the timer fires once and does not repeat.
    os::testing::advance(2);
    os::testing::waitForIdle();
    EXPECT_EQ(server.requestsTo(kNewPrice).size(), 1u);

    // The list of chosen options: a header row per group and a row per choice, the rows under the
    // first with a separator.
    auto list = page->selectedOptionsTable();
    EXPECT_FALSE(list->isHidden());
    auto controller = page->selectedOptionsTableController();
    long optionRows = 0;
    for (long section = 0; section < list->numberOfSections(); ++section) {
        auto group = controller->selectedOptionGroups()[static_cast<std::size_t>(section)];
        // Each group takes one row more than it has choices, for the header in row 0.
        ASSERT_EQ(list->numberOfRowsInSection(section), group->selectedOptionsCount() + 1);
        EXPECT_EQ(controller->tableViewHeightForRowAtIndexPath(*list, {section, 0}), std::optional<double>(20));
        auto header = os::cast<ZVPricingSectionHeaderCell>(controller->tableViewCellForRowAtIndexPath(*list, {section, 0}));
        ASSERT_TRUE(header);
        for (long row = 1; row < list->numberOfRowsInSection(section); ++row) {
            auto cell = os::cast<ZVOptionCell>(controller->tableViewCellForRowAtIndexPath(*list, {section, row}));
            ASSERT_TRUE(cell);
            EXPECT_EQ(cell->separator()->isHidden(), row == 1);
            EXPECT_FALSE(cell->greyOutIncludedOptions());
            EXPECT_TRUE(cell->option()->selected());
            ++optionRows;
        }
    }
    // The rows of all groups together must account for each selected option, so none is lost
    // between the groups.
    EXPECT_EQ(optionRows, static_cast<long>(style->options()->selectedOptions().size()));
    EXPECT_TRUE(os::testing::matchesReference(host->snapshot(), "tests/app/launch/reference/style_detail_build_price_options.png"));

    // Taking them all back hides the list again.
    for (const auto& id : chosen) {
        auto option = style->options()->optionById(id);
        ASSERT_TRUE(option);
        auto path = style->options()->indexPathForOption(option);
        ASSERT_TRUE(path);
        // The path holds the position within the group first and the group second. The table has
        // two sections ahead of the option groups and a header in each group, so the pair (0, 0)
        // becomes section 2, row 1.
        tapOptionRow(*host, *page, {path->second + 2, path->first + 1});
    }
    os::testing::advance(0.6);
    settle(*host);
    ASSERT_TRUE(style->options()->selectedOptions().empty());
    EXPECT_TRUE(list->isHidden());
}

TEST_F(BuildAndPriceLaunchTest, TheUsedSelectionTakesMileageAndDoneCancelsThePendingRepricing) {
    auto host = start();
    auto page = pricingPage(*host);
    ASSERT_TRUE(page);
    auto style = page->style();
    server.clearRequests();
    // Index 1 is the used side of the toggle. Setting it is not enough for the test, which also
    // sends the change event the page reacts to.
    page->publicationStateToggle()->setSelectedSegmentIndex(1);
    page->publicationStateToggle()->sendActionsForControlEvents(os::ControlEventValueChanged);
    settle(*host);
    EXPECT_EQ(style->selectedPublicationState(), 1);
    EXPECT_EQ(page->currentPriceSummaryController(), page->usedPriceSummaryController());
    EXPECT_TRUE(page->priceNewSummaryController()->container()->isHidden());
    // Opening the page asked for the new configuration only, so the switch has to fetch the used
    // one, followed by a used price.
    EXPECT_EQ(server.requestsTo(kUsedConfig).size(), 1u);
    EXPECT_EQ(server.requestsTo(kUsedPrice).size(), 1u);
    EXPECT_EQ(page->pageNameForTracking(), "used_model_mydp_grp_appraiser");
    EXPECT_FALSE(busy(page->currentPriceSummaryController()));
    EXPECT_TRUE(os::testing::matchesReference(host->snapshot(), "tests/app/launch/reference/style_detail_build_price_used.png"));

    auto cell = os::cast<ZVMileageCell>(page->optionsTable()->cellForRowAtIndexPath({1, 1}));
    ASSERT_TRUE(cell);
    server.clearRequests();
    // A condition change leaves a repricing pending; Done prices at once and drops it.
    page->didSelectGRPCondition();
    ASSERT_TRUE(page->priceUpdateTimer());
    cell->setMileage(41000);
    page->keyboardToolbarDonePressed();
    EXPECT_FALSE(page->priceUpdateTimer());
    settle(*host);
    // One request and not two: Done took the place of the pending repricing, and it carries the
    // mileage just entered.
    ASSERT_EQ(server.requestsTo(kUsedPrice).size(), 1u);
    EXPECT_EQ(server.requestsTo(kUsedPrice)[0].param("mileage"), std::optional<std::string>("41000"));
    // A full second outlasts the half second of the dropped timer, so a repricing that had
    // survived would show up in the count below.
    os::testing::advance(1);
    settle(*host);
    EXPECT_EQ(server.requestsTo(kUsedPrice).size(), 1u);
    EXPECT_FALSE(busy(page->currentPriceSummaryController()));
    // An emptied field gets the style's mileage back and sends nothing; Cancel does the same.
    cell->setMileage(std::nullopt);
    page->keyboardToolbarDonePressed();
    EXPECT_EQ(cell->mileage(), std::optional<long>(41000));
    // Cancel throws away the 7 that was typed and puts back the 41000 that Done had stored.
    cell->setMileage(7);
    page->keyboardToolbarCancelPressed();
    EXPECT_EQ(cell->mileage(), std::optional<long>(41000));
    os::testing::advance(1);
    settle(*host);
    EXPECT_EQ(server.requestsTo(kUsedPrice).size(), 1u);

    // A new ZIP code drops the incentives and the cost to own; the used selection asks no incentives.
    page->didUpdateZipCode();
    // Both are gone at once, before the repricing delay has even started to run out.
    EXPECT_FALSE(style->incentives());
    EXPECT_FALSE(style->lre());
    os::testing::advance(0.6);
    settle(*host);
    // The second request since the last clearing: the first came from Done, this one from the ZIP
    // code after its delay.
    EXPECT_EQ(server.requestsTo(kUsedPrice).size(), 2u);
    server.clearRequests();
    auto incentives = goTo<ZHIncentivesPage>(*host, *screen, 1);
    ASSERT_TRUE(incentives);
    settle(*host);
    EXPECT_TRUE(server.requestsTo("/mobilerest/mobile-rest-incentives/*").empty());
    EXPECT_FALSE(incentives->usedIncentivesNotAvailableView()->isHidden());
}

TEST_F(BuildAndPriceLaunchTest, OnlyTheLatestPriceRequestsReplyIsApplied) {
    auto host = start();
    auto page = pricingPage(*host);
    ASSERT_TRUE(page);
    auto style = page->style();
    ASSERT_TRUE(style->price() && style->price()->grp());
    // Copied as a plain number, because the style's price may be replaced by the requests that
    // follow.
    const double latest = *style->price()->grp();
    // The first request's reply comes back last, with another price.
    server.backend().script("GET", kNewPrice,
                            {.delay = std::chrono::milliseconds(300),
                             .body = std::string(R"({"grp":{"totalWithOptions":{"grp":11111,"baseMSRP":12222,"baseInvoice":10000}}})"),
                             .times = 1});
    server.clearRequests();
    page->updatePricing();
    // The second request leaves once the first is at the back end, held there by its script.
    ASSERT_TRUE(server.backend().waitForRequest([](const backend::RecordedRequest& r) { return r.path == kNewPrice; }));
    page->updatePricing();
    // Waits for both replies, so the late one has had its chance to do harm before the price is
    // checked.
    settle(*host);
    ASSERT_EQ(server.requestsTo(kNewPrice).size(), 2u);
    ASSERT_TRUE(style->price()->grp());
    // Had the late reply been applied, the price would now read 11111.
    EXPECT_EQ(*style->price()->grp(), latest);
    EXPECT_FALSE(busy(page->currentPriceSummaryController()));
}

TEST_F(BuildAndPriceLaunchTest, FailedAndMalformedRepliesStopTheSpinners) {
    auto host = start();
    auto page = pricingPage(*host);
    ASSERT_TRUE(page);
    auto style = page->style();
    struct Case {
        const char* name;
        const char* path;
        backend::ScriptedReply reply;
        // Whether the options table should show its failure title. A configuration that cannot be
        // read as JSON counts as lost, but one that parses with mistyped fields does not, and a
        // failing price leaves the options alone.
        bool optionsLost;
    } cases[] = {
        {"configuration fails", kNewConfig, {.status = 500}, true},
        {"configuration malformed", kNewConfig, {.malformed = true}, true},
        {"configuration mistyped", kNewConfig, {.body = std::string(R"({"options":"many","price":[1]})")}, false},
        {"price fails", kNewPrice, {.status = 500}, false},
        {"price truncated", kNewPrice, {.truncated = true}, false},
        {"price mistyped", kNewPrice, {.body = std::string(R"({"grp":{"totalWithOptions":{"grp":"cheap"}}})")}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the script of the previous row first, so that each case fails in just the one
        // place it names.
        server.backend().clearScripts();
        server.backend().script("GET", c.path, c.reply);
        // With the options and the pricing dropped, updating the page has to load both again and
        // so runs into the scripted reply.
        style->setOptionsNew(nullptr);
        style->clearPricing();
        page->updateContent();
        settle(*host);
        EXPECT_FALSE(busy(page->currentPriceSummaryController()));
        // The table must be back at full opacity after a failure, not left dimmed as if still
        // loading.
        EXPECT_EQ(page->optionsTable()->alpha(), 1);
        EXPECT_TRUE(page->selectedOptionsTable()->isHidden());
        if (c.optionsLost) {
            // Section 0 has to exist before its title is read.
            ASSERT_GE(page->optionsTable()->numberOfSections(), 1);
            EXPECT_EQ(page->priceTableController()->getTitleForSection(0), ZVNewAndUsedTableController::kOptionsFailedTitle);
        }
    }
    server.backend().clearScripts();
}

}  // namespace
