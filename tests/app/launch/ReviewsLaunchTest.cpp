// The overview's editorial review as the launched application answers it: through the provider
// the reviews subsystem installs, kept on the vehicle, and after a relaunch over the same sandbox
// only the grade is asked for again.
#include <gtest/gtest.h>

#include "LaunchTestSupport.h"
#include "app/overview/ZVOverviewEditorial.h"
#include "app/vehicles/catalogue/ZVVehicleRepository.h"
#include "app/vehicles/reviews/ZVReviews.h"
#include "os/base/Singleton.h"

namespace {

// Loads one vehicle's editorial review in two launches and counts the requests the fixture server
// gets in each. The first launch puts the vehicle among the recents and loads its review; the
// second reads the vehicle back from there. Between them the singletons and the installer are
// rebuilt, so the review found on the restored vehicle was not carried over in memory.
class ReviewsLaunchTest : public LaunchTest {
protected:
    void passGate(os::HeadlessHost& host) {
        os::testing::advance(ZVAppDelegate::kGateDelay + 0.01);
        host.runUntilIdle();
        // Background work may post results back to the host's loop, so the loop is drained again
        // after the wait.
        os::testing::waitForIdle();
        host.runUntilIdle();
    }
    // Gives nullopt both when the service is not installed and when the callback has not run by
    // the time the app is idle.
    std::optional<ZVOverviewEditorial::Result> load(const os::Ref<ZVVehicle>& vehicle) {
        auto editorial = ZVInstaller::shared().service<ZVOverviewEditorial>();
        if (!editorial) return std::nullopt;
        std::optional<ZVOverviewEditorial::Result> result;
        editorial->loadEditorialReviewForVehicleWithCallbackAndCancellationKey(
            vehicle, [&](ZVOverviewEditorial::Result r) { result = r; }, nullptr);
        // The callback writes to a local by reference, so it has to run before this function
        // returns.
        os::testing::waitForIdle();
        return result;
    }
};

TEST_F(ReviewsLaunchTest, TheGradeSurvivesARelaunch) {
    // The editorial path goes down to the submodel, the grade path stops at the year.
    const std::string editorialPath = "/mobilerest/mobile-rest-reviews/aurelia/solenne/2015/sedan/editorial";
    const std::string gradePath = "/api/vehicle/v2/grade/aurelia/solenne/2015";
    std::optional<std::string> grade;
    {
        auto host = launch();
        passGate(*host);
        auto vehicle = ZVVehicle::vehicle();
        vehicle->setMake(std::string("Aurelia"));
        vehicle->setModel(std::string("Solenne"));
        vehicle->setYear(std::string("2015"));
        vehicle->setSubmodel(std::string("sedan"));
        // The vehicle joins the recents before its review is loaded, since the second launch finds
        // it only there.
        ZVVehicleRepository::sharedInstance()->addVehicleToRecentsWithCallback(vehicle, nullptr);
        os::testing::waitForIdle();
        auto result = load(vehicle);
        ASSERT_TRUE(result);
        EXPECT_TRUE(result->hasEditorial);
        ASSERT_TRUE(result->editorialGrade);
        grade = result->editorialGrade;
        EXPECT_EQ(server.requestsTo(editorialPath).size(), 1u);
        EXPECT_EQ(server.requestsTo(gradePath).size(), 1u);
        host->terminate();
    }
    // Work still pending from the first launch ends before the singletons it may use are dropped.
    os::testing::waitForIdle();
    os::resetAllSingletons();
    ZVInstaller::reset();
    zvInstallAll(ZVInstaller::shared());
    server.installAsEnvironment("Local", {{"ZVW Pixel Test URL", ""}, {"Image Base URL", ""}});
    // Without this the first launch's editorial request would still be counted, and the check for
    // none below would fail.
    server.clearRequests();
    gateOpened = false;
    os::NotificationCenter::defaultCenter()->addObserver(
        this, [this](const os::Notification&) { gateOpened = true; }, ZCRemoteConfiguration::ZCABTestLoadedNotification());
    auto host = launch();
    passGate(*host);
    bool loaded = false;
    ZVVehicleRepository::sharedInstance()->loadRecentVehicles([&] { loaded = true; });
    os::testing::waitForIdle();
    ASSERT_TRUE(loaded);
    auto recents = ZVVehicleRepository::sharedInstance()->recentVehicles();
    ASSERT_FALSE(recents.empty());
    auto restored = recents.front();
    // Checked before load() is called, so the review came back with the stored vehicle.
    ASSERT_TRUE(restored->reviews() && restored->reviews()->hasEditorial());
    auto result = load(restored);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->hasEditorial);
    EXPECT_EQ(result->editorialGrade, grade);
    // One request to each path in the first launch becomes none for the editorial and one for the
    // grade.
    EXPECT_TRUE(server.requestsTo(editorialPath).empty());
    EXPECT_EQ(server.requestsTo(gradePath).size(), 1u);
}

}  // namespace
