/*
 * Keeps a style's feature groups by name and lists them in a fixed display order. Adding a group
 * marks the list as stale, and groups() rebuilds it on the next read. Photo assignment runs
 * through that list to the colour group, then to its exterior category, which does the matching.
 */
#include "app/vehicles/styles/ZVStyleFeatures.h"

#include <algorithm>

const std::vector<std::string>& ZVStyleFeatures::groupOrder() {
    static const std::vector<std::string> order{"Colors", "Exterior", "Mechanical", "Safety",
                                                "Interior", "Packages", "Warranty"};
    return order;
}

void ZVStyleFeatures::addFeatureGroup(const os::Ref<ZVStyleFeatureGroup>& group) {
    if (!group) return;
    auto it = std::find_if(groupsMap_.begin(), groupsMap_.end(),
                           [&](const auto& e) { return e.first == group->groupName(); });
    if (it != groupsMap_.end()) it->second = group;
    else groupsMap_.emplace_back(group->groupName(), group);
    built_ = false;
}

// Walks the fixed order rather than the map, so a group with a name outside groupOrder() stays in
// the map but does not appear in the list.
void ZVStyleFeatures::sort() {
    ordered_.clear();
    for (const auto& name : groupOrder())
        for (const auto& [n, g] : groupsMap_)
            if (n == name) ordered_.push_back(g);
    built_ = true;
}

const std::vector<os::Ref<ZVStyleFeatureGroup>>& ZVStyleFeatures::groups() {
    if (!built_ || ordered_.size() != groupsMap_.size()) sort();
    return ordered_;
}

os::Ref<ZVStyleFeatureGroup> ZVStyleFeatures::colorGroup() {
    for (const auto& g : groups())
        if (g->isColorType()) return g;
    return nullptr;
}

void ZVStyleFeatures::assignExteriorColorPhotoAssets(const std::vector<os::Ref<ZCPhotoAsset>>& assets) {
    auto group = colorGroup();
    auto category = group ? group->exteriorColorCategory() : nullptr;
    // Without a colour group or an exterior category the photos are ignored.
    if (category) category->assignExteriorColorPhotoAssets(assets);
}
