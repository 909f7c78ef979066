// The whole application as `zemvale` starts it: every subsystem installed, the real start-up
// order, a fresh sandbox and the fixture back end.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <mutex>

#include "LaunchTestSupport.h"
#include "app/shell/abtests/ZCRemoteConfiguration.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/shell/ZVAppDelegate.h"
#include "app/shell/roots/ZVSplashscreenController.h"
#include "os/device/ImageRegistry.h"
#include "os/gfx/Image.h"
#include "os/ui/ImageView.h"
#include "os/ui/Window.h"
#include "app/shell/ZVInstaller.h"
#include "app/shell/services/ZVShellRecentVehicles.h"
#include "app/shell/logging/ZVLogFileManager.h"
#include "app/shell/logging/ZVLogSetup.h"
#include "app/vehicles/account/ZCRemoteUserSession.h"
#include "app/vehicles/listings/ZVInventoryRepository.h"
#include "kits/audience/AudienceTracker.h"
#include "kits/marketing/MarketingAnalytics.h"
#include "kits/usage/UsageAnalytics.h"
#include "os/base/NotificationCenter.h"
#include "os/base/Singleton.h"
#include "os/host/HeadlessHost.h"
#include "os/storage/FileManager.h"
#include "os/storage/Sandbox.h"
#include "os/testing/Testing.h"

namespace {

// Records which back-end an event reached, then hands it on to the real one.
class OrderRecorder : public ZCTrackingBackend {
public:
    // The recorders in a test share one log and one mutex, so their entries form a single sequence
    // across back ends. A null next back end makes a recorder that only notes the event.
    OrderRecorder(std::string name, std::shared_ptr<ZCTrackingBackend> next, std::shared_ptr<std::vector<std::string>> log,
                  std::shared_ptr<std::mutex> mutex)
        : name_(std::move(name)), next_(std::move(next)), log_(std::move(log)), mutex_(std::move(mutex)) {}
    void trackEvent(const os::Ref<ZCTrackingEvent>& event) override {
        {
            // The lock covers only the append and is released before the event is passed on. A
            // back end that is slow, or that tracks something itself, therefore cannot block or
            // deadlock the other recorders.
            std::lock_guard lock(*mutex_);
            log_->push_back(name_);
        }
        if (next_) next_->trackEvent(event);
    }

private:
    std::string name_;
    std::shared_ptr<ZCTrackingBackend> next_;
    std::shared_ptr<std::vector<std::string>> log_;
    std::shared_ptr<std::mutex> mutex_;
};

class ApplicationLaunchTest : public LaunchTest {};

TEST_F(ApplicationLaunchTest, TheFirstPageViewReachesEveryBackEndInOrder) {
    auto host = launch();
    ASSERT_TRUE(gateOpened);

    // The launch screen's page view: the pixel, the usage kit's screen hit, the audience kit's
    // page view; the marketing back-end is in place (it tags no launch screen).
    bool pixel = false;
    // Other events may request the same pixel, so one match among all the requests is enough.
    for (const auto& r : server.requestsTo("/zvw/zvw1x1.gif"))
        pixel = pixel || r.param("zvwpg") == "mobile_app_splashscreen";
    EXPECT_TRUE(pixel);
    auto hits = os::kit::UsageAnalytics::sharedInstance()->tracker("UA-00000000-0")->sentHits();
    ASSERT_FALSE(hits.empty());
    // The first hit has to be the launch screen, so nothing may be reported ahead of it.
    EXPECT_EQ(hits.front().get("&cd"), os::Value("mobile_app_splashscreen"));
    auto audience = os::kit::AudienceTracker::allCalls();
    ASSERT_FALSE(audience.empty());
    EXPECT_EQ(audience.front().name, "mobile_app_splashscreen");
    auto service = ZCTrackingService::sharedInstance();
    ASSERT_TRUE(service->localyticsTracker());

    // The fan-out order of the launched service, and a page view the marketing kit takes.
    auto log = std::make_shared<std::vector<std::string>>();
    auto mutex = std::make_shared<std::mutex>();
    // This recorder has no next back end because PixelTap below forwards to the real pixel service
    // itself. Giving it one here would send the pixel twice.
    auto pixelRecorder = std::make_shared<OrderRecorder>("pixel", nullptr, log, mutex);
    auto marketing = std::make_shared<OrderRecorder>("marketing", service->localyticsTracker(), log, mutex);
    // The tracker in place is read and wrapped before the setter replaces it, so the real one
    // still gets its events. The audience and marketing recorders are built the same way.
    service->setGaTrackingService(std::make_shared<OrderRecorder>("usage", service->gaTrackingService(), log, mutex));
    service->setKruxTracker(std::make_shared<OrderRecorder>("audience", service->kruxTracker(), log, mutex));
    service->setLocalyticsTracker(marketing);
    // Derives from the pixel service so that it can take its place, notes the event first and then
    // lets the base class send the pixel.
    struct PixelTap : ZCZvwTrackingService {
        std::shared_ptr<OrderRecorder> recorder;
        void trackEvent(const os::Ref<ZCTrackingEvent>& event) override {
            recorder->trackEvent(event);
            ZCZvwTrackingService::trackEvent(event);
        }
    };
    auto tap = os::make<PixelTap>();
    tap->recorder = pixelRecorder;
    service->setZvwTrackingService(tap);
    service->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
        ZCTrackingName("launch_check"), kEventTypePageEnter, nullptr, nullptr, std::nullopt));
    // The log is read below without the mutex, so work in flight has to end first.
    ASSERT_TRUE(os::testing::waitForIdle());
    // An exact comparison of the whole log: beyond the order, it shows that each back end got the
    // event once and that no other event slipped in.
    EXPECT_EQ(*log, (std::vector<std::string>{"pixel", "usage", "marketing", "audience"}));
    auto screens = os::kit::MarketingAnalytics::sharedInstance()->screens();
    EXPECT_NE(std::find(screens.begin(), screens.end(), "mobile_app_launch_check"), screens.end());
    // The marketing profile's recent vehicles come from the vehicle data.
    EXPECT_TRUE(ZVInstaller::shared().service<ZVShellRecentVehicles>());
}

