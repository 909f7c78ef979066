/*
 * Drives the vehicle overview screen, and the screens reached from it, against a fixture back end
 * in a 320 by 568 window. The fixture points the network configuration at its own server,
 * registers the scenes and makes an assembly the default factory. A test then sets a ZIP code,
 * usually loads a vehicle through the shared repositories, shows it in a fresh navigation stack
 * and reads labels, row counts, constraints, requests and snapshots. Repositories, location
 * service and factory are process-wide, so scripted replies, scenes and factories have to be in
 * place before the step that uses them. Work is asynchronous, and results are read only after the
 * fixture has let it settle.
 */
#include <gtest/gtest.h>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/widgets/cells/ZVColorTableViewCell.h"
#include "app/overview/ZVFeaturesViewController.h"
#include "app/pricing/screens/incentives/ZVIncentiveTableViewCell.h"
#include "app/overview/ZVIncentiveViewController.h"
#include "app/overview/ZVOverviewDealerTableViewCell.h"
#include "app/overview/ZVVehicleOverviewViewController.h"
#include "app/vehicles/dealers/ZVDealerHolder.h"
#include "os/ui/Layer.h"
#include "app/pricing/ZVIncentive.h"
#include "app/pricing/ZVIncentiveGroup.h"
#include "app/pricing/ZVIncentiveGroups.h"
#include "app/core/ZVServices.h"
#include "app/reviews/ZVReviewsOverviewEditorial.h"
#include "app/selection/ZVStyleSelectionViewController.h"
#include "app/selection/ZVSubmodelViewController.h"
#include "app/vehicles/images/ZCImageRepository.h"
#include "app/vehicles/styles/ZVStyle.h"
#include "app/vehicles/catalogue/ZVVehicleContentController.h"
#include "app/selection/ZVVehicleSelectionViewController.h"
#include "app/shell/assembly/ZCComponentFactory.h"
#include "app/shell/assembly/ZVAssembly_iPhone.h"
#include "app/shell/roots/ZVPlaceholderViewController.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/vehicles/location/ZVLocationSettings.h"
#include "app/vehicles/catalogue/ZVMakeModelYearRepository.h"
#include "app/vehicles/catalogue/ZVVehicleRepository.h"
#include "backend/testing/FixtureServer.h"
#include "kits/injection/Assembly.h"
#include "os/device/LocationHub.h"
#include "os/gfx/Image.h"
#include "os/testing/TestEnvironment.h"
#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/testing/SnapshotCheck.h"
#include "os/ui/NavigationController.h"
#include "os/ui/Storyboard.h"
#include "os/ui/Window.h"

