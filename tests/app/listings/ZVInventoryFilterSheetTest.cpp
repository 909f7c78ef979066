// The filter sheet from its two scenes: groups and their order, selection in one-choice and
// several-choice groups, headers, range bounds from the facets, the ZIP code against the fixture
// back end (with scripted faults), the radius, Apply, Cancel and Reset with their events, and the
// rows and header on their own.
#include <gtest/gtest.h>

#include "ListingsTestSupport.h"
#include "app/listings/ZVInventoryFilterDelegate.h"
#include "app/listings/filter/ZVFilterColorTableViewCell.h"
#include "app/listings/filter/ZVFilterFacetValues.h"
#include "app/listings/filter/ZVFilterHeaderView.h"
#include "app/listings/filter/ZVFilterTableViewCell.h"
#include "app/listings/filter/ZVInventoryFilterViewController.h"
#include "app/shell/ZVInstaller.h"
#include "app/vehicles/listings/ZVInventoryQuery.h"
#include "app/vehicles/location/ZVRegion.h"
#include "os/device/ImageRegistry.h"
#include "os/ui/Button.h"
#include "os/ui/GestureRecognizer.h"
#include "os/ui/Layer.h"
#include "os/ui/Nib.h"
#include "os/ui/Label.h"
#include "os/ui/NavigationController.h"
#include "os/ui/RangeSlider.h"
#include "os/ui/Slider.h"
#include "os/ui/Storyboard.h"
#include "os/ui/Switch.h"
#include "os/ui/TextField.h"

// Drives the filter sheet the way a user would and checks the screen, the query it was given and
// the events it reports. The fixture's open() puts a new sheet over an empty host and waits until
// it is idle; the helpers then look groups up by name, scroll to their headers and tap rows
// through the UI driver. Each open() replaces the sheet, query and table, but the recording
// delegate and the shared location settings carry on through a test, so counts and stored values
// add up over several opens. The last test needs no sheet and calls the facet value parsers
// directly.
void zvInstallListings(ZVInstaller& installer);

