/*
 * Hands out the analytics session id and keeps the counts, cookies and defaults that belong to it.
 * sessionId() drives the work: it loads the stored id and activity time when none are held, tests
 * them against the timeout and, if they fail, has startSessionLocked draw an id, reset the page
 * views, raise the session count and rewrite cookies and defaults. One recursive mutex guards the
 * fields, so these methods can call each other while it is held.
 */
#include "app/core/ZCSessionManager.h"

#include <cstdio>
#include <random>

#include "app/core/ZCLocked.h"
#include "os/base/NotificationCenter.h"
#include "os/base/Singleton.h"
#include "os/device/DeviceIdentifier.h"
#include "os/net/HTTPCookie.h"
#include "os/net/HTTPCookieStorage.h"
#include "os/runtime/Clock.h"
#include "os/storage/Bundle.h"
#include "os/storage/UserDefaults.h"

namespace {

// Seeded once per process from the platform's random source: devices that start a session in
// the same second draw different ids, and the C library's generator is left alone.
std::uint32_t randomSessionNumber() {
    static std::mutex m;
    static std::mt19937 generator{std::random_device{}()};
    // Both ends are included, so an id is a decimal text from "0" to "2147483647".
    static std::uniform_int_distribution<std::uint32_t> range(0, 2147483647u);
    // The generator changes its state on each draw and is shared by the whole process, so draws
    // take turns.
    std::lock_guard lock(m);
    return range(generator);
}

}  // namespace

os::Ref<ZCSessionManager> ZCSessionManager::sharedInstance() { return os::sharedSingleton<ZCSessionManager>(); }

ZCSessionManager::ZCSessionManager() {
    auto defaults = os::UserDefaults::standardUserDefaults();
    auto stored = defaults->objectForKey(kSessionCountKey);
    if (stored && stored->isNumber()) {
        sessionCount_ = stored->integerValue();
    } else {
        sessionCount_ = 0;
        defaults->setIntegerForKey(0, kSessionCountKey);
        defaults->synchronize();
    }
    userId_ = os::DeviceIdentifier::identifier();
}

std::int64_t ZCSessionManager::sessionCount() const { return zclocked::read(mutex_, sessionCount_); }
// The setters change memory only. A count set here reaches the defaults with the next session
// start or incSessionCount, and a new user id reaches its cookie with the next syncCookies.
void ZCSessionManager::setSessionCount(std::int64_t count) { zclocked::write(mutex_, sessionCount_, count); }
std::int64_t ZCSessionManager::pageViewCount() const { return zclocked::read(mutex_, pageViewCount_); }
void ZCSessionManager::setPageViewCount(std::int64_t count) { zclocked::write(mutex_, pageViewCount_, count); }
std::string ZCSessionManager::userId() const { return zclocked::read(mutex_, userId_); }
void ZCSessionManager::setUserId(std::string userId) { zclocked::write(mutex_, userId_, std::move(userId)); }

std::string ZCSessionManager::authId() {
    std::lock_guard lock(mutex_);
    // Strictly later than the last one given out, so two reads within the clock's resolution
    // still differ.
    double now = os::Clock::now();
    // A clock that was set back ends up here as well: with 100.000005 given out last and a clock
    // at 90, the result is 100.000006.
    if (now <= lastAuthTime_) now = lastAuthTime_ + 0.000001;
    lastAuthTime_ = now;
    char seconds[64];
    std::snprintf(seconds, sizeof seconds, "%.6f", now);
    return userId_ + " + " + seconds;
}

std::string ZCSessionManager::drawSessionId() { return std::to_string(randomSessionNumber()); }

