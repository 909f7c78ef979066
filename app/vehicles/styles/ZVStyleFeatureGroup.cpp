/*
 * Keeps the categories of one feature group and presents them in display order, both as a list and
 * as flat rows. Adding a category only marks the order and the rows as stale; the next read
 * through ordered() sorts, and featureAtIndex() rebuilds its rows. The index methods share one
 * numbering: each category takes a header row followed by one row per feature.
 */
#include "app/vehicles/styles/ZVStyleFeatureGroup.h"

#include <algorithm>
#include <map>

#include "os/base/Algorithm.h"
#include "os/text/Text.h"

ZVStyleFeatureGroup::ZVStyleFeatureGroup(std::string name) : groupName_(std::move(name)) { setGroupType(); }

// The match is exact and case-sensitive; the result decides whether unlisted categories are
// dropped and features sorted by name.
void ZVStyleFeatureGroup::setGroupType() { isColorType_ = groupName_ == "Colors"; }

// The table is built once and lives until the program ends, so callers may keep the returned
// pointer.
const std::vector<std::string>* ZVStyleFeatureGroup::categoryOrder(const std::string& groupName) {
    static const std::map<std::string, std::vector<std::string>> orders{
        {"Colors", {"Exterior", "Interior", "Roof", "Interior Trim"}},
        {"Interior", {"Front Seats", "Rear Seats", "Convenience", "Comfort", "Instrumentation", "In Car Entertainment",
                      "Interior Options", "Power Features", "Telematics"}},
        {"Mechanical", {"Engine & Performance", "DriveTrain", "Suspension", "Fuel", "Mechanical Options"}},
        {"Exterior", {"Tires and Wheels", "Roof and Glass", "Measurements", "Exterior Options"}},
        {"Safety", {"Safety & Security", "Safety & Security Options"}},
    };
    auto it = orders.find(groupName);
    return it == orders.end() ? nullptr : &it->second;
}

void ZVStyleFeatureGroup::addFeatureCategory(const os::Ref<ZVStyleFeatureCategory>& category) {
    if (!category) return;
    auto it = std::find_if(featureCategoriesMap_.begin(), featureCategoriesMap_.end(),
                           [&](const auto& e) { return e.first == category->name(); });
    // A category with a known name takes over the old one's place in the map, so insertion order
    // stays as it was.
    if (it != featureCategoriesMap_.end()) it->second = category;
    else featureCategoriesMap_.emplace_back(category->name(), category);
    ordered_.push_back(category);
    sorted_ = false;
    flattened_ = false;
}

// Rebuilds the list from the map. Listed names come first in table order; unlisted ones follow in
// insertion order, except in a colour group, where they are left out. A group without a table row
// keeps plain insertion order.
void ZVStyleFeatureGroup::sort() const {
    std::vector<os::Ref<ZVStyleFeatureCategory>> list;
    auto find = [&](const std::string& name) -> os::Ref<ZVStyleFeatureCategory> {
        for (const auto& [n, c] : featureCategoriesMap_)
            if (n == name) return c;
        return nullptr;
    };
    if (const auto* order = categoryOrder(groupName_)) {
        for (const auto& name : *order)
            if (auto c = find(name)) {
                list.push_back(c);
                // Sorting is const because reads trigger it, yet it also reorders the features
                // inside the colour categories, hence the cast.
                if (isColorType_) const_cast<ZVStyleFeatureGroup*>(this)->sortFeaturesAlphabetically(c);
            }
        if (!isColorType_)
            for (const auto& [n, c] : featureCategoriesMap_)
                if (std::find(order->begin(), order->end(), n) == order->end()) list.push_back(c);
    } else {
        for (const auto& [n, c] : featureCategoriesMap_) list.push_back(c);
    }
    ordered_ = std::move(list);
    sorted_ = true;
}

const std::vector<os::Ref<ZVStyleFeatureCategory>>& ZVStyleFeatureGroup::ordered() const {
    if (!sorted_) sort();
    return ordered_;
}

