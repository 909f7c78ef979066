// Lead submission against the fixture: the path and body the lead API receives, the phone split,
// the certificate address, the one callback off the main queue, and no shopper data in the log.
#include <gtest/gtest.h>

#include <mutex>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/core/ZCSessionManager.h"
#include "app/leads/ZCLeadRepository.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/dealers/ZVLead.h"
#include "app/vehicles/location/ZVLocation.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/vehicles/location/ZVLocationSettings.h"
#include "backend/testing/FixtureServer.h"
#include "os/base/Singleton.h"
#include "os/device/Device.h"
#include "os/json/JSONReader.h"
#include "os/runtime/Clock.h"
#include "os/runtime/DispatchQueue.h"
#include "os/testing/LogCapture.h"
#include "os/testing/Testing.h"

namespace {

using Text = std::optional<std::string>;

// The UTC date a number of days from now, as YYYY-MM-DD. It is counted from the os clock, so
// day(3) is a guarantee still running and day(-2) one that has expired, whenever the tests run.
std::string day(int offset) {
    std::time_t t = static_cast<std::time_t>(os::Clock::now()) + offset * 86400;
    std::tm tm{};
    gmtime_r(&t, &tm);
    // Ten characters and the closing null fit in the 16 bytes.
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &tm);
    return text;
}

// The defaults describe a new listing with no guaranteed price. Tests override fields with
// designated initialisers, which must follow declaration order, so moving a field here breaks
// those calls.
struct ListingSpec {
    std::string type = "NEW";
    Text guaranteed, expiry;
    bool secondGo = false;
    std::string make = "Aurelia";
};

// Builds a listing with its own dealer, so a test can change one without touching another. The
// type string feeds both type setters, which keeps them in agreement.
os::Ref<ZVVehicleInventory> listing(const ListingSpec& s) {
    auto l = os::make<ZVVehicleInventory>();
    l->setInventoryType(s.type);
    l->setType(ZVVehicleInventory::typeFromString(s.type));
    l->vin = std::string("1ZV4A5B6C7D800001");
    l->inventoryId = std::string("INV-9");
    l->make = s.make;
    l->setGuaranteedPrice(s.guaranteed);
    l->setGuaranteedPriceExpirationDate(s.expiry);
    l->isSecondGoInventory = s.secondGo;
    auto dealer = os::make<ZVDealer>();
    // The two ids are easily confused further on. The dealer id 1000101 is sent as "locationid" in
    // the body and as franchiseId in the certificate address, while the location id 71 appears as
    // locationId in that address.
    dealer->setDealerId(ZVDealerId("1000101"));
    dealer->setLocationId(ZVLocationId("71"));
    l->setDealer(dealer);
    return l;
}

// The shopper's name and email are fixed here, and the body and log tests look for these same
// words. Changing them means changing those tests too.
os::Ref<ZVLead> lead(os::Ref<ZVVehicleInventory> inventory, std::string phone = "(800) 555-1234",
                     Text banner = std::string("vdp_contact")) {
    return ZVLead::leadWithInventoryFirstNameLastNameEmailPhoneBannerCode(
        std::move(inventory), "Wrenna", "Quillfeather", "wrenna.q@example.test", std::move(phone), std::move(banner));
}

class ZCLeadRepositoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Singletons are reset first, so that the configuration, location and session used below
        // carry nothing over from an earlier test.
        os::resetAllSingletons();
        ZCNetworkConfiguration::setSharedConfiguration(
            os::make<ZCNetworkConfiguration>(os::Dictionary{{"Local", server.baseUrl()}}, "Local"));
        auto service = ZVLocationService::sharedInstance();
        service->lazyInitialize();
        // The ZIP goes into both the body and the certificate address, the radius into the
        // address.
        service->userLocation()->setZipCode(std::string("62701"));
        service->locationSettings()->setSearchRadius(50);
    }
    void TearDown() override {
        // One test switches the shared device to Pad. Putting it back here works even when that
        // test stops at a failed assertion.
        os::Device::currentDevice()->setUserInterfaceIdiom(os::UserInterfaceIdiom::Phone);
        // The configuration holds the address of this fixture's server, which goes away with the
        // fixture, so it must not stay in place.
        ZCNetworkConfiguration::setSharedConfiguration(nullptr);
    }

    // What the callback delivered. It is filled from another thread, hence the mutex, and it is
    // captured by reference, so it must live until the submission has finished.
    struct Result {
        std::mutex mutex;
        int calls = 0;
        bool onMain = false;
        std::optional<std::vector<os::Ref<ZVLead>>> leads;
        std::optional<os::Error> error;
    };
    // Submits and waits; the body the fixture received (an empty dictionary when none).
    os::Dictionary submit(const os::Ref<ZVLead>& l, Result& r) {
        // Earlier requests are dropped, so the last one found below belongs to this submission,
        // and finding none means nothing was sent.
        server.clearRequests();
        // The repository is a temporary that is gone before the wait below, so the callback has to
        // arrive without the caller keeping it alive.
        ZCLeadRepository().addLeadWithCallback(l, [&r](auto leads, auto error) {
            std::lock_guard lock(r.mutex);
            ++r.calls;
            // Stays true once set, so a later call off the main queue can't hide an earlier one on
            // it.
            r.onMain = r.onMain || os::DispatchQueue::isMainThread();
            r.leads = leads;
            r.error = error;
        });
        // Callers read the result without taking the lock, which relies on the queues having run
        // dry here.
        EXPECT_TRUE(os::testing::waitForIdle());
        auto sent = server.requestsTo("/api/lead/v1/*");
        if (sent.empty()) return {};
        auto json = os::JSONReader::read(sent.back().body);
        // A body that isn't a JSON object also comes back as an empty dictionary.
        return json.ok() && json.value().dictionary() ? *json.value().dictionary() : os::Dictionary{};
    }
    // The path of the latest submission, or an empty string when it was refused before sending.
    std::string sentPath() {
        auto sent = server.requestsTo("/api/lead/v1/*");
        return sent.empty() ? "" : sent.back().path;
    }

    os::testing::FixtureServer server;
};

TEST_F(ZCLeadRepositoryTest, PathAndOfferFlagsFollowTheListing) {
    // The last field is the value expected for all three offer flags at once.
    struct Case {
        const char* name;
        ListingSpec spec;
        std::string path;
        bool flags;
    };
    // The "newdealanchor" path needs a new listing with a price above zero and a date not yet
    // past. A price of "0" or a date two days ago falls back to "new". A certified car goes to
    // "used" even with a running guarantee, and SecondGo has its own path and is the one case that
    // sets the flags.
    std::vector<Case> cases = {
        {"new, guaranteed", {.guaranteed = "28500", .expiry = day(3)}, "/api/lead/v1/newdealanchor", false},
        {"new, guarantee expired", {.guaranteed = "28500", .expiry = day(-2)}, "/api/lead/v1/new", false},
        {"new, guaranteed at zero", {.guaranteed = "0", .expiry = day(3)}, "/api/lead/v1/new", false},
        {"used SecondGo", {.type = "USED", .secondGo = true}, "/api/lead/v1/secondgo", true},
        {"certified, guaranteed", {.type = "CPO", .guaranteed = "21000", .expiry = day(3)}, "/api/lead/v1/used", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Result r;
        auto body = submit(lead(listing(c.spec)), r);
        EXPECT_EQ(sentPath(), c.path);
        EXPECT_EQ(r.calls, 1);
        const auto& dto = body.get("inventoryInfoDto");
        for (const char* key : {"warrantyV2Flag", "usedExclusiveOffer", "hasWarranty"})
            EXPECT_EQ(dto[key], os::Value(c.flags)) << key;
        EXPECT_EQ(dto["hasGasCard"], os::Value(true));
    }
}

TEST_F(ZCLeadRepositoryTest, TheBodyCarriesTheShopperTheListingAndTheSession) {
    Result r;
    auto l = lead(listing({.guaranteed = "28500", .expiry = day(3)}));
    auto body = submit(l, r);
    auto sent = server.requestsTo("/api/lead/v1/*");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].query, "");
    EXPECT_EQ(sent[0].header("Content-Type"), Text("application/json"));

    // The ids are read back from the shared session rather than written out, since they aren't
    // fixed values.
    auto session = ZCSessionManager::sharedInstance();
    // The dictionaries are compared whole, so an extra key fails the test just as a missing or
    // changed one does. A new field in the body has to be added here.
    os::Dictionary expected{
        {"zipcode", "62701"},
        {"locationid", "1000101"},
        {"cookie", session->userId()},
        {"session", session->sessionId()},
        {"sourcetype", "ma2001"},
        {"bannerCode", "vdp_contact"},
        {"phone", "8005551234"},
        {"isMobile", true},
        {"comments", ""},
        {"displayWindowSticker", true},
        {"gpExpirationDate", day(3)},
        {"userInfoDto", os::Dictionary{{"firstname", "Wrenna"}, {"lastname", "Quillfeather"},
                                       {"email", "wrenna.q@example.test"}, {"area", "800"},
                                       {"phonePrefix", "555"}, {"phoneSuffix", "1234"}}},
        {"inventoryInfoDto", os::Dictionary{{"inventoryId", "INV-9"}, {"gpPrice", "28500"}, {"gpExDate", day(3)},
                                            {"warrantyV2Flag", false}, {"usedExclusiveOffer", false},
                                            {"hasWarranty", false}, {"hasGasCard", true}}},
    };
    EXPECT_EQ(body, expected);
    EXPECT_EQ(r.calls, 1);
    EXPECT_FALSE(r.onMain);
    EXPECT_FALSE(r.error);
    ASSERT_TRUE(r.leads);
    ASSERT_EQ(r.leads->size(), 1u);
    // The callback returns the lead that was submitted.
    EXPECT_EQ(r.leads->front(), l);
}

