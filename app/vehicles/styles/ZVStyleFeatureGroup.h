#pragma once
// A named group of a style's features ("Colors", "Exterior", ...), its categories in display
// order, and the flat row view (one header row per category, one row per feature).

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/vehicles/styles/ZVStyleFeatureCategory.h"

class ZVStyleFeatureGroup : public os::Object {
public:
    explicit ZVStyleFeatureGroup(std::string name);
    static os::Ref<ZVStyleFeatureGroup> featureGroupWithName(std::string name) {
        return os::make<ZVStyleFeatureGroup>(std::move(name));
    }
    // Category names in display order, per group; nullptr for a group without a row.
    static const std::vector<std::string>* categoryOrder(const std::string& groupName);

    const std::string& groupName() const { return groupName_; }
    bool isColorType() const { return isColorType_; }
    void setGroupType();

    void addFeatureCategory(const os::Ref<ZVStyleFeatureCategory>& category);
    std::vector<os::Ref<ZVStyleFeatureCategory>> featureCategories() const;
    long categoriesCount() const;
    long featuresCount() const;
    long rowCount() const;
    os::Ref<ZVStyleFeatureCategory> exteriorColorCategory() const;
    bool flatIndexIsCategory(long index) const;
    os::Ref<ZVStyleFeature> featureForFlatIndex(long index) const;
    std::string categoryNameForFlatIndex(long index) const;
    os::Ref<ZVStyleFeature> featureAtIndex(long index);
    void sortFeaturesAlphabetically(const os::Ref<ZVStyleFeatureCategory>& category);
    void sort() const;

    std::string className() const override { return "ZVStyleFeatureGroup"; }

private:
    // The ordered list, brought into display order after a category was added.
    const std::vector<os::Ref<ZVStyleFeatureCategory>>& ordered() const;

    std::string groupName_;
    bool isColorType_ = false;
    std::vector<std::pair<std::string, os::Ref<ZVStyleFeatureCategory>>> featureCategoriesMap_;  // insertion order
    mutable std::vector<os::Ref<ZVStyleFeatureCategory>> ordered_;
    mutable bool sorted_ = false;
    std::vector<os::Ref<ZVStyleFeature>> flattenedFeatures_;
    bool flattened_ = false;
};
