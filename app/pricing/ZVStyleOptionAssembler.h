#pragma once
// Options models to and from the cached options document of the style cache, and the
// configurator reply applied to a style's current options.

#include <optional>
#include <vector>

#include "app/pricing/ZVStyleOptions.h"
#include "os/base/Value.h"

class ZVStyle;

class ZVStyleOptionAssembler : public os::Object {
public:
    static os::Ref<ZVStyleOptionAssembler> newInstance() { return os::make<ZVStyleOptionAssembler>(); }

    // nullptr for no document (or one that is no dictionary), and for an unmarked document of a
    // style in plaguedStyles(); otherwise a model, empty when "groups" is missing.
    os::Ref<ZVStyleOptions> createStyleOptions(const os::Value* document, const os::Ref<ZVStyle>& style) const;
    void updateStyleOptionsGroupDtos(ZVStyleOptions& options, const os::Array& groups) const;
    std::optional<os::Dictionary> writeStyleOptions(const os::Ref<ZVStyleOptions>& options) const;
    os::Dictionary writeOption(const os::Ref<ZVStyleOption>& option) const;
    // Style ids whose unmarked options documents are dropped.
    static const std::vector<long long>& plaguedStyles();

    // The new-car options of the style-configuration reply (the entry under the style id's text,
    // its "featuresMap"); a missing or malformed map leaves the options as they are.
    void updateStyleOptionsJson(ZVStyle& style, const os::Value* reply) const;
    // Adds the used-car reply's "colors" and "options" to the style's used-car options.
    void updateStyleUsedOptionsJson(ZVStyle& style, const os::Value* reply) const;
    // "r,g,b" with each part trimmed; white unless there are three parts.
    static std::vector<double> createRGBValuesFromString(const std::optional<std::string>& text);

    // Applies a configurator reply to the style's current options and price record.
    void updateStyleOptionsStyleCurrentOptionsSelectedOption(const os::Value& reply, ZVStyle& style,
                                                            ZVStyleOptions& currentOptions,
                                                            const os::Ref<ZVStyleOption>& selectedOption) const;

    std::string className() const override { return "ZVStyleOptionAssembler"; }
};
