// The shell's interfaces as the launched application answers them: only the subsystems still to
// come leave theirs unanswered, the palette and the skin are in place, and the tracking requests
// carry the user location once it is known.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "LaunchTestSupport.h"
#include "app/core/ZVServices.h"
#include "app/listings/ZVInventoryDealerOffers.h"
#include "app/overview/ZVOverviewEditorial.h"
#include "app/pricing/ZVStyleOption.h"
#include "app/pricing/ZVStyleOptions.h"
#include "app/research/ZVSelectedOptionsRepository.h"
#include "app/selection/ZVPinnedVehiclesRepository.h"
#include "app/selection/ZVRecentRepository.h"
#include "app/shell/services/ZVShellAds.h"
#include "app/shell/services/ZVShellAppearance.h"
#include "app/shell/services/ZVShellFeedback.h"
#include "app/shell/services/ZVShellFinder.h"
#include "app/shell/services/ZVShellGeofences.h"
#include "app/shell/services/ZVShellLocation.h"
#include "app/shell/services/ZVShellNearestDealerLink.h"
#include "app/shell/services/ZVShellRecentVehicles.h"
#include "app/shell/services/ZVShellToolTips.h"
#include "app/shell/services/ZVShellUserSession.h"
#include "app/shell/services/ZVShellYardMate.h"
#include "app/tracking/ZCTrackingContext.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/tracking/ZCZvwTrackingService.h"
#include "app/vehicles/ZVBackgroundTasks.h"
#include "app/vehicles/dealers/ZVLeadLookup.h"
#include "app/vehicles/location/ZVGeofenceLookup.h"
#include "app/vehicles/location/ZVLocation.h"
#include "app/vehicles/location/ZVZipSelectionPrompt.h"
#include "app/widgets/categories/ColorExtra.h"
#include "kits/marketing/MarketingAnalytics.h"
#include "os/device/LocationDriver.h"
#include "os/ui/Appearance.h"

namespace {

struct MissingCase {
    const char* device;
    std::vector<std::string> missing;
};

// Past the start-up gate: the first screen is up and the start-up has asked for every service.
void passGate(os::HeadlessHost& host) {
    for (int i = 0; i < 4; ++i) {
        os::testing::advance(ZVAppDelegate::kGateDelay);
        host.runUntilIdle();
        os::testing::waitForIdle();
    }
}

class MissingServicesTest : public LaunchTest, public ::testing::WithParamInterface<MissingCase> {};

// Every service a subsystem asks for is provided on both devices.
TEST_P(MissingServicesTest, NoServiceIsLeftUnanswered) {
    // No position to wait for: the tablet asks for a ZIP at once.
    os::LocationDriver::setAuthorizationStatus(os::kAuthorizationStatusDenied);
    auto host = launch({.device = GetParam().device});
    ASSERT_TRUE(gateOpened);
    passGate(*host);
    EXPECT_EQ(ZVInstaller::shared().missingServices(), GetParam().missing);
}

INSTANTIATE_TEST_SUITE_P(
    Idioms, MissingServicesTest,
    ::testing::Values(MissingCase{"phone", {}}, MissingCase{"tablet", {}}),
    [](const auto& info) { return std::string(info.param.device); });

// Every interface of the application, whether or not the start-up asks for it.
struct Interface {
    const char* name;
    bool (*provided)();
};
template <class I> Interface interface() {
    return {I::kName, [] { return ZVServices::shared().hasService<I>(); }};
}
const std::vector<Interface>& interfaces() {
    static const std::vector<Interface> all = {
        interface<ZCAssignmentTracker>(),       interface<ZCTrackingContextSource>(),
        interface<ZCTrackingKitBackendProvider>(), interface<ZCZvwLocationSource>(),
        interface<ZVBackgroundTasks>(),         interface<ZVGeofenceLookup>(),
        interface<ZVInventoryDealerOffers>(),   interface<ZVLeadLookup>(),
        interface<ZVOverviewEditorial>(),       interface<ZVRecentStyleQuery>(),
        interface<ZVShellAds>(),                interface<ZVShellAppearance>(),
        interface<ZVShellFeedback>(),           interface<ZVShellFinder>(),
        interface<ZVShellGeofences>(),          interface<ZVShellLocation>(),
        interface<ZVShellNearestDealerLink>(),  interface<ZVShellRecentVehicles>(),
        interface<ZVShellToolTips>(),           interface<ZVShellUserSession>(),
        interface<ZVShellYardMate>(),           interface<ZVStyleOptionsRemoval>(),
        interface<ZVZipSelectionPromptMaker>(),
    };
    return all;
}

// Each interface has its provider once the device has launched, asked for yet or not: a provider
// taken out of an Install.cpp fails here, not on the screen that first asks.
TEST_P(MissingServicesTest, EveryInterfaceHasAProvider) {
    os::LocationDriver::setAuthorizationStatus(os::kAuthorizationStatusDenied);
    auto host = launch({.device = GetParam().device});
    ASSERT_TRUE(gateOpened);
    passGate(*host);
    for (const auto& i : interfaces()) EXPECT_TRUE(i.provided()) << i.name << " has no provider";
}

// The table above names every interface the application's code asks for.
TEST(ServicesTable, NamesEveryInterfaceAskedFor) {
    const char* source = std::getenv("ZV_SOURCE_DIR");
    ASSERT_TRUE(source) << "ZV_SOURCE_DIR names the source tree";
    const std::regex asked(R"((?:zvService|service|hasService)<\s*([A-Za-z_][A-Za-z_0-9]*)\s*>)");
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(source) / "app")) {
        auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        std::ifstream in(entry.path());
        std::string text((std::istreambuf_iterator<char>(in)), {});
        for (std::sregex_iterator m(text.begin(), text.end(), asked), end; m != end; ++m)
            if ((*m)[1] != "I") names.insert((*m)[1]);
    }
    std::set<std::string> listed;
    for (const auto& i : interfaces()) listed.insert(i.name);
    EXPECT_FALSE(names.empty());
    EXPECT_EQ(names, listed);
}

