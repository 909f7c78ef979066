/*
 * Runs the marketing kit through its shared instance and compares two views of it: what the
 * process holds in memory (`events`, `profileAttributes`, `uploads`) and what the database holds
 * (the `stored...` calls). A start with a key joins the two; before it, calls reach memory only.
 * Queued rows leave the database when an upload is accepted, so tests set a handler or a collector
 * URL, call `upload`, then `waitForUploads` before checking. A relaunch is played by
 * `waitForDatabase` followed by `resetAllSingletons`, and time moves through
 * `os::testing::advance`.
 */
#include "kits/marketing/MarketingAnalytics.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <thread>

#include "os/base/Singleton.h"
#include "os/json/JSONReader.h"
#include "backend/testing/FixtureServer.h"
#include "os/testing/LogCapture.h"
#include "os/storage/FileManager.h"
#include "os/storage/Path.h"
#include "os/testing/Testing.h"

namespace {

using os::kit::MarketingAnalytics;

// Shared by the tests that start the kit. One of them searches the kit's files for this exact
// text, so it has to be distinctive enough never to turn up there by chance.
const std::string kKey = "0123456789abcdef0123456-6f1c2b8e-3d4a-4b5c-9e7f-112233445566";

TEST(MarketingAnalytics, WithoutAKeyCallsAreRecordedButNothingIsKept) {
    auto kit = MarketingAnalytics::sharedInstance();
    EXPECT_FALSE(kit->startWithAppKey(""));
    kit->tagEvent("App Launch", os::Dictionary{{"Mechanism", "Direct"}});
    EXPECT_FALSE(kit->isStarted());
    EXPECT_EQ(kit->events().size(), 1u);
    EXPECT_TRUE(kit->storedEvents().empty());
    // Looks for the file itself, not just for rows: a refused start must not even create the
    // database.
    EXPECT_FALSE(os::FileManager::defaultManager()->fileExistsAtPath(MarketingAnalytics::databasePath()));
}

// Follows one session from opening to an accepted upload. The steps build on each other: the two
// rows queued at the start must survive an upload with no destination and a refused one before the
// last handler takes them.
TEST(MarketingAnalytics, SessionsEventsAndScreensAreQueuedThenUploaded) {
    auto kit = MarketingAnalytics::sharedInstance();
    ASSERT_TRUE(kit->startWithAppKey(kKey));
    EXPECT_TRUE(kit->hasAppKey(kKey));
    struct stat st {};  // what it keeps may be personal: a folder only the user may enter
    ASSERT_EQ(::stat(os::path::deletingLastComponent(MarketingAnalytics::databasePath()).c_str(), &st), 0);
    // The mask drops the file type bits from `st_mode` and leaves the permissions; 0700 is read,
    // write and enter for the owner and nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    kit->openSession();
    auto session = kit->currentSessionId();
    kit->openSession();  // already open
    EXPECT_EQ(kit->currentSessionId(), session);
    kit->tagScreen("mobile_app_other_settings");
    // One attribute of each kind that matters: the string stays as it is, the number 2015 becomes
    // the text "2015", and the null entry is dropped, which leaves two attributes in the recorded
    // event.
    kit->tagEvent("mobile_app_other_settings_link",
                  os::Dictionary{{"pageName", "mobile_app_other_settings"}, {"year", 2015}, {"VIN", nullptr}});
    kit->closeSession();
    kit->closeSession();  // already closed
    EXPECT_EQ(kit->sessionsOpened(), 1);

    // In memory, screens and events are separate lists, so the tagged screen doesn't count here.
    auto events = kit->events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].attributes, (os::Dictionary{{"pageName", "mobile_app_other_settings"}, {"year", "2015"}}));
    EXPECT_EQ(events[0].sessionId, session);
    EXPECT_EQ(kit->screens(), std::vector<std::string>{"mobile_app_other_settings"});

    // In the database, screens and events share one queue in the order they were tagged: the
    // screen is row 0 and the event row 1.
    auto stored = kit->storedEvents();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].get("kind").stringValue(), "screen");
    EXPECT_EQ(stored[1].get("details")["year"].stringValue(), "2015");
    EXPECT_EQ(stored[1].get("session").stringValue(), *session);
    ASSERT_EQ(kit->storedSessions().size(), 1u);
    // `closed` is null while a session is open, so a value here shows that `closeSession` reached
    // the database.
    EXPECT_FALSE(kit->storedSessions()[0].get("closed").isNull());

    // With nowhere to send, nothing goes and nothing is lost.
    kit->upload();
    // Checks must follow this wait, or they could look at the queue while an upload is still under
    // way.
    kit->waitForUploads();
    EXPECT_TRUE(kit->uploads().empty());
    EXPECT_EQ(kit->storedEvents().size(), 2u);
    // A refused upload keeps everything for the next one.
    kit->setUploadHandler([](const os::Array&) { return false; });
    kit->upload();
    kit->waitForUploads();
    EXPECT_EQ(kit->storedEvents().size(), 2u);
    kit->setUploadHandler([](const os::Array&) { return true; });
    kit->upload();
    kit->waitForUploads();
    // `uploads` counts batches handed to a handler, whatever it answered: one refused and one
    // accepted make 2. The first call had no handler and adds none.
    ASSERT_EQ(kit->uploads().size(), 2u);
    EXPECT_EQ(kit->uploads()[1].size(), 3u);  // the session and two events
    EXPECT_TRUE(kit->storedEvents().empty());
    EXPECT_TRUE(kit->storedSessions().empty());
    kit->upload();  // nothing queued: no batch
    kit->waitForUploads();
    EXPECT_EQ(kit->uploads().size(), 2u);
}

