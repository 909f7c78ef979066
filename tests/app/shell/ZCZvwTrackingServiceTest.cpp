/*
 * Tests how the pixel service turns an event into the query of a small image request: session ids,
 * page, timestamps, type, an optional tid and vehicle block, and the event data at the end. Some
 * tests send the hit to a fixture server and compare the target it received, while others call the
 * string builders directly. The selected environment decides the host, and the bundle supplies the
 * version and the host addresses. The production address refuses connections, so selecting that
 * environment exercises the failure path.
 */
#include "app/tracking/ZCZvwTrackingService.h"

#include <gtest/gtest.h>


#include "app/core/ZCNetworkConfiguration.h"
#include "app/core/ZVServices.h"
#include "app/core/ZCSessionManager.h"
#include "app/core/ZCTid.h"
#include "kits/logging/Logging.h"
#include "kits/logging/RecordingLogger.h"
#include "os/storage/UserDefaults.h"
#include "backend/testing/FixtureServer.h"
#include "os/testing/Testing.h"
#include "tests/app/shell/TrackingTestSupport.h"

using shelltest::Listing;
using shelltest::Vehicle;

namespace {

class ZCZvwTrackingServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        useEnvironment("Local");
        pixel->setBundle(shelltest::makeBundle(os::Dictionary{
            {"CFBundleShortVersionString", "4.2"},
            {ZCZvwTrackingService::kTestURLSetting, server.baseUrl()},
            {ZCZvwTrackingService::kProductionURLSetting, refusing},
        }));
        os::kit::Logging::addLogger(logger);
    }
    void TearDown() override {
        // Takes out the logger this fixture added and leaves others in place.
        os::kit::Logging::removeLogger(logger);
        ZCNetworkConfiguration::setSharedConfiguration(nullptr);
    }
    // Replaces the shared configuration. Both spellings of the production name are listed, so that
    // the test of exact matching can select either one.
    void useEnvironment(const std::string& name) {
        ZCNetworkConfiguration::setSharedConfiguration(os::make<ZCNetworkConfiguration>(
            os::Dictionary{{"Local", server.baseUrl()}, {"Production", server.baseUrl()},
                           {"production", server.baseUrl()}},
            name));
    }
    static os::Ref<ZCTrackingEvent> event(ZCTrackingName page, ZCTrackingName type,
                                          std::optional<os::Dictionary> extra = std::nullopt) {
        return os::make<ZCTrackingEvent>(std::move(page), std::move(type), nullptr, std::move(extra));
    }
    // The query of the single pixel hit the fixture received.
    std::string onlyHit() {
        // Expectations are used instead of assertions because GoogleTest's fatal assertions need a
        // function returning void. That is why the empty list is handled below. The count covers
        // the server's whole life, so a test can use this for one successful hit.
        EXPECT_TRUE(os::testing::waitForIdle());
        auto hits = server.requestsTo("/zvw/zvw1x1.gif");
        EXPECT_EQ(hits.size(), 1u);
        return hits.empty() ? std::string() : hits.front().target;
    }

    os::testing::FixtureServer server;
    const std::string refusing = os::testing::FixtureServer::refusingBaseUrl();
    os::Ref<ZCZvwTrackingService> pixel = os::make<ZCZvwTrackingService>();
    os::Ref<os::kit::RecordingLogger> logger = os::make<os::kit::RecordingLogger>();
};

}  // namespace

TEST_F(ZCZvwTrackingServiceTest, PageViewWithoutVehicleSendsTheFixedParametersInOrder) {
    auto e = event("mobile_app_other_settings", kEventTypePageEnter);
    pixel->trackEvent(e);
    std::string target = onlyHit();
    auto session = ZCSessionManager::sharedInstance();
    // The "pageload" pair leads the event data on page views and is missing for other types. The
    // timestamp is read from the event because it appears twice.
    EXPECT_EQ(target, "/zvw/zvw1x1.gif?zvwzvck=" + session->userId() + "&zvwck=" + session->sessionId() +
                          "&zvwpg=mobile_app_other_settings&ts=" + e->timestamp() + "&zvwtimestamp=" + e->timestamp() +
                          "&zvwsynpartner=ma2001&zvwscrres=640x1136&zvwcat=mobile_app&eventtype=page_enter"
                          "&eventdata=pageload%7C1;mobile_device%7CiPhone7.2;app_name%7Cmobile_app;app_version%7C4.2;"
                          "app_version_since%7C4.2;os_version%7C8.4;orientation%7Cportrait;");
    // With nothing stored before, sending the hit stores the running version, and
    // app_version_since reports that same value.
    EXPECT_EQ(os::UserDefaults::standardUserDefaults()->stringForKey("FirstUsedVersion"), "4.2");
}