namespace {

// The check is an EXPECT, so a picture that differs fails the test but lets its remaining steps
// run.
void keep(const os::Ref<os::Image>& image, const std::string& name) {
    EXPECT_TRUE(os::testing::matchesReference(image, "tests/app/overview/reference/" + name));
}

// Gives the overview's segues something to push where the target itself is not under test. SetUp
// registers the incentives and features scenes after this, because a later registration under the
// same name has to win over the placeholder.
void registerPlaceholders() {
    for (const char* scene : {"VehicleInventoryViewController", "EditorialReviewController", "PhotosAndVideosViewController",
                              "ConsumerReviewsViewController", "FeaturesViewController", "DealerDetailViewController",
                              "SafetyRatingViewController", "LREViewController", "IncentiveViewController"}) {
        std::string id = scene;
        os::SceneDefinition d;
        d.controller = [id]() -> os::Ref<os::ViewController> { return os::make<ZVPlaceholderViewController>(id, id); };
        os::Storyboard::registerScene("iPhone_Flexible", scene, std::move(d));
    }
}

class ZVVehicleOverviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.installAsEnvironment("Local", {{"ZVW Pixel Test URL", ""}, {"Image Base URL", ""}});
        // The "Local" environment resolves to this test's own server, so the base URL can be read
        // only from a server that already exists.
        ZCNetworkConfiguration::setSharedConfiguration(
            os::make<ZCNetworkConfiguration>(os::Dictionary{{"Local", server.baseUrl()}}, "Local"));
        ZVLocationService::sharedInstance()->lazyInitialize();
        ZVVehicleSelectionViewController::registerScenes();
        ZVStyleSelectionViewController::registerScene();
        ZVVehicleOverviewViewController::registerScenes();
        registerPlaceholders();
        ZVIncentiveViewController::registerScene();
        ZVFeaturesViewController::registerScene();
        // The review section's request as the reviews subsystem installs it.
        ZVServices::shared().provide<ZVOverviewEditorial>(std::make_shared<ZVReviewsOverviewEditorial>());
        // The overview is fetched from the default factory, so this must run before showOverview.
        // A test that needs another assembly installs its own factory on top.
        ZCComponentFactory::createWithAssembly(os::make<ZVAssembly_iPhone>())->makeDefault();
        window = os::make<os::Window>(os::Rect(os::Point{0, 0}, os::Size{320, 568}));
    }
    // Undoes the default factory and the shared configuration, which would otherwise outlive the
    // server they refer to. The ZIP code is not reset here, which is why the tests set their own.
    void TearDown() override {
        ZCComponentFactory::resetDefaultFactory();
        ZCNetworkConfiguration::setSharedConfiguration(nullptr);
    }
    void setZip(const char* zip) { ZVLocationService::sharedInstance()->userLocation()->setZipCode(std::string(zip)); }
    // Waits and moves the clock on by one second, five times over, since a reply may start further
    // requests or timers that a single wait would miss. A failed ASSERT leaves only this helper,
    // not the test that called it.
    void settle() {
        for (int i = 0; i < 5; ++i) {
            ASSERT_TRUE(os::testing::waitForIdle());
            driver.advance(1);
        }
    }
    // A vehicle of the catalogue with its styles loaded, as the submodel list hands it on.
    os::Ref<ZVVehicle> loadedVehicle(std::int32_t state = 0, const char* makeName = "Aurelia", const char* modelName = nullptr) {
        // Walks the catalogue from make to model to year to submodel, settling after each load
        // because the next step reads what that load filled in. A missing make, year or submodel
        // gives nullptr, so callers assert on the result before using it.
        auto repository = ZVMakeModelYearRepository::sharedInstance();
        repository->loadAllMakesCancellationKey(nullptr, nullptr);
        settle();
        os::Ref<ZVModelYear> year;
        auto make = repository->makeForMakeName(makeName);
        if (!make) return nullptr;
        auto model = make->models().at(0);
        // Starts from the first model and replaces it only on an exact name match; a null or
        // unknown name keeps the first one.
        for (const auto& m : make->models())
            if (modelName && m->name() == std::optional<std::string>(modelName)) model = m;
        // Takes the first year with the wanted publication state, then lets only 2015 replace it.
        // With 2016, 2015 and 2014 all matching, 2016 is taken first, 2015 replaces it and 2014 is
        // passed over, so the result is 2015 whenever it is there.
        for (const auto& y : model->years())
            if (y->publicationState() == state && (!year || y->year() == 2015)) year = y;
        if (!year) return nullptr;
        // The callback is empty because completion is observed through settle, after which the
        // submodels are read from the year itself.
        repository->findSubmodelsForModelYearCallbackCancellationKey(year, [] {}, nullptr);
        settle();
        if (year->submodels().empty()) return nullptr;
        auto vehicle = ZVVehicle::vehicleWithSubmodel(*year->submodels().at(0));
        ZVVehicleRepository::sharedInstance()->loadVehicleWithCallbackAndCancellationKey(vehicle, [] {}, nullptr);
        settle();
        return vehicle;
    }
    // Puts the overview at the root of a new navigation stack, so a test may call this more than
    // once and each time start with nothing beneath the screen.
    os::Ref<ZVVehicleOverviewViewController> showOverview(const os::Ref<ZVVehicle>& vehicle) {
        auto overview = std::dynamic_pointer_cast<ZVVehicleOverviewViewController>(
            ZCComponentFactory::defaultFactory()->componentForKey<os::ViewController>("vehicleOverviewViewController"));
        // Vehicle and title are set before the window shows the controller, so the view finds its
        // vehicle when it first appears.
        overview->setVehicle(vehicle);
        overview->setTitle("Vehicle Overview");
        nav = os::make<os::NavigationController>(overview);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        // One layout pass gives the views their sizes before the replies arrive; the second
        // applies the texts and constraint constants that those replies changed.
        driver.layout();
        settle();
        driver.layout();
        return overview;
    }
    // The screen a segue of the overview pushes, once it has settled; nullptr when it is no T.
    template <class T> os::Ref<T> open(const os::Ref<ZVVehicleOverviewViewController>& overview, const char* segue) {
        overview->performSegueWithIdentifier(segue);
        // The transition has to end first, so that the top controller is the new screen; settling
        // then lets the requests of that screen finish.
        driver.finishTransitions();
        settle();
        return std::dynamic_pointer_cast<T>(nav->topViewController());
    }

    // Declared first and therefore destroyed last of these members, after the references to the
    // window and the navigation controller have been released.
    os::testing::FixtureServer server;
    os::Ref<os::Window> window;
    os::Ref<os::NavigationController> nav;
    os::testing::UIDriver driver{nullptr};
};

TEST_F(ZVVehicleOverviewTest, TheRoadFromTheWheelsToTheOverviewWithAKnownZip) {
    // With a ZIP already known, the step from the submodel list to the overview goes through
    // without a prompt; the next test covers the other case.
    setZip("62701");
    auto selection = os::Storyboard::named("iPhone")->instantiateViewControllerWithIdentifier("VehicleSearch");
    nav = os::make<os::NavigationController>(selection);
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    settle();
    // The labels are tapped in the order make, model, year, and each tap settles before the next,
    // as the following choices depend on the one just made.
    for (const char* label : {"Aurelia", "Solenne", "2015 New"}) {
        ASSERT_TRUE(driver.tapLabel(label)) << label;
        settle();
    }
    ASSERT_TRUE(driver.tapLabel("Continue"));
    settle();
    auto submodels = std::dynamic_pointer_cast<ZVSubmodelViewController>(nav->topViewController());
    ASSERT_TRUE(submodels);
    // The pair is section and row, so this picks the first submodel.
    ASSERT_TRUE(driver.selectRow(submodels->table, {0, 0}));
    settle();
    auto overview = std::dynamic_pointer_cast<ZVVehicleOverviewViewController>(nav->topViewController());
    ASSERT_TRUE(overview);
    EXPECT_EQ(overview->title(), "Vehicle Overview");
    ASSERT_TRUE(overview->vehicle());
    EXPECT_TRUE(overview->vehicle()->hasSummary());
    // Choosing a vehicle this way must also record it, with the newest at the front of the
    // recents.
    EXPECT_EQ(ZVVehicleRepository::sharedInstance()->recentVehicles().at(0)->make(), std::optional<std::string>("Aurelia"));
}