// Moves the clock just past the gate's delay, runs what that released, waits for background work
// and then runs the host again, because finished background work may have queued more for it.
void passGate(os::HeadlessHost& host) {
    os::testing::advance(ZVAppDelegate::kGateDelay + 0.01);
    host.runUntilIdle();
    os::testing::waitForIdle();
    host.runUntilIdle();
}

TEST_F(ApplicationLaunchTest, TheFirstStartCreatesTheAnonymousUserAndARelaunchFindsIt) {
    {
        // The first launch lives in its own block so that its host is destroyed before the second
        // one starts over the same sandbox.
        auto host = launch();
        passGate(*host);
        EXPECT_EQ(server.requestsTo("/api/users/v2").size(), 1u);
        EXPECT_TRUE(ZCRemoteUserSession::isUserSessionLoaded());
        auto profile = os::kit::MarketingAnalytics::sharedInstance()->profileAttributes();
        EXPECT_TRUE(profile.contains("Profile_Created"));
        // The marketing profile learns that a profile was created but must not receive the user's
        // token.
        EXPECT_FALSE(profile.contains("Profile_Zemvale_Token"));
        host->terminate();
    }
    // The next launch over the same sandbox: the session comes from the keychain, no request.
    auto host = relaunch();
    passGate(*host);
    EXPECT_TRUE(server.requestsTo("/api/users/v2").empty());
    EXPECT_TRUE(ZCRemoteUserSession::isUserSessionLoaded());
}

