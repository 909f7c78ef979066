// The overview's three inventory segues open the cars-for-sale screen with the vehicle and the
// style's or trim row's presets, against the fixture back end.
#include <gtest/gtest.h>

#include "ListingsTestSupport.h"
#include "app/inventory/ZVInventoryFacet.h"
#include "app/listings/ZVInventoryListViewController.h"
#include "app/listings/ZVVehicleInventoryViewController.h"
#include "app/overview/ZVVehicleOverviewViewController.h"
#include "app/selection/ZVStyleSelectionViewController.h"
#include "app/selection/ZVVehicleSelectionViewController.h"
#include "app/shell/assembly/ZCComponentFactory.h"
#include "app/shell/assembly/ZVAssembly_iPhone.h"
#include "app/shell/ZVInstaller.h"
#include "app/vehicles/listings/ZVInventoryQuery.h"
#include "app/vehicles/catalogue/ZVMakeModelYearRepository.h"
#include "app/vehicles/catalogue/ZVModel.h"
#include "app/vehicles/catalogue/ZVModelYear.h"
#include "app/vehicles/listings/ZVVehicleInventoryList.h"
#include "app/vehicles/catalogue/ZVVehicleRepository.h"
#include "os/ui/NavigationController.h"
#include "os/ui/TableView.h"

// Declared by hand at global scope. Inside the unnamed namespace below it would name a different
// function, and the signature must match the definition for the link to succeed.
void zvInstallListings(ZVInstaller& installer);

namespace {

using listingstest::ListingsTest;

// Carries a test from the catalogue to the pushed screen: loadedVehicle fetches a vehicle, the
// test builds the overview and its navigation stack around it, and follow performs a segue and
// returns what ended up on top.
class ZVOverviewToInventoryTest : public ListingsTest {
protected:
    // The base fixture comes first. The listings are installed before the installer registers its
    // scenes, and the factory is made the default last, ready for the test to ask it for the
    // overview controller.
    void SetUp() override {
        ListingsTest::SetUp();
        ZVVehicleSelectionViewController::registerScenes();
        ZVStyleSelectionViewController::registerScene();
        ZVVehicleOverviewViewController::registerScenes();
        zvInstallListings(ZVInstaller::shared());
        ZVInstaller::shared().registerScenes();
        ZCComponentFactory::createWithAssembly(os::make<ZVAssembly_iPhone>())->makeDefault();
    }
    // Undoes SetUp in reverse, dropping the default factory while the base fixture is still in
    // place.
    void TearDown() override {
        ZCComponentFactory::resetDefaultFactory();
        ListingsTest::TearDown();
    }
    // Finishing one piece of work can start another, so a single wait may not be enough; five
    // rounds alternate waiting for idle with moving the UI clock on. A failed wait marks the test
    // as failed and leaves this helper, but the caller carries on.
    void settle() {
        for (int i = 0; i < 5; ++i) {
            ASSERT_TRUE(os::testing::waitForIdle());
            ui.advance(1);
        }
    }
    // The used 2015 Aurelia Solenne as the submodel list hands it on, its styles loaded.
    os::Ref<ZVVehicle> loadedVehicle() {
        // Each load below is followed by settle, because the next step reads what that load
        // stored. When a step finds nothing the result is null, which the test's first assertion
        // catches.
        auto repository = ZVMakeModelYearRepository::sharedInstance();
        repository->loadAllMakesCancellationKey(nullptr, nullptr);
        settle();
        auto make = repository->makeForMakeName("Aurelia");
        if (!make) return nullptr;
        os::Ref<ZVModelYear> year;
        // The state has to be checked along with the year, since 2015 alone need not single out
        // one entry. There is no break, so the last match would win.
        for (const auto& m : make->models())
            if (m->name() == std::optional<std::string>("Solenne"))
                for (const auto& y : m->years())
                    if (y->publicationState() == 1 && y->year() == 2015) year = y;
        if (!year) return nullptr;
        // The callback is empty because the outcome is read from the year's own submodels once
        // things have settled.
        repository->findSubmodelsForModelYearCallbackCancellationKey(year, [] {}, nullptr);
        settle();
        if (year->submodels().empty()) return nullptr;
        auto vehicle = ZVVehicle::vehicleWithSubmodel(*year->submodels().at(0));
        ZVVehicleRepository::sharedInstance()->loadVehicleWithCallbackAndCancellationKey(vehicle, [] {}, nullptr);
        settle();
        return vehicle;
    }
    // Needs overview and nav to be set and the overview to be on top of the stack. The cast gives
    // null if some other controller ended up there, so callers assert the result before using it.
    os::Ref<ZVVehicleInventoryViewController> follow(const std::string& segue, const os::SegueSender& sender = {}) {
        overview->performSegueWithIdentifier(segue, sender);
        ui.finishTransitions();
        settle();
        ui.layout();
        return std::dynamic_pointer_cast<ZVVehicleInventoryViewController>(nav->topViewController());
    }