// Stands in for the ZIP dialog by storing each continuation instead of running it, which lets the
// test decide when the user has accepted a ZIP.
class Prompt : public ZVZipSelectionPrompt {
public:
    void promptForZipIfNeeded(std::function<void()> block) override { blocks.push_back(std::move(block)); }
    std::vector<std::function<void()>> blocks;
};

TEST_F(ZVVehicleOverviewTest, WithoutAZipTheDialogHoldsTheStepUntilAZipIsAccepted) {
    // Denied authorization keeps the device's location from supplying a ZIP behind the test's
    // back.
    os::LocationHub::sharedInstance()->setStatus(os::kAuthorizationStatusDenied);
    auto repository = ZVMakeModelYearRepository::sharedInstance();
    repository->loadAllMakesCancellationKey(nullptr, nullptr);
    settle();
    auto year = repository->makeForMakeName("Aurelia")->models().at(0)->years().at(0);
    auto submodels = std::dynamic_pointer_cast<ZVSubmodelViewController>(
        os::Storyboard::named("iPhone")->instantiateViewControllerWithIdentifier("Submodel"));
    auto prompt = std::make_shared<Prompt>();
    // The prompt has to replace the controller's own before a row is selected, since the selection
    // is what asks for the ZIP.
    submodels->zipSelectionController = prompt;
    nav = os::make<os::NavigationController>(submodels);
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    submodels->setSelectedModelYear(year);
    settle();
    ASSERT_TRUE(driver.selectRow(submodels->table, {0, 0}));
    settle();
    // One selection must ask exactly once and leave the submodel list on top. The overlay is
    // hidden too, because the step is waiting for the user and not for a load.
    ASSERT_EQ(prompt->blocks.size(), 1u);
    EXPECT_EQ(nav->topViewController(), submodels);
    EXPECT_TRUE(submodels->activityOverlay->isHidden());
    setZip("62701");
    // Moved into a local so that clearing the list cannot destroy the function while it is needed.
    // The continuation has to work after the prompt has let go of it.
    auto block = std::move(prompt->blocks[0]);
    prompt->blocks.clear();  // the dialog drops the block once it has run
    block();
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<ZVVehicleOverviewViewController>(nav->topViewController()));
}

TEST_F(ZVVehicleOverviewTest, ANewVehicleFillsEverySectionFromTheBackEnd) {
    setZip("62701");
    auto vehicle = loadedVehicle(0, "Brenholt", "Harbor");
    ASSERT_TRUE(vehicle);
    auto overview = showOverview(vehicle);
    EXPECT_EQ(overview->makeLabel->text(), "Brenholt");
    EXPECT_FALSE(overview->inventoryCountsByTrim().empty());
    EXPECT_TRUE(overview->priceLoadingView->isHidden());
    auto deal = overview->estimatedDealAnchorPriceLabel->text();
    // Searching backwards from position 0 can match only at the start, so this tests that the text
    // begins with a dollar sign without fixing the amount.
    EXPECT_EQ(deal.rfind("$", 0), 0u) << deal;
    EXPECT_EQ(overview->buildWithOptionsLabel->text(), "BUILD WITH OPTIONS");
    EXPECT_NE(overview->inventoryCountLabel->text().find(" vehicles within 50 mi of "), std::string::npos)
        << overview->inventoryCountLabel->text();
    // No selected style: up to three trim rows under "MOST POPULAR MODELS".
    EXPECT_EQ(overview->inventoryTableView->numberOfRowsInSection(0), 0);
    // Section 0 is for the row of a selected style and section 1 for the trims, so without a
    // selection only section 1 may have rows.
    long rows = overview->inventoryTableView->numberOfRowsInSection(1);
    EXPECT_EQ(rows, std::min<long>(3, static_cast<long>(overview->inventoryCountsByTrim().size())));
    // The height follows from the rows: three give 22 + 3 * 80 + 142 = 404, while none give 142,
    // since the 22 is added only when there are rows.
    EXPECT_EQ(overview->inventoryTableViewHeightConstraint->constant(), (rows > 0 ? 22 : 0) + rows * 80 + 142);
    // A result of 0 means that the heading starts with the make in capitals, whatever follows it.
    EXPECT_EQ(overview->dealerNameLabel->text().find("BRENHOLT"), 0u);
    // The dealer table does not scroll on its own but is made as tall as its rows, 88 for each
    // dealer, so three dealers need 264.
    EXPECT_EQ(overview->dealerTableViewHeightConstraint->constant(),
              static_cast<double>(overview->dealers()->dealers().size()) * 88);
    EXPECT_FALSE(overview->letterGradeLabel->text().empty());
    keep(driver.snapshot(), "overview_top.png");
    // The content is taller than the window, so it is captured at several offsets, with a layout
    // pass after each scroll to place what has come into view.
    driver.scrollTo(overview->scrollView, {0, 380});
    driver.layout();
    keep(driver.snapshot(), "overview_sections.png");
    driver.scrollTo(overview->scrollView, {0, 900});
    driver.layout();
    keep(driver.snapshot(), "overview_tiles.png");
}

