#pragma once
// A style's equipment and colours: groups > categories > features, in display order.

#include <string>
#include <utility>
#include <vector>

#include "app/vehicles/styles/ZVStyleFeatureGroup.h"

class ZCPhotoAsset;

class ZVStyleFeatures : public os::Object {
public:
    static os::Ref<ZVStyleFeatures> styleFeatures() { return os::make<ZVStyleFeatures>(); }
    static const std::vector<std::string>& groupOrder();

    // A group of the same name replaces the earlier one.
    void addFeatureGroup(const os::Ref<ZVStyleFeatureGroup>& group);
    // "Colors", "Exterior", "Mechanical", "Safety", "Interior", "Packages", "Warranty" as present.
    const std::vector<os::Ref<ZVStyleFeatureGroup>>& groups();
    long count() const { return static_cast<long>(ordered_.size()); }
    os::Ref<ZVStyleFeatureGroup> colorGroup();
    void assignExteriorColorPhotoAssets(const std::vector<os::Ref<ZCPhotoAsset>>& assets);
    void sort();

    std::string className() const override { return "ZVStyleFeatures"; }

private:
    std::vector<std::pair<std::string, os::Ref<ZVStyleFeatureGroup>>> groupsMap_;
    std::vector<os::Ref<ZVStyleFeatureGroup>> ordered_;
    bool built_ = false;
};
