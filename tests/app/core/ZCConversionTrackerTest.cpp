/*
 * Checks that a conversion is reported once, that a failed report is tried again at the next
 * launch, and that a tracker can ask to report at every launch. One small tracker sends a GET to a
 * fixture server; the other does its own registration and just counts the calls. Progress is kept
 * in two user defaults, a pending flag set before the work starts and a register flag set after
 * success, and a new tracker over the same defaults plays the next launch.
 */
#include "app/core/ZCConversionTracker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "os/base/Exception.h"
#include "os/base/Singleton.h"
#include "os/runtime/OperationQueue.h"
#include "os/storage/Bundle.h"
#include "os/storage/Sandbox.h"
#include "os/storage/UserDefaults.h"
#include "backend/testing/FixtureServer.h"
#include "os/testing/Testing.h"

namespace {

// Leaves performRegistration to the base class, so the request and its outcome run through the
// real code. The short name puts the X in keys such as Zemvale_XPending.
class GetTracker : public ZCConversionTracker {
public:
    explicit GetTracker(std::string url) : url_(std::move(url)) {}
    std::string serviceName() override { return "Example Service"; }
    std::string serviceShortName() override { return "X"; }
    std::string conversionUrl() override { return url_; }

private:
    std::string url_;
};

// Never reports an outcome, so its pending flag stays set and its register flag is never stored.
// The counter shows how often the base class asked for a registration.
class KitTracker : public ZCConversionTracker {
public:
    KitTracker() { setSelfContainedRegistration(true); }
    std::string serviceShortName() override { return "Kit"; }
    void performRegistration() override { ++registrations; }
    int registrations = 0;
};

os::Ref<os::UserDefaults> defaults() { return os::UserDefaults::standardUserDefaults(); }

// A launch: the tracker is made afresh and asked once, as the application delegate does.
template <class T, class... A> os::Ref<T> launch(A&&... args) {
    // trackEvent only starts the work; waiting for idle lets the outcome reach the defaults before
    // the caller reads them.
    auto tracker = os::make<T>(std::forward<A>(args)...);
    tracker->trackEvent();
    EXPECT_TRUE(os::testing::waitForIdle());
    return tracker;
}

}  // namespace

TEST(ZCConversionTracker, GetRegistersOnceAndMarksPendingFirst) {
    os::testing::FixtureServer server;
    server.backend().script("GET", "/conversion", {.status = 200, .body = "ok"});
    // Holding the reply keeps the request in flight, so the defaults can be read between its start
    // and its result.
    server.backend().hold("/conversion");
    std::string url = server.baseUrl() + "/conversion";

    auto tracker = os::make<GetTracker>(url);
    EXPECT_EQ(tracker->registerKey(), "Zemvale_XRegister");
    EXPECT_EQ(tracker->pendingKey(), "Zemvale_XPending");
    tracker->trackEvent();
    ASSERT_TRUE(server.backend().waitForHeld("/conversion", 1));
    EXPECT_TRUE(defaults()->boolForKey("Zemvale_XPending"));
    EXPECT_FALSE(defaults()->objectForKey("Zemvale_XRegister"));
    tracker->trackEvent();  // the same run: already pending
    server.backend().release("/conversion");
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_TRUE(defaults()->boolForKey("Zemvale_XRegister"));
    EXPECT_TRUE(defaults()->boolForKey("Zemvale_XPending"));

    launch<GetTracker>(url);  // next launch: registered, nothing sent
    EXPECT_EQ(server.requestsTo("/conversion").size(), 1u);
}

