#pragma once
// Text helpers on UTF-8 std::string. Lengths and ranges count UTF-16 units, as the platform does.
// Invalid UTF-8 never crashes: bad bytes read as U+FFFD where a character is needed.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "os/text/Range.h"
#include "os/text/Utf8.h"

namespace os::text {

// --- Length, normalisation, equality ---
std::size_t utf16Length(std::string_view s);
std::string normalizedNFC(std::string_view s);
std::string normalizedNFD(std::string_view s);
// Equal after canonical normalisation: "é" (U+00E9) equals "e" + U+0301. Case is kept.
bool canonicallyEqual(std::string_view a, std::string_view b);

// --- Ordering (each returns <0, 0 or >0) ---
// Plain UTF-16 code-unit order: "A" < "Z" < "a" < "b".
int compareLiteral(std::string_view a, std::string_view b);
// Unicode case folding on canonically normalised texts; diacritics still count ("e" != "é").
int compareCaseInsensitive(std::string_view a, std::string_view b);
bool equalsIgnoringCase(std::string_view a, std::string_view b);

// --- Search ---
// Literal search; an empty needle is never found.
Range rangeOf(std::string_view haystack, std::string_view needle);
// Case-insensitive search without diacritic folding ("cafe" is not in "café"); canonically
// equivalent forms match. The range is in the haystack's UTF-16 units.
Range rangeOfIgnoringCase(std::string_view haystack, std::string_view needle);
bool containsIgnoringCase(std::string_view haystack, std::string_view needle);
inline bool hasPrefix(std::string_view s, std::string_view prefix) { return s.starts_with(prefix); }
inline bool hasSuffix(std::string_view s, std::string_view suffix) { return s.ends_with(suffix); }

// --- Case ---
std::string lowercased(std::string_view s);  // full Unicode mapping, no locale rules
std::string uppercased(std::string_view s);
// Each word gets an upper-case (title-case) first character and a lower-case rest.
// Only white space (and newlines) separates words: "off white/cream" -> "Off White/cream",
// "all-wheel" -> "All-wheel", "MANUFACTURER DIRECT" -> "Manufacturer Direct".
std::string capitalized(std::string_view s);
// Upper-cases the first character only; the rest stays as it is.
std::string uppercasedFirstLetter(std::string_view s);

// --- Character classes ---
using CharacterPredicate = std::function<bool(char32_t)>;
bool isWhitespace(char32_t c);             // Unicode space separators and tab
bool isWhitespaceOrNewline(char32_t c);    // the above, plus LF, VT, FF, CR, NEL, U+2028, U+2029
bool isLowercaseLetter(char32_t c);        // Unicode Ll
bool isDecimalDigit(char32_t c);           // Unicode Nd (any script)
bool isAsciiDigit(char32_t c);             // 0-9 only
bool isLetter(char32_t c);                 // Unicode L*
bool isAlphanumeric(char32_t c);           // Unicode L*, M*, N*

// --- Trimming ---
std::string trimmed(std::string_view s);            // white space and newlines
std::string trimmedSpaces(std::string_view s);      // U+0020 only
std::string trimmed(std::string_view s, const CharacterPredicate& drop);
std::string trimmedCharacters(std::string_view s, std::string_view characters);  // any of these characters

// --- Splitting and joining ---
// At every occurrence of `separator`, keeping empty terms: split("a  b", " ") -> {"a", "", "b"}.
// An empty separator gives the whole text; an empty text gives {""}.
std::vector<std::string> split(std::string_view s, std::string_view separator);
// At every character matching `isSeparator`, keeping empty terms: split at non-digits of "(555) 1"
// gives {"", "555", "", "1"}.
std::vector<std::string> splitAtCharacters(std::string_view s, const CharacterPredicate& isSeparator);
std::string join(const std::vector<std::string>& parts, std::string_view separator);

// --- Replacing and substrings ---
// Every non-overlapping occurrence, left to right; an empty target changes nothing.
std::string replacing(std::string_view s, std::string_view target, std::string_view replacement);
std::string replacingIgnoringCase(std::string_view s, std::string_view target, std::string_view replacement);
// The text of a UTF-16 range; nullopt when the range does not lie within the text.
// A range that cuts a surrogate pair yields U+FFFD for the cut half.
std::optional<std::string> substring(std::string_view s, Range range);
// Replaces a UTF-16 range; nullopt when the range does not lie within the text.
std::optional<std::string> replacingRange(std::string_view s, Range range, std::string_view replacement);

}  // namespace os::text
