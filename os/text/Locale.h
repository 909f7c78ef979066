#pragma once
// A locale by identifier ("en_US", "en_US_POSIX"). The current locale is process-wide and
// settable, so tests can pin it; it starts as "en_US".

#include <string>

namespace os {

class Locale {
public:
    Locale();  // the current locale
    explicit Locale(std::string identifier);

    const std::string& identifier() const { return identifier_; }
    // Formatting data of the locale.
    std::string currencyCode() const;    // "USD" for en_US; "" when the locale has none
    std::string currencySymbol() const;  // "$" for en_US
    std::string decimalSeparator() const;
    std::string groupingSeparator() const;

    static Locale current();
    static void setCurrent(Locale locale);
    static void resetCurrent();  // back to "en_US"; os::resetAllSingletons() does it too
    // Fixed, user-independent locale for reading and writing data: "en_US_POSIX".
    static Locale posix();

    bool operator==(const Locale& o) const { return identifier_ == o.identifier_; }

private:
    std::string identifier_;
};

}  // namespace os
