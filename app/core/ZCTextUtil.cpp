/*
 * Converts service text for display and checks user input, without keeping state between calls.
 * Most text conversions answer nil with nil, while the display functions put a placeholder such as
 * "", "-" or "$0" in its place. Formatters and the e-mail pattern are function-local statics: the
 * first call builds them, once even if several threads arrive together, and later calls reuse
 * them. The phone check builds on the digit extraction, so both agree on what a digit is.
 */
#include "app/core/ZCTextUtil.h"

#include <cctype>

#include "app/core/NumberFormatterPrice.h"
#include "app/core/ZCDateFormats.h"
#include "os/text/DateFormatter.h"
#include "os/text/NumberFormatter.h"
#include "os/text/PercentEncoding.h"
#include "os/text/RegularExpression.h"
#include "os/text/Text.h"

namespace {

// RFC 2396 leaves these out of URIs: controls, space, non-ASCII, the delimiters and the unwise.
constexpr os::AsciiSet kUrlAllowed = os::AsciiSet::visible().removing("\"#%<>{}|\\^[]`");
constexpr os::AsciiSet kComponentAllowed = os::AsciiSet::unreserved();
// Compared with the component set, "-", "." and "~" are escaped here, while the quote, colon and
// semicolon stay.
constexpr os::AsciiSet kLegacyAllowed = os::AsciiSet::alphanumeric().adding("':;_");

// Made once, then only read.
struct DateFormatters {
    using Style = os::DateFormatter::Style;
    os::Ref<os::DateFormatter> yearMonthDay = zcdateformat::withPattern("yyyy-MM-dd");
    os::Ref<os::DateFormatter> shortDate = zcdateformat::withStyles(Style::Short, Style::None);
    // Service dates are read in the fixed data locale, so any device locale reads them alike.
    os::Ref<os::DateFormatter> serviceDate = zcdateformat::withPattern("yyyy'-'MM'-'dd", os::Locale::posix());
    os::Ref<os::DateFormatter> mediumDate = zcdateformat::withStyles(Style::Medium, Style::None);
};

const DateFormatters& dateFormatters() {
    static const DateFormatters formatters;
    return formatters;
}

const os::NumberFormatter& wholeGroupingFormatter() {
    static const os::Ref<os::NumberFormatter> formatter = [] {
        auto f = os::make<os::NumberFormatter>();
        f->setNumberStyle(os::NumberFormatter::Style::None);
        // No fraction digits means that the formatter rounds to a whole number instead of printing
        // a fraction.
        f->setMaximumFractionDigits(0);
        f->setUsesGroupingSeparator(true);
        return f;
    }();
    return *formatter;
}

const os::RegularExpression& emailPattern() {
    static const os::Ref<os::RegularExpression> pattern =
        os::RegularExpression::create("[A-Z0-9a-z\\._%+-]+@([A-Za-z0-9-]+\\.)+[A-Za-z]{2,}");
    return *pattern;
}

bool isAsciiAlphanumeric(char c) {
    // Plain ASCII ranges do not depend on the C locale and reject each byte of a multi-byte UTF-8
    // character.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Removes every "<tag>" whose tag text occurs in `scanned`, scanning it left to right.
std::string removeTags(const std::string& scanned) {
    // Positions refer to `scanned`, which never changes, and removals go to this copy, so a
    // removal cannot shift the scan.
    std::string result = scanned;
    std::size_t pos = 0;
    while (pos < scanned.size()) {
        std::size_t open = scanned.find('<', pos);
        if (open == std::string::npos) break;
        std::size_t close = scanned.find('>', open);
        if (close == std::string::npos) break;  // a "<" without ">" removes nothing
        std::string tag = scanned.substr(open, close - open);
        tag.push_back('>');
        // Removes all occurrences at once. For "<b>x</b><b>y" the first step leaves "x</b>y" and
        // the second "xy"; the later "<b>" then finds nothing more to remove.
        result = os::text::replacing(result, tag, "");
        pos = close + 1;
    }
    return result;
}

}  // namespace

std::string ZCTextUtil::flattenHTML(const os::Value& object) {
    const std::string* text = object.text();
    if (!text) return "";
    std::string html = *text;
    // Paragraph marks have to become line feeds before removeTags runs, or the paragraphs would
    // run together: "<p>One<p>Two</p>" turns into "One<p>Two</p>", then "One", a blank line and
    // "Two</p>", and finally loses the closing tag. A text that already has a line feed keeps its
    // own layout.
    if (html.find('\n') == std::string::npos) {
        if (html.size() > 2 && html[0] == '<' && (html[1] == 'p' || html[1] == 'P') && html[2] == '>')
            html.erase(0, 3);
        html = os::text::replacing(html, "<p>", "\n\n");
        html = os::text::replacing(html, "<P>", "\n\n");
        html = os::text::replacing(html, "&mdash;", "\u2014");
    }
    return os::text::trimmed(removeTags(html));
}

ZCTextUtil::Text ZCTextUtil::niceName(const Text& text) {
    if (!text) return std::nullopt;
    // Each character is replaced on its own and runs are not merged, so "A  b" with two spaces
    // gives "a--b".
    std::string s = os::text::replacing(*text, " ", "-");
    s = os::text::replacing(s, "_", "-");
    return os::text::lowercased(s);
}

ZCTextUtil::Text ZCTextUtil::legacyNiceName(const Text& text) {
    if (!text) return std::nullopt;
    std::string s;
    s.reserve(text->size());
    for (char c : *text) {
        // The cast matters because std::tolower is undefined for negative values other than EOF,
        // and char may be signed.
        if (isAsciiAlphanumeric(c)) s.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return s;
}

ZCTextUtil::Text ZCTextUtil::encodeURLComponent(const Text& text) {
    if (!text) return std::nullopt;
    return os::percentEncode(*text, kComponentAllowed);
}

std::string ZCTextUtil::encodeURL(const Text& text) {
    if (!text) return "";
    return os::percentEncode(*text, kUrlAllowed);
}

ZCTextUtil::Text ZCTextUtil::urlEncodeString(const Text& text) {
    if (!text) return std::nullopt;
    return os::percentEncode(*text, kLegacyAllowed);
}

ZCTextUtil::Text ZCTextUtil::niceNamePhoneNumber(const Text& text) {
    if (!text) return std::nullopt;
    // Splitting at everything that is not a digit leaves the runs of digits, and joining them with
    // nothing between closes the gaps.
    auto digits = os::text::splitAtCharacters(*text, [](char32_t c) { return !os::text::isDecimalDigit(c); });
    return os::text::join(digits, "");
}

std::string ZCTextUtil::formatDateAsMonthDayYear(os::Date date) {
    return dateFormatters().shortDate->stringFromDate(date);
}

std::string ZCTextUtil::formatDateAsYearMonthDay(os::Date date) {
    return dateFormatters().yearMonthDay->stringFromDate(date);
}

std::string ZCTextUtil::formatDateStringToReadableMonthDayYear(const Text& text) {
    if (!text) return "-";
    auto date = dateFormatters().serviceDate->dateFromString(*text);
    if (!date) return "-";
    return dateFormatters().mediumDate->stringFromDate(*date);
}

std::string ZCTextUtil::formatNumberAsWholeDollars(std::optional<double> number) {
    if (!number) return "$0";
    // The fallback covers a number for which the price formatter returns no text.
    return formatPrice(number).value_or("$0");
}

std::string ZCTextUtil::formatNumberAsWholeWithGrouping(std::optional<double> number) {
    if (!number) return "0";
    return wholeGroupingFormatter().stringFromNumber(*number);
}

std::string ZCTextUtil::countText(const std::string& number, const std::string& singular, const std::string& plural) {
    // Compares the text and not the value, so "1.0" takes the plural.
    return number + " " + (number == "1" ? singular : plural);
}

std::string ZCTextUtil::countText(long long count, const std::string& singular, const std::string& plural) {
    return countText(std::to_string(count), singular, plural);
}

bool ZCTextUtil::isValidEmailAddress(const Text& text) {
    return text && emailPattern().matchesWholeString(*text);
}

bool ZCTextUtil::isValidPhoneNumber(const Text& text) {
    auto digits = niceNamePhoneNumber(text);
    // Counts UTF-16 units and not bytes, as a digit outside ASCII takes several bytes in UTF-8. A
    // number written with its country code has more than ten digits and fails.
    return digits && os::text::utf16Length(*digits) == 10;
}

bool ZCTextUtil::isNumeric(const Text& text) {
    if (!text) return false;
    // Trimming takes digits off both ends, so whatever is left holds a character that is not a
    // digit: "12a34" leaves "a" and fails.
    return os::text::trimmed(*text, [](char32_t c) { return os::text::isDecimalDigit(c); }).empty();
}