TEST(ZCConversionTracker, FailedGetClearsPendingAndTheNextLaunchRetries) {
    os::testing::FixtureServer server;
    server.backend().script("GET", "/conversion", {.status = 404});
    // Three ways to fail: an HTTP error, a refused connection and an unusable address. All share
    // the same two keys, so each pass also needs the pending flag to be back at NO after the one
    // before.
    for (const std::string& url : {server.baseUrl() + "/conversion", os::testing::FixtureServer::refusingBaseUrl() + "/c",
                                   std::string("not a url")}) {
        SCOPED_TRACE(url);
        launch<GetTracker>(url);
        EXPECT_FALSE(defaults()->boolForKey("Zemvale_XPending"));
        EXPECT_FALSE(defaults()->boolForKey("Zemvale_XRegister"));
        EXPECT_TRUE(defaults()->objectForKey("Zemvale_XPending"));  // stored as NO
    }
    EXPECT_EQ(server.requestsTo("/conversion").size(), 1u);
    server.backend().script("GET", "/conversion", {.status = 204});
    launch<GetTracker>(server.baseUrl() + "/conversion");
    EXPECT_TRUE(defaults()->boolForKey("Zemvale_XRegister"));
}

TEST(ZCConversionTracker, EveryLaunchRegistersAgainAfterSuccess) {
    os::testing::FixtureServer server;
    server.backend().script("GET", "/conversion", {.status = 200});
    for (int i = 0; i < 3; ++i) {
        auto tracker = os::make<GetTracker>(server.baseUrl() + "/conversion");
        // The key is the short name followed by EveryLaunch. With it true, the register flag left
        // by the first pass does not stop the second and third requests.
        tracker->setTrackingDictionary(os::Dictionary{{"XEveryLaunch", true}});
        tracker->trackEvent();
        ASSERT_TRUE(os::testing::waitForIdle());
    }
    EXPECT_EQ(server.requestsTo("/conversion").size(), 3u);
}

TEST(ZCConversionTracker, SelfContainedRegistrationStaysPendingAcrossRelaunches) {
    EXPECT_EQ(launch<KitTracker>()->registrations, 1);
    EXPECT_TRUE(defaults()->boolForKey("Zemvale_KitPending"));
    EXPECT_FALSE(defaults()->objectForKey("Zemvale_KitRegister"));
    defaults()->synchronize();
    os::resetAllSingletons();  // relaunch over the same sandbox
    // The pending flag outlived the relaunch, so the new tracker is not asked to register and its
    // own counter stays at zero.
    EXPECT_EQ(launch<KitTracker>()->registrations, 0);
}

TEST(ZCConversionTracker, ANewDisplayNameMakesTheRegistrationDueAgain) {
    launch<KitTracker>();
    std::string folder = os::Sandbox::temporaryPath() + "/bundle";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/Info.plist") << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>CFBundleDisplayName</key><string>Cars</string></dict></plist>)";
    // The display name is the prefix of both keys, so the pending flag stored by the first launch
    // no longer counts and Cars_KitPending is still unset.
    os::Bundle::setMainBundlePath(folder);
    auto tracker = launch<KitTracker>();
    EXPECT_EQ(tracker->registrations, 1);
    EXPECT_EQ(tracker->pendingKey(), "Cars_KitPending");
    EXPECT_TRUE(tracker->trackingDictionary().empty());  // this bundle has no "AppTracking"
    // The main bundle path is shared by the whole process and would otherwise carry over into
    // later tests.
    os::Bundle::setMainBundlePath("");
}

TEST(ZCConversionTracker, ShippedResourceAndBaseOperations) {
    ZCConversionTracker base;
    EXPECT_EQ(base.trackingDictionary().get("TapStreamEveryLaunch"), os::Value(false));
    EXPECT_EQ(base.queue()->maxConcurrentOperationCount(), 1);
    EXPECT_FALSE(base.selfContainedRegistration());
    const std::pair<const char*, std::function<void()>> operations[] = {
        {"serviceName", [&] { base.serviceName(); }},
        {"serviceShortName", [&] { base.serviceShortName(); }},
        {"conversionUrl", [&] { base.conversionUrl(); }},
        {"performRegistration", [&] { base.performRegistration(); }},
    };
    for (const auto& [name, call] : operations) {
        try {
            call();
            ADD_FAILURE() << name << " must raise";
        } catch (const os::Exception& e) {
            EXPECT_EQ(e.name(), "IllegalOperationException");
            EXPECT_EQ(e.reason(), std::string("Subclasses must override ZCConversionTracker.") + name);
        }
    }
}