TEST_F(ZCLeadRepositoryTest, PhoneBannerZipAndIdiomVariants) {
    struct PhoneCase {
        std::string typed, digits, area, prefix, suffix;
    };
    // The full number keeps a leading country digit, but the split skips it: "+1 800.555.1234" is
    // sent as 18005551234, with area 800, prefix 555 and suffix 1234.
    for (const auto& c : std::vector<PhoneCase>{{"(800) 555-1234", "8005551234", "800", "555", "1234"},
                                                {"1 (800) 555-1234", "18005551234", "800", "555", "1234"},
                                                {"+1 800.555.1234", "18005551234", "800", "555", "1234"}}) {
        SCOPED_TRACE(c.typed);
        Result r;
        auto body = submit(lead(listing({}), c.typed), r);
        EXPECT_EQ(body.get("phone"), os::Value(c.digits));
        const auto& user = body.get("userInfoDto");
        EXPECT_EQ(user["area"], os::Value(c.area));
        EXPECT_EQ(user["phonePrefix"], os::Value(c.prefix));
        EXPECT_EQ(user["phoneSuffix"], os::Value(c.suffix));
    }

    Result none, empty;
    // A missing banner code is sent as the word "undefined", whereas an empty one is sent as it
    // is.
    EXPECT_EQ(submit(lead(listing({}), "8005551234", std::nullopt), none).get("bannerCode"), os::Value("undefined"));
    EXPECT_EQ(submit(lead(listing({}), "8005551234", std::string()), empty).get("bannerCode"), os::Value(""));

    // No ZIP, no guarantee, no dealer id: those keys are left out.
    ZVLocationService::sharedInstance()->userLocation()->setZipCode(std::nullopt);
    auto bare = listing({});
    bare->dealer()->setDealerId(std::nullopt);
    Result r;
    auto body = submit(lead(bare), r);
    for (const char* key : {"zipcode", "locationid", "gpExpirationDate"}) EXPECT_FALSE(body.contains(key)) << key;
    // The guaranteed price sits inside the nested listing dictionary, so it is looked for there
    // and not at the top level.
    EXPECT_FALSE(body.get("inventoryInfoDto").dictionary()->contains("gpPrice"));

    // The source type follows the device idiom: ma2001 on the phone, ma2002 on the tablet.
    os::Device::currentDevice()->setUserInterfaceIdiom(os::UserInterfaceIdiom::Pad);
    Result tablet;
    EXPECT_EQ(submit(lead(listing({})), tablet).get("sourcetype"), os::Value("ma2002"));
}