// Each group of calls below depends on its order, since later calls change or undo earlier ones;
// the end result is then checked both in memory and in the database.
TEST(MarketingAnalytics, ProfileAttributesCountersAndSets) {
    auto kit = MarketingAnalytics::sharedInstance();
    kit->startWithAppKey(kKey);
    kit->setProfileAttribute("isSalesperson", "true");
    kit->setProfileAttribute("Profile_Created", os::Date{1425564202});
    // Starts as a number, so the two increments give 0 + 1 + 1 = 2.
    kit->setProfileAttribute("YardMate_LotsVisited", 0);
    kit->incrementProfileAttribute("YardMate_LotsVisited");
    kit->incrementProfileAttribute("YardMate_LotsVisited");
    kit->incrementProfileAttribute("isSalesperson");  // not a number: starts from 0
    kit->addProfileAttributesToSet("Recent_Searches", {"2015 Ardent Sedan", "2014 Brisa"});
    // Drops the whole set, so neither of the first two searches may show up in the final value.
    kit->deleteProfileAttribute("Recent_Searches");
    // The duplicate collapses and the null is skipped, leaving "2016 Corvo" and "2015 Ardent"; the
    // removal that follows leaves just "2016 Corvo".
    kit->addProfileAttributesToSet("Recent_Searches", {"2016 Corvo", "2016 Corvo", nullptr, "2015 Ardent"});
    kit->removeProfileAttributesFromSet("Recent_Searches", {"2015 Ardent"});
    kit->setProfileAttribute("Profile_Zemvale_Token", "secret-token");
    kit->setProfileAttribute("Profile_Zemvale_Token", nullptr);  // null deletes

    auto profile = kit->profileAttributes();
    EXPECT_EQ(profile.get("YardMate_LotsVisited"), os::Value(2));
    EXPECT_EQ(profile.get("isSalesperson"), os::Value(1));
    EXPECT_EQ(profile.get("Recent_Searches"), os::Value(os::Array{"2016 Corvo"}));
    EXPECT_EQ(*profile.get("Profile_Created").date(), os::Date{1425564202});
    EXPECT_FALSE(profile.contains("Profile_Zemvale_Token"));

    auto stored = kit->storedProfile();
    EXPECT_EQ(stored.get("YardMate_LotsVisited"), os::Value(2));
    EXPECT_EQ(stored.get("Recent_Searches"), os::Value(os::Array{"2016 Corvo"}));
    // In memory the attribute is still a date, but its stored form is a dictionary with the
    // seconds under "date". That wrapper lets a date be told from a plain number when the profile
    // is read back.
    EXPECT_EQ(stored.get("Profile_Created")["date"], os::Value(1425564202));
    EXPECT_FALSE(stored.contains("Profile_Zemvale_Token"));
}

