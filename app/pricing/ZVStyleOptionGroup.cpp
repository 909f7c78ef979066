/*
 * Holds options in the order they were added until they are sorted, makes itself each one's
 * parent, and answers queries by scanning the options' own flags on every call. No selection state
 * is stored here, so a flag changed on an option shows at the next query. The counting queries
 * treat an option as chosen when it is selected or included, while the two colour lookups test one
 * flag each and return the first match.
 */
#include "app/pricing/ZVStyleOptionGroup.h"

#include <algorithm>

#include "os/base/Algorithm.h"
#include "os/text/Text.h"

ZVStyleOptionGroup::ZVStyleOptionGroup(std::optional<std::string> name) : name_(std::move(name)) { groupOrder(); }

// A name's position here is its rank in compare(), so reordering entries reorders the sorted
// groups.
const std::vector<std::string>& ZVStyleOptionGroup::groupOrder() {
    static const std::vector<std::string> order{"Exterior Color", "Interior Color", "Roof Color",
                                                "Interior Trim Color", "Package", "Mechanical",
                                                "Interior", "Exterior", "Safety", "Options", "Additional Fees"};
    return order;
}

void ZVStyleOptionGroup::addOption(const os::Ref<ZVStyleOption>& option) {
    // Duplicates are judged by object identity, so two distinct options with equal ids can both be
    // in the group.
    if (!option || std::find(options_.begin(), options_.end(), option) != options_.end()) return;
    option->setParent(self<ZVStyleOptionGroup>());
    options_.push_back(option);
}

os::Ref<ZVStyleOption> ZVStyleOptionGroup::optionWithIndex(long index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= options_.size()) return nullptr;
    return options_[static_cast<std::size_t>(index)];
}

void ZVStyleOptionGroup::sortOptions() {
    os::stableSort(options_.begin(), options_.end(),
                   [](const os::Ref<ZVStyleOption>& a, const os::Ref<ZVStyleOption>& b) { return a->compare(*b) < 0; });
}

bool ZVStyleOptionGroup::isExteriorColorGroup() const {
    return name_ && (*name_ == "Exterior Color" || *name_ == "Select Exterior Color");
}

os::Ref<ZVStyleOption> ZVStyleOptionGroup::selectedColor() const {
    for (const auto& o : options_)
        if (o->isColor() && o->selected()) return o;
    return nullptr;
}

os::Ref<ZVStyleOption> ZVStyleOptionGroup::includedColor() const {
    for (const auto& o : options_)
        if (o->isColor() && o->included()) return o;
    return nullptr;
}

bool ZVStyleOptionGroup::hasSelectedOption() const {
    return std::any_of(options_.begin(), options_.end(), [](const auto& o) { return o->selected() || o->included(); });
}

long ZVStyleOptionGroup::selectedOptionsCount() const {
    return static_cast<long>(
        std::count_if(options_.begin(), options_.end(), [](const auto& o) { return o->selected() || o->included(); }));
}

// Counts down over chosen options only. With flags selected, none, included, n = 1 skips the first
// two and returns the third option; n = 2 runs out and gives nullptr.
os::Ref<ZVStyleOption> ZVStyleOptionGroup::optionWithSelectedIndex(long n) const {
    if (n < 0) return nullptr;
    for (const auto& o : options_) {
        if (!(o->selected() || o->included())) continue;
        if (n-- == 0) return o;
    }
    return nullptr;
}

int ZVStyleOptionGroup::compare(const ZVStyleOptionGroup& other) const {
    if (isColorGroup_ != other.isColorGroup_) return isColorGroup_ ? -1 : 1;
    const auto& order = groupOrder();
    // -1 marks both a missing name and one outside the fixed order. "Roof Color" (2) sorts before
    // "Package" (4), and either sorts before an unlisted name.
    auto position = [&](const std::optional<std::string>& n) -> long {
        if (!n) return -1;
        auto it = std::find(order.begin(), order.end(), *n);
        return it == order.end() ? -1 : static_cast<long>(it - order.begin());
    };
    long a = position(name_), b = position(other.name_);
    if (a >= 0 && b >= 0) return a < b ? -1 : (a > b ? 1 : 0);
    if (a >= 0) return -1;
    if (b >= 0) return 1;
    int r = os::text::compareCaseInsensitive(name_.value_or(""), other.name_.value_or(""));
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}