TEST_F(ZVVehicleOverviewTest, FailedRequestsStateNoCountAndNoDealers) {
    setZip("62701");
    auto vehicle = loadedVehicle(0);
    ASSERT_TRUE(vehicle);
    // The failures are scripted after the vehicle has loaded, so they hit the overview's own
    // requests and not the catalogue's.
    backend::ScriptedReply failed;
    failed.status = 500;
    server.backend().script("GET", "/api/inventory/dealer/getlistdealer", failed);
    server.backend().script("GET", "/api/inventory/v1/*", failed);
    server.backend().script("GET", "/api/inventory-pricing/v1/style/*", failed);
    auto overview = showOverview(vehicle);
    // The count line and the dealer heading say that they could not be loaded.
    EXPECT_EQ(overview->inventoryCountLabel->text(), "Vehicles for sale near 62701 could not be loaded.");
    EXPECT_EQ(overview->dealerNameLabel->text(), "DEALERS COULD NOT BE LOADED");
    // With no dealers the table collapses to nothing instead of leaving a gap under the heading.
    EXPECT_EQ(overview->dealerTableViewHeightConstraint->constant(), 0);
    // No estimate: the MSRP and the average price paid instead.
    EXPECT_FALSE(overview->msrpPricingView->isHidden());
    // A failure has to end the loading state just as a success does.
    EXPECT_TRUE(overview->priceLoadingView->isHidden());
}

// The back end gone once the vehicle is chosen: after 10 s nothing still turns, and what could
// not be loaded says so.
TEST_F(ZVVehicleOverviewTest, WithTheBackEndStoppedNoSpinnerTurnsAndTheSectionsSaySo) {
    setZip("62701");
    auto vehicle = loadedVehicle(0);
    ASSERT_TRUE(vehicle);
    server.backend().stop();
    auto overview = showOverview(vehicle);
    // Ten more seconds on top of the five that showOverview has already let pass, to give
    // time-outs and retries the chance to end.
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(os::testing::waitForIdle());
        driver.advance(1);
    }
    driver.layout();
    // A view counts as shown only if neither it nor any ancestor is hidden or nearly transparent.
    // The reference is taken by value because the loop moves it up to the root.
    auto shown = [](os::Ref<os::View> v) {
        for (; v; v = v->superview())
            if (v->isHidden() || v->alpha() <= 0.01) return false;
        return true;
    };
    // Collects the class name of the parent of each visible, animating spinner, so a failed
    // comparison with the empty list says where one still turns. Spinners in hidden parents may
    // animate and are left out.
    auto turning = [this, shown] {
        std::vector<std::string> where;
        for (const auto& spinner : driver.findAllOf<os::ActivityIndicatorView>())
            if (spinner->isAnimating() && shown(spinner)) where.push_back(spinner->superview() ? spinner->superview()->className() : "?");
        return where;
    };
    EXPECT_EQ(turning(), std::vector<std::string>{});
    // The references themselves are compared, so the repository must hand out the same image
    // object for the same size. The bounds are read after layout, when they have their final
    // value.
    EXPECT_EQ(overview->vehicleImage->image(),
              ZCImageRepository::sharedInstance()->unavailableImageForSize(overview->vehicleImage->bounds().size, true));
    EXPECT_EQ(overview->inventoryCountLabel->text(), "Vehicles for sale near 62701 could not be loaded.");
    EXPECT_EQ(overview->dealerNameLabel->text(), "DEALERS COULD NOT BE LOADED");
    // No grade letter reads as one.
    EXPECT_EQ(overview->letterGradeLabel->text(), "");
    EXPECT_EQ(overview->zemvaleReviewLabel->text(), "REVIEW COULD NOT BE LOADED");
    // A review that did not load must not be opened by a tap either.
    EXPECT_FALSE(overview->zemvaleReviewView->isUserInteractionEnabled());
    keep(driver.snapshot(), "overview_backend_down_top.png");
    driver.scrollTo(overview->scrollView, {0, 380});
    driver.layout();
    // Asked again because other sections are in view after the scroll.
    EXPECT_EQ(turning(), std::vector<std::string>{});
    keep(driver.snapshot(), "overview_backend_down_sections.png");

    // The screens behind it say the same once their own requests have failed.
    auto incentives = open<ZVIncentiveViewController>(overview, "IncentivesSegue");
    ASSERT_TRUE(incentives);
    driver.layout();
    EXPECT_EQ(turning(), std::vector<std::string>{});
    EXPECT_FALSE(incentives->noContentLabel->isHidden());
    EXPECT_EQ(incentives->noContentLabel->text(), "Incentives and rebates could not be loaded.");
    // Back to the overview first, so that the next segue again pushes directly above it.
    nav->popViewControllerAnimated(false);
    auto features = open<ZVFeaturesViewController>(overview, "FeaturesSegue");
    ASSERT_TRUE(features);
    driver.layout();
    EXPECT_EQ(turning(), std::vector<std::string>{});
    EXPECT_FALSE(features->failedLabel->isHidden());
    keep(driver.snapshot(), "features_backend_down.png");
}