    // Both pointers stay null until the test body fills them; SetUp does not touch them.
    os::Ref<ZVVehicleOverviewViewController> overview;
    os::Ref<os::NavigationController> nav;
    os::testing::UIDriver ui;
};

TEST_F(ZVOverviewToInventoryTest, TheInventorySeguesOpenTheScreenWithTheVehicleAndPresets) {
    auto vehicle = loadedVehicle();
    ASSERT_TRUE(vehicle);
    overview = std::dynamic_pointer_cast<ZVVehicleOverviewViewController>(
        ZCComponentFactory::defaultFactory()->componentForKey<os::ViewController>("vehicleOverviewViewController"));
    ASSERT_TRUE(overview);
    // The vehicle is set before the overview enters the window, so it is already there when the
    // first layout runs.
    overview->setVehicle(vehicle);
    nav = os::make<os::NavigationController>(overview);
    window->setRootViewController(nav);
    ui.layout();
    settle();

    auto screen = follow("InventorySegue");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->title(), "For Sale Nearby");
    EXPECT_EQ(screen->vehicle(), vehicle);
    // No presets means an empty optional here, not a map without entries.
    EXPECT_FALSE(screen->preselectedFilters());
    auto list = screen->inventoryTableViewController();
    EXPECT_GT(list->tableView()->numberOfRowsInSection(0), 0);
    // Finding the phrase at position 3 means that exactly three characters precede it, as in "118
    // vehicles within 50 miles".
    EXPECT_EQ(screen->resultCountLabel()->text().find(" vehicles within 50 miles"), 3u);
    // The overview has to be back on top before the next segue starts from it.
    nav->popViewControllerAnimated(false);
    ui.finishTransitions();

    // A trim row: its count stands in the count line, its name is the preset filter.
    ASSERT_FALSE(overview->inventoryCountsByTrim().empty());
    auto table = overview->inventoryTableView;
    // The trim rows may sit in section 1 or, when that has no rows, in section 0.
    long section = table->numberOfRowsInSection(1) > 0 ? 1 : 0;
    ASSERT_GT(table->numberOfRowsInSection(section), 0);
    auto cell = ui.cellAt(table, {section, 0});
    // The tapped cell travels as the sender, and it is what tells the segue which trim row was
    // chosen.
    screen = follow("InventoryTrimSegue", os::Ref<os::Object>(cell));
    ASSERT_TRUE(screen);
    // Row 0 of the chosen section must stand for the first entry of the trim counts; the checks
    // below compare the screen with that entry.
    const auto& facet = overview->inventoryCountsByTrim().front();
    EXPECT_EQ(screen->preselectedCount(), facet->count());
    ASSERT_TRUE(screen->preselectedFilters());
    EXPECT_EQ(*screen->preselectedFilters(), (ZVVehicleInventoryViewController::Filters{{"trim", {facet->name()}}}));
    EXPECT_EQ(screen->inventoryQuery()->inventoryFilters, *screen->preselectedFilters());
    // The expected text is plural, so the fixture's first trim needs a count other than 1, which
    // would read "1 vehicle".
    EXPECT_EQ(screen->resultCountLabel()->text(), std::to_string(facet->count()) + " vehicles within 50 miles");
}

}  // namespace
