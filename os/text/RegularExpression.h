#pragma once
// A regular expression with ICU syntax, compiled once and safe to share between threads.
// Ranges are in UTF-16 units of the searched text.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "os/base/Error.h"
#include "os/base/Object.h"
#include "os/text/Range.h"

namespace os {

// One match: the whole match is group 0; a group that took no part has a range that is not found.
struct TextMatch {
    std::vector<Range> ranges;
    std::vector<std::optional<std::string>> groups;  // the matched texts, by group

    Range range() const { return ranges.empty() ? Range{} : ranges[0]; }
    std::size_t numberOfRanges() const { return ranges.size(); }
    Range rangeAtIndex(std::size_t i) const { return i < ranges.size() ? ranges[i] : Range{}; }
    // The text of group i, or nullopt when it took no part or does not exist.
    std::optional<std::string> group(std::size_t i) const { return i < groups.size() ? groups[i] : std::nullopt; }
};

class RegularExpression : public Object {
public:
    enum Options : unsigned {
        None = 0,
        CaseInsensitive = 1 << 0,
        AllowCommentsAndWhitespace = 1 << 1,
        IgnoreMetacharacters = 1 << 2,
        DotMatchesLineSeparators = 1 << 3,
        AnchorsMatchLines = 1 << 4,
        UseUnixLineSeparators = 1 << 5,
        UseUnicodeWordBoundaries = 1 << 6,
    };

    // nullptr and (when asked) an error in "NSCocoaErrorDomain", code 2048, for a bad pattern.
    static Ref<RegularExpression> create(std::string_view pattern, unsigned options = None, Error* error = nullptr);
    ~RegularExpression() override;

    const std::string& pattern() const;
    unsigned options() const;
    std::size_t numberOfCaptureGroups() const;

    // Searches the whole text, or only `range` of it (a range beyond the text finds nothing).
    std::vector<TextMatch> matches(std::string_view text) const;
    std::vector<TextMatch> matches(std::string_view text, Range range) const;
    std::optional<TextMatch> firstMatch(std::string_view text) const;
    std::size_t numberOfMatches(std::string_view text) const;
    Range rangeOfFirstMatch(std::string_view text) const;
    // True when the whole text is one match.
    bool matchesWholeString(std::string_view text) const;

    // Replaces every match by the template: "$1" is group 1, "\$" a dollar sign.
    // A template naming a group the pattern lacks leaves the text unchanged.
    std::string replacingMatches(std::string_view text, std::string_view replacementTemplate) const;

    std::string description() const override;

    struct Impl;
    explicit RegularExpression(std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace os
