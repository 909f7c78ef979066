/*
 * Drives the vehicle, submodel, style and recently viewed screens through their real view
 * controllers, with a fixture server answering their requests. The fixture sets up the server, the
 * shared network configuration and the scenes; a test then shows a scene, lets it settle, taps
 * through the driver and checks both the screen's members and the shared repositories behind it.
 * Tests of the submodel screen first load the catalogue into the repository, since that screen is
 * handed a model year and cannot pick one itself. Replies are scripted or held on the server
 * before the action that sends the request, and snapshots are compared with stored reference
 * images.
 */
#include <gtest/gtest.h>

#include "app/core/ZCDownloadQueue.h"
#include "app/core/ZCNetworkConfiguration.h"
#include "app/selection/ZVRecentSearchesViewController.h"
#include "app/selection/ZVRecentSearchesTableViewCell.h"
#include "app/selection/ZVStyleSelectionViewController.h"
#include "app/selection/ZVStyleTableViewCell.h"
#include "app/selection/ZVSubmodelView.h"
#include "app/selection/ZVSubmodelViewController.h"
#include "app/selection/ZVVehicleSelectionViewController.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/vehicles/location/ZVZipSelectionPrompt.h"
#include "app/vehicles/catalogue/ZVMakeModelYearRepository.h"
#include "app/vehicles/styles/ZVStyle.h"
#include "app/vehicles/styles/ZVStyleName.h"
#include "app/vehicles/styles/ZVTrim.h"
#include "app/vehicles/catalogue/ZVVehicleRepository.h"
#include "backend/testing/FixtureServer.h"
#include "os/gfx/Image.h"
#include "os/device/LocationDriver.h"
#include "os/testing/TestEnvironment.h"
#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/testing/SnapshotCheck.h"
#include "os/ui/NavigationController.h"
#include "os/ui/Storyboard.h"
#include "os/ui/Window.h"

namespace {

// Uses EXPECT, so a picture that differs is reported but the test goes on with its remaining
// checks. The name is joined to the reference directory, so callers pass the bare file name.
void keep(const os::Ref<os::Image>& image, const std::string& name) {
    EXPECT_TRUE(os::testing::matchesReference(image, "tests/app/selection/reference/" + name));
}

// Owns the server, window and driver for one test. The driver is constructed with nullptr and is
// never handed the window; show() makes the window key before its first driver call.
class SelectionScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.installAsEnvironment("Local", {{"ZVW Pixel Test URL", ""}, {"Image Base URL", ""}});
        // "Local" is both the dictionary's key and the second argument, so the entry holding the
        // fixture server's address is the one named. The two spellings must stay the same.
        ZCNetworkConfiguration::setSharedConfiguration(
            os::make<ZCNetworkConfiguration>(os::Dictionary{{"Local", server.baseUrl()}}, "Local"));
        ZVLocationService::sharedInstance()->lazyInitialize();
        // Scenes are registered before any test runs, because show() instantiates them by
        // identifier.
        ZVVehicleSelectionViewController::registerScenes();
        ZVStyleSelectionViewController::registerScene();
        ZVRecentSearchesViewController::registerScene();
        // The snapshots are taken of content laid out at this size, so another size would need new
        // reference images.
        window = os::make<os::Window>(os::Rect(os::Point{0, 0}, os::Size{320, 568}));
    }
    // The configuration is shared by the whole process while the server is a member that dies with
    // the fixture. Clearing it keeps the next test from finding the address of a server that is
    // gone.
    void TearDown() override { ZCNetworkConfiguration::setSharedConfiguration(nullptr); }

    // Puts the scene at the root of a fresh navigation controller, which the caller uses to reach
    // the screen by casting topViewController(). It lays out but does not wait for requests, so
    // callers follow it with settle().
    os::Ref<os::NavigationController> show(const std::string& storyboard, const std::string& scene) {
        auto controller = os::Storyboard::named(storyboard)->instantiateViewControllerWithIdentifier(scene);
        auto nav = os::make<os::NavigationController>(controller);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        driver.layout();
        return nav;
    }
    // Alternates waiting for idle with moving the clock, because work finished in one round can
    // start a timer or request that needs the next. The four rounds advance the clock by 4 in
    // total. A failed ASSERT here is recorded but leaves only this helper, not the calling test.
    void settle() {
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(os::testing::waitForIdle());
            driver.advance(1);
        }
    }

    os::testing::FixtureServer server;
    os::Ref<os::Window> window;
    os::testing::UIDriver driver{nullptr};
};

