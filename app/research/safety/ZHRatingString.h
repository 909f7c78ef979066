#pragma once
// One safety test result as the style-detail reply gives it: "title:::value".
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "os/base/Value.h"

struct ZHRatingString {
    std::optional<std::string> title;  // the text before ":::" (the whole text without one)
    std::int32_t value = -1;           // -1: not rated (also when missing or unreadable)
    bool operator==(const ZHRatingString&) const = default;

    static ZHRatingString read(const std::string& text);
    // The texts of a list in order; elements that are not texts are skipped.
    static std::vector<ZHRatingString> readList(const os::Array& list);
};