TEST(MarketingAnalytics, DimensionsLocationAndPush) {
    auto kit = MarketingAnalytics::sharedInstance();
    kit->startWithAppKey(kKey);
    EXPECT_TRUE(kit->setCustomDimension(1, "yes"));
    EXPECT_TRUE(kit->setCustomDimension(0, "on"));
    // An empty optional clears the dimension, so index 0 is missing from the map below although it
    // was set to "on" just before.
    EXPECT_TRUE(kit->setCustomDimension(0, std::nullopt));
    // Indexes 20 and -1 are out of range: the call returns false and the map keeps no entry for
    // them.
    EXPECT_FALSE(kit->setCustomDimension(20, "x"));
    EXPECT_FALSE(kit->setCustomDimension(-1, "x"));
    EXPECT_EQ(kit->customDimensions(), (std::map<int, std::string>{{1, "yes"}}));

    kit->setLocation(40.7, -74.0);
    EXPECT_EQ(kit->location(), std::make_pair(40.7, -74.0));

    kit->setPushToken(os::Data{0xde, 0xad, 0x01});
    // Each byte becomes two lowercase hex digits, so 0x01 keeps its leading zero and gives "01".
    EXPECT_EQ(kit->pushToken(), "dead01");
    // The result tells whether the payload names a campaign, not whether it was recorded: both
    // notifications count as opened, but only the second adds a campaign row.
    EXPECT_FALSE(kit->handlePushNotificationOpened(os::Dictionary{{"aps", os::Dictionary{{"alert", "Hi"}}}}));
    EXPECT_TRUE(kit->handlePushNotificationOpened(os::Dictionary{{"campaign", "spring-sale"}}));
    EXPECT_EQ(kit->openedPushNotifications().size(), 2u);
    auto campaigns = kit->storedCampaigns();
    ASSERT_EQ(campaigns.size(), 1u);
    EXPECT_EQ(campaigns[0].get("campaign").stringValue(), "spring-sale");
    EXPECT_EQ(kit->events().back().name, "Push Opened");
    // The push token must not end up in the details of a stored event, so every row is searched
    // for its hex form.
    for (const auto& row : kit->storedEvents())
        EXPECT_EQ(row.get("details").description().find("dead01"), std::string::npos);
}

TEST(MarketingAnalytics, TestModeLinksAndInAppMessages) {
    auto kit = MarketingAnalytics::sharedInstance();
    kit->startWithAppKey(kKey);
    // Rows run in order on the same kit and test mode carries over. The second row isn't handled
    // and so leaves the mode on from the first; the last two find it off because the third turned
    // it off.
    struct Case {
        const char* url;
        bool handled;
        bool testMode;
    } cases[] = {
        {"mkt-app://testMode?enabled=true", true, true},
        {"https://example.com/testMode", false, true},
        {"mkt-app://testMode?enabled=false", true, false},
        {"mkt-app://testModeX", false, false},
        {"not a url", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kit->handleTestModeURL(c.url), c.handled) << c.url;
        EXPECT_EQ(kit->isTestModeEnabled(), c.testMode) << c.url;
    }
    // Every URL passed in is recorded, including the three that were not handled.
    EXPECT_EQ(kit->testModeURLs().size(), 5u);

    // Ties the campaign to an event name, so tagging "Other" shows nothing and tagging "App
    // Launch" brings the message up.
    kit->setInAppMessageTrigger("App Launch", "welcome");
    kit->tagEvent("Other");
    EXPECT_FALSE(kit->currentInAppMessage());
    kit->tagEvent("App Launch", os::Dictionary{{"Mechanism", "Direct"}});
    ASSERT_TRUE(kit->currentInAppMessage());
    EXPECT_EQ(kit->currentInAppMessage()->campaign, "welcome");
    kit->dismissCurrentInAppMessage();
    // With no message left to dismiss this changes nothing on screen, yet the call still counts,
    // which gives 2 below.
    kit->dismissCurrentInAppMessage();
    EXPECT_FALSE(kit->currentInAppMessage());
    EXPECT_EQ(kit->inAppDismissCalls(), 2);
    EXPECT_EQ(kit->storedCampaigns().back().get("source").stringValue(), "inApp");
}