// Follows one choice through all three wheels: the make fills the models, the model the years, and
// only the year brings up the continue bar. It then goes back a step to see the later choices
// dropped.
TEST_F(SelectionScreensTest, CatalogueLoadsIntoTheMakeWheelAndChoicesFillTheOthers) {
    auto nav = show("iPhone", "VehicleSearch");
    auto screen = std::dynamic_pointer_cast<ZVVehicleSelectionViewController>(nav->topViewController());
    ASSERT_TRUE(screen);
    settle();
    EXPECT_TRUE(screen->errorLabel->isHidden());
    EXPECT_TRUE(screen->activityOverlay->isHidden());
    // Only a lower bound is checked, so makes may be added to the fixture catalogue. The model
    // wheel must still be empty, as no make has been chosen.
    EXPECT_GT(screen->makeTableController->data().size(), 3u);
    EXPECT_TRUE(screen->modelTableController->data().empty());
    keep(driver.snapshot(), "selection_loaded.png");

    ASSERT_TRUE(driver.tapLabel("Aurelia"));
    settle();
    ASSERT_TRUE(screen->selectedMake());
    EXPECT_EQ(screen->selectedMake()->name(), std::optional<std::string>("Aurelia"));
    // The wheel is compared with the chosen make's own list instead of a fixed number, so the
    // check holds when the fixture's models change.
    EXPECT_EQ(screen->modelTableController->data().size(), screen->selectedMake()->models().size());
    EXPECT_EQ(screen->modelTableController->tableTitle(), "Select Model");
    ASSERT_TRUE(driver.tapLabel("Solenne"));
    settle();
    ASSERT_TRUE(screen->selectedModel());
    EXPECT_EQ(screen->yearTableController->tableTitle(), "Select Year");
    // The bar is hidden by its alpha, not by isHidden(). With make and model chosen but no year it
    // must still be at 0.
    EXPECT_EQ(screen->continueView->alpha(), 0);
    ASSERT_TRUE(driver.tapLabel("2015 New"));
    settle();
    ASSERT_TRUE(screen->selectedYear());
    EXPECT_EQ(screen->continueView->alpha(), 1);
    keep(driver.snapshot(), "selection_chosen.png");

    // Another make clears model and year and hides the bar.
    ASSERT_TRUE(driver.tapLabel("Brenholt"));
    settle();
    // Both later choices must go, since a model of the first make would not fit the second one.
    EXPECT_FALSE(screen->selectedModel());
    EXPECT_FALSE(screen->selectedYear());
    EXPECT_EQ(screen->continueView->alpha(), 0);
    EXPECT_TRUE(screen->yearTableController->data().empty());
}

// A server error and a valid reply with no makes must look the same to the user: the error line
// shown, the overlay gone and the make wheel empty.
TEST_F(SelectionScreensTest, AFailedOrEmptyCatalogueSaysSo) {
    struct Case {
        const char* name;
        backend::ScriptedReply reply;
    };
    backend::ScriptedReply failed;
    failed.status = 500;
    backend::ScriptedReply empty;
    // An empty JSON array is a well-formed reply, so this case passes through parsing and fails
    // only for having no makes. The status is left at its default.
    empty.body = "[]";
    for (const auto& c : {Case{"failed", failed}, Case{"empty", empty}}) {
        // Drops the reply scripted in the previous round, so only the current case's reply stands
        // for the path. Both calls come before show(), because the screen asks for the catalogue
        // without any further step by the test.
        server.backend().clearScripts();
        server.backend().script("GET", "/mobilerest/mobile-rest-vd/getallmakemodelsforyears", c.reply);
        auto nav = show("iPhone", "VehicleSearch");
        auto screen = std::dynamic_pointer_cast<ZVVehicleSelectionViewController>(nav->topViewController());
        settle();
        EXPECT_FALSE(screen->errorLabel->isHidden()) << c.name;
        // The wording matches the submodel screen's error except for capitals, so the two texts
        // cannot be swapped in these checks.
        EXPECT_EQ(screen->errorLabel->text(), "Could not contact Zemvale.") << c.name;
        EXPECT_TRUE(screen->activityOverlay->isHidden()) << c.name;
        EXPECT_TRUE(screen->makeTableController->data().empty()) << c.name;
    }
}

