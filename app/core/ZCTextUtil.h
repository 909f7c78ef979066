#pragma once
// Service text to display text (HTML flattening, slugs, percent-escaping, phone digits, dates,
// whole-dollar and grouped numbers) and checks of user input (e-mail, phone, digits).
// Class methods only; the few shared formatters are made once and then only read.

#include <optional>
#include <string>
#include <string_view>

#include "os/base/Value.h"

class ZCTextUtil {
public:
    using Text = std::optional<std::string>;
    ZCTextUtil() = delete;

    // Plain text of an HTML snippet: a leading "<p>" dropped and "<p>"/"<P>" made blank lines and
    // "&mdash;" an em dash (only when the text has no line feed), every tag removed, trimmed.
    // "" for null or for a value that is not a text.
    static std::string flattenHTML(const os::Value& object);
    static std::string flattenHTML(const std::string& text) { return flattenHTML(os::Value(text)); }
    static std::string flattenHTML(const char* text) { return flattenHTML(os::Value(text)); }
    static std::string flattenHTML(const Text& text) { return text ? flattenHTML(*text) : std::string(); }

    // Spaces and "_" become "-", then lower case: «Grand Cherokee_SRT» -> «grand-cherokee-srt».
    static Text niceName(const Text& text);
    // Everything but A-Z, a-z, 0-9 removed, then lower case: «Grand Cherokee-SRT» -> «grandcherokeesrt».
    static Text legacyNiceName(const Text& text);

    // Percent-escaping, UTF-8 bytes as upper-case "%XX".
    // Only A-Z a-z 0-9 "-._~" stay: «a b&c» -> «a%20b%26c».
    static Text encodeURLComponent(const Text& text);
    // Only the characters a URL may not hold are escaped: «a b/c?d=e» -> «a%20b/c?d=e»,
    // «a#b» -> «a%23b»; "" for nil.
    static std::string encodeURL(const Text& text);
    // Only A-Z a-z 0-9 and "':;_" stay: «a-b.c» -> «a%2Db%2Ec».
    static Text urlEncodeString(const Text& text);

    // The decimal digits of the text: «(12) 3-4» -> «1234».
    static Text niceNamePhoneNumber(const Text& text);

    // The locale's short date, no time (US «1/5/15»), in the default time zone.
    static std::string formatDateAsMonthDayYear(os::Date date);
    // "yyyy-MM-dd" in the current locale and default time zone («2015-01-05»).
    static std::string formatDateAsYearMonthDay(os::Date date);
    // "yyyy-MM-dd" text printed as the locale's medium date (US «Jan 5, 2015»); "-" when unreadable.
    static std::string formatDateStringToReadableMonthDayYear(const Text& text);

    // Through the shared whole-dollar price formatter; "$0" for nil.
    static std::string formatNumberAsWholeDollars(std::optional<double> number);
    // Whole number with the locale's grouping (US 25000 -> «25,000», 999.6 -> «1,000»); "0" for nil.
    static std::string formatNumberAsWholeWithGrouping(std::optional<double> number);

    // A shown number and its noun, singular only when the number reads exactly "1": («1 vehicle»,
    // «0 vehicles», «1.1 miles»).
    static std::string countText(const std::string& number, const std::string& singular, const std::string& plural);
    static std::string countText(long long count, const std::string& singular, const std::string& plural);

    // The whole text is local@domain with a final part of two or more letters.
    static bool isValidEmailAddress(const Text& text);
    // Exactly ten decimal digits once everything else is removed.
    static bool isValidPhoneNumber(const Text& text);
    // Every character a decimal digit; the empty text counts, nil does not.
    static bool isNumeric(const Text& text);
};
