/*
 * Parses the text once, at construction, into numbers that compare then walks side by side.
 * Comparing numbers instead of characters puts «4.10» after «4.9».
 */
#include "app/core/ZCVersion.h"

#include "app/core/ArrayBoundSafe.h"
#include "os/base/Value.h"

os::Ref<ZCVersion> ZCVersion::versionWithString(const std::optional<std::string>& text) {
    if (!text || text->empty()) return nullptr;
    return os::make<ZCVersion>(*text);
}

ZCVersion::ZCVersion(const std::string& text) : version_(text) {
    static const std::string kSnapshot = "-SNAPSHOT";
    // Each search starts again from the front, so a marker formed by joining the text around a
    // removed one goes too.
    for (std::size_t at; (at = version_.find(kSnapshot)) != std::string::npos;) version_.erase(at, kSnapshot.size());
    // Only a text that was empty from the start has no components; «-SNAPSHOT» alone goes on and
    // yields the single part 0.
    if (version_.empty() && text.empty()) return;
    std::size_t start = 0;
    while (true) {
        std::size_t dot = version_.find('.', start);
        std::string part = version_.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        components_.push_back(os::Value(part).integerValue());
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
}

ZCComparisonResult ZCVersion::compare(const os::Ref<ZCVersion>& other) const {
    if (!other) return ZCComparisonResult::Descending;
    const auto& mine = components_;
    const auto& theirs = other->versionComponents();
    for (long i = 0; i < static_cast<long>(mine.size()); ++i) {
        const long long* o = boundSafeObjectAtIndex(theirs, i);
        if (!o) break;
        if (mine[static_cast<std::size_t>(i)] < *o) return ZCComparisonResult::Ascending;
        if (mine[static_cast<std::size_t>(i)] > *o) return ZCComparisonResult::Descending;
    }
    // The shared parts are equal here, so the count decides.
    if (mine.size() == theirs.size()) return ZCComparisonResult::Same;
    return mine.size() < theirs.size() ? ZCComparisonResult::Ascending : ZCComparisonResult::Descending;
}

ZCComparisonResult ZCVersion::compareToStringVersion(const std::optional<std::string>& text) const {
    return compare(versionWithString(text));
}