std::vector<os::Ref<ZVStyleFeatureCategory>> ZVStyleFeatureGroup::featureCategories() const { return ordered(); }
long ZVStyleFeatureGroup::categoriesCount() const { return static_cast<long>(ordered().size()); }

long ZVStyleFeatureGroup::featuresCount() const {
    long n = 0;
    for (const auto& c : ordered()) n += c->featuresCount();
    return n;
}

// Equals the number of valid flat indexes, headers included.
long ZVStyleFeatureGroup::rowCount() const { return categoriesCount() + featuresCount(); }

os::Ref<ZVStyleFeatureCategory> ZVStyleFeatureGroup::exteriorColorCategory() const {
    if (!isColorType_) return nullptr;
    for (const auto& c : ordered())
        if (c->isExterior()) return c;
    return nullptr;
}

// Walks from header to header. With categories of 3 and 2 features the headers are rows 0 and 4:
// index 4 is a category, while index 2 stops early because it lies before row 4.
bool ZVStyleFeatureGroup::flatIndexIsCategory(long index) const {
    long row = 0;
    for (const auto& c : ordered()) {
        if (index == row) return true;
        row += 1 + c->featuresCount();
        if (index < row) return false;
    }
    return false;
}

// Gives nullptr for a header row as well as for an index out of range, so callers need
// flatIndexIsCategory() to tell them apart.
os::Ref<ZVStyleFeature> ZVStyleFeatureGroup::featureForFlatIndex(long index) const {
    long row = 0;
    for (const auto& c : ordered()) {
        if (index == row) return nullptr;
        // The extra 1 skips the header. With categories of 3 and 2 features, index 6 against
        // header row 4 gives 1, the second feature of the second category.
        long inside = index - row - 1;
        if (inside >= 0 && inside < c->featuresCount()) return c->features()[static_cast<std::size_t>(inside)];
        row += 1 + c->featuresCount();
    }
    return nullptr;
}

// Gives a name for header rows only; feature rows and indexes out of range give an empty string.
std::string ZVStyleFeatureGroup::categoryNameForFlatIndex(long index) const {
    long row = 0;
    for (const auto& c : ordered()) {
        if (index == row) return c->name();
        row += 1 + c->featuresCount();
    }
    return std::string();
}

// Unlike featureForFlatIndex(), this returns a feature object for header rows too, made here from
// the category's name. The rows are built on the first call and kept until a category is added.
os::Ref<ZVStyleFeature> ZVStyleFeatureGroup::featureAtIndex(long index) {
    if (!flattened_) {
        flattenedFeatures_.clear();
        for (const auto& c : ordered()) {
            auto header = ZVStyleFeature::featureWithName(c->name());
            header->setFeatureType(1);
            header->setRowHeight(44);
            flattenedFeatures_.push_back(header);
            const auto& features = c->features();
            for (std::size_t i = 0; i < features.size(); ++i) {
                bool last = i + 1 == features.size();
                // Writes to the shared feature objects, not to copies, so the row type and height
                // are also visible through the category.
                features[i]->setFeatureType(last ? 2 : 0);
                features[i]->setRowHeight(last ? 44 : 26);
                flattenedFeatures_.push_back(features[i]);
            }
        }
        flattened_ = true;
    }
    if (index < 0 || static_cast<std::size_t>(index) >= flattenedFeatures_.size()) return nullptr;
    return flattenedFeatures_[static_cast<std::size_t>(index)];
}

void ZVStyleFeatureGroup::sortFeaturesAlphabetically(const os::Ref<ZVStyleFeatureCategory>& category) {
    if (!category) return;
    // features() is read-only, so a copy is sorted and then handed back.
    auto features = category->features();
    os::stableSort(features.begin(), features.end(), [](const auto& a, const auto& b) {
        // A feature without a name compares as an empty string and so comes before the named ones.
        return os::text::compareCaseInsensitive(a->name().value_or(""), b->name().value_or("")) < 0;
    });
    category->setFeatures(std::move(features));
}
