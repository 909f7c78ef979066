/*
 * Text operations on UTF-8 strings, done along two paths. Work that needs positions,
 * normalisation, case mapping or case folding converts to an ICU UTF-16 string and back, so ranges
 * come out in UTF-16 units. Trimming, splitting and capitalizing decode code points with their
 * byte spans and slice the original bytes, which leaves untouched characters exactly as they were.
 * Case-insensitive search folds the haystack while recording where each folded unit came from,
 * then maps a match back to the source. The functions share no mutable state and need no call
 * order.
 */
#include "os/text/Text.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include "os/text/internal/IcuSupport.h"

namespace os::text {

using detail::fromIcu;
using detail::toIcu;

namespace {

// One decoded character of a UTF-8 text: its code point (U+FFFD for a bad byte) and byte span.
struct CodePoint {
    char32_t c;
    std::size_t begin, end;
};

// Calls `f` for each character in order until it returns false. U8_NEXT moves `i` past the
// character, or past an ill-formed sequence with a negative `c`, so the loop always advances and
// the spans join up without gaps.
template <class F> void forEachCodePoint(std::string_view s, F&& f) {
    const auto* p = reinterpret_cast<const uint8_t*>(s.data());
    int32_t n = static_cast<int32_t>(s.size());
    int32_t i = 0;
    while (i < n) {
        int32_t start = i;
        UChar32 c;
        U8_NEXT(p, i, n, c);
        if (c < 0) c = 0xFFFD;
        if (!f(CodePoint{static_cast<char32_t>(c), static_cast<std::size_t>(start), static_cast<std::size_t>(i)}))
            return;
    }
}

std::vector<CodePoint> codePoints(std::string_view s) {
    std::vector<CodePoint> out;
    // Each character takes at least one byte, so the byte count is an upper bound and the vector
    // does not reallocate.
    out.reserve(s.size());
    forEachCodePoint(s, [&](const CodePoint& cp) {
        out.push_back(cp);
        return true;
    });
    return out;
}

// ICU owns this shared instance, so it is handed out by reference and must not be deleted.
const icu::Normalizer2& nfc() {
    UErrorCode st = U_ZERO_ERROR;
    return *icu::Normalizer2::getNFCInstance(st);
}

const icu::Normalizer2& nfd() {
    UErrorCode st = U_ZERO_ERROR;
    return *icu::Normalizer2::getNFDInstance(st);
}

// If ICU reports an error the text comes back unnormalised, so callers need no failure path of
// their own.
icu::UnicodeString normalize(const icu::Normalizer2& n, const icu::UnicodeString& s) {
    UErrorCode st = U_ZERO_ERROR;
    icu::UnicodeString out = n.normalize(s, st);
    return U_SUCCESS(st) ? out : s;
}

int sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// Decomposed (NFD) and case-folded copy of `s` with, for each folded unit, the original span
// [begin, end) it came from.
struct Folded {
    icu::UnicodeString text;
    std::vector<int32_t> begin, end;
};

// Works one code point at a time so that each folded unit can be traced to its source. "É"
// (U+00C9) at index 0 gives two units, "e" and U+0301, both with the span [0, 1). `begin` and
// `end` stay as long as `text`, and `begin` never decreases, which findFolded relies on when it
// skips to `from`.
Folded fold(const icu::UnicodeString& s) {
    Folded f;
    int32_t i = 0, n = s.length();
    while (i < n) {
        int32_t start = i;
        UChar32 c = s.char32At(i);
        i += U16_LENGTH(c);
        icu::UnicodeString one = normalize(nfd(), icu::UnicodeString(c));
        one.foldCase(U_FOLD_CASE_DEFAULT);
        f.text.append(one);
        for (int32_t k = 0; k < one.length(); ++k) {
            f.begin.push_back(start);
            f.end.push_back(i);
        }
    }
    return f;
}

// First case-insensitive occurrence of `needle` in `hay` at or after UTF-16 index `from`,
// aligned on whole characters of the haystack.
Range findFolded(const Folded& hay, const icu::UnicodeString& foldedNeedle, int32_t from) {
    // A match must not cut a source character that folds to several units. "ß" folds to "ss" with
    // both units at source 0: searching for "s" fails the end test at unit 0 and the start test at
    // unit 1, while "ss" matches and gives location 0, length 1.
    int32_t m = foldedNeedle.length();
    if (m == 0) return {};
    int32_t n = hay.text.length();
    // First folded unit whose source starts at or after `from`.
    int32_t k = 0;
    while (k < n && hay.begin[k] < from) ++k;
    while (k <= n - m) {
        int32_t at = hay.text.indexOf(foldedNeedle, k);
        if (at < 0) return {};
        int32_t last = at + m - 1;
        bool startAligned = at == 0 || hay.begin[at - 1] != hay.begin[at];
        // A combining mark after the match belongs to its last character: "cafe" is not in "café".
        bool endAligned = last + 1 == n || (hay.begin[last + 1] != hay.begin[last] &&
                                            !(U_GET_GC_MASK(hay.text.char32At(last + 1)) & U_GC_M_MASK));
        if (startAligned && endAligned)
            return {static_cast<std::size_t>(hay.begin[at]), static_cast<std::size_t>(hay.end[last] - hay.begin[at])};
        // Resume one unit further rather than after the rejected match, because a valid match may
        // overlap it.
        k = at + 1;
    }
    return {};
}

// Title case differs from upper case for some characters: U+01C6 becomes U+01C5, not U+01C4. This
// mapping is one to one, so "ß" stays as it is.
std::string titleFirst(char32_t c) {
    icu::UnicodeString u(static_cast<UChar32>(u_totitle(static_cast<UChar32>(c))));
    return fromIcu(u);
}

}  // namespace

std::size_t utf16Length(std::string_view s) {
    std::size_t n = 0;
    forEachCodePoint(s, [&](const CodePoint& cp) {
        // Code points above U+FFFF need a surrogate pair: "a" followed by U+1F600 counts 1 + 2 =
        // 3.
        n += cp.c > 0xFFFF ? 2 : 1;
        return true;
    });
    return n;
}

std::string normalizedNFC(std::string_view s) { return fromIcu(normalize(nfc(), toIcu(s))); }
std::string normalizedNFD(std::string_view s) { return fromIcu(normalize(nfd(), toIcu(s))); }

bool canonicallyEqual(std::string_view a, std::string_view b) {
    // Identical bytes are equal without the cost of two conversions.
    if (a == b) return true;
    return normalize(nfd(), toIcu(a)) == normalize(nfd(), toIcu(b));
}

int compareLiteral(std::string_view a, std::string_view b) {
    // Comparing the UTF-8 bytes would order some texts differently: U+1F600 starts with the unit
    // D83D and so sorts before U+FF5E here, but after it by bytes.
    return sign(toIcu(a).compare(toIcu(b)));
}

int compareCaseInsensitive(std::string_view a, std::string_view b) {
    return sign(normalize(nfd(), toIcu(a)).caseCompare(normalize(nfd(), toIcu(b)), U_FOLD_CASE_DEFAULT));
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) { return compareCaseInsensitive(a, b) == 0; }

// Searches the converted text because a byte offset would be wrong for callers: "!" in "é!" (with
// U+00E9) is at byte 2 but at UTF-16 index 1.
Range rangeOf(std::string_view haystack, std::string_view needle) {
    if (needle.empty()) return {};
    auto h = toIcu(haystack);
    int32_t at = h.indexOf(toIcu(needle));
    if (at < 0) return {};
    return {static_cast<std::size_t>(at), static_cast<std::size_t>(toIcu(needle).length())};
}

// Applies the same two steps as fold(), NFD and then case folding with the same option; if they
// differed, the units of needle and haystack would no longer compare equal.
static icu::UnicodeString foldedNeedle(std::string_view needle) {
    auto n = normalize(nfd(), toIcu(needle));
    n.foldCase(U_FOLD_CASE_DEFAULT);
    return n;
}

Range rangeOfIgnoringCase(std::string_view haystack, std::string_view needle) {
    auto n = foldedNeedle(needle);
    return findFolded(fold(toIcu(haystack)), n, 0);
}

bool containsIgnoringCase(std::string_view haystack, std::string_view needle) {
    return rangeOfIgnoringCase(haystack, needle).found();
}

std::string lowercased(std::string_view s) {
    auto u = toIcu(s);
    // The root locale keeps the result the same on every host; under Turkish rules "I" would not
    // become "i".
    u.toLower(icu::Locale::getRoot());
    return fromIcu(u);
}

std::string uppercased(std::string_view s) {
    auto u = toIcu(s);
    u.toUpper(icu::Locale::getRoot());
    return fromIcu(u);
}

std::string capitalized(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    auto cps = codePoints(s);
    std::size_t i = 0;
    // Each pass copies one white-space character unchanged or handles one whole word, the
    // characters [i, j).
    while (i < cps.size()) {
        if (isWhitespaceOrNewline(cps[i].c)) {
            out.append(s.substr(cps[i].begin, cps[i].end - cps[i].begin));
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (j < cps.size() && !isWhitespaceOrNewline(cps[j].c)) ++j;
        out += titleFirst(cps[i].c);
        std::size_t restBegin = cps[i].end, restEnd = cps[j - 1].end;
        // The rest is lower-cased in one call, not per character, because some mappings depend on
        // their neighbours, such as the Greek final sigma. For a one-letter word the slice is
        // empty.
        out += lowercased(s.substr(restBegin, restEnd - restBegin));
        i = j;
    }
    return out;
}

std::string uppercasedFirstLetter(std::string_view s) {
    if (s.empty()) return std::string();
    CodePoint first{};
    forEachCodePoint(s, [&](const CodePoint& cp) {
        first = cp;
        return false;
    });
    // This uses the full mapping, which can lengthen the text: "ßa" becomes "SSa". `first.end` is
    // a byte offset on a character boundary, so the tail is copied intact.
    return uppercased(s.substr(0, first.end)) + std::string(s.substr(first.end));
}

// Tab is a control character in Unicode, not a space separator, so it needs its own test.
bool isWhitespace(char32_t c) { return c == '\t' || u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR; }

bool isWhitespaceOrNewline(char32_t c) {
    // These are control characters too, so the category test below would miss them.
    if ((c >= 0x09 && c <= 0x0D) || c == 0x85) return true;
    auto t = u_charType(static_cast<UChar32>(c));
    return t == U_SPACE_SEPARATOR || t == U_LINE_SEPARATOR || t == U_PARAGRAPH_SEPARATOR;
}

bool isLowercaseLetter(char32_t c) { return u_charType(static_cast<UChar32>(c)) == U_LOWERCASE_LETTER; }
bool isDecimalDigit(char32_t c) { return u_charType(static_cast<UChar32>(c)) == U_DECIMAL_DIGIT_NUMBER; }
bool isAsciiDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool isLetter(char32_t c) { return u_isalpha(static_cast<UChar32>(c)); }

bool isAlphanumeric(char32_t c) {
    auto mask = U_GET_GC_MASK(static_cast<UChar32>(c));
    return (mask & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0;
}

std::string trimmed(std::string_view s) { return trimmed(s, isWhitespaceOrNewline); }

std::string trimmedSpaces(std::string_view s) {
    // A byte search is enough, as 0x20 never occurs inside a multi-byte UTF-8 character.
    std::size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return std::string();
    std::size_t e = s.find_last_not_of(' ');
    return std::string(s.substr(b, e - b + 1));
}

// Narrows [b, e) from both ends and slices the original bytes, so characters inside the text
// survive even if `drop` matches them. For "  a b " with spaces dropped, b = 2 and e = 5, giving
// "a b".
std::string trimmed(std::string_view s, const CharacterPredicate& drop) {
    auto cps = codePoints(s);
    std::size_t b = 0, e = cps.size();
    while (b < e && drop(cps[b].c)) ++b;
    while (e > b && drop(cps[e - 1].c)) --e;
    // Covers an empty text and one dropped entirely; `cps[b]` and `cps[e - 1]` below need at least
    // one kept character.
    if (b == e) return std::string();
    return std::string(s.substr(cps[b].begin, cps[e - 1].end - cps[b].begin));
}

std::string trimmedCharacters(std::string_view s, std::string_view characters) {
    // Decoded once, since the predicate runs for each character tested. Matching is by code point,
    // so a multi-byte character in `characters` is one member, not several bytes.
    auto set = codePoints(characters);
    return trimmed(s, [&](char32_t c) {
        for (const auto& cp : set)
            if (cp.c == c) return true;
        return false;
    });
}

std::vector<std::string> split(std::string_view s, std::string_view separator) {
    std::vector<std::string> out;
    // An empty separator would match at `start` each time without moving it, and the loop would
    // not end.
    if (separator.empty()) {
        out.emplace_back(s);
        return out;
    }
    std::size_t start = 0;
    while (true) {
        std::size_t at = s.find(separator, start);
        if (at == std::string_view::npos) break;
        out.emplace_back(s.substr(start, at - start));
        start = at + separator.size();
    }
    // The remainder is added even when empty: "a,b," split at "," leaves start = 4, the text's
    // length, and gives {"a", "b", ""}.
    out.emplace_back(s.substr(start));
    return out;
}

std::vector<std::string> splitAtCharacters(std::string_view s, const CharacterPredicate& isSeparator) {
    std::vector<std::string> out;
    std::size_t start = 0;
    forEachCodePoint(s, [&](const CodePoint& cp) {
        if (isSeparator(cp.c)) {
            out.emplace_back(s.substr(start, cp.begin - start));
            start = cp.end;
        }
        return true;
    });
    // Text after the last separator, or the whole text if none matched; `start` is at most the
    // size, so substr accepts it.
    out.emplace_back(s.substr(start));
    return out;
}

std::string join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out += separator;
        out += parts[i];
    }
    return out;
}

std::string replacing(std::string_view s, std::string_view target, std::string_view replacement) {
    // An empty target would match forever at the same place.
    if (target.empty()) return std::string(s);
    std::string out;
    std::size_t start = 0;
    while (true) {
        std::size_t at = s.find(target, start);
        if (at == std::string_view::npos) break;
        out.append(s.substr(start, at - start));
        out.append(replacement);
        // Continues after the match in the source, so inserted text is not searched again:
        // replacing "a" with "aa" in "aba" gives "aabaa" and ends.
        start = at + target.size();
    }
    out.append(s.substr(start));
    return out;
}

// Searches the folded copy but copies from `u`, so text outside the matches keeps its case and
// form. Replacing "SS" with "x" in "Maß!": the folded text is "mass!", the match maps back to
// location 2, length 1, and the result is "Max!".
std::string replacingIgnoringCase(std::string_view s, std::string_view target, std::string_view replacement) {
    auto needle = foldedNeedle(target);
    if (needle.isEmpty()) return std::string(s);
    auto u = toIcu(s);
    auto hay = fold(u);
    auto repl = toIcu(replacement);
    icu::UnicodeString out;
    int32_t pos = 0;
    while (true) {
        Range r = findFolded(hay, needle, pos);
        if (!r.found()) break;
        auto loc = static_cast<int32_t>(r.location);
        out.append(u, pos, loc - pos);
        out.append(repl);
        // A match covers at least one source character, so `pos` moves forward each time and
        // matches cannot overlap.
        pos = loc + static_cast<int32_t>(r.length);
    }
    out.append(u, pos, u.length() - pos);
    return fromIcu(out);
}

std::optional<std::string> substring(std::string_view s, Range range) {
    auto u = toIcu(s);
    auto len = static_cast<std::size_t>(u.length());
    // Written as a subtraction because `location + length` could wrap around for huge values. A
    // location equal to the length is allowed with length 0 and gives an empty text.
    if (range.location > len || range.length > len - range.location) return std::nullopt;
    // The temporary substring only aliases `u`'s buffer, so it is converted while `u` is still
    // alive.
    return fromIcu(u.tempSubString(static_cast<int32_t>(range.location), static_cast<int32_t>(range.length)));
}

std::optional<std::string> replacingRange(std::string_view s, Range range, std::string_view replacement) {
    auto u = toIcu(s);
    auto len = static_cast<std::size_t>(u.length());
    if (range.location > len || range.length > len - range.location) return std::nullopt;
    // A range of length 0 inserts the replacement at its location.
    u.replace(static_cast<int32_t>(range.location), static_cast<int32_t>(range.length), toIcu(replacement));
    return fromIcu(u);
}

}  // namespace os::text
