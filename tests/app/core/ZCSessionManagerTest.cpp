/*
 * Exercises the session manager, which starts a session when sessionId is read and none is
 * current. A start raises the session count, sets the page view count to 1 and writes a user and a
 * session cookie; 1800 seconds without a read end the session. The id, the last activity and the
 * count are kept in the user defaults, which the tests read directly or fill with unusual values
 * beforehand. Defaults, cookies and the shared manager are process-wide, and relaunch() drops them
 * so that the next use reads stored state.
 */
#include "app/core/ZCSessionManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <thread>

#include "os/base/NotificationCenter.h"
#include "os/base/Singleton.h"
#include "os/device/DeviceIdentifier.h"
#include "os/net/HTTPCookieStorage.h"
#include "os/runtime/Clock.h"
#include "os/storage/UserDefaults.h"
#include "os/testing/Testing.h"

namespace {

// Looked up on each call, because relaunch() resets the singletons and a kept reference would
// still point to the old object.
os::Ref<os::UserDefaults> defaults() { return os::UserDefaults::standardUserDefaults(); }

// Returns the first cookie with this name, whatever its domain, or null if there is none.
os::Ref<os::HTTPCookie> cookieNamed(const std::string& name) {
    for (const auto& c : os::HTTPCookieStorage::sharedHTTPCookieStorage()->cookies())
        if (c->name() == name) return c;
    return nullptr;
}

struct PageViews {
    std::vector<os::Notification> posted;
    PageViews() {
        os::NotificationCenter::defaultCenter()->addObserver(
            this, [this](const os::Notification& n) { posted.push_back(n); }, ZCSessionManager::kNotificationName);
    }
    // The callback captures this object, so it must be removed before the object goes away.
    ~PageViews() { os::NotificationCenter::defaultCenter()->removeObserver(this); }
};

// A relaunch: defaults, cookies and singletons are read again from the sandbox.
void relaunch() {
    os::resetAllSingletons();
    // A failed ASSERT returns only from this helper; the calling test carries on with its failure
    // recorded.
    ASSERT_TRUE(os::testing::waitForIdle());
}

}  // namespace

TEST(ZCSessionManager, FirstLaunchStartsSessionOneWithCookies) {
    auto manager = os::make<ZCSessionManager>();
    // Creating the manager stores a count of 0 but starts no session; that waits for the first
    // read of sessionId.
    EXPECT_EQ(defaults()->objectForKey("sessionCount"), os::Value(0));
    EXPECT_EQ(manager->pageViewCount(), 0);
    EXPECT_EQ(manager->userId(), os::DeviceIdentifier::identifier());

    std::string id = manager->sessionId();
    EXPECT_FALSE(id.empty());
    // The id is a decimal number without leading zeros, from 0 to 2147483647, the largest signed
    // 32-bit value.
    EXPECT_TRUE(id == "0" || id.front() != '0');
    auto number = std::stoll(id);
    EXPECT_GE(number, 0);
    EXPECT_LE(number, 2147483647);
    EXPECT_EQ(manager->sessionCount(), 1);
    EXPECT_EQ(manager->pageViewCount(), 1);
    EXPECT_EQ(defaults()->objectForKey("sessionCount"), os::Value(1));
    EXPECT_EQ(defaults()->stringForKey("zvwSession"), id);
    EXPECT_FALSE(defaults()->objectForKey("zvwActivity"));  // no activity was held at the start

    auto user = cookieNamed("zemvale"), session = cookieNamed("zvw");
    ASSERT_TRUE(user && session);
    EXPECT_EQ(user->value(), manager->userId());
    EXPECT_EQ(session->value(), id);
    EXPECT_EQ(user->domain(), ".zemvale.com");
    EXPECT_EQ(user->path(), "/");
    // The user cookie lasts 365 days (365 * 86400 = 31536000 seconds), the session cookie 1800
    // seconds, the same as the idle limit.
    EXPECT_DOUBLE_EQ(user->expiresDate()->secondsSince1970, os::Clock::now() + 31536000);
    EXPECT_DOUBLE_EQ(session->expiresDate()->secondsSince1970, os::Clock::now() + 1800);

    EXPECT_EQ(manager->sessionId(), id);  // current: no second start
    EXPECT_EQ(manager->sessionCount(), 1);
}