namespace {

using listingstest::ListingsTest;
using Filters = ZVInventoryFilterViewController::Filters;
using Facets = ZVInventoryFilterViewController::AvailableFilters;
using Lines = std::vector<std::string>;

// Keeps each query handed back, so a test can tell by the count whether the sheet reported and by
// pointer which object it reported. clearFilters is empty because no test here looks at it.
struct RecordingDelegate : ZVInventoryFilterDelegate {
    std::vector<os::Ref<ZVInventoryQuery>> applied;
    void applyFiltersWithInventoryQuery(const os::Ref<ZVInventoryQuery>& q) override { applied.push_back(q); }
    void clearFilters() override {}
};

// The order of the entries matters: the groups are expected in this order. The list mixes keys
// that make groups with four that must not (styleId, submodel, price, mileage), a key with no
// known title (zzzCustom) and a colour without its "|" part (NoBar).
const Facets kFacets = {
    {"zzzCustom", {"one"}},
    {"trim", {"EX", "LX"}},
    {"feature", {"sunroof", "navigation system"}},
    {"extColorRGB", {"Black|0,0,0", "Ember Red|160,24,30", "NoBar"}},
    {"intColorRGB", {"Gray|128,128,128"}},
    {"driveTrain", {"AWD", "FWD"}},
    {"bodyType", {"sedan"}},
    {"styleId", {"401"}},
    {"submodel", {"Sedan"}},
    {"price", {"5250|39900"}},
    {"mileage", {"1200|48000"}},
};

class ZVInventoryFilterSheetTest : public ListingsTest {
protected:
    // The base set-up runs first, then the scenes are registered, because open() later asks the
    // storyboard for them by identifier.
    void SetUp() override {
        ListingsTest::SetUp();
        zvInstallListings(ZVInstaller::shared());
        ZVInstaller::shared().registerScenes();
        host = os::make<os::ViewController>();
        window->setRootViewController(host);
        os::testing::waitForIdle();
    }
    // The sheet presented over a plain screen, as the cars-for-sale screen presents it.
    void open(int state = 1, Facets facets = kFacets, std::function<void(ZVInventoryQuery&)> adjust = {}) {
        // A sheet left over from an earlier open() in the same test is closed first, with its
        // transition finished, so that the host is free to present the next one.
        if (host->presentedViewController()) {
            host->dismissViewControllerAnimated(false);
            ui.finishTransitions();
        }
        auto nav = std::dynamic_pointer_cast<os::NavigationController>(
            os::Storyboard::named("iPhone_Flexible")
                ->instantiateViewControllerWithIdentifier(state == 0 ? "NewFilterNavigationController"
                                                                     : "UsedFilterNavigationController"));
        ASSERT_TRUE(nav);
        sheet = std::dynamic_pointer_cast<ZVInventoryFilterViewController>(nav->topViewController());
        ASSERT_TRUE(sheet);
        query = os::make<ZVInventoryQuery>(*vehicle(state));
        if (adjust) adjust(*query);
        sheet->setInventoryQuery(query);
        sheet->setAvailableFilters(std::move(facets));
        sheet->setDelegate(delegate);
        host->presentViewController(nav, false);
        ui.finishTransitions();
        ASSERT_TRUE(os::testing::waitForIdle());
        ui.layout();
        table = sheet->tableView();
        // Drops what was logged up to here, so a test can compare the whole log with the events
        // its own actions caused.
        trackingLog()->clear();
    }
    std::vector<std::string> groupNames() {
        std::vector<std::string> names;
        for (const auto& g : sheet->filterGroups()) names.push_back(g->name);
        return names;
    }
    // A group's index in filterGroups() is also its table section. An unknown name records a
    // failure and returns 0, so the test goes on with the first section instead of stopping.
    long sectionOf(const std::string& name) {
        const auto& groups = sheet->filterGroups();
        for (std::size_t i = 0; i < groups.size(); ++i)
            if (groups[i]->name == name) return static_cast<long>(i);
        ADD_FAILURE() << "no group " << name;
        return 0;
    }
    // The section's header, scrolled to the top of the table so that a tap reaches it.
    os::Ref<ZVFilterHeaderView> header(const std::string& name) {
        ui.layout();
        double top = table->rectForHeaderInSection(sectionOf(name)).origin.y;
        // The largest offset the table can scroll to, and 0 when the content is shorter than the
        // table. With 900 points of content, no inset and a table 600 high it is 300, so a header
        // at 500 is brought to offset 300 and sits 200 below the top.
        double most = std::max(0.0, table->contentSize().height + table->contentInset().bottom - table->bounds().size.height);
        ui.scrollTo(table, os::Point{0, std::min(top, most)});
        ui.layout();
        return std::dynamic_pointer_cast<ZVFilterHeaderView>(table->headerViewForSection(sectionOf(name)));
    }
    // Flips the group between collapsed and expanded through a real tap on its header. The clock
    // is advanced and the table laid out afterwards, so row counts and positions read next are
    // those of the new state.
    void toggle(const std::string& name) {
        auto h = header(name);
        ASSERT_TRUE(h);
        ASSERT_TRUE(ui.tap(h));
        ui.advance(0.5);
        ui.layout();
    }
    // Tapping a chosen row again deselects it, so the effect depends on what came before. The
    // group has to be expanded first, since a collapsed one has no rows.
    void tapRow(const std::string& name, long row) {
        ui.layout();
        ASSERT_TRUE(ui.selectRow(table, os::IndexPath{sectionOf(name), row}));
    }
    // Reads the summary of choices in the group's header. It goes through header(), so it also
    // scrolls the table.
    std::string detail(const std::string& name) { return header(name)->detailLabel()->text(); }
    static std::shared_ptr<zvtest::TrackingLog>& trackingLog() { return listingstest::trackingLog(); }
    // The prefix of events for used cars: "mobile_app_" followed by the sheet's page name. New
    // cars have another prefix, which the Apply test spells out.
    static constexpr const char* kPage = "mobile_app_used_model_car_inventory_srp_filter";

