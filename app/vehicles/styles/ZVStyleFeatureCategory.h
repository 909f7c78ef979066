#pragma once
// A named category of a feature group ("Tires and Wheels", "Exterior" colours, ...).

#include <optional>
#include <string>
#include <vector>

#include "app/vehicles/styles/ZVStyleFeature.h"

class ZVStyleFeatureGroup;
class ZCPhotoAsset;

class ZVStyleFeatureCategory : public os::Object {
public:
    ZVStyleFeatureCategory(std::string name, const os::Ref<ZVStyleFeatureGroup>& parent);
    static os::Ref<ZVStyleFeatureCategory> featureCategoryWithNameAndParentGroup(std::string name,
                                                                                 const os::Ref<ZVStyleFeatureGroup>& parent) {
        return os::make<ZVStyleFeatureCategory>(std::move(name), parent);
    }

    const std::string& name() const { return name_; }
    const std::vector<os::Ref<ZVStyleFeature>>& features() const { return features_; }
    void setFeatures(std::vector<os::Ref<ZVStyleFeature>> v) { features_ = std::move(v); }
    os::Ref<ZVStyleFeatureGroup> parentFeatureGroup() const { return parent_.lock(); }
    bool isInterior() const { return isInterior_; }
    bool isExterior() const { return isExterior_; }

    void addFeature(const os::Ref<ZVStyleFeature>& feature);
    long featuresCount() const { return static_cast<long>(features_.size()); }
    bool hiddenTitle() const;
    // "• name" lines joined by "\n"; built on first read.
    const std::string& featureNames() const;
    // A "TDS" photo whose caption names a colour becomes that colour's asset; then sortByPhotoAsset().
    void assignExteriorColorPhotoAssets(const std::vector<os::Ref<ZCPhotoAsset>>& assets);
    // Features with an asset first, each part in its earlier order.
    void sortByPhotoAsset();

    std::string className() const override { return "ZVStyleFeatureCategory"; }

private:
    std::string name_;
    std::vector<os::Ref<ZVStyleFeature>> features_;
    os::Weak<ZVStyleFeatureGroup> parent_;
    bool isInterior_, isExterior_;
    mutable std::optional<std::string> featureNames_;
};