// Covers what the submodel screen can show when nothing fails: priced rows with photos, a submodel
// lacking price and name, and a model year that has no submodels.
TEST_F(SelectionScreensTest, SubmodelRowsPricesAndTheEmptyCases) {
    auto repository = ZVMakeModelYearRepository::sharedInstance();
    // Neither a callback nor a cancellation key is passed; the test waits with settle() and then
    // reads the result from the shared repository.
    repository->loadAllMakesCancellationKey(nullptr, nullptr);
    settle();
    auto make = repository->makeForMakeName("Aurelia");
    ASSERT_TRUE(make);
    auto year = make->models().at(0)->years().at(0);
    auto nav = show("iPhone", "Submodel");
    auto screen = std::dynamic_pointer_cast<ZVSubmodelViewController>(nav->topViewController());
    ASSERT_TRUE(screen);
    // The year is set after the screen is already visible, so the screen must start loading from
    // this setter and not only from its appearance.
    screen->setSelectedModelYear(year);
    settle();
    EXPECT_EQ(screen->title(), std::to_string(year->year()) + " Aurelia " + year->modelName().value_or(""));
    ASSERT_GT(screen->table->numberOfRowsInSection(0), 0);
    auto cell = std::dynamic_pointer_cast<ZVSubmodelView>(driver.cellAt(screen->table, {0, 0}));
    ASSERT_TRUE(cell);
    // With a start position of 0, rfind can match only at the beginning, so this tests for a
    // prefix. A price elsewhere in the text gives npos and fails, and the label's text is then
    // printed.
    EXPECT_EQ(cell->msrpLabel()->text().rfind("Starting from $", 0), 0u) << cell->msrpLabel()->text();
    // Gives the photo request time to finish before the image and the activity indicator are read.
    settle();
    EXPECT_TRUE(cell->photoView()->image());
    EXPECT_TRUE(cell->activityIndicator()->isHidden());
    keep(driver.snapshot(), "submodels.png");

    // No price, no name: "Price unavailable" and the model's name.
    auto bare = ZVSubmodel::submodelWithIdIdentifierName(std::nullopt, "", std::nullopt);
    // The fallback name comes from the model year, so it has to be attached before setSubmodel()
    // fills the labels.
    bare->setModelYear(year);
    // Built directly, outside any table, at the width of the window, so the labels can be checked
    // without a server reply that lacks a price.
    auto view = ZVSubmodelView::fromNib(320);
    view->setSubmodel(*bare);
    EXPECT_EQ(view->msrpLabel()->text(), "Price unavailable");
    EXPECT_EQ(view->submodelNameLabel()->text(), year->modelName().value_or(""));

    // The server's "no submodels" gives one explanatory row; a failed request the error line.
    auto other = make->models().at(0)->years().at(1);
    // The flag is set by hand, in place of a server reply, and before the second screen receives
    // the year. A second year is used so that the one already shown keeps its submodels.
    other->setSubmodelsNotAvailable(true);
    auto second = std::dynamic_pointer_cast<ZVSubmodelViewController>(
        os::Storyboard::named("iPhone")->instantiateViewControllerWithIdentifier("Submodel"));
    nav->pushViewControllerAnimated(second, false);
    second->setSelectedModelYear(other);
    settle();
    // The explanation takes up a real row, so the count is 1 and not 0. That sets this case apart
    // from a failed request, which has no rows and shows the error label instead.
    EXPECT_EQ(second->table->numberOfRowsInSection(0), 1);
    auto row = driver.cellAt(second->table, {0, 0});
    EXPECT_EQ(row->textLabel()->text(), "No submodels were found for " + other->fullName());
    EXPECT_TRUE(second->errorLabel->isHidden());
}

