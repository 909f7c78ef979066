/*
 * Tests when the user is asked to rate the application and what each answer leaves behind. check()
 * stands for one launch: it creates a reminder, runs it and moves the test clock past the display
 * delay. Each version, made of the short version and the build number, has its own stored status,
 * while the date of the last prompt is shared by them. setBuild switches the main bundle, so a
 * test can move between builds.
 */
#include "app/core/ZCRatingsReminder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/core/ZCRatingRepository.h"
#include "os/runtime/Clock.h"
#include "os/storage/Bundle.h"
#include "os/storage/PropertyList.h"
#include "os/storage/UserDefaults.h"
#include "os/testing/TestEnvironment.h"
#include "os/testing/Testing.h"
#include "os/ui/Application.h"

namespace {

constexpr double kDay = 86400;

class ZCRatingsReminderTest : public ::testing::Test {
protected:
    void SetUp() override { setBuild("315"); }
    // Alerts and the main bundle path are process-wide, so both are reset to keep them out of the
    // next test.
    void TearDown() override {
        os::AlertView::resetAll();
        os::Bundle::setMainBundlePath("");
    }

    void setBuild(const std::string& build, bool withStoreURL = true) {
        // The build number is part of the folder name, so switching between 315 and 316 leaves
        // each with its own Info.plist.
        auto folder = std::filesystem::path(os::testing::TestEnvironment::sandboxFolder()) / ("App" + build);
        std::filesystem::create_directories(folder);
        os::Dictionary info{{"CFBundleShortVersionString", os::Value("4.2")}, {"CFBundleVersion", os::Value(build)}};
        if (withStoreURL) info.set("AppStoreURL", os::Value("https://store.example.com/rate"));
        std::ofstream(folder / "Info.plist") << *os::PropertyList::write(os::Value(info));
        os::Bundle::setMainBundlePath(folder.string());
    }

    // One check as the application makes it (which keeps its reminder); the alert shown within
    // the following 2 seconds.
    os::Ref<os::AlertView> check() {
        // Held in a member so that the reminder still exists after check returns, when a test
        // presses a button on its alert.
        reminder = os::make<ZCRatingsReminder>();
        reminder->promptForRatingIfNeeded();
        // Nothing may show at 1.9 seconds, and 2.1 seconds is past the delay. Each check therefore
        // also moves the clock on by 2.1 seconds.
        os::testing::advance(1.9);
        EXPECT_TRUE(os::AlertView::visibleAlerts().empty());
        os::testing::advance(0.2);
        auto alerts = os::AlertView::visibleAlerts();
        // Null means that no alert was due; otherwise this is the last one in the list.
        return alerts.empty() ? nullptr : alerts.back();
    }

    std::optional<long> storedStatus(const std::string& version) {
        return ZCRatingRepository::ratingsForVersion(version)->statusForVersion(version);
    }

    os::Ref<ZCRatingsReminder> reminder;
};

}  // namespace

TEST_F(ZCRatingsReminderTest, FirstSightStartsTheClockAndTheAlertComesAfterAWeek) {
    // Read before check moves the clock. The stored date must equal it, so the date is taken when
    // the prompt is considered, not after the delay.
    double start = os::Clock::now();
    EXPECT_FALSE(check());
    EXPECT_EQ(storedStatus("4.2.315"), ZCRating::kStatusLater);
    auto stored = ZCRatingRepository::ratingsForVersion("4.2.315");
    ASSERT_TRUE(stored->lastPromptDate());
    EXPECT_EQ(stored->lastPromptDate()->secondsSince1970, start);

    os::testing::advance(6 * kDay);
    EXPECT_FALSE(check());
    // The clock now stands at 7 days and 4.2 seconds after the first sight: 6 days, 1 day and two
    // checks of 2.1 seconds.
    os::testing::advance(kDay);
    auto alert = check();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Like This App?");
    EXPECT_EQ(alert->message(), "Please rate it in the App Store!");
    EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"No Thanks", "Rate It Now", "Remind Me Later"}));
}

