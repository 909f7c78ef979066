/*
 * Wraps a compiled ICU pattern and turns its matches into ranges and texts. create() compiles the
 * pattern and reports a bad one as an error. The searching methods convert the text to UTF-16 and
 * go through eachMatch, which hands each hit to a callback; whole-string matching and replacement
 * use a matcher directly. Each call makes its own matcher, so the shared compiled pattern is only
 * read and no search state is kept between calls.
 */
#include "os/text/RegularExpression.h"

#include <unicode/regex.h>

#include "os/text/internal/IcuSupport.h"

namespace os {

using text::detail::fromIcu;
using text::detail::toIcu;

struct RegularExpression::Impl {
    std::string pattern;
    unsigned options = 0;
    std::unique_ptr<icu::RegexPattern> compiled;

    // Calls f for each match from left to right until it returns false. The matcher refers to u
    // without copying it, so u must outlive the call. A status that fails, at the start or midway,
    // ends the search without a report.
    template <class F> void eachMatch(const icu::UnicodeString& u, int32_t start, int32_t end, F&& f) const {
        UErrorCode st = U_ZERO_ERROR;
        std::unique_ptr<icu::RegexMatcher> m(compiled->matcher(u, st));
        if (U_FAILURE(st)) return;
        m->region(start, end, st);
        // Lookarounds and anchors see the whole text, as on the platform.
        m->useTransparentBounds(true);
        // With the region starting at 1 in "ab", "(?<=a)b" still matches, while "^b" does not,
        // because 1 is not the start of the text.
        m->useAnchoringBounds(false);
        while (U_SUCCESS(st) && m->find(st)) {
            if (!f(*m)) return;
        }
    }

    static TextMatch matchOf(const icu::RegexMatcher& m, const icu::UnicodeString& u) {
        TextMatch r;
        int32_t groups = m.groupCount();
        r.ranges.reserve(groups + 1);
        r.groups.reserve(groups + 1);
        for (int32_t g = 0; g <= groups; ++g) {
            UErrorCode st = U_ZERO_ERROR;
            int32_t s = m.start(g, st), e = m.end(g, st);
            // ICU gives -1 as the start of a group that took no part. It still gets an entry in
            // both lists, so indexes stay equal to group numbers: "(a)|(b)" on "b" has nothing at
            // 1 and "b" at 2.
            if (U_FAILURE(st) || s < 0) {
                r.ranges.emplace_back();
                r.groups.emplace_back();
            } else {
                r.ranges.push_back({static_cast<std::size_t>(s), static_cast<std::size_t>(e - s)});
                r.groups.emplace_back(fromIcu(u.tempSubStringBetween(s, e)));
            }
        }
        return r;
    }
};

Ref<RegularExpression> RegularExpression::create(std::string_view pattern, unsigned options, Error* error) {
    // The public option bits are the class's own and are mapped to ICU's one by one; unknown bits
    // are ignored.
    uint32_t flags = 0;
    if (options & CaseInsensitive) flags |= UREGEX_CASE_INSENSITIVE;
    if (options & AllowCommentsAndWhitespace) flags |= UREGEX_COMMENTS;
    if (options & IgnoreMetacharacters) flags |= UREGEX_LITERAL;
    if (options & DotMatchesLineSeparators) flags |= UREGEX_DOTALL;
    if (options & AnchorsMatchLines) flags |= UREGEX_MULTILINE;
    if (options & UseUnixLineSeparators) flags |= UREGEX_UNIX_LINES;
    if (options & UseUnicodeWordBoundaries) flags |= UREGEX_UWORD;

    UErrorCode st = U_ZERO_ERROR;
    UParseError parseError{};
    std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(toIcu(pattern), flags, parseError, st));
    if (U_FAILURE(st) || !compiled) {
        if (error) {
            Dictionary info;
            info.set("NSInvalidValue", Value(std::string(pattern)));
            info.set(kLocalizedDescriptionKey,
                     Value("The value \"" + std::string(pattern) + "\" is invalid. (" + u_errorName(st) + ")"));
            *error = Error("NSCocoaErrorDomain", 2048, std::move(info));
        }
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->pattern = std::string(pattern);
    impl->options = options;
    impl->compiled = std::move(compiled);
    return make<RegularExpression>(std::move(impl));
}

RegularExpression::RegularExpression(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
RegularExpression::~RegularExpression() = default;

const std::string& RegularExpression::pattern() const { return impl_->pattern; }
unsigned RegularExpression::options() const { return impl_->options; }

// Group 0 is not counted: "(a)(b)" gives 2.
std::size_t RegularExpression::numberOfCaptureGroups() const {
    UErrorCode st = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> m(impl_->compiled->matcher(icu::UnicodeString(), st));
    return U_SUCCESS(st) ? static_cast<std::size_t>(m->groupCount()) : 0;
}

std::vector<TextMatch> RegularExpression::matches(std::string_view text) const {
    return matches(text, Range{0, Range::kNotFound});
}

std::vector<TextMatch> RegularExpression::matches(std::string_view text, Range range) const {
    std::vector<TextMatch> out;
    auto u = toIcu(text);
    auto len = static_cast<std::size_t>(u.length());
    if (range.location > len) return out;
    // Compared by subtraction so that location + length cannot overflow: location 3 with length
    // kNotFound in a text of 5 units ends at 5. A location equal to the text's length is let
    // through, as an empty match may still be found there.
    std::size_t end = range.length > len - range.location ? len : range.location + range.length;
    impl_->eachMatch(u, static_cast<int32_t>(range.location), static_cast<int32_t>(end), [&](icu::RegexMatcher& m) {
        out.push_back(Impl::matchOf(m, u));
        return true;
    });
    return out;
}

std::optional<TextMatch> RegularExpression::firstMatch(std::string_view text) const {
    std::optional<TextMatch> out;
    auto u = toIcu(text);
    impl_->eachMatch(u, 0, u.length(), [&](icu::RegexMatcher& m) {
        out = Impl::matchOf(m, u);
        return false;
    });
    return out;
}

std::size_t RegularExpression::numberOfMatches(std::string_view text) const {
    std::size_t n = 0;
    auto u = toIcu(text);
    impl_->eachMatch(u, 0, u.length(), [&](icu::RegexMatcher&) {
        ++n;
        return true;
    });
    return n;
}

Range RegularExpression::rangeOfFirstMatch(std::string_view text) const {
    auto m = firstMatch(text);
    return m ? m->range() : Range{};
}

// Unlike a search, the matcher's matches() backtracks until the match reaches the end: "a|ab"
// matches the whole of "ab", although firstMatch would return "a".
bool RegularExpression::matchesWholeString(std::string_view text) const {
    UErrorCode st = U_ZERO_ERROR;
    auto u = toIcu(text);
    std::unique_ptr<icu::RegexMatcher> m(impl_->compiled->matcher(u, st));
    if (U_FAILURE(st)) return false;
    bool whole = m->matches(st);
    return U_SUCCESS(st) && whole;
}

std::string RegularExpression::replacingMatches(std::string_view text, std::string_view replacementTemplate) const {
    UErrorCode st = U_ZERO_ERROR;
    auto u = toIcu(text);
    std::unique_ptr<icu::RegexMatcher> m(impl_->compiled->matcher(u, st));
    if (U_FAILURE(st)) return std::string(text);
    icu::UnicodeString out = m->replaceAll(toIcu(replacementTemplate), st);
    if (U_FAILURE(st)) return std::string(text);
    return fromIcu(out);
}

std::string RegularExpression::description() const { return "<RegularExpression: " + impl_->pattern + ">"; }

}  // namespace os