class ServicesLaunchTest : public LaunchTest {};

TEST_F(ServicesLaunchTest, TheLaunchSetsUpThePaletteAndTheSkin) {
    auto host = launch();
    ASSERT_TRUE(gateOpened);
    passGate(*host);
    ASSERT_TRUE(ZCNamedColorBlue());
    EXPECT_EQ(*ZCNamedColorBlue(), colorWithHexAlpha(0x0072BC, 1.0));
    auto records = os::Appearance::records();
    auto has = [&](const std::string& viewClass, const std::string& property) {
        return std::any_of(records.begin(), records.end(), [&](const os::AppearanceRecord& r) {
            return r.className.find(viewClass) != std::string::npos && r.property == property;
        });
    };
    EXPECT_TRUE(has("SegmentedControl", "titleTextAttributes"));
    EXPECT_TRUE(has("BarButtonItem", "title"));
}

// On the lot of "Springfield Aurelia": once the ZIP and the nearest dealer are known, the pixel
// and the marketing kit carry them.
TEST_F(ServicesLaunchTest, TrackingCarriesTheUserLocationOnceKnown) {
    os::LocationDriver::setAuthorizationStatus(os::kAuthorizationStatusAuthorizedAlways);
    os::LocationDriver::moveTo(39.7935, -89.671);
    auto host = launch();
    for (int i = 0; i < 20 && !ZVLocation::sharedInstance()->nearestDealer(); ++i) {
        os::testing::advance(1);
        os::testing::waitForIdle();
    }
    ASSERT_EQ(ZVLocation::sharedInstance()->zipCode(), std::optional<std::string>("62701"));
    ASSERT_TRUE(ZVLocation::sharedInstance()->nearestDealer());

    server.clearRequests();
    ZCTrackingService::sharedInstance()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
        ZCTrackingName("location_check"), kEventTypePageEnter, nullptr, nullptr, std::nullopt));
    ASSERT_TRUE(os::testing::waitForIdle());

    auto pixels = server.requestsTo("/zvw/zvw1x1.gif");
    auto sent = std::find_if(pixels.begin(), pixels.end(),
                             [](const auto& r) { return r.param("zvwpg") == "mobile_app_location_check"; });
    ASSERT_NE(sent, pixels.end());
    std::string data = sent->param("eventdata").value_or("");
    for (const char* pair : {";lat|39.7935;long|-89.671;", ";nearDealerId|1000101;", ";zvwzipck|62701;"})
        EXPECT_NE(data.find(pair), std::string::npos) << pair << " in " << data;

    auto events = os::kit::MarketingAnalytics::sharedInstance()->events();
    auto tagged = std::find_if(events.begin(), events.end(),
                               [](const auto& e) { return e.name == "mobile_app_location_check"; });
    ASSERT_NE(tagged, events.end());
    EXPECT_EQ(tagged->attributes.get("zip"), os::Value("62701"));
    EXPECT_EQ(tagged->attributes.get("nearDealerId"), os::Value("1000101"));
    EXPECT_EQ(tagged->attributes.get("lat"), os::Value("39.7935"));
}

// The pinned list asks the recently viewed items of the running application before it lets a
// style's saved options go.
TEST_F(ServicesLaunchTest, UnpinningKeepsTheOptionsOfARecentlyViewedStyle) {
    auto host = launch({.device = "tablet"});
    ASSERT_TRUE(gateOpened);
    struct Removal : ZVStyleOptionsRemoval {
        std::vector<std::int64_t> removed;
        void removeOptionsOfStyle(const ZHStyle& s) override { removed.push_back(s.styleId().value_or(0)); }
    };
    auto removal = std::make_shared<Removal>();
    ZVServices::shared().provide<ZVStyleOptionsRemoval>(removal);
    auto style = [](std::int64_t id) {
        return ZHStyle::initWithDictionary(os::Dictionary{{"styleId", id}, {"subModelIdentifier", "sedan"}});
    };
    auto pinned = ZVPinnedVehiclesRepository::sharedInstance();
    pinned->pin(style(7));
    pinned->pin(style(8));
    ZVRecentRepository::sharedInstance()->pushRecentItem(style(7));
    pinned->unpin(style(7));
    pinned->unpin(style(8));
    EXPECT_EQ(removal->removed, (std::vector<std::int64_t>{8}));
}

// The running application's removal is the selected-options store: an unpinned style that is
// not recent loses its saved options.
TEST_F(ServicesLaunchTest, UnpinningForgetsTheSavedOptionsOfAStyleNoLongerRecent) {
    auto host = launch({.device = "tablet"});
    ASSERT_TRUE(gateOpened);
    auto style = ZHStyle::initWithDictionary(os::Dictionary{{"styleId", 9}, {"subModelIdentifier", "sedan"}});
    auto options = os::make<ZVStyleOptions>();
    options->addStyleOptionGroupName(ZVStyleOption::optionWithOptionId("roof"), std::nullopt);
    options->select("roof");
    style->setOptionsNew(options);
    auto store = ZVSelectedOptionsRepository::sharedInstance();
    store->saveOptions(*style);
    ASSERT_TRUE(store->styleIdForOptionsDict().find("9"));
    auto pinned = ZVPinnedVehiclesRepository::sharedInstance();
    pinned->pin(style);
    pinned->unpin(style);
    EXPECT_FALSE(store->styleIdForOptionsDict().find("9"));
}

}  // namespace
