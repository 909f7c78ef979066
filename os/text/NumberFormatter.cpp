/*
 * Formats doubles as text and parses text back through an ICU DecimalFormat built lazily from
 * stored settings. A setter only records its value and drops the cached format; the next call that
 * needs a format builds it anew from all the settings. Getters for digits, grouping, pattern and
 * currency read the built format and so report the value in effect, while style, rounding,
 * increment and leniency come straight from the stored fields. One mutex per formatter guards
 * settings and cache alike, const calls included.
 */
#include "os/text/NumberFormatter.h"

#include <cmath>
#include <mutex>

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/fmtable.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/parsepos.h>

#include "os/text/internal/IcuSupport.h"

namespace os {

using text::detail::fromIcu;
using text::detail::toIcu;

// The optionals tell "not set" from a set 0 or false: an unset one leaves the style's or the
// pattern's own value in force.
struct NumberFormatter::Impl {
    mutable std::mutex mutex;
    Style style = Style::None;
    std::optional<Locale> explicitLocale;  // else the current locale, read at each use
    std::string pattern;
    std::string currencyCode, currencySymbol;
    std::optional<int> minFraction, maxFraction, minInteger;
    std::optional<bool> grouping;
    RoundingMode rounding = RoundingMode::HalfEven;
    double increment = 0;
    bool lenient = false;

    mutable std::unique_ptr<icu::DecimalFormat> format;  // built on first use after a change
    mutable std::string builtLocale;

    void invalidate() { format.reset(); }

    Locale locale() const { return explicitLocale ? *explicitLocale : Locale::current(); }

    // The caller must hold the mutex, since this const method may replace the cached format, and
    // the returned reference is good only until the next invalidate or rebuild. The identifier
    // check catches a change of the current locale, which no setter here sees: a format built for
    // "en_US" is rebuilt once Locale::current() says "de_DE".
    icu::DecimalFormat& built() const {
        Locale now = locale();
        if (!format || builtLocale != now.identifier()) {
            format = build(now);
            builtLocale = now.identifier();
        }
        return *format;
    }

    // Order matters here: style first, then pattern, then currency, then the explicit digit and
    // grouping settings, so that a later step overrides an earlier one.
    std::unique_ptr<icu::DecimalFormat> build(const Locale& locale) const {
        UErrorCode st = U_ZERO_ERROR;
        icu::Locale loc(locale.identifier().c_str());
        UNumberFormatStyle icuStyle = style == Style::Currency  ? UNUM_CURRENCY
                                      : style == Style::Percent ? UNUM_PERCENT
                                                                : UNUM_DECIMAL;
        std::unique_ptr<icu::NumberFormat> nf(icu::NumberFormat::createInstance(loc, icuStyle, st));
        auto* df = dynamic_cast<icu::DecimalFormat*>(nf.get());
        if (U_FAILURE(st) || !df) {
            st = U_ZERO_ERROR;
            df = new icu::DecimalFormat(icu::UnicodeString(u"0.###"), st);
        } else {
            // df points at the object nf owns, so nf must let go before f takes it over; otherwise
            // both would delete it.
            nf.release();
        }
        std::unique_ptr<icu::DecimalFormat> f(df);
        // None starts from the decimal format and strips it: in en_US 1234.5 gives "1,234.5" as
        // Decimal but "1234" as None, the tie going to the even digit.
        if (style == Style::None) {
            f->setGroupingUsed(false);
            f->setMinimumFractionDigits(0);
            f->setMaximumFractionDigits(0);
        }
        if (!pattern.empty()) {
            st = U_ZERO_ERROR;
            f->applyPattern(toIcu(pattern), st);  // a bad pattern leaves the style's format
        }
        if (!currencyCode.empty()) {
            auto code = toIcu(currencyCode);
            // A currency code has three letters; a code of any other length is ignored and the
            // format keeps its own currency.
            if (code.length() == 3) {
                st = U_ZERO_ERROR;
                f->setCurrency(code.getTerminatedBuffer(), st);
            }
        }
        // Set after the code, so an explicit symbol wins over the one that belongs to the
        // currency. The format hands out its symbols as const, hence the changed copy.
        if (!currencySymbol.empty()) {
            icu::DecimalFormatSymbols symbols(*f->getDecimalFormatSymbols());
            symbols.setSymbol(icu::DecimalFormatSymbols::kCurrencySymbol, toIcu(currencySymbol));
            f->setDecimalFormatSymbols(symbols);
        }
        if (minInteger) f->setMinimumIntegerDigits(*minInteger);
        if (minFraction) f->setMinimumFractionDigits(*minFraction);
        // ICU keeps minimum and maximum consistent by moving the other one: a maximum of 0 on a
        // currency format with two decimals also lowers its minimum to 0.
        if (maxFraction) f->setMaximumFractionDigits(*maxFraction);
        if (grouping) f->setGroupingUsed(*grouping);
        f->setRoundingMode(icuRounding(rounding));
        if (increment > 0) f->setRoundingIncrement(increment);
        f->setLenient(lenient);
        f->setParseNoExponent(true);  // "1e3" is no number here
        return f;
    }