TEST_F(ZCLeadRepositoryTest, RefusalsAndTheCertificateAddressWrittenWhateverTheOutcome) {
    // The address is compared as one string, so the order of its parameters counts as well as
    // their values. Radius and ZIP come from the location service, the rest of the variable parts
    // from the listing and its dealer.
    const std::string certificate = server.baseUrl() +
                                    "/inventory/certificate.html?radius=50&zip=62701&make=Aurelia&locationId=71"
                                    "&franchiseId=1000101&inventoryId=INV-9&inventoryTier=T6&gpcertsrc=email"
                                    "&deal_anchor=true";
    struct Case {
        const char* name;
        backend::ScriptedReply reply;
        // Empty means success. A value means an error is expected, and 0 means its code is not
        // compared, as a closed connection has no HTTP status to report.
        std::optional<long> errorCode;
    };
    std::vector<Case> cases = {
        {"accepted without a body", {.status = 204}, std::nullopt},
        {"refused", {.status = 400}, 400},
        {"server error", {.status = 503}, 503},
        {"connection closed", {.closeConnection = true}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The script covers the "new" path, which is where a default listing without a guarantee
        // goes.
        server.backend().script("POST", "/api/lead/v1/new", c.reply);
        Result r;
        auto l = lead(listing({}));
        submit(l, r);
        EXPECT_EQ(r.calls, 1);
        EXPECT_FALSE(r.onMain);
        // Checked ahead of the split between success and failure, so it holds for accepted,
        // refused and broken submissions alike.
        EXPECT_EQ(l->dealAnchorCertificateURL(), Text(certificate));
        if (!c.errorCode) {
            EXPECT_FALSE(r.error);
            // A 204 has no body to read, yet the leads must still be handed back.
            EXPECT_TRUE(r.leads);
            continue;
        }
        EXPECT_FALSE(r.leads);
        ASSERT_TRUE(r.error);
        if (*c.errorCode != 0) {
            EXPECT_EQ(r.error->code, *c.errorCode);
        }
    }

    // Outside text in the address stays inside its value.
    auto odd = listing({.make = "Rover&radius=1"});
    Result r;
    auto l = lead(odd);
    submit(l, r);
    // The ampersand becomes %26 and the equals sign %3D, so the make can't add a second radius
    // parameter.
    EXPECT_NE(l->dealAnchorCertificateURL()->find("&make=Rover%26radius%3D1&"), std::string::npos);

    // A lead the forms would never hand over is refused without a request.
    for (auto bad : {lead(listing({}), "555-1234"), lead(listing({}), "28005551234"),
                     ZVLead::leadWithInventoryFirstNameLastNameEmailPhoneBannerCode(listing({}), "", "Q", "q@x.test",
                                                                                    "8005551234", std::nullopt)}) {
        // The three leads have a number of seven digits, one of eleven digits that starts with 2
        // instead of 1, and an empty first name. Each still gets its one callback, with an error
        // from the repository's own domain.
        Result refused;
        submit(bad, refused);
        EXPECT_EQ(refused.calls, 1);
        ASSERT_TRUE(refused.error);
        EXPECT_EQ(refused.error->domain, ZCLeadRepository::kErrorDomain);
        EXPECT_TRUE(server.requestsTo("/api/lead/v1/*").empty());
    }
}

TEST_F(ZCLeadRepositoryTest, TheRequestLogHoldsNoShopperData) {
    // Capturing starts before the first submission, so the lines of both are searched.
    os::testing::LogCapture capture;
    Result ok, failed;
    submit(lead(listing({})), ok);
    // Scripted after the first submission has finished, so one lead succeeds and one fails, and
    // the log lines of both outcomes are covered.
    server.backend().script("POST", "/api/lead/v1/new", {.status = 500, .body = std::string("oops")});
    submit(lead(listing({})), failed);
    ASSERT_TRUE(failed.error);

    auto lines = capture.lines();
    bool sawSubmitFailure = false, sawValidity = false;
    for (const auto& line : lines) {
        // The phone is searched for both as bare digits and as typed, since either form would give
        // the number away.
        for (const char* secret : {"Wrenna", "Quillfeather", "wrenna.q@example.test", "8005551234", "555-1234"})
            EXPECT_EQ(line.find(secret), std::string::npos) << secret << " in " << line;
        sawSubmitFailure = sawSubmitFailure || line.find("Could not submit lead") != std::string::npos;
        sawValidity = sawValidity || line.find("Lead body is valid JSON: YES") != std::string::npos;
    }
    // Without these checks an empty log would pass the search above. They prove that the lines
    // about the body and the failure were written and captured.
    EXPECT_TRUE(sawSubmitFailure);
    EXPECT_TRUE(sawValidity);
    EXPECT_FALSE(capture.linesAt(os::LogLevel::Error).empty());
}

}  // namespace