TEST_F(ZCRatingsReminderTest, RemindLaterRestartsTheWeek) {
    check();
    os::testing::advance(8 * kDay);
    auto alert = check();
    ASSERT_TRUE(alert);
    alert->pressButtonWithTitle("Remind Me Later");
    EXPECT_EQ(storedStatus("4.2.315"), ZCRating::kStatusLater);
    // Six days after the answer is still too early. The next step brings the total to a little
    // over 7 days, counted from the button press and not from the first sight.
    os::testing::advance(6 * kDay);
    EXPECT_FALSE(check());
    os::testing::advance(kDay + 10);
    EXPECT_TRUE(check());
}

TEST_F(ZCRatingsReminderTest, RatedOrNeverEndsTheVersionAndANewBuildStartsAgain) {
    struct Case {
        const char* button;
        long status;
        std::vector<std::string> opened;
    } cases[] = {
        {"Rate It Now", ZCRating::kStatusRated, {"https://store.example.com/rate"}},
        {"No Thanks", ZCRating::kStatusNever, {}},
    };
    for (const auto& c : cases) {
        // Both rounds use the same two builds, so the stored answers and opened URLs of the first
        // must be cleared before the second.
        os::UserDefaults::standardUserDefaults()->removeObjectForKey("ratings");
        os::Application::sharedApplication()->clearOpenedURLs();
        setBuild("315");
        check();
        os::testing::advance(8 * kDay);
        auto alert = check();
        ASSERT_TRUE(alert) << c.button;
        alert->pressButtonWithTitle(c.button);
        EXPECT_EQ(storedStatus("4.2.315"), c.status) << c.button;
        EXPECT_EQ(os::Application::sharedApplication()->openedURLs(), c.opened) << c.button;
        // Thirty days is well past the week, so it is the stored answer that keeps the alert away,
        // not the date.
        os::testing::advance(30 * kDay);
        EXPECT_FALSE(check()) << c.button;

        setBuild("316");
        // The new build has no status yet, so its first check only records "later" and shows
        // nothing. The old build's answer stays beside it.
        EXPECT_FALSE(check()) << c.button;
        EXPECT_EQ(storedStatus("4.2.316"), ZCRating::kStatusLater);
        EXPECT_EQ(storedStatus("4.2.315"), c.status);
    }
}

TEST_F(ZCRatingsReminderTest, AChoiceRestartsTheSharedClock) {
    setBuild("315");
    check();
    setBuild("316");
    check();
    os::testing::advance(8 * kDay);
    auto alert = check();  // 316 is due
    ASSERT_TRUE(alert);
    alert->pressButtonWithTitle("No Thanks");
    setBuild("315");
    EXPECT_FALSE(check());  // still status 1, but the shared date is new
    // One second past a full week since the answer given for 316, so 315 is due again.
    os::testing::advance(7 * kDay + 1);
    EXPECT_TRUE(check());
}

TEST_F(ZCRatingsReminderTest, MissingStoreSettingRecordsTheAnswer) {
    setBuild("315", false);
    check();
    os::testing::advance(8 * kDay);
    auto alert = check();
    ASSERT_TRUE(alert);
    alert->pressButtonWithTitle("Rate It Now");
    // The answer is stored even though there is no store address to open.
    EXPECT_EQ(storedStatus("4.2.315"), ZCRating::kStatusRated);
    EXPECT_TRUE(os::Application::sharedApplication()->openedURLs().empty());
}

TEST_F(ZCRatingsReminderTest, UnreadableStoredStateStartsAfresh) {
    auto defaults = os::UserDefaults::standardUserDefaults();
    // One value is data that is no archive, the other isn't data at all. Both must give an empty
    // rating instead of a null one.
    for (const os::Value& junk : {os::Value(os::Data{1, 2, 3}), os::Value("text")}) {
        defaults->setObjectForKey(junk, "ratings");
        auto rating = ZCRatingRepository::ratingsForVersion("4.2.315");
        ASSERT_TRUE(rating);
        EXPECT_TRUE(rating->ratings().empty());
        EXPECT_TRUE(defaults->dataForKey("ratings"));  // replaced by a readable archive
    }
}
