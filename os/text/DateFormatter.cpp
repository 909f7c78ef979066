/*
 * Formats and parses dates through an ICU SimpleDateFormat that is built lazily from the stored
 * settings. Setters change a setting and discard the built format; the next call that needs one
 * goes through Impl::built, which also notices when the default time zone or current locale has
 * moved on. A fixed pattern and the styles exclude each other, the one set last winning. One mutex
 * per formatter covers both settings and cache, since even const calls may rebuild the format.
 */
#include "os/text/DateFormatter.h"

#include <cmath>
#include <mutex>

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/parsepos.h>
#include <unicode/smpdtfmt.h>

#include "os/text/internal/IcuSupport.h"
#include "os/text/internal/TimeZoneImpl.h"

namespace os {

using text::detail::fromIcu;
using text::detail::toIcu;

namespace {

// None maps to kNone, which makes ICU leave out that half, so a date style alone gives no time.
icu::DateFormat::EStyle icuStyle(DateFormatter::Style s) {
    switch (s) {
        case DateFormatter::Style::Short: return icu::DateFormat::kShort;
        case DateFormatter::Style::Medium: return icu::DateFormat::kMedium;
        case DateFormatter::Style::Long: return icu::DateFormat::kLong;
        case DateFormatter::Style::Full: return icu::DateFormat::kFull;
        case DateFormatter::Style::None: break;
    }
    return icu::DateFormat::kNone;
}

// Recent locale data puts narrow no-break spaces (U+202F) and thin spaces (U+2009) in times
// ("3:04 PM"); texts here use plain spaces.
void plainSpaces(icu::UnicodeString& s) {
    s.findAndReplace(icu::UnicodeString(static_cast<UChar32>(0x202F)), icu::UnicodeString(u" "));
    s.findAndReplace(icu::UnicodeString(static_cast<UChar32>(0x2009)), icu::UnicodeString(u" "));
}

}  // namespace

// Settings come first, then the cache derived from them. The cache is mutable because const calls
// fill it. The methods here don't lock; the public methods hold the mutex when they call them.
struct DateFormatter::Impl {
    mutable std::mutex mutex;
    std::optional<std::string> pattern;
    Style dateStyle = Style::None, timeStyle = Style::None;
    std::optional<TimeZone> explicitZone;    // else the default time zone, read at each use
    std::optional<Locale> explicitLocale;    // else the current locale, read at each use
    bool lenient = false;

    mutable std::unique_ptr<icu::SimpleDateFormat> format;  // built on first use after a change
    mutable bool empty = false;                              // no format and no styles
    mutable std::optional<TimeZone> builtZone;
    mutable std::optional<Locale> builtLocale;

    TimeZone zone() const { return explicitZone ? *explicitZone : TimeZone::defaultTimeZone(); }
    Locale locale() const { return explicitLocale ? *explicitLocale : Locale::current(); }

    // Returns the cached format, rebuilt if needed, or null when the settings give none. The
    // pointer belongs to the cache and is good only while the mutex is held, as a later change may
    // free it.
    icu::SimpleDateFormat* built() const {
        TimeZone z = zone();
        Locale l = locale();
        // The zone and locale are read afresh and compared with those of the last build, so a
        // formatter without explicit ones follows a changed default. Before the first build both
        // optionals are empty and therefore differ.
        if (builtZone != z || builtLocale != l) {
            format.reset();
            empty = false;
        }
        // The empty flag remembers that a build yielded nothing, which spares a new attempt on
        // each call until a setting, the zone or the locale changes.
        if (!format && !empty) {
            builtZone = z;
            builtLocale = l;
            build(z, l);
        }
        return format.get();
    }

    void build(const TimeZone& zone, const Locale& locale) const {
        UErrorCode st = U_ZERO_ERROR;
        icu::Locale loc(locale.identifier().c_str());
        std::unique_ptr<icu::SimpleDateFormat> f;
        if (pattern) {
            f = std::make_unique<icu::SimpleDateFormat>(toIcu(*pattern), loc, st);
            if (U_FAILURE(st)) f.reset();
        } else if (dateStyle != Style::None || timeStyle != Style::None) {
            std::unique_ptr<icu::DateFormat> df(
                icu::DateFormat::createDateTimeInstance(icuStyle(dateStyle), icuStyle(timeStyle), loc));
            // ICU returns the base class, but toPattern and applyPattern belong to
            // SimpleDateFormat. The base pointer is released only once the cast has succeeded, so
            // the object has one owner throughout.
            if (auto* sdf = dynamic_cast<icu::SimpleDateFormat*>(df.get())) {
                df.release();
                f.reset(sdf);
                icu::UnicodeString p;
                f->toPattern(p);
                plainSpaces(p);
                // The spaces are replaced in the pattern rather than in the output, so formatting,
                // parsing and dateFormat all see the same plain spaces.
                f->applyPattern(p);
            }
        }
        if (!f) {
            empty = true;
            return;
        }
        // The format takes ownership of the zone passed in, hence the released clone.
        f->adoptTimeZone(zone.impl().clone().release());
        f->setLenient(lenient);
        format = std::move(f);
    }