// A submodel tap needs a ZIP code: a device that cannot give a position asks for it at once; one
// that can shows that it is busy while the position is awaited, then goes on.
TEST_F(SelectionScreensTest, ASubmodelTapAsksForTheZipAtOnceWithoutLocationAndShowsProgressWhileWaiting) {
    // Stands in for the real prompt and only counts how often it is asked. The completion it
    // receives is dropped, so the flow stops at the prompt and the screen stays in place for the
    // next case.
    struct Prompt : ZVZipSelectionPrompt {
        int asked = 0;
        void promptForZipIfNeeded(std::function<void()>) override { ++asked; }
    };
    auto repository = ZVMakeModelYearRepository::sharedInstance();
    repository->loadAllMakesCancellationKey(nullptr, nullptr);
    settle();
    auto year = repository->makeForMakeName("Aurelia")->models().at(0)->years().at(0);
    auto nav = show("iPhone", "Submodel");
    auto screen = std::dynamic_pointer_cast<ZVSubmodelViewController>(nav->topViewController());
    ASSERT_TRUE(screen);
    screen->setSelectedModelYear(year);
    settle();
    auto prompt = std::make_shared<Prompt>();
    // Replaced before the first tap. The test keeps its own pointer to read and reset the counter.
    screen->zipSelectionController = prompt;
    ASSERT_GT(screen->table->numberOfRowsInSection(0), 0);

    // Three ways of having no position. The first leaves the status authorized, so it shows that
    // switched-off services are enough by themselves.
    struct Case {
        const char* what;
        bool servicesOn;
        os::AuthorizationStatus status;
    };
    for (const Case& c : {Case{"no location services", false, os::kAuthorizationStatusAuthorizedAlways},
                          Case{"location denied", true, os::kAuthorizationStatusDenied},
                          Case{"location restricted", true, os::kAuthorizationStatusRestricted}}) {
        // The location settings are static and carry over from one round to the next, so both are
        // set each time.
        os::LocationDriver::setLocationServicesEnabled(c.servicesOn);
        os::LocationDriver::setAuthorizationStatus(c.status);
        // Starting each round from 0 lets the check below demand exactly one prompt per tap and
        // also catch a second one.
        prompt->asked = 0;
        ASSERT_TRUE(driver.selectRow(screen->table, {0, 0}));
        // One idle wait and a step of 0.1 are used instead of settle(), because the prompt has to
        // come at once and not after a wait for a position that cannot arrive.
        ASSERT_TRUE(os::testing::waitForIdle());
        driver.advance(0.1);
        EXPECT_EQ(prompt->asked, 1) << c.what;
        EXPECT_FALSE(screen->activityIndicator->isAnimating()) << c.what;
    }

    // Allowed, no position yet: the spinner turns until the first fix.
    os::LocationDriver::setLocationServicesEnabled(true);
    os::LocationDriver::setAuthorizationStatus(os::kAuthorizationStatusAuthorizedAlways);
    prompt->asked = 0;
    ASSERT_TRUE(driver.selectRow(screen->table, {0, 0}));
    // Moves time on without supplying a position, so the screen is caught while it is still
    // waiting.
    driver.advance(1);
    EXPECT_TRUE(screen->activityIndicator->isAnimating());
    EXPECT_FALSE(screen->activityOverlay->isHidden());
    EXPECT_EQ(prompt->asked, 0);
    // Delivers the first position. The stored location must then have a ZIP code, which is why the
    // prompt's count stays at 0 after settling.
    os::LocationDriver::moveTo(39.7817, -89.6501);
    settle();
    EXPECT_EQ(prompt->asked, 0);
    EXPECT_TRUE(ZVLocationService::sharedInstance()->currentLocation()->zipCode());
}

