/*
 * Holds one entry of a style's feature list, which other classes fill in step by step. The
 * category that takes the feature stamps the interior and exterior flags and may attach a photo,
 * and the group sets the row type and height when it builds its flat rows. Colours are parsed from
 * the stored text on each call, so a new text takes effect at once.
 */
#pragma once
// One feature of a style, or one colour with its "r,g,b" values.

#include <cstdint>
#include <optional>
#include <string>

#include "os/base/Object.h"
#include "os/gfx/Color.h"

class ZCPhotoAsset;

class ZVStyleFeature : public os::Object {
public:
    explicit ZVStyleFeature(std::optional<std::string> name = std::nullopt) : name_(std::move(name)) {}
    static os::Ref<ZVStyleFeature> featureWithName(std::optional<std::string> name) {
        return os::make<ZVStyleFeature>(std::move(name));
    }
    // "r,g,b" (0 to 255 each) as a colour; none unless there are exactly three parts.
    static std::optional<os::Color> colorFromComponents(const std::optional<std::string>& text);

    const std::optional<std::string>& name() const { return name_; }
    void setName(std::optional<std::string> v) { name_ = std::move(v); }
    const std::optional<std::string>& primaryRGBValue() const { return primaryRGBValue_; }
    void setPrimaryRGBValue(std::optional<std::string> v) { primaryRGBValue_ = std::move(v); }
    const std::optional<std::string>& secondaryRGBValue() const { return secondaryRGBValue_; }
    void setSecondaryRGBValue(std::optional<std::string> v) { secondaryRGBValue_ = std::move(v); }
    std::optional<os::Color> primaryColor() const { return colorFromComponents(primaryRGBValue_); }
    std::optional<os::Color> secondaryColor() const { return colorFromComponents(secondaryRGBValue_); }
    // 0 until ZVStyleFeatureGroup::featureAtIndex() builds the rows: 44 for a header or the last
    // feature of a category, 26 for the others.
    std::int64_t rowHeight() const { return rowHeight_; }
    void setRowHeight(std::int64_t v) { rowHeight_ = v; }
    // 1 marks a header row, 2 the last feature of its category, 0 a feature before it or one not
    // yet laid out.
    std::int64_t featureType() const { return featureType_; }
    void setFeatureType(std::int64_t v) { featureType_ = v; }
    const os::Ref<ZCPhotoAsset>& asset() const { return asset_; }
    void setAsset(os::Ref<ZCPhotoAsset> v) { asset_ = std::move(v); }
    // Copied from the category by addFeature(), so a feature added to two categories keeps the
    // flags of the later one.
    bool isInterior() const { return isInterior_; }
    void setIsInterior(bool v) { isInterior_ = v; }
    bool isExterior() const { return isExterior_; }
    void setIsExterior(bool v) { isExterior_ = v; }

    std::string className() const override { return "ZVStyleFeature"; }

private:
    std::optional<std::string> name_, primaryRGBValue_, secondaryRGBValue_;
    std::int64_t rowHeight_ = 0, featureType_ = 0;
    os::Ref<ZCPhotoAsset> asset_;
    bool isInterior_ = false, isExterior_ = false;
};