TEST_F(ZVVehicleOverviewTest, AChosenStyleRepricesAndShowsItsRow) {
    setZip("62701");
    auto vehicle = loadedVehicle(0);
    ASSERT_TRUE(vehicle);
    auto overview = showOverview(vehicle);
    ASSERT_TRUE(driver.tapLabel("Trim Name Button"));
    driver.finishTransitions();
    // The style list is presented over the overview and not pushed, so it is looked up there and
    // not on the navigation stack.
    auto styles = std::dynamic_pointer_cast<ZVStyleSelectionViewController>(overview->presentedViewController());
    ASSERT_TRUE(styles);
    // Both screens hold the same vehicle object, which is how the style chosen in one reaches the
    // other.
    EXPECT_EQ(styles->vehicle, vehicle);
    driver.layout();
    keep(driver.snapshot(), "overview_style_selection.png");
    // At least two styles are needed for the last one to differ from the first, so that the choice
    // is a real change.
    ASSERT_GT(styles->styles().size(), 1u);
    auto chosen = styles->styles().back();
    // Rows count from zero: with four styles the last is row 3, matching styles().back().
    ASSERT_TRUE(driver.selectRow(styles->table, {0, static_cast<long>(styles->styles().size()) - 1}));
    driver.finishTransitions();
    settle();
    EXPECT_EQ(vehicle->selectedStyle(), chosen);
    EXPECT_EQ(overview->styleNameLabel->text(), chosen->name().value_or(""));
    // The selected style gets a row of its own in section 0, which is empty while nothing is
    // selected.
    EXPECT_EQ(overview->inventoryTableView->numberOfRowsInSection(0), 1);
    EXPECT_TRUE(overview->priceLoadingView->isHidden());
    EXPECT_EQ(overview->trimNameButton->titleForState(os::ControlStateNormal).value_or("").find("  >") != std::string::npos, true);
}

// What the pricing screen is handed by the build-with-options tile.
class PricingStandIn : public os::ViewController, public ZVVehicleContentController {
public:
    os::Ref<ZVVehicle> current;
    std::vector<os::Ref<ZVVehicle>> vehicles;
    // Current vehicle and list arrive through separate calls; each is just stored, so the test can
    // compare them with what was sent.
    void setCurrentVehicle(const os::Ref<ZVVehicle>& v) override { current = v; }
    void setVehicles(std::vector<os::Ref<ZVVehicle>> all) override { vehicles = std::move(all); }
};

class PricingStandInAssembly : public os::kit::Assembly {
public:
    void defineComponents() override {
        // The key is the one under which the overview's tile asks the factory for its pricing
        // screen.
        define<os::ViewController>("pricingController", [](os::kit::ComponentFactory&) { return os::make<PricingStandIn>(); });
    }
};

TEST_F(ZVVehicleOverviewTest, BuildWithOptionsHandsTheVehicleAndTheRecentsToThePricingScreen) {
    setZip("62701");
    // Replaces the factory from SetUp with one that also knows the pricing screen. It must happen
    // before showOverview, which takes the overview from the default factory.
    ZCComponentFactory::createWithAssemblies({os::make<ZVAssembly_iPhone>(), os::make<PricingStandInAssembly>()})->makeDefault();
    // The two vehicles differ in publication state, 1 here and 0 for the next, and that alone
    // decides which title the pricing screen is expected to get.
    auto used = loadedVehicle(1);
    auto fresh = loadedVehicle(0, "Brenholt", "Harbor");
    ASSERT_TRUE(used);
    ASSERT_TRUE(fresh);
    auto recents = ZVVehicleRepository::sharedInstance();
    // Both are added explicitly, so the recents have two entries to hand over, and the check below
    // fails early if they do not.
    for (const auto& v : {used, fresh}) recents->addVehicleToRecentsWithCallback(v, [](os::Ref<ZVVehicle>) {});
    settle();
    ASSERT_EQ(recents->recentVehicles().size(), 2u);
    struct Case { os::Ref<ZVVehicle> vehicle; const char* title; };
    for (const auto& c : {Case{fresh, "Build with Options"}, Case{used, "Pricing & Appraisal"}}) {
        auto overview = showOverview(c.vehicle);
        // The action is sent straight to the control without a touch at a point, so the tile need
        // not be scrolled into view.
        std::static_pointer_cast<os::Control>(overview->buildWithOptionsView)->sendActionsForControlEvents(os::ControlEventTouchUpInside);
        driver.finishTransitions();
        auto pricing = std::dynamic_pointer_cast<PricingStandIn>(nav->topViewController());
        ASSERT_TRUE(pricing) << c.title;
        // Each round has a new stack, so exactly the overview and the pricing screen are on it.
        EXPECT_EQ(nav->viewControllers().size(), 2u);
        EXPECT_EQ(pricing->title(), c.title);
        EXPECT_EQ(pricing->current, c.vehicle);
        // Comparing the vectors covers the order of the recents as well as their contents.
        EXPECT_EQ(pricing->vehicles, recents->recentVehicles());
    }
}