// A failed request must leave the table empty and show the error line, and must not be taken for
// the answer that there are no submodels.
TEST_F(SelectionScreensTest, AFailedSubmodelRequestShowsTheErrorLine) {
    auto repository = ZVMakeModelYearRepository::sharedInstance();
    repository->loadAllMakesCancellationKey(nullptr, nullptr);
    settle();
    // Takes the second model, while the other submodel tests here use the first.
    auto year = repository->makeForMakeName("Aurelia")->models().at(1)->years().at(0);
    backend::ScriptedReply failed;
    failed.status = 503;
    // Scripted after the catalogue has loaded and for the submodel path alone, so only the request
    // under test fails.
    server.backend().script("GET", ZVMakeModelYearRepository::kSubmodelsPath, failed);
    auto nav = show("iPhone", "Submodel");
    auto screen = std::dynamic_pointer_cast<ZVSubmodelViewController>(nav->topViewController());
    screen->setSelectedModelYear(year);
    settle();
    EXPECT_EQ(screen->table->numberOfRowsInSection(0), 0);
    EXPECT_FALSE(screen->errorLabel->isHidden());
    EXPECT_EQ(screen->errorLabel->text(), "Could Not Contact Zemvale.");
    EXPECT_TRUE(screen->activityOverlay->isHidden());
}

// The request outlives its screen: the queue keeps no hold on the screen (its key), so the pop
// frees it at once, on the main thread; the late reply finds no screen to call.
TEST_F(SelectionScreensTest, ASubmodelScreenPoppedDuringItsRequestIsFreedAndNotCalledBack) {
    auto repository = ZVMakeModelYearRepository::sharedInstance();
    repository->loadAllMakesCancellationKey(nullptr, nullptr);
    settle();
    auto year = repository->makeForMakeName("Aurelia")->models().at(0)->years().at(0);
    // Held replies stay on the server until release(), which gives the test a stretch of time in
    // which to pop the screen.
    server.backend().hold(ZVMakeModelYearRepository::kSubmodelsPath);
    // Another screen is the root, so that the submodel screen above it can be popped.
    auto nav = show("iPhone", "VehicleSearch");
    os::Weak<ZVSubmodelViewController> gone;
    {
        // The inner block ends the life of this strong pointer. Were it still alive at the check
        // below, the weak pointer could not expire, whatever the screen did.
        auto screen = std::dynamic_pointer_cast<ZVSubmodelViewController>(
            os::Storyboard::named("iPhone")->instantiateViewControllerWithIdentifier("Submodel"));
        nav->pushViewControllerAnimated(screen, false);
        driver.layout();
        screen->setSelectedModelYear(year);
        gone = screen;
    }
    // Waits until the request has reached the server. Without it the pop could come before the
    // request was sent, and the test would prove nothing about a late reply.
    ASSERT_TRUE(server.backend().waitForHeld(ZVMakeModelYearRepository::kSubmodelsPath, 1));
    nav->popViewControllerAnimated(false);
    driver.layout();
    // settle() is not used here, since it waits for idle and the request is still held.
    os::testing::runUntilIdle();
    EXPECT_TRUE(gone.expired());
    // The count of 1 shows that the pop freed the screen without cancelling its download.
    EXPECT_EQ(ZCDownloadQueue::shardInstance()->currentConcurrentDownloads(), 1);

    server.backend().release(ZVMakeModelYearRepository::kSubmodelsPath);
    settle();
    // The reply still fills the catalogue; the screen it was asked for is gone.
    EXPECT_TRUE(year->hasSubmodels() || year->submodelsNotAvailable());
    EXPECT_TRUE(gone.expired());
}

// Records the vehicle's selected style at the moment of the callback. Reading it only after the
// tap could not tell whether the vehicle was updated before or after the delegate was told.
class Listener : public ZVStyleSelectionDelegate {
public:
    explicit Listener(os::Ref<ZVVehicle> v) : vehicle(std::move(v)) {}
    void styleChanged() override { seen.push_back(vehicle->selectedStyle()); }
    os::Ref<ZVVehicle> vehicle;
    std::vector<os::Ref<ZVStyle>> seen;
};

// Two trims with two styles each, priced so that the cheapest of both are equal at 24000. This
// lets one vehicle show sorting across trims as well as the order of ties.
os::Ref<ZVVehicle> vehicleWithStyles() {
    auto vehicle = ZVVehicle::vehicle();
    vehicle->setMake(std::string("Aurelia"));
    vehicle->setModel(std::string("Solenne"));
    vehicle->setYear(std::string("2015"));
    vehicle->setSubmodel(std::string("sedan"));
    struct S { const char* trim; const char* name; std::int64_t msrp; };
    for (auto s : {S{"LX", "LX 4dr Sedan", 32000}, S{"LX", "LX Special", 24000}, S{"EX", "EX 4dr Sedan", 31000},
                   S{"EX", "EX Plus", 24000}}) {
        // The style starts without a trim; the trim name passed to addStyleWithTrimName() below
        // places it.
        auto style = ZVStyle::styleWithTrim(nullptr);
        style->setName(std::string(s.name));
        style->setMsrp(s.msrp);
        vehicle->addStyleWithTrimName(style, std::string(s.trim));
    }
    return vehicle;
}

