/*
 * Keeps the choice state of a style's options in two places: flags on each option, and the
 * selected, included and excluded sets here. The mutators change both together, because the
 * queries below mostly read the flags while selectedOptionGroups() also depends on a set. Ids are
 * resolved through optionById(), and unknown ids are ignored. Selecting or including an option
 * ends in ensureSingleColorSelection(), which clears competing colours in the same group.
 */
#include "app/pricing/ZVStyleOptions.h"

#include <algorithm>

#include "os/base/Algorithm.h"
#include "os/text/Text.h"

namespace {
// Canonical equality lets differently composed Unicode text match, such as "é" as one code point
// or as "e" plus a combining accent.
bool sameText(const std::string& a, const std::string& b) { return a == b || os::text::canonicallyEqual(a, b); }
}  // namespace

// The sets are plain vectors kept free of duplicates by this search, so they preserve the order in
// which options were put in.
void ZVStyleOptions::insert(OptionSet& set, const os::Ref<ZVStyleOption>& option) {
    if (std::find(set.begin(), set.end(), option) == set.end()) set.push_back(option);
}

void ZVStyleOptions::erase(OptionSet& set, const os::Ref<ZVStyleOption>& option) {
    set.erase(std::remove(set.begin(), set.end(), option), set.end());
}

// The group takes its colour flag from the option being added, so the last one added decides it.
// An option that arrives already selected is recorded in the set as well, keeping flag and set in
// step.
void ZVStyleOptions::addStyleOptionGroupName(const os::Ref<ZVStyleOption>& option,
                                             const std::optional<std::string>& groupName) {
    if (!option) return;
    auto group = optionGroupWithName(groupName ? groupName : std::optional<std::string>("Options"));
    group->setIsColorGroup(option->isColor());
    option->setStyle(style());
    group->addOption(option);
    if (option->selected()) insert(selected_, option);
    hasOptions_ = true;
}

// Creates and appends the group when no name matches, so even a plain lookup of an unknown name
// leaves an empty group in the model. A missing name matches only a group that also has none.
os::Ref<ZVStyleOptionGroup> ZVStyleOptions::optionGroupWithName(const std::optional<std::string>& name) {
    for (const auto& g : groups_) {
        if (g->name() == name || (g->name() && name && sameText(*g->name(), *name))) return g;
    }
    auto group = ZVStyleOptionGroup::styleOptionGroupWithName(name);
    groups_.push_back(group);
    return group;
}

os::Ref<ZVStyleOptionGroup> ZVStyleOptions::optionGroupWithIndex(long index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= groups_.size()) return nullptr;
    return groups_[static_cast<std::size_t>(index)];
}

std::vector<os::Ref<ZVStyleOption>> ZVStyleOptions::allOptions() const {
    std::vector<os::Ref<ZVStyleOption>> out;
    for (const auto& g : groups_) out.insert(out.end(), g->options().begin(), g->options().end());
    return out;
}

// Searches groups in their current order and returns the first match, so with a repeated id the
// later option can't be reached by id.
os::Ref<ZVStyleOption> ZVStyleOptions::optionById(const std::string& optionId) const {
    for (const auto& g : groups_)
        for (const auto& o : g->options())
            if (sameText(o->optionId(), optionId)) return o;
    return nullptr;
}

// The parent link finds the group, and both positions are then looked up by identity. The second
// option of the third group gives (1, 2). A parent that is not among this model's groups gives
// nullopt.
std::optional<std::pair<long, long>> ZVStyleOptions::indexPathForOption(const os::Ref<ZVStyleOption>& option) const {
    if (!option) return std::nullopt;
    auto parent = option->parent();
    if (!parent) return std::nullopt;
    auto g = std::find(groups_.begin(), groups_.end(), parent);
    if (g == groups_.end()) return std::nullopt;
    const auto& options = parent->options();
    auto o = std::find(options.begin(), options.end(), option);
    if (o == options.end()) return std::nullopt;
    return std::make_pair(static_cast<long>(o - options.begin()), static_cast<long>(g - groups_.begin()));
}

// The set decides whether there is a result at all, and the flags decide which groups are in it.
// Once something is selected, groups with merely included options are listed too.
std::optional<std::vector<os::Ref<ZVStyleOptionGroup>>> ZVStyleOptions::selectedOptionGroups() const {
    if (selected_.empty()) return std::nullopt;
    std::vector<os::Ref<ZVStyleOptionGroup>> out;
    for (const auto& g : groups_)
        if (g->hasSelectedOption()) out.push_back(g);
    return out;
}

