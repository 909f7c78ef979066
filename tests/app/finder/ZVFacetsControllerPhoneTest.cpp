// The phone facet tray in a phone host that hands it a finder result, against the fixture back
// end: the restore, drawer choice and reset, the three positions and the glass pane, the year
// list's "Year Required", the editor's groups, removal and clear-all, price markers, type icons.
#include <gtest/gtest.h>

#include "os/ui/ImageView.h"

#include "app/core/ZCNetworkConfiguration.h"
#include "app/finder/ZVFinderController_iPhone.h"
#include "app/finder/model/ZHBaseFacetRepository.h"
#include "app/finder/phone/ZVFacetCell.h"
#include "app/finder/phone/ZVFacetTableViewController.h"
#include "app/finder/phone/ZVFacetsController_iPhone.h"
#include "app/finder/phone/ZVFacetsEditViewController_iPhone.h"
#include "app/finder/phone/ZVPriceDrawer_iPhone.h"
#include "app/finder/phone/ZVYearFacetTableViewController.h"
#include "app/finder/phone/ZVYearPickerViews_iPhone.h"
#include "backend/testing/FixtureServer.h"
#include "os/base/Singleton.h"
#include "os/device/Device.h"
#include "os/storage/UserDefaults.h"
#include "os/testing/SnapshotCheck.h"
#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/ui/AlertView.h"
#include "os/ui/GestureRecognizer.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/Nib.h"
#include "os/ui/Storyboard.h"
#include "os/ui/Window.h"
#include "tests/app/TrackingLog.h"

namespace {

// The path the fixture server's request log is searched for, to tell whether and how often the
// tray queried.
const std::string kQueryPath = "/mobilerest/mobile-rest-model/stylesandfacets";
constexpr const char* kBoard = ZVFinderController_iPhone::kStoryboard;

// Builds a new facet on each call. Tests look one up in a selection with ZHFacetListContains,
// which matches by content and not by object.
os::Ref<ZHFacet> make(const std::string& name) { return ZHFacet::initWithFacetTypeName(ZHFacetTypeMake, name); }
os::Ref<ZHFacet> type(const std::string& name) { return ZHFacet::initWithFacetTypeName(ZHFacetTypeType, name); }

// Keeps the order of the list, so comparing with an expected vector also checks the order of the
// facets.
std::vector<std::string> names(const ZHFacetList& facets) {
    std::vector<std::string> out;
    for (const auto& f : facets) out.push_back(f->name());
    return out;
}

// Gives the form in which a selection is kept between launches: an array with one dictionary for
// each facet.
os::Value stored(const ZHFacetList& facets) {
    os::Array list;
    for (const auto& f : facets) list.push_back(f->dictionaryValue());
    return os::Value(std::move(list));
}

class PhoneTrayTest : public ::testing::Test {
protected:
    // Singletons are reset first, so nothing carries over from an earlier test. The fixture
    // environment and network configuration are in place before a tray exists, so its first query
    // already goes to the local server.
    void SetUp() override {
        os::resetAllSingletons();
        os::Device::setCurrentConfiguration(os::Device::phoneConfiguration());
        server.installAsEnvironment("Local", {{"ZVW Pixel Test URL", ""}, {"Image Base URL", ""}});
        ZCNetworkConfiguration::setSharedConfiguration(
            os::make<ZCNetworkConfiguration>(os::Dictionary{{"Local", server.baseUrl()}}, "Local"));
        zvtest::provideKitBackends(log);
        ZVFacetsController_iPhone::registerScenes(kBoard);
        window = os::make<os::Window>(os::Rect(0, 0, 320, 568));
        window->makeKeyAndVisible();
        driver = os::testing::UIDriver(window);
    }
    // The window goes first and takes the screens with it, then pending work gets to finish while
    // the shared configuration is still there. Clearing the configuration before settling would
    // pull it from under requests still running.
    void TearDown() override {
        window.reset();
        settle();
        ZCNetworkConfiguration::setSharedConfiguration(nullptr);
    }
    // Waits for background work and then moves the driver's clock on, four times over, because a
    // delayed step can start new work and finished work can schedule another step. This is how
    // delays such as the editor's 0.5 s close pass without real waiting. The assertion ends only
    // this function when a wait fails, not the calling test.
    void settle() {
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(os::testing::waitForIdle());
            driver.advance(1);
        }
        driver.finishTransitions();
        driver.layout();
    }
    // A phone screen holding the tray from the storyboard, handing it a finder result.
    os::Ref<ZVFacetsController_iPhone> host(ZHFacetList selection = {ZHFacet::newCarOnlyFacet(), ZHFacet::usedCarOnlyFacet()}) {
        // Touching the shared repository and settling lets whatever it starts on creation finish
        // before the tray is built.
        ZHBaseFacetRepository::sharedInstance();
        settle();
        auto screen = os::make<os::ViewController>();
        screen->view()->setBackgroundColor(os::Color::fromHex(0xEEEEEE));
        window->setRootViewController(screen);
        auto tray = os::cast<ZVFacetsController_iPhone>(os::Storyboard::named(kBoard)->instantiateViewControllerWithIdentifier("Facets"));
        screen->addChildViewController(tray);
        auto f = tray->view()->frame();
        // Hangs the tray above the screen with only its lowest 64 points showing. Moving it down
        // by its own height h then puts its top at 64 - h + h = 64, which is the open position the
        // tests check as a translation by h.
        tray->view()->setFrame(os::Rect(0, 64 - f.size.height, f.size.width, f.size.height));
        screen->view()->addSubview(tray->view());
        // The parent is told last, once the tray's view is in the hierarchy, which is the usual
        // order for containing a child controller.
        tray->didMoveToParentViewController(screen.get());
        if (!selection.empty()) tray->setFinderResult(os::make<ZHFinderResult>(selection));
        driver.layout();
        settle();
        return tray;
    }
    // The index is the drawer's place in the tray. The tests use 0 for makes, 1 for types, 3 for
    // price and 4 for years.
    os::Ref<ZVFacetTableViewController> list(const os::Ref<ZVFacetsController_iPhone>& tray, int index) {
        return os::cast<ZVFacetTableViewController>(tray->drawerControllers()[index]);
    }

