/*
 * Wraps ICU time zones in cheap, shareable values and keeps one process-wide default. The
 * factories build an ICU zone and pass it through makeImpl, which stores it with its name in an
 * immutable, shared Impl. The default is found on first use, kept until it is set or reset, and
 * guarded by one mutex.
 */
#include "os/text/TimeZone.h"

#include <cstdio>
#include <mutex>

#include <unicode/simpletz.h>

#include "os/base/Singleton.h"
#include "os/text/internal/IcuSupport.h"
#include "os/text/internal/TimeZoneImpl.h"

namespace os {

namespace {

// The ID is read before the zone is moved into the Impl, as `zone` is null afterwards.
std::shared_ptr<const TimeZone::Impl> makeImpl(std::unique_ptr<icu::TimeZone> zone) {
    auto impl = std::make_shared<TimeZone::Impl>();
    icu::UnicodeString id;
    zone->getID(id);
    impl->name = text::detail::fromIcu(id);
    impl->zone = std::move(zone);
    return impl;
}

// ICU answers an unrecognised ID with a special "unknown" zone rather than null, so a null check
// alone would accept any name.
bool isUnknown(const icu::TimeZone& zone) {
    icu::UnicodeString id;
    zone.getID(id);
    return id == icu::UnicodeString(UCAL_UNKNOWN_ZONE_ID, -1, icu::UnicodeString::kInvariant);
}

std::mutex& defaultMutex() {
    static std::mutex m;
    return m;
}

// Empty means not yet determined. Hold defaultMutex() for each access.
std::optional<TimeZone>& defaultZone() {
    static std::optional<TimeZone> zone;
    return zone;
}

}  // namespace

TimeZone::TimeZone() : TimeZone(defaultTimeZone()) {}

std::optional<TimeZone> TimeZone::named(std::string_view name) {
    if (name.empty()) return std::nullopt;
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(text::detail::toIcu(name)));
    if (!zone || isUnknown(*zone)) return std::nullopt;
    return TimeZone(makeImpl(std::move(zone)));
}

TimeZone TimeZone::utc() {
    // ICU owns the zone getGMT() returns, so a clone is taken for the unique_ptr to delete.
    static const TimeZone zone(makeImpl(std::unique_ptr<icu::TimeZone>(icu::TimeZone::getGMT()->clone())));
    return zone;
}

// For -28800, `total` is 28800, so hours = 8, minutes = 0 and the ID is "GMT-0800". The ID holds
// whole minutes only, while the zone's offset keeps the seconds.
TimeZone TimeZone::forSecondsFromGMT(int seconds) {
    int total = seconds < 0 ? -seconds : seconds;
    int hours = total / 3600, minutes = total / 60 % 60;
    char id[32];
    std::snprintf(id, sizeof id, "GMT%c%02d%02d", seconds < 0 ? '-' : '+', hours, minutes);
    auto zone = std::make_unique<icu::SimpleTimeZone>(seconds * 1000, icu::UnicodeString(id, -1, icu::UnicodeString::kInvariant));
    return TimeZone(makeImpl(std::move(zone)));
}

TimeZone TimeZone::system() {
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::detectHostTimeZone());
    if (!zone || isUnknown(*zone)) return utc();
    return TimeZone(makeImpl(std::move(zone)));
}

TimeZone TimeZone::defaultTimeZone() {
    std::lock_guard lock(defaultMutex());
    // system() runs under the lock, so it must not call back into the default-zone functions: the
    // mutex is not recursive.
    if (!defaultZone()) defaultZone() = system();
    return *defaultZone();
}

// The inner block releases the mutex before registering, because resetDefault locks the same
// mutex.
void TimeZone::setDefault(TimeZone zone) {
    {
        std::lock_guard lock(defaultMutex());
        defaultZone() = std::move(zone);
    }
    // Resetting the singletons between tests also puts the default zone back.
    registerSingletonReset("os.text.defaultTimeZone", &TimeZone::resetDefault);
}

void TimeZone::resetDefault() {
    std::lock_guard lock(defaultMutex());
    defaultZone().reset();
}

const std::string& TimeZone::name() const { return impl_->name; }

int TimeZone::secondsFromGMT(Date date) const {
    UErrorCode st = U_ZERO_ERROR;
    int32_t raw = 0, dst = 0;
    // ICU takes milliseconds since 1970, and `false` says the time is UTC, not local. For Los
    // Angeles in July raw is -28800000 and dst 3600000, giving -25200 seconds.
    impl_->zone->getOffset(date.secondsSince1970 * 1000.0, false, raw, dst, st);
    if (U_FAILURE(st)) return 0;
    return (raw + dst) / 1000;
}

bool TimeZone::isDaylightSavingTime(Date date) const {
    UErrorCode st = U_ZERO_ERROR;
    int32_t raw = 0, dst = 0;
    impl_->zone->getOffset(date.secondsSince1970 * 1000.0, false, raw, dst, st);
    return U_SUCCESS(st) && dst != 0;
}

// Copies share an Impl, so the pointer test settles the common case before ICU compares the zones.
bool TimeZone::operator==(const TimeZone& o) const { return impl_ == o.impl_ || *impl_->zone == *o.impl_->zone; }

}  // namespace os
