// The new and used pricing table: sections and rows by style, the cells of each row kind, the
// condition and option rules (the configurator against the fixture back end), measured and
// expanding option rows, the mileage field, and snapshots on both idioms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/pricing/ZVGRPCondition.h"
#include "app/pricing/ZVPricingRepository.h"
#include "app/pricing/ZVStyleOptions.h"
#include "app/pricing/screens/summary/ZVColorChip.h"
#include "app/pricing/screens/table/ZVConditionCell.h"
#include "app/pricing/screens/table/ZVFlatTableHeaderCell.h"
#include "app/pricing/screens/table/ZVMileageCell.h"
#include "app/pricing/screens/table/ZVNewAndUsedTableController.h"
#include "app/pricing/screens/table/ZVOptionCell.h"
#include "app/pricing/screens/tooltip/ZVToolTipController.h"
#include "app/pricing/screens/tooltip/ZVToolTipView.h"
#include "app/shell/ads/ZCAdView.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/vehicles/styles/ZVStyle.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "backend/testing/FixtureServer.h"
#include "os/base/NotificationCenter.h"
#include "os/device/Device.h"
#include "os/gfx/Image.h"
#include "os/gfx/TextLayout.h"
#include "os/testing/TestEnvironment.h"
#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/testing/SnapshotCheck.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/TableView.h"
#include "os/ui/ViewController.h"
#include "os/ui/Window.h"
#include "tests/app/pricing/PricingTestSupport.h"

namespace {

constexpr std::int64_t kStyleId = 200100002;  // a fixture style with every kind of option
// Takes the place of the header titles when there are no options to offer.
constexpr const char* kNoOptions = "Options are not available for this vehicle.";

// Notes the table's delegate calls. Options chosen on new and on used vehicles are kept in
// separate lists, so a test can tell which of the two paths reported a choice.
struct Recorder : ZVNewAndUsedTableDelegate {
    int conditions = 0, infoTaps = 0, scrolls = 0;
    std::vector<os::Ref<ZVStyleOption>> options, usedOptions;
    void didSelectGRPCondition() override { ++conditions; }
    void didSelectOption(const os::Ref<ZVStyleOption>& o) override { options.push_back(o); }
    void didSelectUsedOption(const os::Ref<ZVStyleOption>& o) override { usedOptions.push_back(o); }
    void tableDidScroll(os::ScrollView&) override { ++scrolls; }
    void didTapInfoCell() override { ++infoTaps; }
};

// The same amount is set as MSRP and as used price. Passing nullopt leaves the option without a
// price record, which is different from a price of 0: the cell shows nothing for the first and
// "Free" for the second.
os::Ref<ZVStyleOption> option(const std::string& id, std::optional<std::string> name, std::optional<double> price = 500,
                              std::optional<std::string> description = std::nullopt) {
    auto o = ZVStyleOption::optionWithOptionId(id);
    o->setName(std::move(name));
    o->setOptionDescription(std::move(description));
    if (price) {
        auto p = ZVPrice::stylePrice();
        p->setMsrp(*price);
        p->setUsedGRPPrivate(*price);
        o->setPrice(p);
    }
    return o;
}

// The colour components run from 0 to 255. Having them gives the option a colour chip in its row.
os::Ref<ZVStyleOption> colour(const std::string& id, const std::string& name, std::vector<double> rgb) {
    auto o = option(id, name, 0);
    o->setPrimaryRgbColors(std::move(rgb));
    return o;
}

// A host: a window holding a screen whose view holds the table, with the controller as the
// table's data source and delegate.
class TableHost {
public:
    // The idiom is set before the window, table and controller are made, since row counts, heights
    // and colours depend on it. The controller gets its table, screen, spinner and delegate before
    // the table starts asking it for rows.
    explicit TableHost(bool tablet) {
        os::Device::currentDevice()->setUserInterfaceIdiom(tablet ? os::UserInterfaceIdiom::Pad : os::UserInterfaceIdiom::Phone);
        const double w = tablet ? 768 : 375, h = tablet ? 1024 : 667;
        window = os::make<os::Window>(os::Rect(0, 0, w, h));
        window->setScreenScale(2);
        screen = os::make<os::ViewController>();
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        table = os::make<os::TableView>(screen->view()->bounds());
        screen->view()->addSubview(table);
        screen->view()->addSubview(spinner);
        controller = os::make<ZVNewAndUsedTableController>();
        controller->setTable(table);
        controller->setController(screen);
        controller->setView(screen->view());
        controller->setActivityIndicator(spinner);
        controller->setDelegate(recorder);
        table->setDataSource(controller);
        table->setDelegate(controller);
        ui = std::make_unique<os::testing::UIDriver>(window);
    }
    // The device object is shared by the whole process, so the idiom goes back to Phone for the
    // tests that follow.
    ~TableHost() { os::Device::currentDevice()->setUserInterfaceIdiom(os::UserInterfaceIdiom::Phone); }