// The first block plays a process that ends with its session still open; the rest is the next run,
// which must find the queued rows, close the old session and upload it without touching its own.
TEST(MarketingAnalytics, QueuedDataOutlivesTheProcessButTheKeyIsNeverWritten) {
    {
        auto kit = MarketingAnalytics::sharedInstance();
        kit->startWithAppKey(kKey);
        kit->openSession();
        // Puts 90 seconds between opening the session and its last event, the length that the
        // session must have once the next run closes it.
        os::testing::advance(90);
        kit->tagEvent("YardMate_TimeOnLot", os::Dictionary{{"timeOnLotMins", "12"}});
        kit->setProfileAttribute("Profile_Index", 42);
        // Writes may still be queued at this point; without the wait the reset could come before
        // they are in the file.
        kit->waitForDatabase();
    }
    os::resetAllSingletons();  // a relaunch
    auto kit = MarketingAnalytics::sharedInstance();
    // The in-memory list belongs to one run. Kept events come back through `storedEvents`, not
    // here.
    EXPECT_TRUE(kit->events().empty());
    kit->startWithAppKey(kKey);
    ASSERT_EQ(kit->storedEvents().size(), 1u);
    EXPECT_EQ(kit->storedEvents()[0].get("name").stringValue(), "YardMate_TimeOnLot");
    EXPECT_EQ(kit->storedProfile().get("Profile_Index"), os::Value(42));
    // Never closed: kept, and closed at its last event so the next upload takes it.
    auto sessions = kit->storedSessions();
    ASSERT_EQ(sessions.size(), 1u);
    // Opened at some time t with its last event at t + 90, the session is closed at t + 90 and not
    // at the time of the relaunch.
    EXPECT_DOUBLE_EQ(sessions[0].get("closed").doubleValue() - sessions[0].get("opened").doubleValue(), 90);
    kit->openSession();  // this run's own stays open
    kit->setUploadHandler([](const os::Array&) { return true; });
    kit->upload();
    kit->waitForUploads();
    ASSERT_EQ(kit->uploads().size(), 1u);
    // Sessions come before events in a batch, so the first entry is the session closed after the
    // relaunch.
    EXPECT_EQ(kit->uploads()[0][0]["type"].stringValue(), "session");
    // The one session left is the one opened in this run: an upload takes closed sessions and
    // leaves an open one queued.
    EXPECT_EQ(kit->storedSessions().size(), 1u);
    EXPECT_TRUE(kit->storedSessions()[0].get("closed").isNull());

    auto fm = os::FileManager::defaultManager();
    auto folder = MarketingAnalytics::databasePath().substr(0, MarketingAnalytics::databasePath().rfind('/'));
    auto names = fm->contentsOfDirectoryAtPath(folder);
    ASSERT_TRUE(names && !names->empty());
    for (const auto& name : *names) {  // the database and its journal files
        auto bytes = fm->contentsAtPath(folder + "/" + name);
        ASSERT_TRUE(bytes) << name;
        // The string is built from the full byte range, so zero bytes don't end it early and the
        // search covers the whole file.
        EXPECT_EQ(std::string(bytes->begin(), bytes->end()).find(kKey), std::string::npos) << name;
    }
}

// Increments and set additions made after a relaunch must build on the kept values instead of
// starting again from nothing.
TEST(MarketingAnalytics, AfterARelaunchTheProfileGoesOnFromWhatWasKept) {
    {
        auto kit = MarketingAnalytics::sharedInstance();
        kit->startWithAppKey(kKey);
        kit->setProfileAttribute("YardMate_LotsVisited", 3);
        kit->addProfileAttributesToSet("Recent_Searches", {"2016 Corvo"});
        // The half second checks that a date keeps its fraction through the database.
        kit->setProfileAttribute("Profile_Created", os::Date{1425564202.5});
        kit->setProfileAttribute("Profile_Index", 7);
        kit->waitForDatabase();
    }
    os::resetAllSingletons();  // a relaunch
    auto kit = MarketingAnalytics::sharedInstance();
    kit->setProfileAttribute("Profile_Index", 8);  // before the start: newer than the kept one
    kit->startWithAppKey(kKey);
    kit->incrementProfileAttribute("YardMate_LotsVisited");
    kit->addProfileAttributesToSet("Recent_Searches", {"2015 Ardent"});

    auto profile = kit->profileAttributes();
    // The kept 3 plus one increment. A count that ignored the kept profile would give 1.
    EXPECT_EQ(profile.get("YardMate_LotsVisited"), os::Value(4));
    EXPECT_EQ(profile.get("Recent_Searches"), os::Value(os::Array{"2016 Corvo", "2015 Ardent"}));
    ASSERT_TRUE(profile.get("Profile_Created").date());
    EXPECT_EQ(*profile.get("Profile_Created").date(), os::Date{1425564202.5});
    EXPECT_EQ(profile.get("Profile_Index"), os::Value(8));
    auto stored = kit->storedProfile();
    EXPECT_EQ(stored.get("YardMate_LotsVisited"), os::Value(4));
    EXPECT_EQ(stored.get("Recent_Searches"), os::Value(os::Array{"2016 Corvo", "2015 Ardent"}));
}