TEST(ZCSessionManager, PageViewsPostCountsOnTheCallingThread) {
    auto manager = os::make<ZCSessionManager>();
    PageViews views;
    manager->sessionId();
    // The caller's own entries are passed on, but "pageViewCount" is replaced by the manager's
    // number. Only one notice is expected, so starting the session posts none.
    manager->incPageViewCount(os::Dictionary{{"zvwpg", "home"}, {"pageViewCount", "stale"}});
    ASSERT_EQ(views.posted.size(), 1u);
    const auto& n = views.posted[0];
    EXPECT_EQ(n.object.get(), manager.get());
    EXPECT_EQ(n.userInfo.get("zvwpg"), os::Value("home"));
    EXPECT_EQ(n.userInfo.get("pageViewCount"), os::Value(2));  // the start set 1, the view adds 1
    EXPECT_EQ(n.userInfo.get("sessionCount"), os::Value(1));

    manager->resetPageViewCount();
    // A reset goes to 1, the same value that a session start sets, not to 0.
    EXPECT_EQ(manager->pageViewCount(), 1);
}

TEST(ZCSessionManager, ExpiresAfter1800SecondsWithoutARead) {
    auto manager = os::make<ZCSessionManager>();
    std::string first = manager->sessionId();
    os::testing::advance(1799);
    EXPECT_EQ(manager->sessionId(), first);
    // By now 3598 seconds have passed since the start, yet the session is current because the read
    // at 1799 restarted the period.
    os::testing::advance(1799);  // counted from the last read
    EXPECT_EQ(manager->sessionId(), first);
    EXPECT_EQ(manager->sessionCount(), 1);
    // Exactly 1800 seconds is already too late; 1799 was still in time.
    os::testing::advance(1800);
    std::string second = manager->sessionId();
    EXPECT_EQ(manager->sessionCount(), 2);
    EXPECT_EQ(manager->pageViewCount(), 1);
    EXPECT_EQ(cookieNamed("zvw")->value(), second);
    // The start wrote the previous activity with the new id.
    EXPECT_EQ(defaults()->stringForKey("zvwSession"), second);
    EXPECT_EQ(defaults()->dateForKey("zvwActivity")->secondsSince1970, os::Clock::now() - 1800);
}

TEST(ZCSessionManager, RelaunchKeepsARecentSessionAndCountsAfterALateOne) {
    std::string id, user;
    {
        // The inner block releases this reference before relaunch() resets the singletons.
        auto manager = ZCSessionManager::sharedInstance();
        id = manager->sessionId();
        user = manager->userId();
        os::testing::advance(60);
        // This read moves the last activity to 60 seconds, and writeSession below stores it, so
        // the next launch counts from here.
        manager->sessionId();
        defaults()->synchronize();
        manager->writeSession();
    }
    relaunch();
    os::testing::advance(1000);
    {
        auto manager = ZCSessionManager::sharedInstance();
        PageViews views;
        EXPECT_EQ(manager->sessionId(), id);
        EXPECT_EQ(manager->userId(), user);  // the installation's identifier is kept
        EXPECT_EQ(manager->sessionCount(), 1);
        // The page view count isn't carried over a relaunch, even though the session goes on, so
        // the next view is number 1.
        EXPECT_EQ(manager->pageViewCount(), 0);
        manager->incPageViewCount({});
        EXPECT_EQ(views.posted.at(0).userInfo.get("pageViewCount"), os::Value(1));
        EXPECT_EQ(cookieNamed("zvw")->value(), id);  // the cookie store came back from its file
        manager->writeSession();
    }
    relaunch();
    os::testing::advance(1800);
    auto manager = ZCSessionManager::sharedInstance();
    // Reading the count doesn't start a session, even after the old one has run out; the sessionId
    // read below does.
    EXPECT_EQ(manager->sessionCount(), 1);
    manager->sessionId();
    EXPECT_EQ(manager->sessionCount(), 2);
    EXPECT_EQ(defaults()->objectForKey("sessionCount"), os::Value(2));
}