    // Cached row sizes belong to the previous style and are dropped before the reload, or the new
    // rows could be given old heights.
    void show(const os::Ref<ZVStyle>& style) {
        controller->setStyle(style);
        controller->invalidateSizeCache();
        table->reloadData();
        ui->layout();
    }
    // Gives null both when there is no cell at the path and when it is of another kind, so callers
    // check it before use.
    template <class T> os::Ref<T> cell(const os::IndexPath& path) {
        return std::dynamic_pointer_cast<T>(ui->cellAt(table, path));
    }
    // Taken from the table's own layout, so it is the height really given to the row and not just
    // what the controller would answer.
    double height(const os::IndexPath& path) { return table->rectForRowAtIndexPath(path).size.height; }
    std::vector<long> rows() {
        std::vector<long> out;
        for (long s = 0; s < table->numberOfSections(); ++s) out.push_back(table->numberOfRowsInSection(s));
        return out;
    }
    void snapshot(const std::string& name) {
        ui->layout();
        EXPECT_TRUE(os::testing::matchesReference(ui->snapshot(), "tests/app/pricing/reference/" + name + ".png"));
    }

    os::Ref<os::Window> window;
    os::Ref<os::ViewController> screen;
    os::Ref<os::TableView> table;
    // Made by its initialiser, so it exists before the constructor body adds it to the view. The
    // same holds for the recorder.
    os::Ref<os::ActivityIndicatorView> spinner = os::make<os::ActivityIndicatorView>();
    os::Ref<ZVNewAndUsedTableController> controller;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::unique_ptr<os::testing::UIDriver> ui;
};

// A style of a vehicle in `state` with hand-made groups of options (none: no options object).
struct Built {
    // Held beside the style so that the vehicle lives as long as the test uses the style.
    os::Ref<ZVVehicle> vehicle;
    os::Ref<ZVStyle> style;
};
// No value and an empty list are different cases. Without a value the style gets no options
// object; an empty list gives it an options object with nothing in it.
Built styleWith(std::int32_t state, std::optional<std::vector<std::pair<std::string, std::vector<os::Ref<ZVStyleOption>>>>> groups) {
    Built b{ZVVehicle::vehicle(), ZVStyle::styleWithTrim(nullptr)};
    b.vehicle->setPublicationState(state);
    b.style->setStyleId(kStyleId);
    b.vehicle->addStyleWithTrimName(b.style, std::string("LX"));
    // Gives the style a price record from the start, so tests can read its MSRP.
    b.style->setPrice(ZVPrice::stylePrice());
    if (groups) {
        auto options = ZVStyleOptions::newInstance(b.style);
        for (auto& [name, list] : *groups)
            for (auto& o : list) options->addStyleOptionGroupName(o, name);
        b.style->setOptions(options);
    }
    return b;
}

// Groups of 2, 1 and 3 options, which with a header row each make sections of 3, 2 and 4 rows. The
// options are made anew for each call, so a test may change their flags freely.
std::vector<std::pair<std::string, std::vector<os::Ref<ZVStyleOption>>>> threeGroups() {
    return {{"Exterior Color", {colour("red", "Flame Red", {200, 20, 20}), colour("white", "Glacier White", {250, 250, 250})}},
            {"Package", {option("pkg", std::string("Technology Package"), 1850)}},
            {"Safety", {option("acc", std::string("Adaptive Cruise Control"), 895), option("bsm", std::string("Blind-Spot Monitor"), 450),
                        option("cam", std::string("Surround Camera"), 650)}}};
}

TEST(ZVNewAndUsedTableLayoutTest, SectionsRowsAndTitlesByStyle) {
    struct Case {
        const char* name;
        bool tablet;
        std::int32_t state;
        int options;  // 0: none, 1: an options object without options, 2: options but no groups, 3: three groups
        // Rows of each section, header row included.
        std::vector<long> rows;
        std::vector<std::string> titles;  // of each section's header row, where it has one
    };
    // A used vehicle has three sections before its option groups: a title row, mileage with 2 rows
    // and conditions with a header and 5 rows. A new one has two, the first of them empty. This is
    // why the tests below find group 0 in section 3 for used and in section 2 for new. The tablet
    // lists one condition fewer.
    const std::vector<Case> cases = {
        {"used, three groups", false, 1, 3, {1, 2, 6, 3, 2, 4},
         {"Customize your Appraisal", "Enter Mileage", "Determine Vehicle Condition", "Exterior Color", "Package", "Safety"}},
        {"used on the tablet: no DAMAGED", true, 1, 3, {1, 2, 5, 3, 2, 4}, {}},
        {"new, three groups", false, 0, 3, {0, 1, 3, 2, 4}, {"", "Add Options", "Exterior Color", "Package", "Safety"}},
        {"used, options but no groups", false, 1, 2, {1, 2}, {kNoOptions, kNoOptions}},
        {"used, no options object", false, 1, 0, {1, 2}, {kNoOptions, kNoOptions}},
        {"new, no options object", false, 0, 0, {0}, {}},
        {"used, hasOptions false", false, 1, 1, {1}, {kNoOptions}},
        {"new, hasOptions false", false, 0, 1, {1}, {kNoOptions}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TableHost host(c.tablet);
        std::optional<std::vector<std::pair<std::string, std::vector<os::Ref<ZVStyleOption>>>>> groups;
        // An empty list, not a missing one, so that styleWith still makes an options object.
        if (c.options == 1) groups.emplace();
        if (c.options == 3) groups = threeGroups();
        auto built = styleWith(c.state, groups);
        // The flag is set by hand, since no option is added that could give the object a group.
        if (c.options == 2) {
            auto empty = ZVStyleOptions::newInstance(built.style);
            empty->setHasOptions(true);
            built.style->setOptions(empty);
        }
        host.show(built.style);
        EXPECT_EQ(host.rows(), c.rows);
        for (std::size_t s = 0; s < c.titles.size(); ++s) {
            // A section without rows has no header cell to read, so the controller is asked for
            // the title directly.
            if (c.rows[s] == 0) {
                EXPECT_EQ(host.controller->getTitleForSection(static_cast<long>(s)), c.titles[s]);
                continue;
            }
            auto header = host.cell<ZVFlatTableHeaderCell>({static_cast<long>(s), 0});
            ASSERT_TRUE(header) << s;
            EXPECT_EQ(header->titleLabel()->text(), c.titles[s]);
        }
        // Missing options do not take the mileage field away: it keeps its row under the second
        // header.
        if (c.state == 1 && c.options == 0) {
            EXPECT_TRUE(host.cell<ZVMileageCell>({1, 1}));
            EXPECT_EQ(host.height({1, 1}), 50);
        }
    }
}

// The parameter is true for the tablet. The host is a member, so it is built after the idiom is
// known from the parameter and is gone again when the test ends.
class ZVNewAndUsedTableTest : public ::testing::TestWithParam<bool> {
protected:
    TableHost host{GetParam()};
};

TEST_P(ZVNewAndUsedTableTest, UsedRowsShowMileageConditionsAndOptions) {
    auto built = styleWith(1, threeGroups());
    built.style->setMileage(42000);
    host.show(built.style);
    EXPECT_EQ(host.height({0, 0}), 26);
    auto mileage = host.cell<ZVMileageCell>({1, 1});
    ASSERT_TRUE(mileage);
    EXPECT_EQ(mileage->mileageTextField()->text(), "42,000");
    // The cast turns the controller into the same base type as the delegate, so that two pointers
    // of one type are compared. The check matters because the controller holds the filter tried
    // out below.
    EXPECT_EQ(mileage->mileageTextField()->delegate().get(), static_cast<os::TextFieldDelegate*>(host.controller.get()));
    // Typed through the field's filter, a seventh digit does not arrive.
    mileage->mileageTextField()->setText("");
    host.ui->type(mileage->mileageTextField(), "1234567");
    EXPECT_EQ(mileage->mileageTextField()->text(), "123456");
    // Leaving the field puts the thousands separator back.
    mileage->resignKeyboard();
    EXPECT_EQ(mileage->mileageTextField()->text(), "123,456");
    EXPECT_EQ(host.height({2, 1}), 78);
    // The tablet leaves out DAMAGED, the last condition.
    const long conditions = GetParam() ? 4 : 5;
    for (long r = 1; r <= conditions; ++r) {
        auto cell = host.cell<ZVConditionCell>({2, r});
        ASSERT_TRUE(cell) << r;
        // Row 0 is the header, so row 1 shows condition 0.
        auto condition = ZVGRPCondition::grpConditionForIndex(r - 1);
        EXPECT_EQ(cell->conditionNameLabel()->text(), condition->name());
        EXPECT_EQ(cell->conditionDescriptionLabel()->text(), condition->description());
        // No condition was set on this style, so AVERAGE is the one shown as chosen.
        const bool chosen = condition->conditionId() == "AVERAGE";
        EXPECT_EQ(cell->checkmark()->isHidden(), !chosen) << r;
        EXPECT_EQ(cell->highlightBackground()->isHidden(), !chosen) << r;
        // DAMAGED has no circle, as it cannot be chosen.
        EXPECT_EQ(cell->circle()->isHidden(), condition->conditionId() == "DAMAGED");
    }
    auto red = host.cell<ZVOptionCell>({3, 1});
    auto pkg = host.cell<ZVOptionCell>({4, 1});
    ASSERT_TRUE(red && pkg);
    // Colours and other options use separate reuse identifiers, because only the colour cell has a
    // chip.
    EXPECT_EQ(red->reuseIdentifier(), "ColorCell");
    ASSERT_TRUE(red->colorChip());
    EXPECT_TRUE(red->colorChip()->notAvailable()->isHidden());
    EXPECT_EQ(pkg->reuseIdentifier(), "OptionCell");
    EXPECT_FALSE(pkg->colorChip());
    EXPECT_EQ(pkg->priceLabel()->text(), "");  // no prices on a used vehicle
    EXPECT_EQ(pkg->controller(), host.controller);
    // Every outlet is emptied once its cell is taken; the sizing cells stay.
    EXPECT_FALSE(host.controller->optionCell() || host.controller->colorCell() || host.controller->mileageCell() ||
                 host.controller->conditionCell() || host.controller->headerCell());
    // The sizing cells are still needed to measure rows that have no cell yet, so they are not
    // emptied with the outlets.
    EXPECT_TRUE(host.controller->optionSizingCell() && host.controller->colorSizingCell());
    // The separator shows from the second row of a group on.
    EXPECT_TRUE(host.cell<ZVOptionCell>({5, 1})->separator()->isHidden());
    EXPECT_FALSE(host.cell<ZVOptionCell>({5, 2})->separator()->isHidden());
    EXPECT_FALSE(host.cell<ZVOptionCell>({5, 3})->separator()->isHidden());
    // Laying out the row has left its measured size in the controller's cache.
    EXPECT_TRUE(host.controller->pricingCellSize({5, 3}));
}

TEST_P(ZVNewAndUsedTableTest, DamagedShowsTheMessageAndKeepsTheCondition) {
    auto built = styleWith(1, threeGroups());
    host.show(built.style);
    auto average = built.style->condition();
    ASSERT_EQ(average->conditionId(), "AVERAGE");
    // Only the phone has row 5 in this section.
    if (!GetParam()) {
        ASSERT_TRUE(host.ui->selectRow(host.table, {2, 5}));
        auto tips = host.controller->toolTipController();
        ASSERT_TRUE(tips->isPresenting());
        EXPECT_EQ(tips->tooltipView()->superview(), host.screen->view());
        EXPECT_EQ(tips->tooltipView()->titleLabel()->text(), "Damaged");
        EXPECT_EQ(tips->tooltipView()->bodyLabel()->text(),
                  "Sorry, Zemvale does not provide estimates for damaged vehicles.\n\nTo derive a value for a \"Damaged\" "
                  "vehicle, simply take the \"Average\" condition and subtract the cost of restoring the vehicle to "
                  "\"Average\" condition.");
        // The tap explains why there is no estimate, but neither changes the style nor tells the
        // delegate. The checkmark stays on row 3, AVERAGE.
        EXPECT_EQ(built.style->condition(), average);
        EXPECT_EQ(host.recorder->conditions, 0);
        EXPECT_FALSE(host.cell<ZVConditionCell>({2, 3})->checkmark()->isHidden());
        tips->dismiss();
        // Lets the tooltip finish closing before the next row is selected.
        host.ui->advance(0.5);
    }
    ASSERT_TRUE(host.ui->selectRow(host.table, {2, 2}));
    EXPECT_EQ(built.style->condition()->conditionId(), "CLEAN");
    // The choice reaches the vehicle as well as the style.
    EXPECT_EQ(built.vehicle->condition(), built.style->condition());
    EXPECT_EQ(host.recorder->conditions, 1);
    EXPECT_FALSE(host.cell<ZVConditionCell>({2, 2})->checkmark()->isHidden());
    EXPECT_TRUE(host.cell<ZVConditionCell>({2, 3})->checkmark()->isHidden());
    // The row does not stay selected in the table; the checkmark alone shows the choice.
    EXPECT_FALSE(host.table->indexPathForSelectedRow());

    // A condition's info button explains it over the screen.
    host.ui->tap(host.cell<ZVConditionCell>({2, 4})->infoButton());
    auto tips = host.controller->toolTipController();
    ASSERT_TRUE(tips->isPresenting());
    EXPECT_EQ(tips->tooltipView()->titleLabel()->text(), "Rough");
    EXPECT_EQ(tips->tooltipView()->bodyLabel()->text(), ZVGRPCondition::grpConditionForId("ROUGH")->tooltip());
    // Still 1 from the choice of CLEAN: asking for an explanation chooses nothing.
    EXPECT_EQ(host.recorder->conditions, 1);
}

TEST_P(ZVNewAndUsedTableTest, UsedOptionsAreSelectedInTheModel) {
    auto built = styleWith(1, threeGroups());
    host.show(built.style);
    // Section 5 is Safety, the third group after the three leading sections, and row 2 is its
    // second option, the blind-spot monitor.
    ASSERT_TRUE(host.ui->selectRow(host.table, {5, 2}));
    auto bsm = built.style->options()->optionById("bsm");
    EXPECT_TRUE(bsm->selected());
    // On a used vehicle the choice takes effect at once, with no wait for a reply, and is reported
    // through the used-option call.
    ASSERT_EQ(host.recorder->usedOptions.size(), 1u);
    EXPECT_EQ(host.recorder->usedOptions[0], bsm);
    EXPECT_FALSE(host.cell<ZVOptionCell>({5, 2})->checkmark()->isHidden());
    // The mileage row and the header rows do nothing.
    host.ui->selectRow(host.table, {1, 1});
    host.ui->selectRow(host.table, {5, 0});
    EXPECT_EQ(host.recorder->usedOptions.size(), 1u);
}

TEST_P(ZVNewAndUsedTableTest, ExcludedRowsIgnoreTouches) {
    auto groups = threeGroups();
    // Marks Adaptive Cruise Control, the first Safety option. This is done before the table is
    // shown, because the cell takes its state from the option when it is filled.
    groups[2].second[0]->setExcluded(true);
    auto built = styleWith(1, groups);
    host.show(built.style);
    auto cell = host.cell<ZVOptionCell>({5, 1});
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->isUserInteractionEnabled());
    EXPECT_FALSE(cell->infoButton()->isEnabled());
    EXPECT_EQ(cell->nameLabel()->textColor(), ZVOptionCell::greyColor());
    // Three ways in are tried: a tap on the cell, a selection through the table and a tap on the
    // info button. None may select or expand the option.
    host.ui->tap(cell);
    host.ui->selectRow(host.table, {5, 1});
    host.ui->tap(cell->infoButton());
    auto acc = built.style->options()->optionById("acc");
    EXPECT_FALSE(acc->selected());
    EXPECT_FALSE(acc->expanded());
    EXPECT_TRUE(host.recorder->usedOptions.empty());
    EXPECT_EQ(host.recorder->infoTaps, 0);
    // A row that is not excluded takes the same tap.
    host.ui->tap(host.cell<ZVOptionCell>({5, 2}));
    EXPECT_TRUE(built.style->options()->optionById("bsm")->selected());
}

TEST_P(ZVNewAndUsedTableTest, RowHeightsMinimumAndExpansion) {
    const std::string description = "Keeps a set distance to the car ahead, down to a full stop and away again in traffic.";
    // The vehicle is new, so Safety is section 2 and Long is section 3. The three Safety options
    // have no name, a name only, and a name with a description.
    auto built = styleWith(0, {{{"Safety", {option("blank", std::nullopt), option("plain", std::string("Tow Hitch")),
                                            option("desc", std::string("Adaptive Cruise Control"), 895, description)}},
                                {"Long", {option("long", std::string("Premium Package with Leather Seats, Navigation, "
                                                                     "Heated Steering Wheel and Roof Rails"))}}}});
    host.show(built.style);
    // Rows are never lower than 36 points on the tablet and 33 on the phone.
    const double minimum = GetParam() ? 36 : 33;
    EXPECT_EQ(host.height({1, 0}), 26);
    EXPECT_EQ(host.height({2, 1}), minimum);  // no name
    const double plain = host.height({2, 2});
    EXPECT_GE(plain, minimum);
    EXPECT_GT(host.height({3, 1}), plain);  // the long name wraps
    // A description adds no height while the row is closed.
    EXPECT_EQ(host.height({2, 3}), plain);

    // Expanding: +9 without a description, +18 and the description's height with one.
    for (long row : {2L, 3L}) {
        // The cell is fetched anew in each pass, since opening the row before it changes the
        // table. Advancing half a second lets the animation end before the heights are read.
        auto cell = host.cell<ZVOptionCell>({2, row});
        ASSERT_TRUE(cell);
        host.ui->tap(cell->infoButton());
        host.ui->advance(0.5);
        host.ui->layout();
    }
    EXPECT_EQ(host.recorder->infoTaps, 2);
    EXPECT_EQ(host.height({2, 2}), plain + 9);
    auto sizing = host.controller->optionSizingCell();
    // The expected height is measured at the label width of the sizing cell, the one the
    // controller measures with. A height of 0 leaves the text free to wrap over as many lines as
    // it needs.
    auto measured = os::boundingRectWithSize(os::AttributedString(description),
                                             os::Size{sizing->descriptionLabel()->frame().size.width, 0},
                                             os::UsesLineFragmentOrigin, sizing->descriptionLabel()->font());
    // Rounded up to whole points: a text measuring 28.3 would add 18 + 29 = 47.
    EXPECT_EQ(host.height({2, 3}), plain + 18 + std::ceil(measured.size.height));
    EXPECT_GT(measured.size.height, 0);
    auto open = host.cell<ZVOptionCell>({2, 3});
    ASSERT_TRUE(open);
    // The container is in the cell only while the row is open, so its superview tells the two
    // states apart.
    ASSERT_EQ(open->expandedContainer()->superview(), open->contentView());
    EXPECT_EQ(open->descriptionLabel()->text(), description);
    // Converted to the cell's coordinates, because the label sits inside the container. The text
    // must begin below the name and end within the cell.
    auto d = open->descriptionLabel()->convertRectToView(open->descriptionLabel()->bounds(), open);
    EXPECT_GE(d.minY(), open->nameLabel()->frame().maxY());
    EXPECT_LE(d.maxY(), open->frame().size.height);
    // The label must be at least wide enough for the first word, which rules out a label squeezed
    // to almost nothing.
    EXPECT_GE(d.size.width, os::sizeWithFont("Keeps", open->descriptionLabel()->font()).width);
    // Collapsing takes the description away again.
    host.ui->tap(open->infoButton());
    host.ui->advance(0.5);
    host.ui->layout();
    EXPECT_EQ(host.height({2, 3}), plain);
    EXPECT_FALSE(host.cell<ZVOptionCell>({2, 3})->expandedContainer()->superview());
}

TEST_P(ZVNewAndUsedTableTest, ADragPostsTheSwipeNotificationAndScrollsAreForwarded) {
    auto built = styleWith(1, threeGroups());
    host.show(built.style);
    int posts = 0;
    auto token = os::NotificationCenter::defaultCenter()->addObserverForName(
        ZCAdView::kSwipeNotification, nullptr, nullptr, [&](const os::Notification& n) {
            ++posts;
            EXPECT_EQ(n.object, host.controller);
        });
    host.ui->drag(host.table, {0, -200});
    host.ui->finishScrolling(host.table);
    os::NotificationCenter::defaultCenter()->removeObserver(token);
    // One drag gives one notification, however many scroll events it produces.
    EXPECT_EQ(posts, 1);
    EXPECT_GT(host.recorder->scrolls, 0);
}

// Runs each test of the suite twice, with Phone or Tablet at the end of its name.
INSTANTIATE_TEST_SUITE_P(Idioms, ZVNewAndUsedTableTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("Tablet") : std::string("Phone"); });

