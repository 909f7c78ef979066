/*
 * Collects the features of one category, marks them as interior or exterior, and ties photos to
 * colours. The flags come from the category's own name and are copied to each feature as it is
 * added. Photo matching compares captions with feature names and then moves the features that have
 * a photo to the front.
 */
#include "app/vehicles/styles/ZVStyleFeatureCategory.h"

#include <algorithm>

#include "app/vehicles/media/ZCPhotoAsset.h"
#include "app/vehicles/styles/ZVStyleFeatureGroup.h"
#include "os/base/Algorithm.h"
#include "os/text/Text.h"

// The flags read name_, which is declared before them and so is already set. "Interior Trim"
// counts as interior.
ZVStyleFeatureCategory::ZVStyleFeatureCategory(std::string name, const os::Ref<ZVStyleFeatureGroup>& parent)
    : name_(std::move(name)),
      parent_(parent),
      isInterior_(os::text::containsIgnoringCase(name_, "INTERIOR")),
      isExterior_(os::text::containsIgnoringCase(name_, "EXTERIOR")) {
    features_.reserve(15);
}

void ZVStyleFeatureCategory::addFeature(const os::Ref<ZVStyleFeature>& feature) {
    // Compares object identity, so two separate features with the same name both stay.
    if (!feature || std::find(features_.begin(), features_.end(), feature) != features_.end()) return;
    feature->setIsInterior(isInterior_);
    feature->setIsExterior(isExterior_);
    features_.push_back(feature);
    // Drops the cached text so that the next featureNames() includes the new feature.
    featureNames_.reset();
}

// True when the category is alone in its group and repeats the group's name. The parent is held
// weakly, so a category whose group is gone gives false.
bool ZVStyleFeatureCategory::hiddenTitle() const {
    auto group = parentFeatureGroup();
    return group && group->categoriesCount() == 1 && group->groupName() == name_;
}

const std::string& ZVStyleFeatureCategory::featureNames() const {
    if (!featureNames_) {
        std::string out;
        for (std::size_t i = 0; i < features_.size(); ++i) {
            if (i) out += "\n";
            out += "\u2022 " + features_[i]->name().value_or("(null)");
        }
        featureNames_ = out;
    }
    return *featureNames_;
}

void ZVStyleFeatureCategory::assignExteriorColorPhotoAssets(const std::vector<os::Ref<ZCPhotoAsset>>& assets) {
    for (const auto& asset : assets) {
        if (!asset || asset->assetClass() != 0 || asset->shotTypeCode() != std::optional<std::string>("TDS")) continue;
        if (!asset->caption()) continue;
        std::string caption = os::text::lowercased(*asset->caption());
        for (const auto& feature : features_) {
            if (!feature->name()) continue;
            std::string name = os::text::lowercased(*feature->name());
            // An empty name would be found in every caption, hence the check. The first feature in
            // list order that matches takes the photo, and a later matching photo replaces it.
            if (!name.empty() && caption.find(name) != std::string::npos) {
                feature->setAsset(asset);
                break;
            }
        }
    }
    sortByPhotoAsset();
}

void ZVStyleFeatureCategory::sortByPhotoAsset() {
    os::stableSort(features_.begin(), features_.end(),
                   [](const auto& a, const auto& b) { return a->asset() && !b->asset(); });
}