// The styles go in as 32000, 24000, 31000, 24000. Sorted by price they become LX Special, EX Plus,
// EX 4dr Sedan, LX 4dr Sedan, and the two at 24000 keep their order because LX was added before
// EX.
TEST_F(SelectionScreensTest, StylesCheapestFirstStableAndTheChoiceGoesToTheVehicleFirst) {
    auto vehicle = vehicleWithStyles();
    auto listener = std::make_shared<Listener>(vehicle);
    // A plain controller presents the screen, so its presentedViewController() can show at the end
    // that the choice also dismissed it.
    auto root = os::make<os::ViewController>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    auto screen = std::dynamic_pointer_cast<ZVStyleSelectionViewController>(
        os::Storyboard::named("iPhone_Flexible")->instantiateViewControllerWithIdentifier("StyleSelection"));
    // Vehicle and delegate are set before presentation, because the screen takes its styles from
    // the vehicle.
    screen->vehicle = vehicle;
    screen->setDelegate(listener);
    root->presentViewController(screen, false);
    driver.finishTransitions();
    driver.layout();
    std::vector<std::string> order;
    for (const auto& s : screen->styles()) order.push_back(s->name().value_or(""));
    // Equal prices keep the trims' order; a cheaper style of the second trim goes first.
    EXPECT_EQ(order, (std::vector<std::string>{"LX Special", "EX Plus", "EX 4dr Sedan", "LX 4dr Sedan"}));
    for (long r = 0; r < 4; ++r)
        EXPECT_EQ(driver.cellAt(screen->table, {0, r})->reuseIdentifier(), ZVStyleTableViewCell::kStyleCell);
    // Row 2 is the EX 4dr Sedan at 31000, which also checks the thousands separator and the
    // absence of cents.
    auto price = std::dynamic_pointer_cast<ZVStyleTableViewCell>(driver.cellAt(screen->table, {0, 2}));
    EXPECT_EQ(price->msrpLabel()->text(), "$31,000");
    keep(driver.snapshot(), "style_selection.png");

    ASSERT_TRUE(driver.selectRow(screen->table, {0, 2}));
    driver.finishTransitions();
    // Exactly one callback is expected. Its recorded style equals the tapped one only if the
    // vehicle had been changed before the delegate was called.
    ASSERT_EQ(listener->seen.size(), 1u);
    EXPECT_EQ(listener->seen[0], screen->styles()[2]);
    EXPECT_EQ(vehicle->selectedStyle(), screen->styles()[2]);
    EXPECT_FALSE(root->presentedViewController());
}

