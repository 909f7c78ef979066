/*
 * Masks log text in two passes over one string: first the values that follow listed keys, then
 * whatever still looks like an e-mail address. The keyed pass goes word by word, and for a listed
 * key valueRange finds the value's bounds from the separator after it. Both passes edit the string
 * in place and continue behind the inserted mask. The formatter applies them to a copy of the
 * message before an inner formatter sees it.
 */
#include "app/tracking/ZVLogMasking.h"

#include <array>
#include <cctype>

namespace {

// Entries must be lower case: isMaskedKey lowers only the incoming word, so a capital letter here
// would never match.
constexpr std::array<std::string_view, 7> kMaskedKeys = {"fname", "lname", "email", "phone", "zemvale_token",
                                                          "access_token", "password"};

// The cast matters because std::isalnum is undefined for negative values, which bytes of UTF-8
// text can have where char is signed.
bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

bool isMaskedKey(std::string_view key) {
    for (std::string_view k : kMaskedKeys) {
        if (k.size() == key.size()) {
            bool same = true;
            for (std::size_t i = 0; i < k.size() && same; ++i)
                same = std::tolower(static_cast<unsigned char>(key[i])) == k[i];
            if (same) return true;
        }
    }
    return false;
}

// After a masked key at `pos` (just past the key and its closing quote, if any): finds the
// separator and the value; returns the value's [begin, end) or nothing.
std::optional<std::pair<std::size_t, std::size_t>> valueRange(const std::string& s, std::size_t pos, bool query) {
    std::size_t i = pos;
    if (query) {
        if (i >= s.size() || s[i] != '=') return std::nullopt;
        ++i;
        std::size_t end = s.find_first_of("&# \t\r\n\"'", i);
        return std::make_pair(i, end == std::string::npos ? s.size() : end);
    }
    // "key|value" and its encoded form "key%7Cvalue", as tracking hits write their pairs.
    if (s.compare(i, 3, "%7C") == 0 || s.compare(i, 3, "%7c") == 0 || (i < s.size() && s[i] == '|')) {
        i += s[i] == '|' ? 1 : 3;
        std::size_t end = s.find_first_of(";&# \t\r\n", i);
        return std::make_pair(i, end == std::string::npos ? s.size() : end);
    }
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    if (i >= s.size() || (s[i] != '=' && s[i] != ':')) return std::nullopt;
    ++i;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    if (i < s.size() && (s[i] == '"' || s[i] == '\'')) {
        char quote = s[i];
        // A backslash takes the next character with it, so an escaped quote does not end the
        // value; without a closing quote the range runs to the end of the text.
        std::size_t begin = i + 1, j = begin;
        while (j < s.size() && s[j] != quote) j += (s[j] == '\\' && j + 1 < s.size()) ? 2 : 1;
        return std::make_pair(begin, std::min(j, s.size()));
    }
    std::size_t end = s.find_first_of(";,}&)\r\n \t", i);
    return std::make_pair(i, end == std::string::npos ? s.size() : end);
}

void maskKeyedValues(std::string& s) {
    std::size_t i = 0;
    while (i < s.size()) {
        // Only the first character of a word passes, so keys match as whole words: "user_email" is
        // read as one word and is not taken for "email".
        if (!isWordChar(s[i]) || (i > 0 && isWordChar(s[i - 1]))) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < s.size() && isWordChar(s[end])) ++end;
        std::string_view word(s.data() + i, end - i);
        if (!isMaskedKey(word)) {
            i = end;
            continue;
        }
        bool query = i > 0 && (s[i - 1] == '?' || s[i - 1] == '&');
        // For a quoted key the matching closing quote is stepped over, so that valueRange starts
        // at the separator.
        std::size_t after = end;
        if (!query && i > 0 && (s[i - 1] == '"' || s[i - 1] == '\'') && after < s.size() && s[after] == s[i - 1])
            ++after;
        auto range = valueRange(s, after, query);
        // An empty value is left as it stands, and the scan resumes right after the key.
        if (!range || range->first == range->second) {
            i = end;
            continue;
        }
        s.replace(range->first, range->second - range->first, ZVLogMasking::kMask);
        // In "email=ab&x=1" the range is 6 to 8; the text becomes "email=<masked>&x=1" and the
        // scan continues at 14, the '&'.
        i = range->first + std::char_traits<char>::length(ZVLogMasking::kMask);
    }
}

bool isLocalChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || std::string_view("._%+-").find(c) != std::string_view::npos;
}
bool isDomainChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-'; }

void maskEmailAddresses(std::string& s) {
    std::size_t at = 0;
    while ((at = s.find('@', at)) != std::string::npos) {
        std::size_t begin = at;
        while (begin > 0 && isLocalChar(s[begin - 1])) --begin;
        std::size_t end = at + 1;
        while (end < s.size() && isDomainChar(s[end])) ++end;
        while (end > at + 1 && (s[end - 1] == '.' || s[end - 1] == '-')) --end;
        std::string_view domain(s.data() + at + 1, end - at - 1);
        std::size_t dot = domain.rfind('.');
        bool looksLikeAddress = begin < at && dot != std::string_view::npos && dot > 0 && domain.size() - dot > 2;
        if (!looksLikeAddress) {
            ++at;
            continue;
        }
        s.replace(begin, end - begin, ZVLogMasking::kMask);
        at = begin + std::char_traits<char>::length(ZVLogMasking::kMask);
    }
}

}  // namespace

std::string ZVLogMasking::maskedText(std::string_view text) {
    std::string s(text);
    maskKeyedValues(s);
    maskEmailAddresses(s);
    return s;
}

std::optional<std::string> ZVMaskingLogFormatter::formatLogMessage(const os::kit::LogMessage& message) {
    os::kit::LogMessage masked = message;
    if (masked.text) masked.text = ZVLogMasking::maskedText(*masked.text);
    if (inner_) return inner_->formatLogMessage(masked);
    return masked.text;
}