// Changes made before the kept profile is loaded can't be worked out to final values yet, so they
// have to be applied to the kept values once those arrive.
TEST(MarketingAnalytics, ChangesMadeBeforeTheKeptProfileIsBackApplyOverIt) {
    {
        auto kit = MarketingAnalytics::sharedInstance();
        kit->startWithAppKey(kKey);
        kit->setProfileAttribute("Launches", 5);
        kit->addProfileAttributesToSet("Saved_Styles", {"Touring", "Sport"});
        kit->setProfileAttribute("Home_Zip", "94301");
        kit->setProfileAttribute("Theme", "dark");
        kit->waitForDatabase();
    }
    os::resetAllSingletons();  // a relaunch
    auto kit = MarketingAnalytics::sharedInstance();
    // Before the start, so surely before the kept profile is read back.
    kit->incrementProfileAttribute("Launches");
    // With the kept 5, the count goes 5 + 1 + 2 before the start and + 1 after it, which makes 9.
    kit->incrementProfileAttribute("Launches", 2);
    // The set isn't known yet, so the removal has to be remembered. Over the kept "Touring" and
    // "Sport" it leaves "Touring", and the addition then puts "Limited" after it.
    kit->removeProfileAttributesFromSet("Saved_Styles", {"Sport"});
    kit->addProfileAttributesToSet("Saved_Styles", {"Limited"});
    // If the deletion were forgotten because there was nothing to delete yet, the kept zip would
    // come back with the load.
    kit->deleteProfileAttribute("Home_Zip");
    // Has no kept value, so it counts from 0 and ends at 1.
    kit->incrementProfileAttribute("New_Counter");
    kit->startWithAppKey(kKey);
    kit->incrementProfileAttribute("Launches");  // after the start, the read-back maybe still queued

    auto profile = kit->profileAttributes();
    EXPECT_EQ(profile.get("Launches"), os::Value(9));
    EXPECT_EQ(profile.get("Saved_Styles"), os::Value(os::Array{"Touring", "Limited"}));
    EXPECT_FALSE(profile.contains("Home_Zip"));
    EXPECT_EQ(profile.get("Theme"), os::Value("dark"));
    EXPECT_EQ(profile.get("New_Counter"), os::Value(1));
    kit->waitForDatabase();
    auto stored = kit->storedProfile();
    EXPECT_EQ(stored.get("Launches"), os::Value(9));
    EXPECT_EQ(stored.get("Saved_Styles"), os::Value(os::Array{"Touring", "Limited"}));
    EXPECT_FALSE(stored.contains("Home_Zip"));
    EXPECT_EQ(stored.get("New_Counter"), os::Value(1));
}

