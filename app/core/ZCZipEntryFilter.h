#pragma once
// The keystroke filter of the ZIP code fields: whether a replacement (typed, pasted or a deletion)
// may go in at a position. Every rule refuses an edit that starts at or after the fifth character,
// deletions included, and takes a deletion that starts before it. A paste is judged whole and not
// cut to the field's five characters ("123456" at 0 goes in); a replacement with any other
// character than the rule's sign and digits (a letter, a blank) is refused. The rules differ in
// the numbers they take.

#include <cstddef>
#include <string_view>

namespace os {
struct TextRange;
}

class ZCZipEntryFilter {
public:
    static constexpr std::size_t kZipLength = 5;

    enum class Rule {
        // An optional sign and 1 to 18 digits, not below zero: "7", "+12", "-0", "007"; not "-5",
        // "+", or 19 digits.
        NonNegativeUpTo18Digits,
        // An optional sign and digits whose value fits a 32-bit integer and is not below zero: "+5",
        // "-00", "2147483647"; not "2147483648", "-5", "+".
        NonNegativeInt32,
        // Digits only, with a non-zero digit, or a lone "0": "0", "07", "90210"; not "00", "+1", "-1".
        PositiveDigitsOrZero,
    };

    ZCZipEntryFilter() = delete;

    static bool accepts(Rule rule, const os::TextRange& range, std::string_view replacement);
};