std::optional<std::string> ZVStyleOptions::selectedExteriorColorId() const {
    for (const auto& g : groups_) {
        if (!g->isExteriorColorGroup()) continue;
        for (const auto& o : g->options())
            if (o->selected()) return o->optionId();
    }
    return std::nullopt;
}

// Leaves out the exterior colour, which selectedExteriorColorId() reports separately. Options that
// are included but not selected are not listed.
std::vector<std::string> ZVStyleOptions::selectedOptionIds() const {
    std::vector<std::string> ids;
    for (const auto& g : groups_) {
        if (g->isExteriorColorGroup()) continue;
        for (const auto& o : g->options())
            if (o->selected()) ids.push_back(o->optionId());
    }
    return ids;
}

// Changes the positions of groups and options, so index paths obtained earlier may no longer point
// to the same option.
void ZVStyleOptions::sortOptionGroups() {
    os::stableSort(groups_.begin(), groups_.end(),
                   [](const auto& a, const auto& b) { return a->compare(*b) < 0; });
    for (const auto& g : groups_) g->sortOptions();
}

void ZVStyleOptions::select(const std::string& optionId) {
    auto option = optionById(optionId);
    if (!option) return;
    // The flag must be set before the colour check, which branches on whether the chosen option is
    // selected or included.
    option->setSelected(true);
    insert(selected_, option);
    ensureSingleColorSelection(option);
}

void ZVStyleOptions::deselect(const std::string& optionId) {
    auto option = optionById(optionId);
    if (!option) return;
    option->setSelected(false);
    erase(selected_, option);
}

void ZVStyleOptions::selectOptions(const std::vector<std::string>& optionIds) {
    for (const auto& id : optionIds) select(id);
}

void ZVStyleOptions::deselectOptions(const std::vector<std::string>& optionIds) {
    for (const auto& id : optionIds) deselect(id);
}

// Ids are handled in order, so for two colours of one group with none selected, the later one
// stays included. If another colour of that group is selected, the selection stands and the
// included mark is taken off again.
void ZVStyleOptions::updateIncludedOptions(const std::vector<std::string>& optionIds) {
    for (const auto& id : optionIds) {
        auto option = optionById(id);
        if (!option) continue;
        option->setIncluded(true);
        insert(included_, option);
        ensureSingleColorSelection(option);
    }
}

void ZVStyleOptions::updateExcludedOptions(const std::vector<std::string>& optionIds) {
    for (const auto& id : optionIds) {
        auto option = optionById(id);
        if (!option) continue;
        option->setExcluded(true);
        insert(excluded_, option);
    }
}

// Enforces one colour per group around the option just changed. A selected colour clears the
// selected and included marks of its siblings; a merely included colour gives way to a sibling
// already selected. Siblings are told apart by id, so another option with the same id as the
// chosen one is left untouched.
void ZVStyleOptions::ensureSingleColorSelection(const os::Ref<ZVStyleOption>& chosen) {
    if (!chosen || !chosen->isColor()) return;
    auto parent = chosen->parent();
    if (!parent || parent->name() == std::optional<std::string>("Interior Trim Color")) return;
    auto others = parent->options();
    if (chosen->selected()) {
        for (const auto& o : others) {
            if (sameText(o->optionId(), chosen->optionId())) continue;
            if (o->selected()) {
                o->setSelected(false);
                erase(selected_, o);
            }
            if (o->included()) {
                o->setIncluded(false);
                erase(included_, o);
            }
        }
    } else if (chosen->included()) {
        // The first selected sibling is kept and costs the chosen colour its included mark;
        // further selected siblings are deselected. With A included and B and C selected, in that
        // order, only B stays chosen.
        bool metSelected = false;
        for (const auto& o : others) {
            if (sameText(o->optionId(), chosen->optionId())) continue;
            if (o->selected()) {
                if (!metSelected) {
                    metSelected = true;
                    chosen->setIncluded(false);
                    erase(included_, chosen);
                } else {
                    o->setSelected(false);
                    erase(selected_, o);
                }
            }
            if (o->included()) {
                o->setIncluded(false);
                erase(included_, o);
            }
        }
    }
}

// Drops the included and excluded marks but keeps the selection. The flags are cleared through the
// sets, so this has to happen before each set is emptied.
void ZVStyleOptions::reset() {
    for (const auto& o : included_) o->setIncluded(false);
    included_.clear();
    for (const auto& o : excluded_) o->setExcluded(false);
    excluded_.clear();
}
