/*
 * Judges a replacement text by its characters and length, without turning it into a number, so a
 * long paste cannot overflow. accepts() checks the position first, lets deletions through, then
 * applies the rule with the digit helpers. It sees only the replacement, not the text already in
 * the field.
 */
#include "app/core/ZCZipEntryFilter.h"

#include "os/gfx/AttributedString.h"

namespace {

bool allDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// Also true for empty text, so accepts() asks allDigits() first.
bool allZeros(std::string_view digits) { return digits.find_first_not_of('0') == std::string_view::npos; }

// `digits` (all decimal digits) reads as at most 2147483647.
bool fitsInt32(std::string_view digits) {
    constexpr std::string_view kMax = "2147483647";
    std::size_t first = digits.find_first_not_of('0');
    if (first == std::string_view::npos) return true;
    std::string_view significant = digits.substr(first);
    // At equal length, text order is numeric order: "002147483648" loses its zeros, has ten digits
    // like kMax and fails on its last digit, 8 against 7.
    return significant.size() < kMax.size() || (significant.size() == kMax.size() && significant <= kMax);
}

}  // namespace

bool ZCZipEntryFilter::accepts(Rule rule, const os::TextRange& range, std::string_view replacement) {
    if (range.location >= kZipLength) return false;
    if (replacement.empty()) return true;
    if (rule == Rule::PositiveDigitsOrZero)
        return replacement == "0" || (allDigits(replacement) && !allZeros(replacement));
    const bool hasSign = replacement[0] == '+' || replacement[0] == '-';
    const bool negative = replacement[0] == '-';
    std::string_view digits = replacement.substr(hasSign ? 1 : 0);
    if (!allDigits(digits)) return false;
    if (rule == Rule::NonNegativeUpTo18Digits && digits.size() > 18) return false;
    if (rule == Rule::NonNegativeInt32 && !fitsInt32(digits)) return false;
    return !negative || allZeros(digits);
}