// A listing saved in one launch is still saved in the next: the start fetches the account's list.
TEST_F(ApplicationLaunchTest, ASavedListingIsStillSavedAfterARelaunch) {
    auto listing = os::make<ZVVehicleInventory>();
    listing->inventoryId = std::string("N-100001");
    listing->vin = std::string("ZA1C15LA2FL100001");
    listing->make = std::string("Aurelia");
    listing->model = std::string("Tessaro");
    listing->year = std::string("2015");
    {
        auto host = launch();
        passGate(*host);
        ASSERT_TRUE(ZCRemoteUserSession::isUserSessionLoaded());
        // The save goes to the account, so the wait on the next line is needed before the
        // application ends; otherwise the relaunch might have nothing to fetch.
        ZVInventoryRepository::sharedInstance()->addToRemoteSavedInventory(listing);
        ASSERT_TRUE(os::testing::waitForIdle());
        ASSERT_TRUE(ZVInventoryRepository::sharedInstance()->isSaved(listing));
        host->terminate();
    }
    bool announced = false;
    // The observer is added from the callback passed to relaunch, since one added after the start
    // could miss the notification. The flag is declared before the host and so outlives it.
    auto host = relaunch([this, &announced] {
        os::NotificationCenter::defaultCenter()->addObserver(
            this, [&announced](const os::Notification&) { announced = true; }, ZVInventoryRepository::kInventorySavedNotification);
    });
    passGate(*host);
    bool fetched = false;
    // Looks for a GET whose path ends in "/inventory", which is 10 characters long. The size check
    // matters: for a 9-character path, size() - 10 would wrap round to the value rfind returns
    // when it finds nothing, and the path would count as a match.
    for (const auto& r : server.requestsTo("/api/users/*"))
        fetched = fetched || (r.method == "GET" && r.path.size() > 10 && r.path.rfind("/inventory") == r.path.size() - 10);
    EXPECT_TRUE(fetched);
    auto repository = ZVInventoryRepository::sharedInstance();
    // Stops here when the count is wrong, because the object at index 0 is read below.
    ASSERT_EQ(repository->countOfSavedInventory(), 1u);
    EXPECT_TRUE(repository->isSaved(listing));
    EXPECT_FALSE(repository->objectInSavedInventoryAtIndex(0)->notAvailable);
    EXPECT_TRUE(announced) << "the screens showing listings reload their hearts";
}

// A launch URL carrying contact details and secrets: neither the log file nor the kits' records
// on disk hold any of them, and those records are private to the user.
TEST_F(ApplicationLaunchTest, ALaunchURLLeavesNoSecretOnDisk) {
    os::HeadlessHost::Options options;
    // The address stays percent-encoded, and the search below looks for that same encoded form.
    options.launchURL =
        "zemvale://r?email=ada%40example.com&zemvale_token=T0KEN&password=hunter2&phone=5551234567&fname=Ada";
    auto host = launch(options);
    ASSERT_TRUE(os::testing::waitForIdle());
    ZVLogSetup::detachLoggers();  // flushes the log file

    std::string social = os::Sandbox::libraryPath() + "/Social/events.jsonl";
    auto events = os::FileManager::defaultManager()->textContentsAtPath(social);
    ASSERT_TRUE(events);
    // Proves that the URL really was recorded. Without this, the absence checks below would also
    // pass on an empty file.
    EXPECT_NE(events->find("password=<masked>"), std::string::npos) << *events;
    std::string logs;
    // The blocks are joined before the search so that a secret split across two of them is still
    // found.
    for (const auto& block : ZVLogFileManager::errorLogData()) logs.append(block.begin(), block.end());
    for (const std::string* text : {&*events, &logs})
        for (const char* secret : {"ada%40example.com", "T0KEN", "hunter2", "5551234567", "fname=Ada"})
            EXPECT_EQ(text->find(secret), std::string::npos) << secret << " in:\n" << *text;
    struct stat st {};
    ASSERT_EQ(::stat(social.c_str(), &st), 0);
    // The mask strips the file type bits: 0600 lets only the owner read and write the file, and
    // 0700 below lets only the owner enter the directory.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat((os::Sandbox::libraryPath() + "/Social").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

}  // namespace

TEST_F(ApplicationLaunchTest, TheLaunchImageArrivesFromItsBackgroundDecode) {
    auto host = launch();
    // The gate is deliberately not passed here, since the launch screen is the root controller
    // only until then.
    auto splash = std::dynamic_pointer_cast<ZVSplashscreenController>(host->keyWindow()->rootViewController());
    ASSERT_TRUE(splash) << "the launch screen is up until the gate's delay has passed";
    ASSERT_TRUE(splash->splashImageView());
    auto image = splash->splashImageView()->image();
    ASSERT_TRUE(image);
    // The name is optional, so an image the registry does not know fails both comparisons and is
    // printed as "(no name)".
    const auto name = os::ImageRegistry::nameOfImage(image);
    EXPECT_TRUE(name == "Default" || name == "Default-568h") << name.value_or("(no name)");
    EXPECT_GT(image->size().width, 0);
}