TEST(ZVOptionCellTest, PriceTextsAndColours) {
    struct Case {
        const char* name;
        std::int32_t state;
        std::optional<double> price;
        bool included, selected;
        std::string text;
        bool green;
    };
    // Amounts below one dollar read "Free", whether 0.9, 0 or negative; -1e300 is there because no
    // integer type can hold it. Included wins over any price. On a used vehicle the text stays
    // empty, but an included option still gets the green colour.
    const std::vector<Case> cases = {
        {"price", 0, 1250, false, false, "$1,250", false},
        {"selected", 0, 1250, false, true, "$1,250", true},
        {"zero", 0, 0, false, false, "Free", false},
        {"below a dollar", 0, 0.9, false, false, "Free", false},
        {"negative", 0, -5, false, false, "Free", false},
        {"huge negative from the back end", 0, -1e300, false, false, "Free", false},
        {"included whatever its price", 0, 1250, true, false, "Included", true},
        {"no price record", 0, std::nullopt, false, false, "", false},
        {"used", 1, 1250, false, false, "", false},
        {"used, included", 1, 1250, true, false, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto o = option("x", std::string("Tow Hitch"), c.price);
        o->setIncluded(c.included);
        o->setSelected(c.selected);
        // The option has to sit in a style, since the vehicle's state decides whether a price is
        // shown.
        auto built = styleWith(c.state, {{{"Mechanical", {o}}}});
        auto cell = ZVOptionCell::optionCell();
        cell->setOptionWithSizeForStyle(o, nullptr, built.style);
        EXPECT_EQ(cell->priceLabel()->text(), c.text);
        EXPECT_EQ(cell->priceLabel()->textColor(), c.green ? ZVOptionCell::greenColor() : ZVOptionCell::greyColor());
        EXPECT_EQ(cell->checkmark()->isHidden(), !c.selected);
        // Included options are highlighted like selected ones, but the checkmark above is for
        // selected ones alone.
        EXPECT_EQ(cell->highlightBackground()->isHidden(), !(c.selected || c.included));
    }
    EXPECT_EQ(ZVOptionCell::greenColor(), os::Color::withRGBA(0.2, 0.6, 0.0, 1));
    EXPECT_EQ(ZVOptionCell::greyColor(), os::Color::withRGBA(0.6, 0.6, 0.6, 1));
    // The grey is looked up for the current idiom at each call, so switching the idiom is enough
    // to see the darker one. The switch is undone below because the device is shared.
    os::Device::currentDevice()->setUserInterfaceIdiom(os::UserInterfaceIdiom::Pad);
    EXPECT_EQ(ZVOptionCell::greyColor(), os::Color::withRGBA(0.333, 0.333, 0.333, 1));
    os::Device::currentDevice()->setUserInterfaceIdiom(os::UserInterfaceIdiom::Phone);
}

TEST(ZVMileageCellTest, FormatsReadsAndFiltersTheField) {
    auto cell = ZVMileageCell::cell();
    auto field = cell->mileageTextField();
    cell->setMileage(123456);
    EXPECT_EQ(field->text(), "123,456");
    EXPECT_EQ(cell->mileage(), 123456);
    // Editing begins with plain digits, so the separator does not get in the way of the six-digit
    // limit.
    cell->didBecomeActive();
    EXPECT_EQ(field->text(), "123456");
    EXPECT_EQ(cell->mileage(), 123456);  // plain digits read as well
    cell->resignKeyboard();
    EXPECT_EQ(field->text(), "123,456");
    // Zero, negative numbers and text that is not a number count as no mileage, not as 0.
    for (const char* text : {"", "0", "abc", "-12"}) {
        field->setText(text);
        EXPECT_FALSE(cell->mileage()) << text;
    }
    // Zero and no value both clear the field.
    cell->setMileage(0);
    EXPECT_EQ(field->text(), "");
    cell->setMileage(std::nullopt);
    EXPECT_EQ(field->text(), "");

    // The text filter works without a table or a style.
    auto controller = os::make<ZVNewAndUsedTableController>();
    struct Edit {
        const char* text;
        os::TextRange range;
        const char* replacement;
        bool accepted;
    };
    // A range is a start and a length. The limit applies to the length after the edit: 6 - 0 + 1 =
    // 7 is refused, while 6 - 1 + 1 = 6 passes. Characters other than digits are refused. A single
    // 0 and 007 are accepted, but 00 is not.
    const std::vector<Edit> edits = {
        {"12345", {5, 0}, "6", true},     // the sixth digit
        {"123456", {6, 0}, "7", false},   // a seventh
        {"123456", {0, 0}, "9", false},   // a seventh, typed in front
        {"123456", {5, 1}, "", true},     // a deletion
        {"123456", {5, 1}, "9", true},    // a replacement keeps six
        {"", {0, 0}, "0", true},
        {"", {0, 0}, "007", true},
        {"", {0, 0}, "-5", false},
        {"", {0, 0}, "x", false},
        {"", {0, 0}, "00", false},
        {"", {0, 0}, "1234567", false},  // a paste of seven
        {"", {0, 0}, "123456", true},
    };
    for (const auto& e : edits) {
        field->setText(e.text);
        EXPECT_EQ(controller->textFieldShouldChangeCharactersInRange(*field, e.range, e.replacement), e.accepted)
            << e.text << " + " << e.replacement << " at " << e.range.location;
    }
}

// The configurator against the fixture back end, and the new and used tables with real options.
class ZVNewAndUsedTableBackendTest : public pricingtest::BackendTest<::testing::TestWithParam<bool>> {
protected:
    // The back end is set up first and taken down last, so it is there for as long as the host and
    // its controller exist.
    void SetUp() override {
        BackendTest::SetUp();
        host = std::make_unique<TableHost>(GetParam());
    }
    void TearDown() override {
        host.reset();
        BackendTest::TearDown();
    }
    // Starts without an options object, so the options checked at the end can only have come from
    // the repository. The callback sets a local, which is why the wait comes before the return.
    Built configured(std::int32_t state) {
        Built b = styleWith(state, std::nullopt);
        bool done = false;
        ZVPricingRepository::sharedInstance()->loadStyleConfigWithCallbackAndCancellationKey(b.style, [&] { done = true; }, nullptr);
        EXPECT_TRUE(os::testing::waitForIdle());
        EXPECT_TRUE(done);
        EXPECT_TRUE(b.style->options() && b.style->options()->hasOptions());
        return b;
    }
    // The section and row of the option with that id.
    os::IndexPath pathOf(const ZVStyle& style, const std::string& id, long offset) {
        // The pair holds the row within the group first and the group second. The offset is the
        // number of sections before the groups, 2 for new and 3 for used, and 1 is added for the
        // header row. The first option of group 1 on a new vehicle is thus section 3, row 1.
        auto o = style.options();
        auto ip = o->indexPathForOption(o->optionById(id));
        EXPECT_TRUE(ip) << id;
        return ip ? os::IndexPath{ip->second + offset, ip->first + 1} : os::IndexPath{};
    }

    std::unique_ptr<TableHost> host;
};

TEST_P(ZVNewAndUsedTableBackendTest, TheConfiguratorRepricesOnSuccessAndChangesNothingOnFailure) {
    auto built = configured(0);
    host->show(built.style);
    auto options = built.style->options();
    const auto tech = pathOf(*built.style, "OPT-101", 2), nav = pathOf(*built.style, "OPT-102", 2);
    // Read before the selection, to show later that the reply changed the price.
    const auto before = built.style->price()->msrp();

    ASSERT_TRUE(host->ui->selectRow(host->table, tech));
    // Checked before the wait: while the request is under way the spinner turns and the table is
    // dimmed.
    EXPECT_TRUE(host->spinner->isAnimating());
    EXPECT_EQ(host->table->alpha(), 0.5);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_FALSE(host->spinner->isAnimating());
    EXPECT_EQ(host->table->alpha(), 1);
    ASSERT_EQ(host->recorder->options.size(), 1u);
    // For a new vehicle the delegate hears of the option after the reply has been applied.
    EXPECT_EQ(host->recorder->options[0]->optionId(), "OPT-101");
    EXPECT_TRUE(options->optionById("OPT-101")->selected());
    // Choosing the package marks this second option as included, although it was never tapped.
    EXPECT_TRUE(options->optionById("OPT-102")->included());
    EXPECT_NE(built.style->price()->msrp(), before);
    // The reply reloads the table, so it is laid out before cells are read again.
    host->ui->layout();
    auto included = host->cell<ZVOptionCell>(nav);
    ASSERT_TRUE(included);
    EXPECT_EQ(included->priceLabel()->text(), "Included");
    EXPECT_FALSE(host->cell<ZVOptionCell>(tech)->checkmark()->isHidden());

    // An included option, and the colour already chosen, send nothing.
    const auto sent = server.requestsTo("/api/configurator/withOptions").size();
    host->ui->selectRow(host->table, nav);
    auto white = options->optionGroupWithIndex(0)->optionWithIndex(0);
    // Set by hand so that the row counts as already chosen without another request. It is the
    // first option of group 0, hence section 2, row 1 below.
    white->setSelected(true);
    host->ui->selectRow(host->table, {2, 1});
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(server.requestsTo("/api/configurator/withOptions").size(), sent);
    // Undone, so that the failure case starts from the state the last reply left.
    white->setSelected(false);

    // A failed request: spinner and table restored, the option and the rows as they were.
    server.backend().script("GET", "/api/configurator/withOptions", {.status = 500});
    const auto hitch = pathOf(*built.style, "OPT-108", 2);
    // The table counts how often it asked for a cell. The same number afterwards shows that the
    // failure reloaded nothing.
    const long cellsBefore = host->table->cellRequests();
    const auto msrp = built.style->price()->msrp();
    ASSERT_TRUE(host->ui->selectRow(host->table, hitch));
    EXPECT_EQ(host->table->alpha(), 0.5);
    ASSERT_TRUE(os::testing::waitForIdle());
    // The request really went out, so the unchanged state below comes from the failed reply and
    // not from a tap that was ignored.
    EXPECT_EQ(server.requestsTo("/api/configurator/withOptions").size(), sent + 1);
    EXPECT_FALSE(host->spinner->isAnimating());
    EXPECT_EQ(host->table->alpha(), 1);
    EXPECT_FALSE(options->optionById("OPT-108")->selected());
    EXPECT_EQ(built.style->price()->msrp(), msrp);
    // Still just the first option: a failed choice is not reported to the delegate.
    EXPECT_EQ(host->recorder->options.size(), 1u);
    EXPECT_EQ(host->table->cellRequests(), cellsBefore);  // no reload
}

TEST_P(ZVNewAndUsedTableBackendTest, SnapshotsOfTheNewAndTheUsedTable) {
    const std::string idiom = GetParam() ? "_pad" : "_phone";
    // Checks that a label's text fits its frame. Hidden and empty labels are passed over.
    auto fits = [&](const os::Ref<os::Label>& label, const std::string& what) {
        if (!label || label->isHidden() || label->text().empty()) return;
        auto f = label->frame();
        auto need = os::sizeWithFont(label->text(), label->font(), os::Size{f.size.width, 0});
        // A label with a line limit is laid out within its frame and must not be cut off. One with
        // 0 lines may wrap freely, so its needed height is compared instead, with half a point
        // allowed for rounding.
        if (label->numberOfLines() != 0) {
            os::TextLayout layout(os::AttributedString(label->text()),
                                  os::TextContainer{.size = f.size, .maximumNumberOfLines = static_cast<int>(label->numberOfLines())},
                                  label->font());
            EXPECT_FALSE(layout.isTruncated()) << what << ": " << label->text();
        } else {
            EXPECT_LE(need.height, f.size.height + 0.5) << what << ": " << label->text();
        }
        // These are window coordinates: the text must not run past either side of the screen.
        auto inCell = label->convertRectToView(label->bounds(), label->window());
        EXPECT_GE(inCell.minX(), 0) << what;
        EXPECT_LE(inCell.maxX(), host->window->bounds().size.width + 0.5) << what;
    };
    // Looks at the cells on screen alone, so it is called again after each scroll. Besides the
    // text fit, a name must end before its price begins and stay within the height of its cell.
    auto checkVisible = [&] {
        for (const auto& c : host->table->visibleCells()) {
            if (auto o = std::dynamic_pointer_cast<ZVOptionCell>(c)) {
                fits(o->nameLabel(), "name");
                fits(o->priceLabel(), "price");
                if (o->expandedContainer()->superview()) fits(o->descriptionLabel(), "description");
                EXPECT_LE(o->nameLabel()->frame().maxX(), o->priceLabel()->frame().minX()) << o->nameLabel()->text();
                EXPECT_LE(o->nameLabel()->frame().maxY(), o->frame().size.height) << o->nameLabel()->text();
            } else if (auto k = std::dynamic_pointer_cast<ZVConditionCell>(c)) {
                fits(k->conditionNameLabel(), "condition");
                fits(k->conditionDescriptionLabel(), "condition description");
            } else if (auto h = std::dynamic_pointer_cast<ZVFlatTableHeaderCell>(c)) {
                // The title is measured without a width limit, so it has to fit on one line.
                EXPECT_LE(os::sizeWithFont(h->titleLabel()->text(), h->titleLabel()->font()).width,
                          h->titleLabel()->frame().size.width) << h->titleLabel()->text();
            }
        }
    };

    auto fresh = configured(0);
    host->show(fresh.style);
    // The technology package chosen (it includes the navigation system) and opened.
    const auto tech = pathOf(*fresh.style, "OPT-101", 2);
    ASSERT_TRUE(host->ui->selectRow(host->table, tech));
    ASSERT_TRUE(os::testing::waitForIdle());
    // Brings the row on screen, so that there is a cell with an info button to tap.
    host->table->scrollToRowAtIndexPath(tech, os::TableViewScrollPosition::Middle, false);
    host->ui->layout();
    auto cell = host->cell<ZVOptionCell>(tech);
    ASSERT_TRUE(cell);
    ASSERT_TRUE(host->ui->tap(cell->infoButton()));
    host->ui->advance(0.5);
    // Back to the top for the first picture; the opened row gets a picture of its own below.
    host->table->setContentOffset({0, 0});
    host->ui->layout();
    checkVisible();
    host->snapshot("pricing_table_new" + idiom);
    host->table->scrollToRowAtIndexPath(tech, os::TableViewScrollPosition::Middle, false);
    host->ui->layout();
    EXPECT_TRUE(fresh.style->options()->optionById("OPT-101")->expanded());
    EXPECT_EQ(host->recorder->infoTaps, 1);
    // The row has been scrolled in between. It is still open because the option itself remembers
    // that it is expanded.
    EXPECT_TRUE(host->cell<ZVOptionCell>(tech)->expandedContainer()->superview());
    checkVisible();
    host->snapshot("pricing_table_new_open" + idiom);

    auto used = configured(1);
    // Mileage and condition are set before the table is shown, so the picture has a filled field
    // and CLEAN chosen instead of AVERAGE.
    used.style->setMileage(36500);
    used.style->setCondition(ZVGRPCondition::grpConditionForId("CLEAN"));
    host->show(used.style);
    host->table->setContentOffset({0, 0});
    host->ui->layout();
    checkVisible();
    host->snapshot("pricing_table_used" + idiom);
    // Section 3 is the first option group of a used vehicle, so this picture starts at its header.
    host->table->scrollToRowAtIndexPath({3, 0}, os::TableViewScrollPosition::Top, false);
    host->ui->layout();
    checkVisible();
    host->snapshot("pricing_table_used_options" + idiom);
}

INSTANTIATE_TEST_SUITE_P(Idioms, ZVNewAndUsedTableBackendTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("Tablet") : std::string("Phone"); });

}  // namespace