TEST_F(ZCZvwTrackingServiceTest, FirstUsedVersionIsKeptOnceStored) {
    // An earlier stored version is returned as it is and not replaced by the running 4.2.
    os::UserDefaults::standardUserDefaults()->setObjectForKey(os::Value("3.9"), "FirstUsedVersion");
    EXPECT_EQ(pixel->versionSince(), "3.9");
    EXPECT_EQ(pixel->version(), "4.2");
}

TEST_F(ZCZvwTrackingServiceTest, TidAndVehicleBlockFollowTheTypeInOrder) {
    auto vehicle = std::make_shared<Vehicle>();
    vehicle->make_ = "Aurelia Motors";
    vehicle->model_ = "Vanta, GT";
    vehicle->year_ = "2015";
    vehicle->submodelName_ = "Sedan";
    vehicle->submodelId_ = "401";
    vehicle->state_ = 2;
    auto e = ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
        "mobile_app_overview", kEventTypeLinkClick, vehicle, nullptr, std::nullopt);
    // The unique id keeps its space, which is later encoded as %20, while the display name turns
    // it into an underscore: "Used%20Cars.Used_Cars".
    e->setTid(ZCTid::tidWithModuleTypeUniqueIdDisplayName(std::string("home"), std::string("button"),
                                                          std::string("Used Cars"), std::string("Used Cars")));
    // The second argument is the finished event data, which is appended last and unchanged; a
    // short marker is enough to see its place.
    std::string params = pixel->topLevelParamsForEvent(*e, "X;");
    // Cuts off the leading parameters, such as session ids and timestamps, which differ from run
    // to run.
    auto from = params.find("&eventtype=");
    ASSERT_NE(from, std::string::npos);
    // State 2 gives "used", and the comma in the model becomes %2C. The link code was not set, yet
    // its parameter is sent with the text "(null)" and not left out.
    EXPECT_EQ(params.substr(from),
              "&eventtype=link_click&zvwtid=home.button.Used%20Cars.Used_Cars&zvwmk=Aurelia%20Motors"
              "&zvwmdl=Vanta%2C%20GT&zvwyr=2015&zvwsubmodel=Sedan&zvwsubmodelid=401&zvwusein=used"
              "&model_link_code=(null)&eventdata=X;");
}

TEST_F(ZCZvwTrackingServiceTest, UseInFollowsThePublicationState) {
    // 1 and 2 mean used, while 0 and 3 both give new.
    const std::pair<int, const char*> cases[] = {{0, "new"}, {1, "used"}, {2, "used"}, {3, "new"}};
    for (auto [state, expected] : cases) {
        auto vehicle = std::make_shared<Vehicle>();
        vehicle->state_ = state;
        auto e = ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams("p", kEventTypeSave, vehicle,
                                                                                        nullptr, std::nullopt);
        // The closing "&" makes the search match the whole value and not just its beginning.
        EXPECT_NE(pixel->topLevelParamsForEvent(*e, "").find(std::string("&zvwusein=") + expected + "&"),
                  std::string::npos)
            << state;
    }
}

TEST_F(ZCZvwTrackingServiceTest, ListingBlockLeavesOutWhatIsMissingOrNotDigits) {
    auto listing = std::make_shared<Listing>();
    listing->make_ = "Brenholt";
    listing->model_ = "Ridge";
    listing->year_ = "2014";
    // Not all digits, so the id is left out. There is no submodel name either, so zvwusein follows
    // the year directly.
    listing->submodelId_ = "40A";
    listing->new_ = true;
    listing->inventoryId_ = "INV-9";
    listing->dealerId_ = "D7";
    auto e = os::make<ZCTrackingEvent>("p", kEventTypeList, listing, std::nullopt);
    std::string params = pixel->topLevelParamsForEvent(*e, "X;");
    EXPECT_NE(params.find("&zvwmk=Brenholt&zvwmdl=Ridge&zvwyr=2014&zvwusein=new&eventdata=X;"), std::string::npos)
        << params;
    // The inventory and dealer ids travel in the event data, as inv_id and loc_id, and not among
    // the top-level parameters.
    EXPECT_NE(pixel->eventDataStringForEvent(*e).find(";inv_id%7CINV-9;loc_id%7CD7;"), std::string::npos);
}

