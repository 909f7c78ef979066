/*
 * Maintains a trim's list of styles, links each added style back to the trim, and picks the first
 * style in sorted order as the default.
 */
#include "app/vehicles/styles/ZVStyle.h"
#include "app/vehicles/styles/ZVTrim.h"

#include <algorithm>

#include "os/base/Algorithm.h"

void ZVTrim::addStyle(const os::Ref<ZVStyle>& style) {
    if (!style || std::find(styles_.begin(), styles_.end(), style) != styles_.end()) return;
    styles_.push_back(style);
    style->setTrim(self<ZVTrim>());
}

void ZVTrim::sortStyles() {
    os::stableSort(styles_.begin(), styles_.end(), [](const auto& a, const auto& b) { return a->compare(*b) < 0; });
}

void ZVTrim::stylesUpdated() {
    // An empty list leaves the earlier default in place.
    if (styles_.empty()) return;
    sortStyles();
    defaultStyle_ = styles_.front();
}

os::Ref<ZVStyle> ZVTrim::styleAtIndex(long index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= styles_.size()) return nullptr;
    return styles_[static_cast<std::size_t>(index)];
}

int ZVTrim::compare(const ZVTrim& other) const {
    // Comparing instead of subtracting avoids overflow and narrowing to int.
    if (lowestMSRP_ == other.lowestMSRP_) return 0;
    return lowestMSRP_ < other.lowestMSRP_ ? -1 : 1;
}