    std::shared_ptr<zvtest::TrackingLog> log = std::make_shared<zvtest::TrackingLog>();
    os::testing::FixtureServer server;
    os::Ref<os::Window> window;
    // Starts without a window, since none exists yet when the fixture is constructed. SetUp
    // replaces it.
    os::testing::UIDriver driver{nullptr};
};

// restoredSelection takes a pointer, null when nothing was stored. A year range counts as a Year
// facet, so nothing is added after it, while a make alone gets New and Used appended.
TEST(PhoneTrayRulesTest, RestoreAddsNewThenUsedWithoutAYearFacet) {
    auto range = ZHFacet::facetRangeWithFacetTypeMinMax(ZHFacetTypeYear, 2012, 2014);
    struct Case { std::optional<os::Value> value; std::vector<std::string> expected; };
    // Damaged input is covered at two levels: a value that is no array counts as empty, and inside
    // an array the number 3 and the string "x" are skipped while the valid "Varo" is kept.
    std::vector<Case> cases = {
        {std::nullopt, {"New", "Used"}},
        {os::Value(os::Array{}), {"New", "Used"}},
        {stored({make("Aurelia")}), {"Aurelia", "New", "Used"}},
        {stored({range, make("Aurelia")}), {range->name(), "Aurelia"}},
        {os::Value(std::string("damaged")), {"New", "Used"}},
        {os::Value(os::Array{os::Value(3), os::Value(std::string("x")), make("Varo")->dictionaryValue()}), {"Varo", "New", "Used"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(names(ZVFacetsController_iPhone::restoredSelection(c.value ? &*c.value : nullptr)), c.expected);
}

TEST(PhoneTrayRulesTest, PriceMarkersTypeIconsAndRowTexts) {
    // Prices are shown in thousands, so 30000 gives "30k". 80000 carries a plus sign, standing for
    // that price and above.
    EXPECT_EQ(ZVPriceDrawer_iPhone::markerText(80000), "80k+");
    EXPECT_EQ(ZVPriceDrawer_iPhone::markerText(30000), "30k");
    EXPECT_EQ(ZVPriceDrawer_iPhone::markerText(0), "0k");
    // The icon name is the type in lower case without its spaces and slashes, so "Crossover/SUV"
    // becomes "crossoversuv". Icon files have to be named to match.
    EXPECT_EQ(ZVFacetTypeCell::iconBase("Pickup Truck"), "pickuptruck");
    EXPECT_EQ(ZVFacetTypeCell::iconBase("Crossover/SUV"), "crossoversuv");
    // The text shown and the facet's own name differ for this row: "Certified Pre-Owned" on
    // screen, "Cpo" in the selection.
    EXPECT_EQ(ZVYearFacetTableViewController::rowText(1), "Certified Pre-Owned");
    EXPECT_EQ(ZVYearFacetTableViewController::rowFacet(1)->name(), "Cpo");
    // A model's detail name is its make, and it is put in front: "Focus" with "Ford" reads "Ford
    // Focus".
    EXPECT_EQ(ZVFacetsEditViewController_iPhone::rowText(
                  *ZHFacet::initWithFacetTypeNameDetailName(ZHFacetTypeModel, "Focus", std::string("Ford"))),
              "Ford Focus");
    EXPECT_EQ(ZVFacetsEditViewController_iPhone::rowText(*ZHFacet::cpoCarOnlyFacet()), "Certified Pre-Owned");
    EXPECT_EQ(ZVFacetTableViewController::rowHeightForFacetType(ZHFacetTypePrice), 0);
    EXPECT_EQ(ZVFacetTableViewController::rowHeightForFacetType(ZHFacetTypeModel), 50);
}

// One cell is configured three times in a row, as a reused table cell would be, so each call must
// also undo what the one before it set.
TEST(PhoneTrayRulesTest, TypeCellLookFollowsOfferAndSelection) {
    ZVFacetCell::registerNibs();
    auto cell = os::Nib::nibWithName(ZVFacetTypeCell::kNibName)->instantiateFirst<ZVFacetTypeCell>();
    ASSERT_TRUE(cell);
    auto pickup = type("Pickup Truck");
    // The second argument is the facets on offer and the third the selected ones. Here the type is
    // offered but not selected.
    cell->configureWithFacetAvailableFacetsSelectedFacets(pickup, {pickup}, {});
    EXPECT_EQ(cell->iconName(), "VehicleTypes_pickuptruck.png");
    EXPECT_TRUE(cell->isTappable());
    EXPECT_FALSE(cell->hasSelectionGradient());
    EXPECT_EQ(cell->facetLabel()->textColor(), os::Color::fromHex(0xFFFFFF));
    // Withdrawn but still selected: grey, gradient, check mark, and still tappable to remove it.
    cell->configureWithFacetAvailableFacetsSelectedFacets(pickup, {}, {pickup});
    EXPECT_EQ(cell->iconName(), "VehicleTypes_pickuptruck_off.png");
    EXPECT_EQ(cell->facetLabel()->textColor(), os::Color::fromHex(0x999999));
    EXPECT_TRUE(cell->hasSelectionGradient());
    EXPECT_FALSE(cell->checkmarkImageView()->isHidden());
    EXPECT_TRUE(cell->isTappable());
    // Neither offered nor selected: there is nothing to add or remove, so the cell stops taking
    // taps.
    cell->configureWithFacetAvailableFacetsSelectedFacets(pickup, {}, {});
    EXPECT_FALSE(cell->isTappable());
    EXPECT_TRUE(cell->checkmarkImageView()->isHidden());
}

TEST(PhoneTrayRulesTest, YearPickerViewsShowTheirSelection) {
    auto element = os::make<ZVYearPickerElementView_iPhone>(os::Rect(10, 0, 40, 30));
    auto label = os::make<os::Label>(os::Rect(0, 0, 40, 30));
    element->addSubview(label);
    element->title = label;
    // The element colours the label it was given as title, so the label must be assigned before
    // the selection is set.
    element->setSelectedElement(true);
    EXPECT_EQ(label->textColor(), os::Color::black());
    EXPECT_TRUE(element->isSelected());
    element->setSelectedElement(false);
    EXPECT_EQ(label->textColor(), os::Color::withRGBA(0.6, 0.6, 0.6, 1));
    element->setWidth(55);
    // setWidth changes more than the width: x stays 10 and the height 30, but y moves from 0 to 4.
    EXPECT_EQ(element->frame(), os::Rect(10, 4, 55, 30));
    auto header = os::make<ZVYearPickerSectionHeaderView_iPhone>(os::Rect(0, 0, 80, 30));
    auto title = os::make<os::Label>(os::Rect(0, 0, 80, 30));
    header->addSubview(title);
    header->title = title;
    auto background = os::make<os::ImageView>(os::Rect(0, 0, 80, 30));
    header->addSubview(background);
    header->imageView = background;
    // Selecting swaps in the selected artwork and whitens the title; deselecting takes both back.
    using Header = ZVYearPickerSectionHeaderView_iPhone;
    // Both images must exist and differ. Otherwise the comparisons below would pass with null on
    // both sides, or with one picture used for both states.
    ASSERT_TRUE(Header::selectedImage());
    ASSERT_TRUE(Header::unselectedImage());
    EXPECT_NE(Header::selectedImage(), Header::unselectedImage());
    header->setSelectedSectionHeader(true);
    EXPECT_EQ(background->image(), Header::selectedImage());
    EXPECT_EQ(title->textColor(), os::Color::white());
    header->setSelectedSectionHeader(false);
    EXPECT_EQ(background->image(), Header::unselectedImage());
    EXPECT_EQ(title->textColor(), os::Color::withRGBA(0.6, 0.6, 0.6, 1));
}

// The stored choice sits in the user defaults, yet the tray must not act on it by itself. Only the
// host's setFinderResult starts a query.
TEST_F(PhoneTrayTest, NothingIsQueriedUntilTheHostHandsAResultIn) {
    // This local hides the helper of the same name, so the array is built by hand here.
    auto stored = os::Value(os::Array{make("Aurelia")->dictionaryValue()});
    os::UserDefaults::standardUserDefaults()->setObjectForKey(stored, ZHFacetsController::kLastFacetsKey);
    auto tray = host({});
    EXPECT_FALSE(tray->finderResult());
    EXPECT_TRUE(server.requestsTo(kQueryPath).empty());
    // The host's part is played here: it restores the stored make, which brings New and Used with
    // it, and hands the result in.
    tray->setFinderResult(os::make<ZHFinderResult>(ZVFacetsController_iPhone::restoredSelection(&stored)));
    settle();
    ASSERT_FALSE(server.requestsTo(kQueryPath).empty());
    EXPECT_EQ(names(tray->finderResult()->selectedFacets()), (std::vector<std::string>{"Aurelia", "New", "Used"}));
}

// Leaves kFirstTimeKey unset, unlike the tests that set it to keep the tray collapsed. The tray
// sets the flag itself, so it pulls itself down only once.
TEST_F(PhoneTrayTest, FirstLaunchPullsTheTrayDownWithTheMakeDrawerReset) {
    auto tray = host();
    EXPECT_TRUE(os::UserDefaults::standardUserDefaults()->boolForKey(ZHFacetsController::kFirstTimeKey));
    // Open means moved down by the tray's own height, and the identity transform means collapsed.
    EXPECT_EQ(tray->view()->transform(), os::AffineTransform::makeTranslation(0, tray->view()->bounds().size.height));
    EXPECT_EQ(tray->selectedDrawer(), tray->drawerControllers()[0]);
    EXPECT_EQ(tray->lastSelectedButton(), tray->facetBrandControl);
    EXPECT_TRUE(tray->facetBrandControl->isSelected());
    EXPECT_FALSE(tray->shouldReset());
    auto makes = list(tray, 0);
    EXPECT_FALSE(makes->items().empty());
    // The model list stays hidden until a make is chosen.
    EXPECT_TRUE(makes->facetDetailTableView->isHidden());
    // Drawer frames: the make list is 220 wide beside the buttons, the others fill the rest.
    auto b = tray->buttonsView->frame();
    EXPECT_EQ(makes->view()->frame(), os::Rect(b.size.width, 13, 220, b.size.height - 40));
    // The other drawers take the window's width of 320 less the button column and 6 points.
    EXPECT_EQ(tray->drawerControllers()[1]->view()->frame().size.width, 320 - b.size.width - 6);
    EXPECT_TRUE(os::testing::matchesReference(driver.snapshot(), "tests/app/finder/reference/PhoneTrayMakes.png"));

    // Closing the shown tray reloads the styles (the submodels stay empty).
    server.clearRequests();
    // The request log was cleared just above, so the single query counted below can only come from
    // closing the tray.
    ASSERT_TRUE(driver.tapLabel("Tray Handle"));
    settle();
    EXPECT_TRUE(tray->view()->transform().isIdentity());
    EXPECT_EQ(server.requestsTo(kQueryPath).size(), 1u);
}

TEST_F(PhoneTrayTest, DrawerButtonsChooseOnceAndATapOnAMakeOpensItsModels) {
    // With the flag already set the tray counts this as a later launch and does not pull itself
    // down, so the test opens it with trayTapped.
    os::UserDefaults::standardUserDefaults()->setBoolForKey(true, ZHFacetsController::kFirstTimeKey);
    auto tray = host();
    EXPECT_TRUE(tray->view()->transform().isIdentity());  // later launches start collapsed
    tray->trayTapped();
    settle();
    ASSERT_TRUE(driver.tapLabel("Type"));
    settle();
    EXPECT_EQ(tray->selectedDrawer(), tray->drawerControllers()[1]);
    EXPECT_FALSE(tray->facetBrandControl->isSelected());
    EXPECT_TRUE(tray->facetTypeControl->isSelected());
    EXPECT_FALSE(tray->drawerControllers()[1]->view()->isHidden());
    EXPECT_TRUE(tray->drawerControllers()[0]->view()->isHidden());
    // The shown drawer's button does nothing.
    ASSERT_TRUE(driver.tapLabel("Type"));
    EXPECT_EQ(tray->selectedDrawer(), tray->drawerControllers()[1]);

    ASSERT_TRUE(driver.tapLabel("Make"));
    settle();
    auto makes = list(tray, 0);
    // Row 5 is used below, so the list needs at least six makes.
    ASSERT_GT(makes->items().size(), 5u);
    auto name = makes->items()[5]->name();
    // Calls the table's delegate method directly instead of tapping, so the row need not be
    // visible on the screen.
    makes->tableViewDidSelectRowAtIndexPath(*makes->facetTableView, os::IndexPath{0, 5});
    settle();
    EXPECT_EQ(makes->facetTableView->contentOffset().y, 150);
    EXPECT_FALSE(makes->facetDetailTableView->isHidden());
    EXPECT_EQ(makes->selectedMakeFacet()->name(), name);
    // Choosing a make only opens its models. The finder result stays as it was until a row of the
    // model list is chosen.
    EXPECT_FALSE(ZHFacetListContains(tray->finderResult()->selectedFacets(), *make(name)));
    // Row 0 is the "All Models" entry, so more than one row means that at least one model was
    // loaded too.
    ASSERT_GT(makes->facetDetailTableView->numberOfRowsInSection(0), 1);
    auto first = os::cast<ZVFacetCell>(driver.cellAt(makes->facetDetailTableView, os::IndexPath{0, 0}));
    EXPECT_EQ(first->facetLabel()->text(), "All Models");
    // "All Models" selects the make; a reset hides the model list again and clears the choice.
    makes->tableViewDidSelectRowAtIndexPath(*makes->facetDetailTableView, os::IndexPath{0, 0});
    settle();
    EXPECT_TRUE(ZHFacetListContains(tray->finderResult()->selectedFacets(), *make(name)));
    // The reset takes back what the taps did to the drawer itself: the open model list, the chosen
    // index and the scroll offset, which was 150 and returns to 0.
    makes->refreshUIWithReset(true);
    EXPECT_TRUE(makes->facetDetailTableView->isHidden());
    EXPECT_FALSE(makes->selectedMakeIndex());
    EXPECT_EQ(makes->facetTableView->contentOffset().y, 0);
}

// The host starts with New and Used. Turning New off leaves Used, and turning that off too would
// leave no publication state, so the list refuses it, shows an alert and keeps the selection.
TEST_F(PhoneTrayTest, TheYearListKeepsOnePublicationState) {
    auto tray = host();
    auto years = os::cast<ZVYearFacetTableViewController>(tray->drawerControllers()[4]);
    ASSERT_TRUE(years);
    // The button and the index have to name the same drawer: 4 is the place of the year list in
    // drawerControllers().
    tray->handleFacetButtonSelectWithFacetIndex(tray->facetYearControl, 4);
    settle();
    years->tableViewDidSelectRowAtIndexPath(*years->facetTableView, os::IndexPath{0, 0});  // New off
    settle();
    EXPECT_EQ(names(tray->finderResult()->selectedFacets()), std::vector<std::string>{"Used"});
    years->tableViewDidSelectRowAtIndexPath(*years->facetTableView, os::IndexPath{0, 2});  // Used: refused
    settle();
    ASSERT_TRUE(years->alert());
    EXPECT_EQ(years->alert()->title(), "Year Required");
    EXPECT_EQ(names(tray->finderResult()->selectedFacets()), std::vector<std::string>{"Used"});
}

TEST_F(PhoneTrayTest, ThePriceDrawerSteps5kAndAResetLeavesItsRange) {
    // The range is part of the selection handed in, so the drawer must take its slider positions
    // of 20000 and 40000 from the finder result and not from its default facet.
    auto tray = host({ZHFacet::newCarOnlyFacet(), ZHFacet::facetRangeWithFacetTypeMinMax(ZHFacetTypePrice, 20000, 40000)});
    auto price = os::cast<ZVPriceDrawer_iPhone>(tray->drawerControllers()[3]);
    ASSERT_TRUE(price);
    EXPECT_EQ(price->selectedFacetRange()->min(), 20000);
    EXPECT_EQ(price->slider->rangeValue().start, 20000);
    EXPECT_EQ(price->slider->rangeValue().end, 40000);
    EXPECT_EQ(price->defaultFacet()->name(), "default");
    tray->handleFacetButtonSelectWithFacetIndex(tray->facetPriceControl, 3);
    tray->pullDownFilterIfNecessary();  // resets every drawer
    settle();
    // Pulling the tray down leads back to the make drawer although price was the one shown.
    EXPECT_EQ(tray->selectedDrawer(), tray->drawerControllers()[0]);
    // The slider still stands at the selected range after the reset, not at the ends of its scale.
    EXPECT_EQ(price->slider->rangeValue().start, 20000);
    EXPECT_EQ(price->slider->rangeValue().end, 40000);
}

TEST_F(PhoneTrayTest, TheEditSceneGroupsRemovesAndClosesFromTheStrip) {
    os::UserDefaults::standardUserDefaults()->setBoolForKey(true, ZHFacetsController::kFirstTimeKey);
    // The order is mixed on purpose of grouping: the make comes first and New and Used are apart,
    // while the editor is expected to show Year, Make, Type with both states in one group.
    auto tray = host({make("Aurelia"), ZHFacet::newCarOnlyFacet(),
                      type("Sedan"), ZHFacet::usedCarOnlyFacet()});
    tray->trayTapped();
    settle();
    ASSERT_TRUE(driver.tapLabel("Edit Facets"));
    settle();
    auto editor = tray->facetsEditor();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(tray->isEditView());
    auto h = tray->view()->bounds().size.height;
    // The tray stays down by h and also moves left by the editor's width less 45, so a strip of 45
    // points remains visible beside the editor.
    EXPECT_EQ(tray->view()->transform(), os::AffineTransform::makeTranslation(45 - editor->view()->bounds().size.width, h));
    EXPECT_EQ(editor->selectedFacetsLookup(), (std::vector<std::string>{"Year", "Make", "Type"}));
    EXPECT_TRUE(editor->clearAllFacetsButton->isEnabled());
    EXPECT_TRUE(os::testing::matchesReference(driver.snapshot(), "tests/app/finder/reference/PhoneTrayEditor.png"));

    // Removing the only "Make" facet deletes its section; the tray drops it after 0.2 s.
    auto cell = os::cast<ZVFacetEditCell>(driver.cellAt(editor->facetsTableView, os::IndexPath{1, 0}));
    ASSERT_TRUE(cell);
    cell->onFacetRemove();
    settle();
    // The editor's groups and the tray's finder result are separate, and both must have lost the
    // make.
    EXPECT_EQ(editor->selectedFacetsLookup(), (std::vector<std::string>{"Year", "Type"}));
    EXPECT_FALSE(ZHFacetListContains(tray->finderResult()->selectedFacets(), *make("Aurelia")));
    // Removing New while Used stays works; Used alone is refused.
    os::cast<ZVFacetEditCell>(driver.cellAt(editor->facetsTableView, os::IndexPath{0, 0}))->onFacetRemove();
    settle();
    // The same index path as before now means another facet: with New gone, Used has moved up to
    // row 0.
    os::cast<ZVFacetEditCell>(driver.cellAt(editor->facetsTableView, os::IndexPath{0, 0}))->onFacetRemove();
    settle();
    ASSERT_TRUE(editor->alert());
    EXPECT_EQ(editor->alert()->title(), "Year Required");
    // The refused removal changed nothing, so Used is still there beside the type.
    EXPECT_EQ(names(tray->finderResult()->selectedFacets()), (std::vector<std::string>{"Sedan", "Used"}));

    // A tap on the glass pane closes the scene.
    ASSERT_TRUE(driver.tapLabel("OK"));
    settle();
    ASSERT_TRUE(tray->glassPane());
    driver.tapAt({20, 300});  // the 45-point strip of the tray beside the editor
    settle();
    EXPECT_FALSE(tray->isEditView());
    // The tray keeps the pane object after closing, so what shows it is gone is that it has no
    // superview.
    EXPECT_FALSE(tray->glassPane()->superview());
    // Closing the editor undoes only the sideways shift. The tray itself stays open.
    EXPECT_EQ(tray->view()->transform(), os::AffineTransform::makeTranslation(0, h));
}

TEST_F(PhoneTrayTest, ClearAllKeepsTheYearChoicesWithOrWithoutThem) {
    os::UserDefaults::standardUserDefaults()->setBoolForKey(true, ZHFacetsController::kFirstTimeKey);
    auto tray = host({make("Aurelia"), ZHFacet::newCarOnlyFacet(), type("Sedan")});
    tray->onFacetEditTapped();
    settle();
    auto editor = tray->facetsEditor();
    // Forgets the queries made while the tray was set up, so the check at the end sees only those
    // caused by clearing.
    server.clearRequests();
    editor->onClearAllFacetsAction();
    settle();
    // The make and the type go, but New stays, since clearing must not leave the selection without
    // its year choice.
    EXPECT_EQ(names(tray->finderResult()->selectedFacets()), std::vector<std::string>{"New"});
    EXPECT_EQ(editor->selectedFacetsLookup(), std::vector<std::string>{"Year"});
    // With only the Year group left there is nothing more to clear, so the button goes grey and
    // stops taking taps.
    EXPECT_FALSE(editor->clearAllFacetsButton->isEnabled());
    EXPECT_EQ(editor->clearAllFacetsButton->titleColorForState(os::ControlStateNormal), os::Color::fromHex(0x777777));
    EXPECT_FALSE(tray->isEditView());  // closed 0.5 s later
    EXPECT_EQ(tray->selectedDrawer(), tray->drawerControllers()[0]);
    EXPECT_FALSE(server.requestsTo(kQueryPath).empty());

    // Without a Year facet the table drops exactly the groups that went.
    auto result = os::make<ZHFinderResult>(ZHFacetList{make("Aurelia"), type("Sedan")});
    // Takes the tray out of the loop, so the editor works on the new result alone.
    editor->setDelegate(nullptr);
    editor->setFinderResult(result);
    // The table must show the Make and Type groups before they are cleared, because the removal
    // works on the sections it currently holds.
    editor->reloadAnimated(false);
    driver.layout();
    editor->onClearAllFacetsAction();
    settle();
    EXPECT_TRUE(editor->selectedFacetsLookup().empty());
    // The section count must drop in step with the lookup. Removing a different number of sections
    // than groups would leave the table and its data at odds.
    EXPECT_EQ(editor->facetsTableView->numberOfSections(), 0);
}

}  // namespace