TEST_F(ZCZvwTrackingServiceTest, ValueEncoding) {
    // "|" becomes ":" because "|" separates key and value in the event data. "done%20already"
    // stays as it is, since encoding it again would give %2520, while the lone percent sign in
    // "50%" becomes %25. Text beyond ASCII is encoded byte by byte, so the two UTF-8 bytes of é
    // give %C3%A9.
    const std::pair<const char*, const char*> cases[] = {
        {"Two Words", "Two%20Words"},
        {"a,b", "a%2Cb"},
        {"a|b", "a:b"},
        {"plain-text_1.0", "plain-text_1.0"},
        // Outside text cannot add parameters or cut the hit short.
        {"a&b=c", "a%26b%3Dc"},
        {"x#y+z;", "x%23y%2Bz%3B"},
        {"50%", "50%25"},
        {"done%20already", "done%20already"},
        {"caf\xc3\xa9", "caf%C3%A9"},
        {"<\"q\">", "%3C%22q%22%3E"},
    };
    for (auto [in, out] : cases) EXPECT_EQ(ZCZvwTrackingService::encodeParamValue(in), out) << in;
}

TEST_F(ZCZvwTrackingServiceTest, EventDataPairsLocationAndEmptyPairs) {
    struct Source : ZCZvwLocationSource {
        std::optional<ZCZvwLocation> pixelLocation() override {
            // Both coordinates are exact in binary, so they print as 37.5 and -122.25 without
            // rounding digits.
            return ZCZvwLocation{37.5, -122.25, std::string("D1"), std::string("90210")};
        }
    };
    ZVServices::shared().provide<ZCZvwLocationSource>(std::make_shared<Source>());
    auto e = event("p", kEventTypeSearch, os::Dictionary{{"q", "red car"}, {"missing", nullptr}});
    std::string data = pixel->eventDataStringForEvent(*e);
    EXPECT_EQ(data.rfind("mobile_device%7C", 0), 0u) << data;  // no "pageload" off page views
    // Location pairs come after the fixed ones and before the event's own. The null value of
    // "missing" gives an empty pair that still ends with ";", hence the double ";;" after the q
    // pair, and it logs the warning checked below.
    EXPECT_NE(data.find(";orientation%7Cportrait;lat%7C37.5;long%7C-122.25;nearDealerId%7CD1;zvwzipck%7C90210;"
                        "q%7Cred%20car;;"),
              std::string::npos)
        << data;
    os::kit::Logging::flush();
    EXPECT_TRUE(logger->contains("Empty key or value for eventData, returning empty string"));

    // The start-up's "hits" without conversion data: an empty pair, and no warning.
    logger->clear();
    auto conversion = event(kAnyPage, kEventTypeTapstreamConv, os::Dictionary{{"hits", ""}});
    data = pixel->eventDataStringForEvent(*conversion);
    EXPECT_NE(data.find(";orientation%7Cportrait;lat%7C37.5;long%7C-122.25;nearDealerId%7CD1;zvwzipck%7C90210;;"),
              std::string::npos)
        << data;
    os::kit::Logging::flush();
    // The logger was cleared after the first event; otherwise its warning would still be found
    // here.
    EXPECT_FALSE(logger->contains("Empty key or value"));
}

TEST_F(ZCZvwTrackingServiceTest, HostFollowsTheSelectedEnvironmentExactly) {
    // The name is compared with its case: "production" gets the test address, and just
    // "Production" selects the production one.
    useEnvironment("production");
    EXPECT_EQ(pixel->baseURL(), server.baseUrl());
    useEnvironment("Production");
    EXPECT_EQ(pixel->baseURL(), refusing);
}

TEST_F(ZCZvwTrackingServiceTest, FailedHitIsLoggedAndTheNextOneStillGoesOut) {
    useEnvironment("Production");  // the refusing host
    // The two extra values are personal data that belong in the hit but must not show up in the
    // log.
    pixel->trackEvent(event("mobile_app_a", kEventTypePageEnter, os::Dictionary{{"email", "x@y.z"}, {"fname", "Johanna"}}));
    ASSERT_TRUE(os::testing::waitForIdle());
    os::kit::Logging::flush();
    EXPECT_TRUE(logger->contains("Error sending request: "));
    EXPECT_TRUE(logger->contains("URI: /zvw/zvw1x1.gif?zvwzvck="));
    // Host and path are logged without the query, followed by the start of the event's
    // description.
    EXPECT_TRUE(logger->contains("Firing ZVW Tracking pixel: " + refusing +
                                 "/zvw/zvw1x1.gif\nPagename: mobile_app_a"));
    // Checks the complete log, because the request and the event are described in separate
    // messages and either could carry the values.
    for (const auto& line : logger->lines()) {
        EXPECT_EQ(line.find("x@y.z"), std::string::npos) << line;
        EXPECT_EQ(line.find("Johanna"), std::string::npos) << line;
    }

    // The host is looked up again for the next hit, so the same service object now reaches the
    // fixture. The refused hit was not received there, so the count of one in onlyHit holds.
    useEnvironment("Local");
    pixel->trackEvent(event("mobile_app_b", kEventTypePageEnter));
    EXPECT_NE(onlyHit().find("zvwpg=mobile_app_b&"), std::string::npos);
}
