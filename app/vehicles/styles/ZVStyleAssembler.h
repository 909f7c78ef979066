#pragma once
// Style dictionaries of the vehicle summary and of the recently viewed vehicles document to
// styles and back. Nested parts go to the assembler that owns their format.

#include <optional>
#include <vector>

#include "app/pricing/ZVPriceAssembler.h"
#include "app/pricing/ZVStyleOptionAssembler.h"
#include "app/vehicles/styles/ZVStyleFeatures.h"
#include "app/vehicles/styles/ZVStyleName.h"
#include "os/base/Value.h"

class ZVStyle;

class ZVStyleAssembler : public os::Object {
public:
    ZVStyleAssembler();
    static os::Ref<ZVStyleAssembler> sharedInstance();

    // nullopt for none or an empty list.
    std::optional<os::Array> writeStyles(const std::vector<os::Ref<ZVStyle>>& styles) const;
    std::optional<os::Dictionary> writeStyle(const os::Ref<ZVStyle>& style) const;
    std::optional<os::Dictionary> writeStyleName(const os::Ref<ZVStyleName>& styleName) const;
    // A style without a trim; nullptr for a value that is no dictionary.
    os::Ref<ZVStyle> createStyle(const os::Value& dictionary) const;
    os::Ref<ZVStyleName> createStyleName(const os::Value* dictionary) const;
    // The features document: an empty set for none (or a value that is no dictionary).
    os::Ref<ZVStyleFeatures> createFeatures(const os::Value* dictionary) const;
    void createColorFeaturesAndAddToFeatures(const os::Value* colorsMap, ZVStyleFeatures& features) const;
    void createFeaturesAndAddToFeatures(const os::Value* featuresMap, ZVStyleFeatures& features) const;
    // Both top-level keys, empty when there is nothing; groups and colour categories outside
    // the display order are left out.
    std::optional<os::Dictionary> writeFeatures(const os::Ref<ZVStyleFeatures>& features) const;

    const os::Ref<ZVPriceAssembler>& priceAssembler() const { return priceAssembler_; }
    const os::Ref<ZVStyleOptionAssembler>& optionAssembler() const { return optionAssembler_; }

    std::string className() const override { return "ZVStyleAssembler"; }

private:
    os::Ref<ZVPriceAssembler> priceAssembler_;
    os::Ref<ZVStyleOptionAssembler> optionAssembler_;
};
