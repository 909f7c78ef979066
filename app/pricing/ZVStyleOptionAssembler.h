#pragma once
// A style's options model from the service's configurations (new cars: the feature map of the
// style; used cars: colours and options lists), the configurator reply applied to it, and the
// options document of the style cache. Replies are read with strict JSON types: a value of
// another type than expected is absent. Synchronous, on the caller's thread.

#include <optional>
#include <vector>

#include "app/pricing/ZVStyleOptions.h"
#include "os/base/Value.h"

class ZVPriceAssembler;
class ZVStyle;

class ZVStyleOptionAssembler : public os::Object {
public:
    static os::Ref<ZVStyleOptionAssembler> newInstance() { return os::make<ZVStyleOptionAssembler>(); }
    ZVStyleOptionAssembler();

    const os::Ref<ZVPriceAssembler>& priceAssembler() const { return priceAssembler_; }

    // ---- Configurations ----
    // A new model from the style's "featuresMap", sorted, replacing the style's options; nothing
    // changes when the reply has no feature map for the style.
    virtual void updateStyleOptionsJson(const os::Ref<ZVStyle>& style, const os::Value* reply) const;
    virtual void addFeatureOptionFeatureDto(ZVStyleOptions& options, const os::Value* featureDto) const;
    // Red, green and blue of the colour chips; none unless all three are numbers.
    static std::optional<std::vector<double>> createPrimaryRGBValues(const os::Value& chips);
    static std::optional<std::vector<double>> createSecondaryRGBValues(const os::Value& chips);
    // Adds the reply's colours and options to the style's model (made when it has none); an id
    // already in its group is not added again.
    virtual void updateStyleUsedOptionsJson(const os::Ref<ZVStyle>& style, const os::Value* reply) const;
    virtual void addColorOptionsColorsDto(ZVStyleOptions& options, const os::Array* colors) const;
    // "r,g,b" (each part trimmed, a part that is no whole number 0); 255, 255, 255 for none, the
    // empty text or another number of parts.
    static std::vector<double> createRGBValuesFromString(const std::optional<std::string>& text);
    // Sorted by name in character-code order; entries without a name last, in input order.
    virtual void addOtherOptionsOptionsDto(ZVStyleOptions& options, const os::Array* entries) const;

    // nullptr for no document (or one that is no dictionary), and for an unmarked document of a
    // style in plaguedStyles(); otherwise a model, empty when "groups" is missing.
    os::Ref<ZVStyleOptions> createStyleOptions(const os::Value* document, const os::Ref<ZVStyle>& style) const;
    void updateStyleOptionsGroupDtos(ZVStyleOptions& options, const os::Array& groups) const;
    std::optional<os::Dictionary> writeStyleOptions(const os::Ref<ZVStyleOptions>& options) const;
    os::Dictionary writeOption(const os::Ref<ZVStyleOption>& option) const;
    // Style ids whose unmarked options documents are dropped.
    static const std::vector<long long>& plaguedStyles();

    // Applies a configurator reply to the style's options model (`options`) and price record;
    // the options sent and the changed option are not used. Parts the style lacks are skipped.
    void updateStyleOptionsStyleCurrentOptionsSelectedOption(const os::Value& reply, ZVStyle& style,
                                                            const os::Ref<ZVStyleOptions>& currentOptions,
                                                            const os::Ref<ZVStyleOption>& selectedOption) const;

    std::string className() const override { return "ZVStyleOptionAssembler"; }

private:
    const os::Ref<ZVPriceAssembler> priceAssembler_;
};