    os::Ref<os::ViewController> host;
    // One delegate serves all the opens in a test, so applied grows across them. The test
    // framework builds a new fixture for each test, which starts the list empty again.
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    os::Ref<ZVInventoryFilterViewController> sheet;
    os::Ref<ZVInventoryQuery> query;
    os::Ref<os::TableView> table;
    os::testing::UIDriver ui;
};

TEST_F(ZVInventoryFilterSheetTest, GroupsComeInTheRepliesOrderAndFollowThePublicationState) {
    // Every facet key but the excluded ones and the two ranges, in the order the facets came.
    const Lines facetGroups = {"zzzCustom", "trim", "feature", "extColorRGB", "intColorRGB", "driveTrain", "bodyType"};
    Lines withSort = {"sortBy"};
    withSort.insert(withSort.end(), facetGroups.begin(), facetGroups.end());
    // The group and multiple lists are compared in order. The multiple list has its own order,
    // with the interior colour before the exterior one although the facets come the other way
    // round.
    struct Case {
        int state;
        Lines groups;
        Lines multiple;
        bool ranges;
    } cases[] = {
        {1, withSort, {"trim", "feature", "intColorRGB", "extColorRGB"}, true},
        {2, withSort, {"trim", "feature", "intColorRGB", "extColorRGB"}, true},
        // New cars: no sort and no ranges.
        {0, facetGroups, {"trim", "feature"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        open(c.state);
        EXPECT_EQ(groupNames(), c.groups);
        EXPECT_EQ(sheet->filtersAllowingMultipleSelection(), c.multiple);
        EXPECT_EQ(sheet->showSort(), c.state != 0);
        for (const auto& g : sheet->filterGroups()) {
            EXPECT_FALSE(g->expanded);
            // Collapsed groups report no rows at all, so the table's row count depends on
            // expansion and not on how many filters a group holds.
            EXPECT_EQ(table->numberOfRowsInSection(sectionOf(g->name)), 0);
        }
        EXPECT_EQ(sheet->filterGroups().at(sectionOf("trim"))->title, "Trim");
        EXPECT_EQ(sheet->filterGroups().at(sectionOf("extColorRGB"))->title, "Exterior Color");
        EXPECT_EQ(sheet->priceRangeSlider() != nullptr, c.ranges);
        EXPECT_EQ(sheet->mileageRangeSlider() != nullptr, c.ranges);
        EXPECT_TRUE(sheet->dealAnchorSwitch());
        EXPECT_EQ(table->accessibilityIdentifier(), "Inventory Filters");
        EXPECT_EQ(header("trim")->frame().size.height, 48);
        host->dismissViewControllerAnimated(false);
        ui.finishTransitions();
    }
    open(1);
    // A key without a known title still makes a group; only its title is empty.
    EXPECT_EQ(sheet->filterGroups().at(sectionOf("zzzCustom"))->title, "");
    EXPECT_EQ(sheet->filterGroups().at(sectionOf("bodyType"))->title, "Body Type");
    EXPECT_EQ(sheet->pageName(), "used_model_car_inventory_srp_filter");
    // Another order of the same facets gives the groups in that order.
    open(0, Facets{{"bodyType", {"sedan"}}, {"driveTrain", {"AWD"}}, {"styleId", {"401"}}, {"trim", {"EX"}}});
    // Three groups from four facets: styleId is dropped even when it stands between two that are
    // kept, and the others close up without a gap.
    EXPECT_EQ(groupNames(), (Lines{"bodyType", "driveTrain", "trim"}));
}

TEST_F(ZVInventoryFilterSheetTest, SelectingInOneChoiceAndSeveralChoiceGroups) {
    // Two presets with different fates: trim has a group to show its choice in, while styleId has
    // none and must still survive everything done below.
    open(1, kFacets, [](ZVInventoryQuery& q) { q.inventoryFilters = {{"styleId", {"401"}}, {"trim", {"LX"}}}; });
    // The preset trim shows as chosen; the hidden style id stays in the choices.
    EXPECT_EQ(detail("trim"), "Lx");
    toggle("trim");
    auto trim = sectionOf("trim");
    EXPECT_EQ(table->numberOfRowsInSection(trim), 2);
    // The facets list EX and then LX, so the preset LX is row 1. Expanding the group has to select
    // that row in the table as well as in the filter.
    EXPECT_EQ(table->indexPathsForSelectedRows(), (std::vector<os::IndexPath>{{trim, 1}}));
    tapRow("trim", 0);
    // Choices are kept in the order they were made, not in row order: LX was preset, EX was added
    // after it. The raw values are stored; "Lx" is only how the header shows them.
    EXPECT_EQ(sheet->selectedFilters().at("trim"), (Lines{"LX", "EX"}));
    tapRow("trim", 1);
    tapRow("trim", 0);
    // Several-choice: the last one deselected leaves the key with an empty list.
    EXPECT_EQ(sheet->selectedFilters().at("trim"), Lines{});
    toggle("trim");
    EXPECT_EQ(detail("trim"), "");
    EXPECT_EQ(sheet->selectedFilters().at("styleId"), Lines{"401"});

    // One choice: the second row replaces the first; deselecting removes the key.
    toggle("driveTrain");
    // In a one-choice group the second tap must clear the first choice in three places: the stored
    // filters, the table's selection and the filter's own selected flag. The checks after it look
    // at each of them.
    tapRow("driveTrain", 0);
    tapRow("driveTrain", 1);
    EXPECT_EQ(sheet->selectedFilters().at("driveTrain"), Lines{"FWD"});
    auto drive = sectionOf("driveTrain");
    // The count covers the whole table. It can be 1 only because both trims were deselected above.
    EXPECT_EQ(table->indexPathsForSelectedRows().size(), 1u);
    EXPECT_FALSE(sheet->filterGroups()[drive]->filters[0]->selected);
    auto awd = std::dynamic_pointer_cast<ZVFilterTableViewCell>(ui.cellAt(table, {drive, 0}));
    ASSERT_TRUE(awd);
    EXPECT_EQ(awd->filterNameLabel()->text(), "Awd");
    tapRow("driveTrain", 1);
    // Unlike trim, which kept its key with an empty list, the one-choice group drops the key, so
    // the check is for its absence.
    EXPECT_FALSE(sheet->selectedFilters().contains("driveTrain"));

    // Colours: several choices for used cars, stored by name; a value without "|" is the empty name on black.
    toggle("extColorRGB");
    auto ext = sectionOf("extColorRGB");
    auto black = std::dynamic_pointer_cast<ZVFilterColorTableViewCell>(ui.cellAt(table, {ext, 0}));
    ASSERT_TRUE(black);
    EXPECT_EQ(black->colorNameLabel()->text(), "Black");
    EXPECT_EQ(black->colorChip()->backgroundColor(), os::Color::fromRGB255(0, 0, 0));
    auto noBar = std::dynamic_pointer_cast<ZVFilterColorTableViewCell>(ui.cellAt(table, {ext, 2}));
    ASSERT_TRUE(noBar);
    EXPECT_EQ(noBar->colorNameLabel()->text(), "");
    tapRow("extColorRGB", 1);
    tapRow("extColorRGB", 0);
    // Only the part before the "|" is stored, again in tap order: row 1 and then row 0. The header
    // joins the same names with a comma and a space.
    EXPECT_EQ(sheet->selectedFilters().at("extColorRGB"), (Lines{"Ember Red", "Black"}));
    toggle("extColorRGB");
    EXPECT_EQ(detail("extColorRGB"), "Ember Red, Black");

    // Collapsing and expanding keeps the choices and the table's selection in step.
    tapRow("driveTrain", 0);
    // Two toggles collapse and expand the group again. The rows vanish in between, so the choice
    // has to come back from the filter's flag and be set on the table anew.
    toggle("driveTrain");
    toggle("driveTrain");
    EXPECT_TRUE(sheet->filterGroups()[drive]->filters[0]->selected);
    auto selected = table->indexPathsForSelectedRows();
    // Looks for this one row instead of comparing the whole selection, so rows chosen in other
    // groups do not matter here.
    EXPECT_NE(std::find(selected.begin(), selected.end(), os::IndexPath{drive, 0}), selected.end());
}

TEST_F(ZVInventoryFilterSheetTest, SortRowsSetTheSortCode) {
    open(1, kFacets, [](ZVInventoryQuery& q) { q.sortOrder = 2; });
    EXPECT_EQ(detail("sortBy"), "Price");
    toggle("sortBy");
    // For used cars the sort group comes first, so section 0 can be used directly.
    auto mileageRow = std::dynamic_pointer_cast<ZVFilterTableViewCell>(ui.cellAt(table, {0, 0}));
    ASSERT_TRUE(mileageRow);
    EXPECT_EQ(mileageRow->filterNameLabel()->text(), "Mileage: Low To High");
    EXPECT_EQ(table->indexPathsForSelectedRows(), (std::vector<os::IndexPath>{{0, 1}}));
    // Each step starts from the state the last one left. Row 1 is preset by code 2; row 0 replaces
    // it with 8, row 2 gives 7, the second tap on row 2 deselects it and gives 0, and row 1 gives
    // 2 again.
    struct Step {
        long row;
        std::uint32_t code;
    } steps[] = {{0, 8}, {2, 7}, {2, 0}, {1, 2}};
    for (const auto& s : steps) {
        tapRow("sortBy", s.row);
        EXPECT_EQ(sheet->selectedSorting(), s.code) << s.row;
        EXPECT_LE(table->indexPathsForSelectedRows().size(), 1u);
    }
    tapRow("sortBy", 1);  // deselected again: no sort, no detail
    toggle("sortBy");
    EXPECT_EQ(detail("sortBy"), "");
    sheet->applyFilters();
    // 0 stands for no sort, and Apply writes it over the 2 the query came with.
    EXPECT_EQ(query->sortOrder, 0u);
    // A code no row offers selects nothing and stays until Apply.
    open(1, kFacets, [](ZVInventoryQuery& q) { q.sortOrder = 5; });
    EXPECT_EQ(detail("sortBy"), "");
    sheet->applyFilters();
    EXPECT_EQ(query->sortOrder, 5u);
}

TEST_F(ZVInventoryFilterSheetTest, RangeBoundsComeFromTheFacets) {
    // Readable bounds are rounded outward so that no listing falls outside them: 5250 becomes 5000
    // and 39900 becomes 40000, 1200 becomes 0 and 48000 becomes 50000. If either half cannot be
    // read, both fall back to the scene's bounds: "abc|39900" gives 0 to 250000, not 0 to 40000.
    // Exponents such as 9e9 count as unreadable.
    struct Case {
        const char* price;
        const char* mileage;
        float priceMin, priceMax, mileageMin, mileageMax;
        const char* priceLabel;
        const char* mileageLabel;
    } cases[] = {
        {"5250|39900", "1200|48000", 5000, 40000, 0, 50000, "$5,000 - $40,000", "0 - 50,000 mi"},
        {"abc|39900", "12000|x", 0, 250000, 0, 200000, "$0 - $250,000", "0 - 200,000 mi"},
        // Without a "|" the scene's bounds stay.
        {"39900", "48000", 0, 250000, 0, 200000, "$0 - $250,000", "0 - 200,000 mi"},
        {"-|", "9e9|1e10", 0, 250000, 0, 200000, "$0 - $250,000", "0 - 200,000 mi"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.price);
        // A fresh copy for each case. Both keys exist already, so assigning to them changes the
        // values alone.
        auto facets = kFacets;
        facets["price"] = {c.price};
        facets["mileage"] = {c.mileage};
        open(1, facets);
        auto price = sheet->priceRangeSlider();
        auto mileage = sheet->mileageRangeSlider();
        EXPECT_EQ(price->minimumValue(), c.priceMin);
        EXPECT_EQ(price->maximumValue(), c.priceMax);
        EXPECT_EQ(mileage->minimumValue(), c.mileageMin);
        EXPECT_EQ(mileage->maximumValue(), c.mileageMax);
        EXPECT_EQ(sheet->priceRangeLabel()->text(), c.priceLabel);
        EXPECT_EQ(sheet->mileageRangeLabel()->text(), c.mileageLabel);
        // Eight is the sort group plus the seven facet groups.
        EXPECT_EQ(groupNames().size(), 8u);  // neither key makes a group
        host->dismissViewControllerAnimated(false);
        ui.finishTransitions();
    }
    // Thumbs from the query; the labels round outward.
    open(1, kFacets, [](ZVInventoryQuery& q) {
        q.minPrice = 5250;
        q.maxPrice = 39900;
        q.minMileage = 12000;
        q.maxMileage = 48000;
    });
    EXPECT_EQ(sheet->priceRangeLabel()->text(), "$5,000 - $40,000");
    EXPECT_EQ(sheet->mileageRangeLabel()->text(), "10,000 - 50,000 mi");
    EXPECT_EQ(sheet->minimumPriceLabel()->text(), "$5,000");
    EXPECT_EQ(sheet->maximumMileageLabel()->text(), "50,000");
}

TEST_F(ZVInventoryFilterSheetTest, ApplyWritesTheChoicesAndReportsThem) {
    open(1);
    auto price = sheet->priceRangeSlider();
    // The thumbs are placed just inside the bounds of 5000 and 40000. The value-changed action is
    // then sent by hand so that the sheet's handler runs and updates the label.
    price->setLowerValueUpperValue(5250, 39900, false);
    price->sendActionsForControlEvents(os::ControlEventValueChanged);
    EXPECT_EQ(sheet->priceRangeLabel()->text(), "$5,000 - $40,000");
    toggle("trim");
    tapRow("trim", 0);
    tapRow("trim", 1);
    toggle("sortBy");
    tapRow("sortBy", 0);
    sheet->dealAnchorSwitch()->setOn(true);
    sheet->dealAnchorSwitch()->sendActionsForControlEvents(os::ControlEventValueChanged);
    ASSERT_TRUE(ui.tap(sheet->applyFiltersButton()));
    ui.finishTransitions();
    EXPECT_FALSE(host->presentedViewController());
    ASSERT_EQ(delegate->applied.size(), 1u);
    // The same object comes back: the sheet writes into the query it was given instead of making a
    // new one.
    EXPECT_EQ(delegate->applied[0], query);
    EXPECT_EQ(query->inventoryFilters, (Filters{{"showDealAnchorOnly", {"true"}}, {"trim", {"EX", "LX"}}}));
    EXPECT_EQ(query->sortOrder, 8u);
    // The rounded value is written, not the thumb's 5250. It equals the slider's bound and is
    // written all the same, because the thumb itself was not on the bound; the untouched mileage
    // thumbs below show the other case.
    EXPECT_EQ(query->minPrice, 5000);
    EXPECT_EQ(query->maxPrice, 40000);
    // Thumbs resting on the bounds write no bounds.
    EXPECT_FALSE(query->minMileage);
    EXPECT_FALSE(query->maxMileage);
    // The sort event comes before the selection event. In the latter the parameters stand in
    // alphabetical order, and the values of one filter are joined by a comma without a space,
    // unlike in the header.
    EXPECT_EQ(trackingLog()->lines(),
              (Lines{std::string(kPage) + ":sort:criteria=distance|asc,price|asc",
                     std::string(kPage) + ":user_selection:maxPrice=40000:minPrice=5000:showDealAnchorOnly=true:trim=EX,LX"}));

    // Nothing chosen: no filters, one selection event with no parameters, no sort event.
    open(1, kFacets, [](ZVInventoryQuery& q) { q.maxPrice = 20000; });
    sheet->applyFilters();
    EXPECT_TRUE(query->inventoryFilters.empty());
    // The maximum came in with the query and puts a thumb off its bound, so Apply keeps it and the
    // event carries it. The untouched minimum adds nothing.
    EXPECT_EQ(query->maxPrice, 20000);
    EXPECT_EQ(trackingLog()->lines(), (Lines{std::string(kPage) + ":user_selection:maxPrice=20000"}));
    // The switch alone.
    open(0);
    sheet->dealAnchorSwitch()->setOn(true);
    sheet->dealAnchorSwitch()->sendActionsForControlEvents(os::ControlEventValueChanged);
    sheet->applyFilters();
    EXPECT_EQ(query->inventoryFilters, (Filters{{"showDealAnchorOnly", {"true"}}}));
    EXPECT_EQ(trackingLog()->lines(),
              (Lines{"mobile_app_new_model_car_inventory_srp_filter:user_selection:showDealAnchorOnly=true"}));
}

TEST_F(ZVInventoryFilterSheetTest, ResetClearsTheSheetAndCancelLeavesTheQuery) {
    // Something is preset in each kind of control, so that the reset has a trim, a switch, a sort
    // code and a price thumb to clear.
    open(1, kFacets, [](ZVInventoryQuery& q) {
        q.inventoryFilters = {{"trim", {"EX"}}, {"showDealAnchorOnly", {"true"}}};
        q.sortOrder = 7;
        q.minPrice = 10000;
    });
    EXPECT_TRUE(sheet->dealAnchorSwitch()->isOn());
    // Expanded before the reset to show that resetting clears choices but leaves groups open.
    toggle("trim");
    // A copy, because the sheet holds the same query object and a change made through it would
    // otherwise go unseen.
    auto beforeFilters = query->inventoryFilters;
    sheet->resetFilters();
    EXPECT_TRUE(sheet->selectedFilters().empty());
    EXPECT_EQ(sheet->selectedSorting(), 0u);
    EXPECT_FALSE(sheet->dealAnchorSwitch()->isOn());
    EXPECT_TRUE(table->indexPathsForSelectedRows().empty());
    EXPECT_TRUE(sheet->filterGroups()[sectionOf("trim")]->expanded);
    for (const auto& g : sheet->filterGroups())
        for (const auto& f : g->filters) EXPECT_FALSE(f->selected);
    // The lower thumb was at 10000 and returns to the facet bound of 5000, not to the scene's 0.
    EXPECT_EQ(sheet->priceRangeLabel()->text(), "$5,000 - $40,000");
    EXPECT_TRUE(host->presentedViewController());
    sheet->cancel();
    ui.finishTransitions();
    EXPECT_FALSE(host->presentedViewController());
    // Reset works on the sheet's own state only. With neither Apply nor a change of location,
    // Cancel does not call the delegate, and the query keeps its trim, sort code 7 and minimum
    // price.
    EXPECT_TRUE(delegate->applied.empty());
    EXPECT_EQ(query->inventoryFilters, beforeFilters);
    EXPECT_EQ(query->sortOrder, 7u);
    EXPECT_EQ(query->minPrice, 10000);
    EXPECT_EQ(trackingLog()->lines(), (Lines{std::string(kPage) + ":user_selection:criteria=cleared",
                                             std::string(kPage) + ":user_selection:criteria=cancel"}));
}

TEST_F(ZVInventoryFilterSheetTest, TheRadiusIsStoredAtEachMoveAndCancelThenReloads) {
    open(1);
    EXPECT_EQ(sheet->rangeLabel()->text(), "within 50 mi");
    auto settings = ZVLocationService::sharedInstance()->locationSettings();
    // The slider runs from 0 to 1 and the miles do not grow evenly along it: an even scale from 10
    // to 3500 would give about 880 at 0.25, where 70 is expected.
    struct Move {
        float position;
        const char* text;
        int miles;
    } moves[] = {{0, "within 10 mi", 10}, {1, "within 3500 mi", 3500}, {0.1855f, "within 50 mi", 50}, {0.25f, "within 70 mi", 70}};
    for (const auto& m : moves) {
        sheet->rangeSlider()->setValue(m.position);
        sheet->rangeSlider()->sendActionsForControlEvents(os::ControlEventValueChanged);
        EXPECT_EQ(sheet->rangeLabel()->text(), m.text);
        EXPECT_EQ(settings->searchRadius(), m.miles);
        // The raw position is stored beside the miles. The float is widened before comparing,
        // because 0.1855f as a double is not exactly 0.1855.
        EXPECT_DOUBLE_EQ(settings->searchRadiusScale(), static_cast<double>(m.position));
    }
    ASSERT_TRUE(ui.tapLabel("Cancel"));
    ui.finishTransitions();
    // The radius was stored at every move, so Cancel cannot take it back. It hands over the query
    // so that the listings can reload with the new radius, where a plain Cancel reports nothing.
    ASSERT_EQ(delegate->applied.size(), 1u);
    EXPECT_EQ(delegate->applied[0], query);
    EXPECT_TRUE(query->inventoryFilters.empty());
}

TEST_F(ZVInventoryFilterSheetTest, ZipEntryAgainstTheBackEnd) {
    open(1);
    auto field = sheet->zipCodeTextField();
    EXPECT_EQ(field->text(), "62701");
    // The typing filter: five characters at most by position; deletions always.
    struct Edit {
        std::size_t location, length;
        const char* replacement;
        bool allowed;
    } edits[] = {{5, 0, "1", false}, {2, 0, "a", false}, {0, 1, "", true}, {0, 0, "123456", true}, {6, 1, "", true},
                 {4, 0, "+1", true}};
    for (const auto& e : edits)
        EXPECT_EQ(sheet->textFieldShouldChangeCharactersInRange(*field, os::TextRange{e.location, e.length}, e.replacement),
                  e.allowed)
            << e.location << " " << e.replacement;

    auto settings = ZVLocationService::sharedInstance()->locationSettings();
    auto location = ZVLocationService::sharedInstance()->userLocation();
    // Forgets the requests made while the sheet opened, so that the checks for "nothing sent"
    // cover only what follows.
    server.clearRequests();
    // Unchanged: nothing sent, "use current location" off.
    settings->setUseCurrentLocation(true);
    sheet->dismissKeyboard();
    os::testing::waitForIdle();
    EXPECT_FALSE(settings->useCurrentLocation());
    EXPECT_TRUE(server.requestsTo("/api/region/zip/*").empty());

    // Six digits pasted: the alert, nothing sent or stored; Backspace corrects it.
    field->setText("");
    // Pasted through the driver, not set directly, so the text arrives as an edit by the user
    // would.
    ASSERT_TRUE(ui.paste(field, "123456"));
    EXPECT_EQ(field->text(), "123456");
    sheet->dismissKeyboard();
    os::testing::waitForIdle();
    auto alert = ui.topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "ZIP Code Required");
    EXPECT_EQ(alert->message(), "Please enter a valid 5-digit ZIP code.");
    EXPECT_TRUE(ui.pressAlertButton("Try Again"));
    EXPECT_TRUE(server.requestsTo("/api/region/zip/*").empty());
    EXPECT_EQ(location->zipCode(), "62701");

    // Each fault is scripted just before its own case runs. The city is null where the ZIP code is
    // refused, since the label is then compared with its earlier text instead.
    struct Case {
        const char* zip;
        std::function<void()> fault;
        bool accepted;
        const char* city;
    } cases[] = {
        {"62704", [] {}, true, "Springfield, IL"},
        // A failed region lookup still accepts the ZIP code.
        {"90210", [this] { server.backend().script("GET", "/mobilerest/api/region/regionrepository/findcitybyzip", {.status = 500}); },
         true, ""},
        {"99999", [] {}, false, nullptr},
        {"78701", [this] { server.backend().script("GET", "/api/region/zip/78701", {.status = 500}); }, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zip);
        c.fault();
        // Clears alerts of earlier cases, so that topAlert() can only find one raised by this
        // entry.
        os::AlertView::resetAll();
        // Read anew in each case because accepted codes move the location on: when 99999 is
        // refused, the location must still be 90210 from the case before, not the 62701 of the
        // start.
        auto before = location->zipCode();
        auto city = sheet->cityStateLabel()->text();
        field->setText(c.zip);
        settings->setUseCurrentLocation(true);
        // Dismissing the keyboard is what submits the entry. The answer comes later, hence the
        // wait before anything is checked.
        sheet->dismissKeyboard();
        ASSERT_TRUE(os::testing::waitForIdle());
        server.backend().clearScripts();
        if (c.accepted) {
            EXPECT_FALSE(ui.topAlert());
            EXPECT_EQ(location->zipCode(), c.zip);
            EXPECT_FALSE(settings->useCurrentLocation());
            EXPECT_EQ(field->text(), c.zip);
            EXPECT_EQ(sheet->cityStateLabel()->text(), c.city);
        } else {
            ASSERT_TRUE(ui.topAlert());
            EXPECT_EQ(ui.topAlert()->title(), "ZIP Code Required");
            EXPECT_EQ(location->zipCode(), before);
            // A refused code stays in the field for the user to correct, while the stored location
            // and the city label keep their old values.
            EXPECT_EQ(field->text(), c.zip);
            EXPECT_EQ(sheet->cityStateLabel()->text(), city);
        }
    }
    // The ZIP code changed while the sheet was open: Cancel hands the query back.
    sheet->cancel();
    ui.finishTransitions();
    EXPECT_EQ(delegate->applied.size(), 1u);
}

TEST_F(ZVInventoryFilterSheetTest, TrackingNamesAndTheVehicleOfTheQuery) {
    // State 3 has no page name of its own and is reported as "used".
    struct Case {
        int state;
        const char* page;
    } cases[] = {{0, "new"}, {1, "used"}, {2, "cpo"}, {3, "used"}};
    for (const auto& c : cases) {
        open(c.state);
        EXPECT_EQ(sheet->pageName(), std::string(c.page) + "_model_car_inventory_srp_filter");
        auto v = sheet->vehicleFromQuery();
        EXPECT_EQ(v->make(), "Aurelia");
        EXPECT_EQ(v->model(), "Solenne");
        EXPECT_EQ(v->year(), "2015");
        // Make, model and year come from the query, but the publication state does not: it is the
        // one a newly made vehicle has, whatever state the sheet was opened with.
        EXPECT_EQ(v->publicationState(), os::make<ZVVehicle>()->publicationState());
        host->dismissViewControllerAnimated(false);
        ui.finishTransitions();
    }
    // Opening the sheet sends no page view.
    EXPECT_TRUE(trackingLog()->lines().empty());
}

// ---- The rows and the header on their own ----

struct HeaderDelegate : ZVInventoryFilterHeaderDelegate {
    std::vector<long> sections;
    void changeExpansionAtSection(long s) override { sections.push_back(s); }
};

TEST_F(ZVInventoryFilterSheetTest, HeaderTapsAndCheckMarks) {
    ZVFilterHeaderView::registerNibs();
    auto fromNib = os::Nib::nibWithName("ZVFilterHeaderView")->instantiateFirst<ZVFilterHeaderView>();
    ASSERT_TRUE(fromNib);
    EXPECT_EQ(fromNib->section(), 0);
    auto d = std::make_shared<HeaderDelegate>();
    fromNib->setDelegate(d);
    fromNib->setSection(3);
    ASSERT_EQ(fromNib->gestureRecognizers().size(), 1u);
    // Calls the tap handler directly with the nib's own recognizer. The header passes on the
    // section it was given, 3, and not its position in any table.
    fromNib->changeExpansion(fromNib->gestureRecognizers()[0]);
    EXPECT_EQ(d->sections, std::vector<long>{3});
    d.reset();
    fromNib->changeExpansion(nullptr);  // the delegate has gone: ignored
    // The recognizer comes from the nib, so a header made in code has none and does not react to
    // taps.
    EXPECT_TRUE(os::make<ZVFilterHeaderView>()->gestureRecognizers().empty());

    auto selectedImage = os::ImageRegistry::imageNamed("FilterSelected");
    auto deselectedImage = os::ImageRegistry::imageNamed("FilterDeselected");
    // Both images must exist: if both were missing, the comparisons below would match null with
    // null and prove nothing.
    ASSERT_TRUE(selectedImage && deselectedImage);
    auto row = ZVFilterTableViewCell::prototype(320);
    auto color = ZVFilterColorTableViewCell::prototype(320);
    EXPECT_EQ(color->colorChip()->layer()->borderWidth(), 0.5);
    // Goes through on and off twice, so that a row which has already changed once is also checked.
    // One row is animated and the other not; the image has to be right at once in both.
    for (bool on : {true, false, true, false}) {
        row->setSelectedAnimated(on, true);
        color->setSelectedAnimated(on, false);
        EXPECT_EQ(row->accessoryImageView()->image(), on ? selectedImage : deselectedImage);
        EXPECT_EQ(color->accessoryImageView()->image(), on ? selectedImage : deselectedImage);
    }
}

TEST(ZVFilterFacetValuesTest, ColourAndRangeValues) {
    using namespace ZVFilterFacetValues;
    // The name and the chip are read independently. Without a "|" the name is empty and the chip
    // black; with one, the name is kept even if the colour is unreadable, and the chip turns
    // white. Too few or too many numbers, letters, a negative number or a second "|" all count as
    // unreadable, while 300 is cut to 255.
    struct ColorCase {
        const char* value;
        const char* name;
        os::Color chip;
    } colors[] = {
        {"Black|0,0,0", "Black", os::Color::fromRGB255(0, 0, 0)},
        {"Ember Red|160,24,30", "Ember Red", os::Color::fromRGB255(160, 24, 30)},
        {"NoBar", "", os::Color::black()},
        {"Odd|1,2", "Odd", os::Color::white()},
        {"Odd|1,2,3,4", "Odd", os::Color::white()},
        {"Odd|a,b,c", "Odd", os::Color::white()},
        {"Odd|-1,2,3", "Odd", os::Color::white()},
        {"Bright|300,2,3", "Bright", os::Color::fromRGB255(255, 2, 3)},
        {"Two|1,2,3|x", "Two", os::Color::white()},
        {"|", "", os::Color::white()},
    };
    for (const auto& c : colors) {
        EXPECT_EQ(colorName(c.value), c.name) << c.value;
        EXPECT_EQ(colorChipColor(c.value), c.chip) << c.value;
    }
    Bounds fallback{0, 250000};
    // Two kinds of failure are kept apart: no "|" gives no value at all, while a "|" with unusable
    // halves gives the fallback. Reversed bounds (9000|100) and decimals (1.5|2) are unusable too.
    struct RangeCase {
        const char* value;
        std::optional<std::pair<double, double>> bounds;
    } ranges[] = {
        {"5250|39900", std::pair{5000.0, 40000.0}}, {"5000|40000", std::pair{5000.0, 40000.0}},
        {"39900", std::nullopt},                    {"x|1", std::pair{0.0, 250000.0}},
        {"|", std::pair{0.0, 250000.0}},            {"9000|100", std::pair{0.0, 250000.0}},
        {"1.5|2", std::pair{0.0, 250000.0}},        {"1234567890123456|2", std::pair{0.0, 250000.0}},
    };
    for (const auto& r : ranges) {
        // With a step of 500, 5250 is 10.5 steps and goes down to 10, which is 5000; 39900 is 79.8
        // steps and goes up to 80, which is 40000. Values already on a step, such as 5000 and
        // 40000, stay as they are.
        auto b = rangeBounds(r.value, 500, fallback);
        // Stops the test if only one side has a value, so the next line can read both once b is
        // known to be set.
        ASSERT_EQ(b.has_value(), r.bounds.has_value()) << r.value;
        if (b) { EXPECT_EQ(std::pair(b->minimum, b->maximum), *r.bounds) << r.value; }
    }
}

}  // namespace
