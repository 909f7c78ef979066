/*
 * Turns reply texts of the form "title:::value" into a title and a number, in such a way that a
 * malformed text still gives a usable result instead of an error. readList passes the texts of a
 * list to read, which cuts at the separators and leaves the number to leadingInteger. A value that
 * cannot be read ends as -1, the same as one that is missing.
 */
#include "app/research/safety/ZHRatingString.h"

#include <climits>

namespace {

// A leading integer after blanks, saturated to 32 bits; nullopt without a digit.
std::optional<std::int32_t> leadingInteger(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
    long long n = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        n = n * 10 + (text[i] - '0');
        // Clamping on each digit keeps n * 10 within long long however long the number is. The
        // bound is one above INT_MAX so that "-2147483648" still comes out exactly after the
        // negation.
        if (n > static_cast<long long>(INT_MAX) + 1) n = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) n = -n;
    if (n > INT_MAX) n = INT_MAX;
    return static_cast<std::int32_t>(n);
}

}  // namespace

ZHRatingString ZHRatingString::read(const std::string& text) {
    static const std::string kSeparator = ":::";
    ZHRatingString r;
    auto at = text.find(kSeparator);
    if (at == std::string::npos) {
        r.title = text;
        return r;
    }
    r.title = text.substr(0, at);
    auto rest = text.substr(at + kSeparator.size());
    auto next = rest.find(kSeparator);
    // Text after a second separator is dropped: "Front:::3:::x" leaves "3" and gives 3, while
    // "Front:::" leaves nothing and gives -1.
    if (next != std::string::npos) rest.resize(next);
    r.value = leadingInteger(rest).value_or(-1);
    return r;
}

std::vector<ZHRatingString> ZHRatingString::readList(const os::Array& list) {
    std::vector<ZHRatingString> out;
    for (const auto& element : list)
        if (const auto* text = element.text()) out.push_back(read(*text));
    return out;
}