    static icu::DecimalFormat::ERoundingMode icuRounding(RoundingMode m) {
        switch (m) {
            case RoundingMode::Ceiling: return icu::DecimalFormat::kRoundCeiling;
            case RoundingMode::Floor: return icu::DecimalFormat::kRoundFloor;
            case RoundingMode::Down: return icu::DecimalFormat::kRoundDown;
            case RoundingMode::Up: return icu::DecimalFormat::kRoundUp;
            case RoundingMode::HalfDown: return icu::DecimalFormat::kRoundHalfDown;
            case RoundingMode::HalfUp: return icu::DecimalFormat::kRoundHalfUp;
            case RoundingMode::HalfEven: break;
        }
        return icu::DecimalFormat::kRoundHalfEven;
    }
};

NumberFormatter::NumberFormatter() : impl_(std::make_unique<Impl>()) {}
NumberFormatter::~NumberFormatter() = default;

// The mutex is not recursive, so a method that holds it works on impl_ and must not call another
// public method of the formatter.
#define OS_NF_LOCK std::lock_guard lock_(impl_->mutex)

NumberFormatter::Style NumberFormatter::numberStyle() const {
    OS_NF_LOCK;
    return impl_->style;
}

// Currency, locale, rounding, increment and leniency survive a change of style; digits and
// grouping do not, so they must be set after it.
void NumberFormatter::setNumberStyle(Style style) {
    OS_NF_LOCK;
    impl_->style = style;
    impl_->pattern.clear();
    impl_->minFraction.reset();
    impl_->maxFraction.reset();
    impl_->minInteger.reset();
    impl_->grouping.reset();
    impl_->invalidate();
}

Locale NumberFormatter::locale() const {
    OS_NF_LOCK;
    return impl_->locale();
}

void NumberFormatter::setLocale(Locale locale) {
    OS_NF_LOCK;
    impl_->explicitLocale = std::move(locale);
    impl_->invalidate();
}

std::string NumberFormatter::positiveFormat() const {
    OS_NF_LOCK;
    icu::UnicodeString p;
    impl_->built().toPattern(p);
    std::string s = fromIcu(p);
    auto semi = s.find(';');  // the positive half only
    return semi == std::string::npos ? s : s.substr(0, semi);
}

void NumberFormatter::setPositiveFormat(std::string pattern) {
    OS_NF_LOCK;
    impl_->pattern = std::move(pattern);
    impl_->minFraction.reset();
    impl_->maxFraction.reset();
    impl_->minInteger.reset();
    impl_->grouping.reset();
    impl_->invalidate();
}

std::string NumberFormatter::currencyCode() const {
    OS_NF_LOCK;
    return fromIcu(icu::UnicodeString(impl_->built().getCurrency()));
}

void NumberFormatter::setCurrencyCode(std::string code) {
    OS_NF_LOCK;
    impl_->currencyCode = std::move(code);
    impl_->invalidate();
}

std::string NumberFormatter::currencySymbol() const {
    OS_NF_LOCK;
    return fromIcu(impl_->built().getDecimalFormatSymbols()->getSymbol(icu::DecimalFormatSymbols::kCurrencySymbol));
}

void NumberFormatter::setCurrencySymbol(std::string symbol) {
    OS_NF_LOCK;
    impl_->currencySymbol = std::move(symbol);
    impl_->invalidate();
}

int NumberFormatter::minimumFractionDigits() const {
    OS_NF_LOCK;
    return impl_->built().getMinimumFractionDigits();
}

// The latest call wins a conflict: with a maximum of 1, a minimum of 3 raises the maximum to 3.
void NumberFormatter::setMinimumFractionDigits(int digits) {
    OS_NF_LOCK;
    impl_->minFraction = std::max(0, digits);
    if (impl_->maxFraction && *impl_->maxFraction < *impl_->minFraction) impl_->maxFraction = impl_->minFraction;
    impl_->invalidate();
}

int NumberFormatter::maximumFractionDigits() const {
    OS_NF_LOCK;
    return impl_->built().getMaximumFractionDigits();
}

// Mirror of the minimum's rule: with a minimum of 2, a maximum of 0 lowers the minimum to 0.
void NumberFormatter::setMaximumFractionDigits(int digits) {
    OS_NF_LOCK;
    impl_->maxFraction = std::max(0, digits);
    if (impl_->minFraction && *impl_->minFraction > *impl_->maxFraction) impl_->minFraction = impl_->maxFraction;
    impl_->invalidate();
}

int NumberFormatter::minimumIntegerDigits() const {
    OS_NF_LOCK;
    return impl_->built().getMinimumIntegerDigits();
}

void NumberFormatter::setMinimumIntegerDigits(int digits) {
    OS_NF_LOCK;
    impl_->minInteger = std::max(0, digits);
    impl_->invalidate();
}

bool NumberFormatter::usesGroupingSeparator() const {
    OS_NF_LOCK;
    return impl_->built().isGroupingUsed();
}

void NumberFormatter::setUsesGroupingSeparator(bool uses) {
    OS_NF_LOCK;
    impl_->grouping = uses;
    impl_->invalidate();
}

NumberFormatter::RoundingMode NumberFormatter::roundingMode() const {
    OS_NF_LOCK;
    return impl_->rounding;
}

void NumberFormatter::setRoundingMode(RoundingMode mode) {
    OS_NF_LOCK;
    impl_->rounding = mode;
    impl_->invalidate();
}

double NumberFormatter::roundingIncrement() const {
    OS_NF_LOCK;
    return impl_->increment;
}

// Negative values and NaN fail the comparison and are stored as 0, which means off.
void NumberFormatter::setRoundingIncrement(double increment) {
    OS_NF_LOCK;
    impl_->increment = increment > 0 ? increment : 0;
    impl_->invalidate();
}

bool NumberFormatter::isLenient() const {
    OS_NF_LOCK;
    return impl_->lenient;
}

void NumberFormatter::setLenient(bool lenient) {
    OS_NF_LOCK;
    impl_->lenient = lenient;
    impl_->invalidate();
}

std::string NumberFormatter::stringFromNumber(double number) const {
    OS_NF_LOCK;
    icu::UnicodeString out;
    impl_->built().format(number, out);
    return fromIcu(out);
}

std::optional<double> NumberFormatter::numberFromString(std::string_view text) const {
    OS_NF_LOCK;
    auto u = toIcu(text);
    if (u.isEmpty()) return std::nullopt;
    icu::Formattable result;
    icu::ParsePosition pos(0);
    impl_->built().parse(u, result, pos);
    // A parse that stops early leaves the position short of the end: "12abc" stops at 2 of 5 and
    // is refused.
    if (pos.getErrorIndex() >= 0 || pos.getIndex() != u.length()) return std::nullopt;
    UErrorCode st = U_ZERO_ERROR;
    double d = result.getDouble(st);
    if (U_FAILURE(st) || !std::isfinite(d)) return std::nullopt;  // "NaN" and "∞" are no amounts
    return d;
}

#undef OS_NF_LOCK

}  // namespace os