std::string ZCSessionManager::sessionId() {
    std::lock_guard lock(mutex_);
    auto defaults = os::UserDefaults::standardUserDefaults();
    if (!sId_) sId_ = defaults->stringForKey(kSessionKey);
    if (!lastActivity_) lastActivity_ = defaults->dateForKey(kActivityKey);
    double now = os::Clock::now();
    // With the last activity at 1000 the session holds while the clock is below 2800 and has
    // expired at exactly 2800. A missing id or time also counts as expired.
    bool current = sId_ && lastActivity_ && lastActivity_->secondsSince1970 + kSessionTimeout > now;
    if (!current) startSessionLocked(now);
    // Set for a kept and a new session alike, so the 1,800 seconds run from the latest read.
    lastActivity_ = os::Date{now};
    return *sId_;
}

// The caller holds mutex_. The new id has to be in sId_ before syncCookies and writeSession run,
// because both take it from there.
void ZCSessionManager::startSessionLocked(double) {
    sId_ = drawSessionId();
    pageViewCount_ = 1;
    ++sessionCount_;
    auto defaults = os::UserDefaults::standardUserDefaults();
    defaults->setIntegerForKey(sessionCount_, kSessionCountKey);
    defaults->synchronize();
    syncCookies();
    writeSession();
}

// Raises and stores the count alone; the session id, the page views and the cookies stay as they
// are.
void ZCSessionManager::incSessionCount() {
    std::int64_t count;
    {
        std::lock_guard lock(mutex_);
        count = ++sessionCount_;
    }
    auto defaults = os::UserDefaults::standardUserDefaults();
    defaults->setIntegerForKey(count, kSessionCountKey);
    defaults->synchronize();
}

void ZCSessionManager::incPageViewCount(const os::Dictionary& info) {
    os::Dictionary userInfo = info;
    {
        std::lock_guard lock(mutex_);
        ++pageViewCount_;
        // Set after the copy, so these two values replace entries of the same name in `info`,
        // while the caller's dictionary is left alone.
        userInfo.set("pageViewCount", pageViewCount_);
        userInfo.set("sessionCount", sessionCount_);
    }
    // Posted after the lock is released, so a slow observer does not hold up other threads.
    // shared_from_this needs the manager to be owned by a shared pointer and throws otherwise.
    os::NotificationCenter::defaultCenter()->post(kNotificationName, shared_from_this(), std::move(userInfo));
}

void ZCSessionManager::resetPageViewCount() {
    std::lock_guard lock(mutex_);
    pageViewCount_ = 1;
}

std::string ZCSessionManager::webDomain() {
    auto value = os::Bundle::mainBundle()->objectForInfoDictionaryKey(kWebDomainSetting);
    if (!value || !value->text() || value->text()->empty()) return {};
    const std::string& text = *value->text();
    // "a.b" becomes ".a.b", and ".a.b" stays as it is.
    return text.front() == '.' ? text : "." + text;
}

void ZCSessionManager::syncCookies() {
    std::lock_guard lock(mutex_);
    std::string domain = webDomain();
    // Without a domain every cookie would "contain" it: nothing is deleted or made.
    if (domain.empty()) return;
    auto storage = os::HTTPCookieStorage::sharedHTTPCookieStorage();
    for (const auto& cookie : storage->cookies())
        if (cookie->domain().find(domain) != std::string::npos) storage->deleteCookie(cookie);

    os::Date now = os::Clock::date();
    if (auto user = os::HTTPCookie::create("zemvale", userId_, domain, "/", now.addingTimeInterval(kUserCookieLifetime)))
        storage->setCookie(user);
    // Before the first sessionId() call there may be no id, and then only the user cookie is made.
    if (sId_) {
        if (auto session = os::HTTPCookie::create("zvw", *sId_, domain, "/", now.addingTimeInterval(kSessionTimeout)))
            storage->setCookie(session);
    }
}

void ZCSessionManager::writeSession() {
    std::lock_guard lock(mutex_);
    auto defaults = os::UserDefaults::standardUserDefaults();
    // A field that is not held leaves the value stored under its key untouched.
    if (lastActivity_) defaults->setObjectForKey(os::Value(*lastActivity_), kActivityKey);
    if (sId_) defaults->setObjectForKey(os::Value(*sId_), kSessionKey);
}