TEST_F(ZVVehicleOverviewTest, TheZipFieldFiltersAndAShortZipAsksAgain) {
    setZip("62701");
    auto vehicle = loadedVehicle(0);
    ASSERT_TRUE(vehicle);
    auto overview = showOverview(vehicle);
    auto field = overview->zipCodeTextField;
    // The range has length 0, so each case is a pure insertion at the given position, and the call
    // only answers whether it is allowed without changing the field.
    struct Case { std::size_t at; const char* text; bool allowed; };
    // Letters, blanks and hyphens are refused. Among digits the position counts and not the
    // resulting length: "1" at 5 is refused, whereas "7" at 2 and six digits at 0 are let through.
    // Empty text, as in a deletion, is allowed.
    for (auto c : {Case{0, "a", false}, Case{0, " ", false}, Case{0, "-", false}, Case{4, "", true},
                   Case{0, "123456", true}, Case{5, "1", false}, Case{2, "7", true}})
        EXPECT_EQ(overview->textFieldShouldChangeCharactersInRange(*field, os::TextRange{c.at, 0}, c.text), c.allowed)
            << "'" << c.text << "' at " << c.at;
    // Setting the text directly bypasses the filter and leaves four digits; dismissing the
    // keyboard is what confirms the entry and finds it too short.
    field->setText("6270");
    overview->dismissKeyboard();
    settle();
    auto alerts = driver.alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "ZIP Code Required");
    ASSERT_TRUE(driver.pressAlertButton("Cancel"));
    // Cancelling drops the short entry and puts the ZIP still in force back into the field.
    EXPECT_EQ(field->text(), "62701");
    // The same ZIP only turns "use current location" off; nothing is reloaded.
    server.clearRequests();
    overview->dismissKeyboard();
    settle();
    EXPECT_FALSE(ZVLocationSettings::sharedInstance()->useCurrentLocation());
    // The pricing requests serve as the sign of a reload: none may have arrived since the log was
    // cleared.
    EXPECT_TRUE(server.requestsTo("/api/inventory-pricing/v1/style/*").empty());
}

TEST_F(ZVVehicleOverviewTest, AnotherZipIsTakenWithTheBarsDoneAndWithReturn) {
    setZip("62701");
    auto vehicle = loadedVehicle(0);
    ASSERT_TRUE(vehicle);
    auto overview = showOverview(vehicle);
    auto field = overview->zipCodeTextField;
    // Reads the ZIP from the location service, because the field's text alone would not show that
    // it was accepted.
    auto zipNow = [] { return ZVLocationService::sharedInstance()->userLocation()->zipCode().value_or(""); };
    // Enters a ZIP as a user would, through a tap and the keyboard. The field is emptied first,
    // since further digits after a full ZIP are refused. A failed ASSERT leaves only this lambda.
    auto enter = [&](const char* zip) {
        driver.tap(field);
        ASSERT_TRUE(field->isFirstResponder());
        field->setText("");
        ASSERT_TRUE(driver.type(field, zip));
    };

    // While the field edits, its bar sits in front just above the keyboard's place.
    enter("90210");
    auto bar = window->shownInputAccessoryView();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar, field->inputAccessoryView());
    // The bar is 44 high and sits on a keyboard of 216, so its top is at 568 - 216 - 44 = 308 and
    // its bottom at 352.
    EXPECT_EQ(bar->frame(), os::Rect(0, 568 - 216 - 44, 320, 44));
    // The overview scrolls the field up to show above the bar and the keyboard under it.
    EXPECT_LE(field->convertRectToView(field->bounds(), window).maxY(), bar->frame().minY());
    keep(driver.snapshot(), "overview_zip_bar.png");
    ASSERT_TRUE(driver.tapLabel("Done"));
    settle();
    EXPECT_TRUE(driver.alerts().empty());
    EXPECT_EQ(zipNow(), "90210");
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(window->shownInputAccessoryView());
    // The reference taken earlier keeps the bar alive, so it can be checked that it has left the
    // view tree and not merely been forgotten by the window.
    EXPECT_FALSE(bar->superview());

    // Return confirms the ZIP the same way.
    enter("78701");
    ASSERT_TRUE(driver.pressReturn(field));
    settle();
    EXPECT_TRUE(driver.alerts().empty());
    EXPECT_EQ(zipNow(), "78701");
    EXPECT_EQ(field->text(), "78701");
    EXPECT_FALSE(field->isFirstResponder());
}

