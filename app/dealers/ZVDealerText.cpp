/*
 * Builds dealer display texts from optional or loosely formed input, keeping no state. Ratings
 * given as text pass through a strict number parser first; unusable ratings and counts fall back
 * to zero. Hours are reshaped one day at a time and joined in week order.
 */
#include "app/dealers/ZVDealerText.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace zvdealers {

namespace {

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    std::size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        // Skipping the inserted text is what ends the loop: replacing "-" by " - " would otherwise
        // find the new dash again forever.
        at += to.size();
    }
}

constexpr const char* kDays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

}  // namespace

std::optional<double> decimalNumber(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    const char* start = text->c_str();
    while (*start == ' ' || *start == '\t') ++start;
    if (!*start) return std::nullopt;
    // Only plain decimal notation: no hexadecimal, infinity or NaN spellings.
    for (const char* p = start; *p; ++p)
        if (!(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == '-' || *p == '+' || *p == 'e' ||
              *p == 'E' || *p == ' ' || *p == '\t'))
            return std::nullopt;
    // strtod reports overflow through errno and does not clear it, so an older error would be
    // mistaken for one of its own.
    errno = 0;
    char* end = nullptr;
    double value = std::strtod(start, &end);
    if (end == start || errno == ERANGE) return std::nullopt;
    while (*end == ' ' || *end == '\t') ++end;
    // Text left after the number refuses the whole input: "1-2" stops at "-2" and gives nothing.
    if (*end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string starLine(std::optional<double> rating) {
    long filled = 0;
    // The finite check comes first because clamp lets NaN through. Then 7.2 is clamped to 5, and
    // 3.5 rounds to 4.
    if (rating && std::isfinite(*rating)) filled = static_cast<long>(std::round(std::clamp(*rating, 0.0, 5.0)));
    std::string line;
    for (long i = 0; i < 5; ++i) line += i < filled ? "\u2605" : "\u2606";
    return line;
}

std::string starLine(const std::optional<std::string>& ratingText) { return starLine(decimalNumber(ratingText)); }

std::string bracketedCount(std::optional<double> count) {
    long long n = 0;
    // The bound keeps the cast within range, and larger counts show as "(0)". Fractions are cut,
    // so 12.9 gives "(12)".
    if (count && std::isfinite(*count) && std::fabs(*count) < 1e15) n = static_cast<long long>(*count);
    return "(" + std::to_string(n) + ")";
}

std::string shapedHoursValue(const std::string& value) {
    std::string text = value;
    if (!text.empty() && text[0] == '0') text.erase(0, 1);
    for (auto& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    replaceAll(text, "am", "a");
    // This must run before the dashes are spaced, since "-0" no longer occurs afterwards.
    // "9:00a-06:00pm" becomes "9:00a-6:00pm" here.
    replaceAll(text, "-0", "-");
    replaceAll(text, "pm", "p");
    replaceAll(text, "-", " - ");
    return text;
}

std::string weekHours(const os::Dictionary& hours) {
    std::string text;
    for (const char* day : kDays) {
        const os::Value* value = hours.find(day);
        if (!value || !value->text()) continue;
        text += std::string(day) + " " + shapedHoursValue(*value->text());
        if (std::string(day) != "Sunday") text += "\n";
    }
    return text;
}

}  // namespace zvdealers
