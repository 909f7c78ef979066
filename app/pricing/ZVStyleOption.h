#pragma once
// One factory option or colour of a style.

#include <optional>
#include <string>
#include <vector>

#include "app/pricing/ZVPrice.h"
#include "os/base/Object.h"
#include "os/gfx/Color.h"

class ZVStyle;
class ZVStyleOptionGroup;

class ZVStyleOption : public os::Object {
public:
    explicit ZVStyleOption(std::string optionId) : optionId_(std::move(optionId)) {}
    static os::Ref<ZVStyleOption> optionWithOptionId(std::string optionId) {
        return os::make<ZVStyleOption>(std::move(optionId));
    }

    const std::string& optionId() const { return optionId_; }
    void setOptionId(std::string v) { optionId_ = std::move(v); }
    const std::optional<std::string>& name() const { return name_; }
    void setName(std::optional<std::string> v) { name_ = std::move(v); }
    const std::optional<std::string>& optionDescription() const { return optionDescription_; }
    void setOptionDescription(std::optional<std::string> v) { optionDescription_ = std::move(v); }
    const os::Ref<ZVPrice>& price() const { return price_; }
    void setPrice(os::Ref<ZVPrice> v) { price_ = std::move(v); }
    const std::optional<std::vector<double>>& primaryRgbColors() const { return primaryRgbColors_; }
    void setPrimaryRgbColors(std::optional<std::vector<double>> v) { primaryRgbColors_ = std::move(v); }
    const std::optional<std::vector<double>>& secondaryRgbColors() const { return secondaryRgbColors_; }
    void setSecondaryRgbColors(std::optional<std::vector<double>> v) { secondaryRgbColors_ = std::move(v); }
    // Not owning: the style owns its options models, which own their groups and options.
    os::Ref<ZVStyle> style() const { return style_.lock(); }
    void setStyle(const os::Ref<ZVStyle>& v) { style_ = v; }
    os::Ref<ZVStyleOptionGroup> parent() const { return parent_.lock(); }
    void setParent(const os::Ref<ZVStyleOptionGroup>& v) { parent_ = v; }
    bool selected() const { return selected_; }
    void setSelected(bool v) { selected_ = v; }
    bool included() const { return included_; }
    void setIncluded(bool v) { included_ = v; }
    bool excluded() const { return excluded_; }
    void setExcluded(bool v) { excluded_ = v; }
    bool expanded() const { return expanded_; }
    void setExpanded(bool v) { expanded_ = v; }

    // Derived from the colour values on first read (none when there are fewer than three) and
    // kept, whatever the values become later; a setter replaces it.
    std::optional<os::Color> primaryColor();
    void setPrimaryColor(std::optional<os::Color> c);
    std::optional<os::Color> secondaryColor();
    void setSecondaryColor(std::optional<os::Color> c);

    bool isColor() { return primaryColor().has_value(); }
    // msrp for a new style, usedGRPPrivate for a used one, usedGRPRetail otherwise.
    std::optional<double> optionPrice() const;
    // By name, ignoring case; an option without a name sorts first.
    int compare(const ZVStyleOption& other) const;

    // Equal names (two missing names are equal).
    bool isEqual(const os::Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override { return "optionId=" + optionId_; }
    std::string className() const override { return "ZVStyleOption"; }

private:
    static std::optional<os::Color> colorFrom(const std::optional<std::vector<double>>& values);

    std::string optionId_;
    std::optional<std::string> name_;
    std::optional<std::string> optionDescription_;
    os::Ref<ZVPrice> price_;
    std::optional<std::vector<double>> primaryRgbColors_;
    std::optional<std::vector<double>> secondaryRgbColors_;
    os::Weak<ZVStyle> style_;
    os::Weak<ZVStyleOptionGroup> parent_;
    bool selected_ = false, included_ = false, excluded_ = false, expanded_ = false;
    bool primaryDerived_ = false, secondaryDerived_ = false;
    std::optional<os::Color> primaryColor_, secondaryColor_;
};