    void invalidate() {
        format.reset();
        empty = false;
    }
};

// Holds the lock to the end of the calling method. The mutex isn't recursive, so a method using
// this must go to impl_ and not call another public method of the same formatter.
#define OS_DF_LOCK std::lock_guard lock_(impl_->mutex)

DateFormatter::DateFormatter() : impl_(std::make_unique<Impl>()) {}
DateFormatter::~DateFormatter() = default;

std::string DateFormatter::dateFormat() const {
    OS_DF_LOCK;
    // A fixed pattern is returned just as it was set, without building a format.
    if (impl_->pattern) return *impl_->pattern;
    auto* f = impl_->built();
    if (!f) return std::string();
    icu::UnicodeString p;
    f->toPattern(p);
    return fromIcu(p);
}

void DateFormatter::setDateFormat(std::string format) {
    OS_DF_LOCK;
    impl_->pattern = std::move(format);
    impl_->dateStyle = impl_->timeStyle = Style::None;
    impl_->invalidate();
}

DateFormatter::Style DateFormatter::dateStyle() const {
    OS_DF_LOCK;
    return impl_->dateStyle;
}

void DateFormatter::setDateStyle(Style style) {
    OS_DF_LOCK;
    // Needed after each changed setting: built() detects only zone and locale changes by itself.
    impl_->pattern.reset();
    impl_->dateStyle = style;
    impl_->invalidate();
}

DateFormatter::Style DateFormatter::timeStyle() const {
    OS_DF_LOCK;
    return impl_->timeStyle;
}

void DateFormatter::setTimeStyle(Style style) {
    OS_DF_LOCK;
    impl_->pattern.reset();
    impl_->timeStyle = style;
    impl_->invalidate();
}

TimeZone DateFormatter::timeZone() const {
    OS_DF_LOCK;
    return impl_->zone();
}

void DateFormatter::setTimeZone(TimeZone zone) {
    OS_DF_LOCK;
    impl_->explicitZone = std::move(zone);
    impl_->invalidate();
}

Locale DateFormatter::locale() const {
    OS_DF_LOCK;
    return impl_->locale();
}

void DateFormatter::setLocale(Locale locale) {
    OS_DF_LOCK;
    impl_->explicitLocale = std::move(locale);
    impl_->invalidate();
}

bool DateFormatter::isLenient() const {
    OS_DF_LOCK;
    return impl_->lenient;
}

void DateFormatter::setLenient(bool lenient) {
    OS_DF_LOCK;
    impl_->lenient = lenient;
    impl_->invalidate();
}

std::string DateFormatter::stringFromDate(Date date) const {
    OS_DF_LOCK;
    auto* f = impl_->built();
    // Infinite and NaN dates give an empty string instead of reaching ICU.
    if (!f || !std::isfinite(date.secondsSince1970)) return std::string();
    icu::UnicodeString out;
    f->format(date.secondsSince1970 * 1000.0, out);
    return fromIcu(out);
}

std::optional<Date> DateFormatter::dateFromString(std::string_view text) const {
    OS_DF_LOCK;
    auto* f = impl_->built();
    auto u = toIcu(text);
    if (!f || u.isEmpty()) return std::nullopt;
    icu::ParsePosition pos(0);
    UDate ms = f->parse(u, pos);
    // ICU stops at the first character it can't use and may still report success, so the end
    // position is checked too. With "yyyy-MM-dd", "2016-01-31x" stops at 10 of 11 characters and
    // is refused.
    if (pos.getErrorIndex() >= 0 || pos.getIndex() != u.length()) return std::nullopt;
    return Date{ms / 1000.0};
}

#undef OS_DF_LOCK

}  // namespace os