// Four threads making 50 passes each must give exactly 200 events, 200 rows and a counter of 200;
// a lower number would mean that calls overwrote each other.
TEST(MarketingAnalytics, CallsFromSeveralThreadsAreAllKept) {
    auto kit = MarketingAnalytics::sharedInstance();
    kit->startWithAppKey(kKey);
    kit->openSession();
    // `t` is captured by value because the loop goes on changing it; `kit` can be captured by
    // reference because every thread is joined before it goes out of scope.
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&kit, t] {
            for (int i = 0; i < 50; ++i) {
                kit->tagEvent("event " + std::to_string(t), os::Dictionary{{"i", i}});
                kit->incrementProfileAttribute("YardMate_LotsVisited");
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(kit->events().size(), 200u);
    EXPECT_EQ(kit->storedEvents().size(), 200u);
    EXPECT_EQ(kit->storedProfile().get("YardMate_LotsVisited"), os::Value(200));
}

TEST(MarketingAnalytics, ADamagedDatabaseLeavesTheKitWorkingInMemory) {
    auto path = MarketingAnalytics::databasePath();
    auto fm = os::FileManager::defaultManager();
    // The kit hasn't started and so may not have made its folder yet; the bad file must be in
    // place before the start opens it.
    fm->createDirectoryAtPath(path.substr(0, path.rfind('/')), true);
    fm->writeText(std::string(4096, 'x'), path, true);
    auto kit = MarketingAnalytics::sharedInstance();
    // A database that can't be read doesn't make the start fail. Events are then held in memory
    // only, and an upload with nothing stored must still finish.
    EXPECT_TRUE(kit->startWithAppKey(kKey));
    kit->tagEvent("App Launch");
    kit->setUploadHandler([](const os::Array&) { return true; });
    kit->upload();
    kit->waitForUploads();
    EXPECT_EQ(kit->events().size(), 1u);
    EXPECT_TRUE(kit->storedEvents().empty());
}

// The collector keeps a batch only from a 2xx answer; a refused one stays queued and goes again on
// its own after the back-off.
TEST(MarketingAnalytics, BatchesArePostedToTheCollectorAndKeptUntilAccepted) {
    os::testing::FixtureServer server;
    // Refuses just the first request with a 503; the next one gets the server's normal answer.
    server.backend().script("POST", "/collector/marketing", {.status = 503, .times = 1});
    auto kit = MarketingAnalytics::sharedInstance();
    kit->setCollectorURL(server.baseUrl() + "/collector/marketing");
    ASSERT_TRUE(kit->startWithAppKey(kKey));
    kit->tagEvent("App Launch", os::Dictionary{{"Mechanism", "Direct"}});
    kit->upload();
    kit->waitForUploads();
    EXPECT_EQ(server.requestsTo("/collector/marketing").size(), 1u);
    EXPECT_TRUE(server.backend().collectedBatches("marketing").empty());
    EXPECT_EQ(kit->storedEvents().size(), 1u);
    EXPECT_TRUE(kit->isRetryScheduled());

    // Stops just short of the back-off, at 9.9 s, to show that the retry doesn't go early; the
    // next 0.1 s completes the 10 s. `waitForIdle` gives whatever has come due a chance to run
    // before the requests are counted.
    os::testing::advance(9.9);
    os::testing::waitForIdle();
    EXPECT_EQ(server.requestsTo("/collector/marketing").size(), 1u);
    os::testing::advance(0.1);  // the first back-off: 10 s
    os::testing::waitForIdle();
    kit->waitForUploads();
    ASSERT_EQ(server.backend().collectedBatches("marketing").size(), 1u);
    auto batch = os::JSONReader::read(server.backend().collectedBatches("marketing")[0]);
    ASSERT_TRUE(batch);
    ASSERT_TRUE(batch.value().array());
    // No session was opened, so the event is the first entry of the posted array.
    EXPECT_EQ((*batch.value().array())[0]["name"].stringValue(), "App Launch");
    // Index 1 is the retry, sent without another call to `upload`.
    EXPECT_EQ(server.requestsTo("/collector/marketing")[1].header("Content-Type"), "application/json");
    EXPECT_TRUE(kit->storedEvents().empty());
    EXPECT_FALSE(kit->isRetryScheduled());
}

TEST(MarketingAnalytics, TheQueueDropsItsOldestEventsBeyondItsLimit) {
    auto kit = MarketingAnalytics::sharedInstance();
    // With room for 3 rows, the fourth event pushes out the first and the fifth pushes out the
    // second, leaving events 3 to 5.
    kit->setQueueLimit(3);
    ASSERT_TRUE(kit->startWithAppKey(kKey));
    os::testing::LogCapture log;
    for (int i = 1; i <= 5; ++i) kit->tagEvent("event " + std::to_string(i));
    auto stored = kit->storedEvents();
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0].get("name").stringValue(), "event 3");
    EXPECT_EQ(stored[2].get("name").stringValue(), "event 5");
    auto warnings = log.linesAt(os::LogLevel::Warn);
    // The limit is applied as each event is added, so there are two warnings about one event each
    // and not one warning about two.
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](const std::string& l) { return l.find("dropped the 1 oldest") != std::string::npos; }),
              2);
}

}  // namespace