// A dealer page as the overview's dealer segue meets it: it takes the dealer before it loads.
class HeldDealerScreen : public os::ViewController, public ZVDealerHolder {
public:
    void setDealer(os::Ref<ZVDealer> d) override { dealer = std::move(d); }
    os::Ref<ZVDealer> dealer;
};

TEST_F(ZVVehicleOverviewTest, ADealerRowIsABoxAndOpensTheDealerPageWithItsDealer) {
    // Takes the place of the placeholder that SetUp registered under this name, so it has to come
    // before the row is selected.
    os::SceneDefinition page;
    page.controller = []() -> os::Ref<os::ViewController> { return os::make<HeldDealerScreen>(); };
    os::Storyboard::registerScene("iPhone_Flexible", "DealerDetailViewController", std::move(page));
    setZip("62701");
    auto vehicle = loadedVehicle(0, "Brenholt", "Harbor");
    ASSERT_TRUE(vehicle);
    auto overview = showOverview(vehicle);
    ASSERT_GE(overview->dealerTableView->numberOfRowsInSection(0), 1);
    for (long row : {0L}) {
        auto cell = std::dynamic_pointer_cast<ZVOverviewDealerTableViewCell>(driver.cellAt(overview->dealerTableView, {0, row}));
        ASSERT_TRUE(cell);
        auto layer = cell->containerView()->layer();
        EXPECT_EQ(layer->cornerRadius(), 5);
        EXPECT_EQ(layer->borderWidth(), 1);
        // Colour components run from 0 to 1; dividing by 255.0 keeps the fractions, which integer
        // division would turn into 0.
        EXPECT_EQ(layer->borderColor(), os::Color::withRGBA(29 / 255.0, 170 / 255.0, 252 / 255.0, 1));
    }
    // Row and dealer index correspond, so dealer 0 is what selecting row 0 must hand over, as the
    // same object.
    auto dealer = overview->dealers()->dealerAtIndex(0);
    ASSERT_TRUE(driver.selectRow(overview->dealerTableView, {0, 0}));
    driver.finishTransitions();
    auto held = std::dynamic_pointer_cast<HeldDealerScreen>(nav->topViewController());
    ASSERT_TRUE(held);
    EXPECT_EQ(held->dealer, dealer);
    EXPECT_EQ(held->title(), dealer->name().value_or(""));
}

TEST_F(ZVVehicleOverviewTest, SeguesHandOnTheVehicleTitlesAndTids) {
    setZip("62701");
    auto vehicle = loadedVehicle(0);
    ASSERT_TRUE(vehicle);
    auto overview = showOverview(vehicle);
    struct Case { const char* segue; const char* title; };
    for (auto c : {Case{"InventorySegue", "For Sale Nearby"}, Case{"EditorialReviewSegue", "Zemvale Review"},
                   Case{"PhotosAndVideosSegue", "Photos & Videos"}, Case{"ConsumerReviewsSegue", "Consumer Reviews"},
                   Case{"FeaturesSegue", "Features & Specs"}, Case{"SafetyRatingSegue", "Safety Ratings"},
                   Case{"CostOfOwnershipSegue", "Cost of Ownership"}, Case{"IncentivesSegue", "Incentives & Rebates"}}) {
        overview->performSegueWithIdentifier(c.segue);
        driver.finishTransitions();
        // Without this check a segue that pushed nothing would have its title compared with the
        // overview's own, and the pop below would run on the root.
        ASSERT_NE(nav->topViewController(), overview) << c.segue;
        // A placeholder is built from its scene id alone, so the readable title has to come from
        // the segue.
        EXPECT_EQ(nav->topViewController()->title(), c.title) << c.segue;
        nav->popViewControllerAnimated(false);
        driver.finishTransitions();
    }
}