// Deletes one vehicle through editing mode and one by a swipe, checking each time that the
// repository lost it as well as the table.
TEST_F(SelectionScreensTest, RecentlyViewedListsDeletesAndKeepsTheDeletionStored) {
    auto repository = ZVVehicleRepository::sharedInstance();
    // The coupe is added last and is expected in row 0, so the list runs from the newest to the
    // oldest.
    for (const char* submodel : {"sedan", "coupe"}) {
        auto v = ZVVehicle::vehicle();
        v->setMake(std::string("Aurelia"));
        v->setModel(std::string("Solenne"));
        v->setYear(std::string("2015"));
        v->setSubmodel(std::string(submodel));
        v->setPublicationState(0);
        repository->addVehicleToRecentsWithCallback(v, nullptr);
    }
    settle();
    auto nav = show("iPhone_Flexible", "RecentSearches");
    auto screen = std::dynamic_pointer_cast<ZVRecentSearchesViewController>(nav->topViewController());
    settle();
    // Compared with the repository and not with 2, so the count also holds if the list has other
    // entries.
    ASSERT_EQ(screen->tableView->numberOfRowsInSection(0), static_cast<long>(repository->recentVehicles().size()));
    ASSERT_GE(screen->tableView->numberOfRowsInSection(0), 2);
    EXPECT_TRUE(screen->noContentLabel->isHidden());
    auto first = std::dynamic_pointer_cast<ZVRecentSearchesTableViewCell>(driver.cellAt(screen->tableView, {0, 0}));
    EXPECT_EQ(first->makeModelYearLabel()->text(), "2015 New Aurelia Solenne coupe");
    EXPECT_FALSE(first->imageNotAvailableLabel()->isHidden());  // no photo
    keep(driver.snapshot(), "recently_viewed.png");

    // "Edit": the item reads "Done", each row shows its delete control; the control brings up
    // "Delete", which removes the vehicle.
    auto before = repository->recentVehicles().size();
    ASSERT_TRUE(driver.tapLabel("Edit"));
    driver.layout();
    EXPECT_TRUE(screen->isEditing());
    EXPECT_FALSE(driver.findByLabel("Edit"));
    ASSERT_TRUE(driver.findByLabel("Done"));
    // The cell is asked for again because the table has changed to editing since the first lookup.
    first = std::dynamic_pointer_cast<ZVRecentSearchesTableViewCell>(driver.cellAt(screen->tableView, {0, 0}));
    ASSERT_TRUE(first->editingControl());
    EXPECT_FALSE(first->deleteConfirmationButton());
    // The control's label names its vehicle, which picks out one row among several. This tap only
    // brings up the confirmation; nothing is removed until that is tapped.
    ASSERT_TRUE(driver.tapLabel("Delete 2015 New Aurelia Solenne coupe"));
    driver.layout();
    ASSERT_TRUE(first->deleteConfirmationButton());
    keep(driver.snapshot(), "recently_viewed_editing.png");
    ASSERT_TRUE(driver.tapLabel("Delete"));
    settle();
    EXPECT_EQ(repository->recentVehicles().size(), before - 1);
    EXPECT_EQ(screen->tableView->numberOfRowsInSection(0), static_cast<long>(before - 1));
    // With the coupe gone the sedan moves up to the front, which shows that the right vehicle was
    // removed.
    EXPECT_EQ(repository->recentVehicles().at(0)->submodel(), std::optional<std::string>("sedan"));

    // Out of editing, a swipe to the left on a row offers "Delete" too; a tap elsewhere puts it back.
    ASSERT_TRUE(driver.tapLabel("Done"));
    driver.layout();
    EXPECT_FALSE(screen->isEditing());
    ASSERT_TRUE(driver.findByLabel("Edit"));
    auto row = driver.cellAt(screen->tableView, {0, 0});
    EXPECT_FALSE(row->editingControl());
    // Drags left in eight steps of 15, 120 points in all, at a constant height. On a row spanning
    // x 0 to 320 it goes from 300 to 180. The rectangle is converted to window coordinates on each
    // call, because the touches are sent to the window.
    auto swipe = [&] {
        auto r = row->convertRectToView(row->bounds(), nullptr);
        os::Point start{r.maxX() - 20, r.midY()};
        window->touchBegan(start);
        for (int step = 1; step <= 8; ++step) window->touchMoved({start.x - 15.0 * step, start.y});
        window->touchEnded({start.x - 120, start.y});
        driver.layout();
    };
    swipe();
    ASSERT_TRUE(row->deleteConfirmationButton());
    // The sideways drag must not have scrolled the table.
    EXPECT_EQ(screen->tableView->contentOffset(), (os::Point{0, 0}));
    // The point lies near the row's left side, away from the end where the swipe began, and is
    // converted to window coordinates for the tap.
    driver.tapAt(row->convertPointToView({60, 20}, nullptr));
    driver.layout();
    EXPECT_FALSE(row->deleteConfirmationButton());
    EXPECT_EQ(nav->topViewController(), screen);  // the tap did not open the vehicle
    swipe();
    ASSERT_TRUE(driver.tapLabel("Delete"));
    settle();
    // One vehicle went in editing mode and one by the swipe, so the total is two below the count
    // taken before editing.
    EXPECT_EQ(repository->recentVehicles().size(), before - 2);
}

}  // namespace
