/*
 * Keeps the process-wide current locale and answers questions about a locale's currency and
 * separators from ICU data. A Locale holds just an identifier; the ICU objects are made anew for
 * each query. The current identifier is shared state, reached under one mutex by current,
 * setCurrent and resetCurrent.
 */
#include "os/text/Locale.h"

#include <mutex>

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>
#include <unicode/ucurr.h>

#include "os/base/Singleton.h"
#include "os/text/internal/IcuSupport.h"

namespace os {

namespace {

constexpr const char* kDefaultIdentifier = "en_US";

// A function-local static is created on first use, so the mutex is ready even for calls made
// during static initialisation.
std::mutex& currentMutex() {
    static std::mutex m;
    return m;
}

std::string& currentIdentifier() {
    static std::string id = kDefaultIdentifier;
    return id;
}

std::string symbol(const std::string& identifier, icu::DecimalFormatSymbols::ENumberFormatSymbol which) {
    UErrorCode st = U_ZERO_ERROR;
    icu::DecimalFormatSymbols symbols(icu::Locale(identifier.c_str()), st);
    if (U_FAILURE(st)) return std::string();
    return text::detail::fromIcu(symbols.getSymbol(which));
}

}  // namespace

// Copies the current identifier at construction; a later setCurrent doesn't alter existing
// objects.
Locale::Locale() : identifier_(current().identifier_) {}
Locale::Locale(std::string identifier) : identifier_(std::move(identifier)) {}

std::string Locale::currencyCode() const {
    UErrorCode st = U_ZERO_ERROR;
    // Room for a three-letter currency code and its terminating null.
    UChar code[4] = {};
    int32_t n = ucurr_forLocale(identifier_.c_str(), code, 4, &st);
    if (U_FAILURE(st) || n <= 0) return std::string();
    return text::detail::fromIcu(icu::UnicodeString(code, n));
}

std::string Locale::currencySymbol() const { return symbol(identifier_, icu::DecimalFormatSymbols::kCurrencySymbol); }
std::string Locale::decimalSeparator() const {
    return symbol(identifier_, icu::DecimalFormatSymbols::kDecimalSeparatorSymbol);
}
std::string Locale::groupingSeparator() const {
    return symbol(identifier_, icu::DecimalFormatSymbols::kGroupingSeparatorSymbol);
}

Locale Locale::current() {
    std::lock_guard lock(currentMutex());
    // Must name the identifier: the default constructor calls current() and would recurse.
    return Locale(currentIdentifier());
}

void Locale::setCurrent(Locale locale) {
    {
        // The inner block frees the mutex before the reset is registered, as resetCurrent takes
        // the same non-recursive mutex.
        std::lock_guard lock(currentMutex());
        currentIdentifier() = std::move(locale.identifier_);
    }
    // Resetting the singletons between tests also puts the locale back.
    registerSingletonReset("os.text.currentLocale", &Locale::resetCurrent);
}

void Locale::resetCurrent() {
    std::lock_guard lock(currentMutex());
    currentIdentifier() = kDefaultIdentifier;
}

Locale Locale::posix() { return Locale("en_US_POSIX"); }

}  // namespace os