TEST_F(ZVVehicleOverviewTest, IncentivesInGroupsWithExpiryAndDetails) {
    setZip("62701");
    auto vehicle = loadedVehicle(0, "Brenholt", "Harbor");
    ASSERT_TRUE(vehicle);
    auto overview = showOverview(vehicle);
    auto screen = open<ZVIncentiveViewController>(overview, "IncentivesSegue");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->title(), "Incentives & Rebates");
    EXPECT_EQ(screen->vehicle(), vehicle);
    EXPECT_FALSE(screen->activityIndicator->isAnimating());
    // The fixture has incentives for this vehicle.
    auto groups = vehicle->currentStyle()->incentives();
    ASSERT_TRUE(groups && groups->count() > 0);
    EXPECT_EQ(screen->tableView->numberOfSections(), groups->count());
    EXPECT_TRUE(screen->noContentLabel->isHidden());
    auto cell = std::dynamic_pointer_cast<ZVIncentiveTableViewCell>(driver.cellAt(screen->tableView, {0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->titleLabel()->text().empty());
    keep(driver.snapshot(), "incentives.png");

    // The detail block and the expiry line of single incentives.
    auto group = ZVIncentiveGroup::incentiveGroup(2);
    auto lease = ZVIncentive::incentive();
    lease->setLeaseCapReduction(1500.0);
    lease->setAnnualMileage(12000.0);
    // An empty but present text still gets its heading, with nothing beneath it, as the expected
    // string shows.
    lease->setRestrictions(std::string(""));
    lease->setComments(std::string("Well-qualified lessees."));
    lease->setEndDate(std::string("2016-01-31"));
    group->addIncentive(lease);
    // Amounts are rounded to whole numbers with grouped thousands: 1500.0 reads $1,500 and 12000.0
    // reads 12,000.
    EXPECT_EQ(screen->detailText(*lease),
              "Down Payment: $1,500\nAnnual Mileage Limit: 12,000\n\nRestrictions: \n\nComments: \nWell-qualified lessees.");
    EXPECT_EQ(screen->expiryText(*lease), "Expires: Jan 31, 2016");
    // Only the year-month-day form is understood; any other layout, as here, yields an empty line
    // instead of the raw text.
    lease->setEndDate(std::string("01/31/2016"));
    EXPECT_EQ(screen->expiryText(*lease), "");
}

TEST_F(ZVVehicleOverviewTest, AFailedIncentivesLoadKeepsTheEarlierList) {
    setZip("62701");
    auto vehicle = loadedVehicle(0, "Brenholt", "Harbor");
    ASSERT_TRUE(vehicle);
    auto earlier = ZVIncentiveGroups::incentiveGroups();
    auto rebate = ZVIncentive::incentive();
    rebate->setName(std::string("Customer Cash"));
    earlier->addIncentiveForGroupType(rebate, 0);
    // Set before the screen opens, so the failing request finds a list already there, unlike with
    // the stopped back end, where the failure line appears.
    vehicle->currentStyle()->setIncentives(earlier);
    backend::ScriptedReply failed;
    failed.status = 500;
    server.backend().script("GET", "/mobilerest/mobile-rest-incentives/*", failed);
    auto overview = showOverview(vehicle);
    auto screen = open<ZVIncentiveViewController>(overview, "IncentivesSegue");
    ASSERT_TRUE(screen);
    // The very same object must remain: a failed load may neither clear nor replace it.
    EXPECT_EQ(vehicle->currentStyle()->incentives(), earlier);
    EXPECT_EQ(screen->tableView->numberOfSections(), 1);
    EXPECT_TRUE(screen->noContentLabel->isHidden());
}

TEST_F(ZVVehicleOverviewTest, AnEmptyIncentivesReplyShowsTheNoContentLine) {
    setZip("62701");
    auto vehicle = loadedVehicle(0, "Brenholt", "Harbor");
    ASSERT_TRUE(vehicle);
    // The request succeeds but carries no incentives, which must lead to an empty table with the
    // line shown, and not to a failure.
    server.backend().script("GET", "/mobilerest/mobile-rest-incentives/*", backend::ScriptedReply{.body = std::string("{}")});
    auto overview = showOverview(vehicle);
    auto screen = open<ZVIncentiveViewController>(overview, "IncentivesSegue");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->tableView->numberOfSections(), 0);
    EXPECT_FALSE(screen->noContentLabel->isHidden());
}

TEST_F(ZVVehicleOverviewTest, FeaturesListColoursFirstWithSwatches) {
    setZip("62701");
    auto vehicle = loadedVehicle(0, "Brenholt", "Harbor");
    ASSERT_TRUE(vehicle);
    auto overview = showOverview(vehicle);
    auto screen = open<ZVFeaturesViewController>(overview, "FeaturesSegue");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->title(), "Features & Specs");
    EXPECT_FALSE(screen->tableView->isHidden());
    EXPECT_FALSE(screen->activityIndicator->isAnimating());
    ASSERT_GT(screen->tableView->numberOfSections(), 1);
    auto first = screen->tableViewTitleForHeaderInSection(*screen->tableView, 0).value_or("");
    // Seven is the length of " Colors". With a shorter title, size() - 7 would wrap round to a
    // huge position and substr would throw.
    EXPECT_GE(first.size(), 7u);
    EXPECT_EQ(first.substr(first.size() - 7), " Colors") << first;
    auto swatch = std::dynamic_pointer_cast<ZVColorTableViewCell>(driver.cellAt(screen->tableView, {0, 0}));
    ASSERT_TRUE(swatch);
    // The colour is optional, so this proves only that the chip received one, not which.
    EXPECT_TRUE(swatch->colorChip()->backgroundColor().has_value());
    keep(driver.snapshot(), "features.png");
    // A second visit for the same style asks nothing of the server.
    nav->popViewControllerAnimated(false);
    driver.finishTransitions();
    // Cleared after the first visit, so that any features request found below must come from the
    // second.
    server.clearRequests();
    auto again = open<ZVFeaturesViewController>(overview, "FeaturesSegue");
    EXPECT_EQ(again->tableView->numberOfSections(), screen->tableView->numberOfSections());
    // The path is built from the current style's id, the same key under which the first visit's
    // result has to be found again.
    EXPECT_TRUE(server.requestsTo(ZVFeaturesRepository::pathForStyleId(vehicle->currentStyle()->styleIdString())).empty());
}

}  // namespace
