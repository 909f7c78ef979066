#pragma once
// One technology feature of a style, with its articles, videos and the styles that offer it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/finder/model/ZHArticle.h"
#include "app/vehicles/media/ZCVideoAsset.h"
#include "os/base/Object.h"
#include "os/base/Value.h"

class ZHStyle;

class ZHTech : public os::Object {
public:
    using Text = std::optional<std::string>;
    ZHTech() = default;
    // Lists absent from the object come back empty.
    static os::Ref<ZHTech> initWithDictionary(const os::Value& dictionary);

    const Text& name() const { return name_; }
    void setName(Text v) { name_ = std::move(v); }
    // 1 available, 2 optional, 3 included, 0 otherwise.
    std::int32_t availability() const { return availability_; }
    void setAvailability(std::int32_t v) { availability_ = v; }
    // "Available" 1, "Optional" 2, "Included" 3 (exact), anything else 0.
    void setAvailabilityWithText(const Text& text);
    Text availabilityText() const;
    const Text& iconPath() const { return iconPath_; }
    const Text& titledIconPath() const { return titledIconPath_; }
    void setTitledIconPath(Text v) { titledIconPath_ = std::move(v); }
    const Text& longDescription() const { return longDescription_; }
    const std::vector<std::string>& features() const { return features_; }
    const std::vector<os::Ref<ZHArticle>>& articles() const { return articles_; }
    const std::vector<os::Ref<ZCVideoAsset>>& videoAssets() const { return videoAssets_; }
    // Each carries only its name and style id.
    const std::vector<os::Ref<ZHStyle>>& availableOnStyles() const { return availableOnStyles_; }

    std::string description() const override;
    std::string className() const override { return "ZHTech"; }

private:
    Text name_;
    std::int32_t availability_ = 0;
    Text iconPath_, titledIconPath_, longDescription_;
    std::vector<std::string> features_;
    std::vector<os::Ref<ZHArticle>> articles_;
    std::vector<os::Ref<ZCVideoAsset>> videoAssets_;
    std::vector<os::Ref<ZHStyle>> availableOnStyles_;
};
