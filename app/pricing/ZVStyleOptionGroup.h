#pragma once
// A named group of a style's options ("Exterior Color", "Package", ...).

#include <string>
#include <vector>

#include "app/pricing/ZVStyleOption.h"
#include "os/base/Object.h"

class ZVStyleOptionGroup : public os::Object {
public:
    explicit ZVStyleOptionGroup(std::optional<std::string> name);
    static os::Ref<ZVStyleOptionGroup> styleOptionGroupWithName(std::optional<std::string> name) {
        return os::make<ZVStyleOptionGroup>(std::move(name));
    }
    // The fixed order of group names used by compare().
    static const std::vector<std::string>& groupOrder();

    const std::vector<os::Ref<ZVStyleOption>>& options() const { return options_; }
    const std::optional<std::string>& name() const { return name_; }
    bool isColorGroup() const { return isColorGroup_; }
    void setIsColorGroup(bool v) { isColorGroup_ = v; }

    // Appends unless this very option is already in the group; the group becomes its parent.
    void addOption(const os::Ref<ZVStyleOption>& option);
    os::Ref<ZVStyleOption> optionWithIndex(long index) const;
    long optionsCount() const { return static_cast<long>(options_.size()); }
    void sortOptions();
    bool isExteriorColorGroup() const;
    os::Ref<ZVStyleOption> selectedColor() const;
    os::Ref<ZVStyleOption> includedColor() const;
    bool hasSelectedOption() const;
    long selectedOptionsCount() const;
    os::Ref<ZVStyleOption> optionWithSelectedIndex(long n) const;
    // Colour groups first, then by the fixed order; unknown names after known ones, by name ignoring case.
    int compare(const ZVStyleOptionGroup& other) const;

    std::string className() const override { return "ZVStyleOptionGroup"; }

private:
    std::vector<os::Ref<ZVStyleOption>> options_;
    std::optional<std::string> name_;
    bool isColorGroup_ = false;
};