TEST(ZCSessionManager, StoredValuesOfTheWrongKindCountAsMissing) {
    // Each stored value has the wrong type: text for the count, a number for the id and text for
    // the date. The count is rewritten as 0, and the number isn't converted into an id.
    defaults()->setObjectForKey(os::Value("seven"), "sessionCount");
    defaults()->setObjectForKey(os::Value(12345), "zvwSession");
    defaults()->setObjectForKey(os::Value("yesterday"), "zvwActivity");
    auto manager = os::make<ZCSessionManager>();
    EXPECT_EQ(manager->sessionCount(), 0);
    EXPECT_EQ(defaults()->objectForKey("sessionCount"), os::Value(0));
    EXPECT_NE(manager->sessionId(), "12345");
    EXPECT_EQ(manager->sessionCount(), 1);
}

TEST(ZCSessionManager, SessionsStartedInOneSecondGetDifferentIdsAndLeaveTheCGeneratorAlone) {
    // With the same seed, rand() must return the same first value again. If making an id drew from
    // the C generator or seeded it, the comparison after the loop would fail.
    std::srand(7);
    int expected = std::rand();
    std::srand(7);
    std::set<std::string> ids;
    for (int i = 0; i < 20; ++i) {
        // Without a stored id each new manager has to start its own session.
        defaults()->removeObjectForKey("zvwSession");
        ids.insert(os::make<ZCSessionManager>()->sessionId());  // another device, the same second
    }
    EXPECT_EQ(std::rand(), expected);
    // Random ids may repeat, so one collision among the 20 is accepted.
    EXPECT_GE(ids.size(), 19u);
}

TEST(ZCSessionManager, CookieRewriteDeletesOnlyTheWebDomainsCookies) {
    auto storage = os::HTTPCookieStorage::sharedHTTPCookieStorage();
    os::Date later = os::Clock::date().addingTimeInterval(86400);
    // This cookie belongs to a host inside the web domain and the next one to another domain. Only
    // the first may go, and the manager's own cookies must be present after the deletion.
    storage->setCookie(os::HTTPCookie::create("page", "1", "www.zemvale.com", "/", later));
    storage->setCookie(os::HTTPCookie::create("other", "1", ".example.test", "/", later));
    auto manager = os::make<ZCSessionManager>();
    manager->sessionId();
    EXPECT_FALSE(cookieNamed("page"));
    EXPECT_TRUE(cookieNamed("other"));
    EXPECT_TRUE(cookieNamed("zemvale"));
}

TEST(ZCSessionManager, AuthIdDiffersOnEveryRead) {
    auto manager = os::make<ZCSessionManager>();
    // A fixed user id gives the prefix a known length: "DEVICE" and " + " make 9 characters, which
    // is where the seconds begin.
    manager->setUserId("DEVICE");
    std::string a = manager->authId(), b = manager->authId();
    EXPECT_NE(a, b);
    EXPECT_EQ(a.rfind("DEVICE + ", 0), 0u);
    std::string seconds = a.substr(9);
    EXPECT_NEAR(std::stod(seconds), os::Clock::now(), 0.001);
    EXPECT_EQ(seconds.size() - seconds.find('.'), 7u);  // six fraction digits
}

TEST(ZCSessionManager, ConcurrentFirstReadsStartOneSession) {
    auto manager = os::make<ZCSessionManager>();
    std::vector<std::string> seen(8);
    std::vector<std::thread> threads;
    // Each thread writes its own element of a vector already sized, so no lock is needed here. The
    // index is captured by value because the loop goes on changing it.
    for (int i = 0; i < 8; ++i) threads.emplace_back([&, i] { seen[i] = manager->sessionId(); });
    for (auto& t : threads) t.join();
    // Checking for a current session and starting one must act as a single step; otherwise two
    // threads could each start one and the count would pass 1.
    EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()).size(), 1u);
    EXPECT_EQ(manager->sessionCount(), 1);
}
