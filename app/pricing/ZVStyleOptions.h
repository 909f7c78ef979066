#pragma once
// The options model of one style: its option groups, and the options the shopper selected and
// the configurator included or excluded. Within a colour group at most one colour is chosen
// ("Interior Trim Color" excepted). Every operation can be overridden; they reach one another
// through the overridable operations.

#include <optional>
#include <string>
#include <vector>

#include "app/pricing/ZVStyleOptionGroup.h"
#include "os/base/Object.h"

class ZVStyle;

class ZVStyleOptions : public os::Object {
public:
    using OptionSet = std::vector<os::Ref<ZVStyleOption>>;  // membership by identity

    explicit ZVStyleOptions(const os::Ref<ZVStyle>& style = nullptr) : style_(style) {}
    static os::Ref<ZVStyleOptions> newInstance(const os::Ref<ZVStyle>& style) {
        return os::make<ZVStyleOptions>(style);
    }

    // Not owning: the style owns this model.
    os::Ref<ZVStyle> style() const { return style_.lock(); }
    void setStyle(const os::Ref<ZVStyle>& style) { style_ = style; }
    std::vector<os::Ref<ZVStyleOptionGroup>> styleOptionGroups() const { return groups_; }
    void setStyleOptionGroups(std::vector<os::Ref<ZVStyleOptionGroup>> groups) { groups_ = std::move(groups); }
    const OptionSet& selectedOptions() const { return selected_; }
    const OptionSet& includedOptions() const { return included_; }
    const OptionSet& excludedOptions() const { return excluded_; }
    bool hasOptions() const { return hasOptions_; }
    void setHasOptions(bool v) { hasOptions_ = v; }

    // Group "Options" when no name is given.
    virtual void addStyleOptionGroupName(const os::Ref<ZVStyleOption>& option, const std::optional<std::string>& groupName);
    virtual os::Ref<ZVStyleOptionGroup> optionGroupWithName(const std::optional<std::string>& name);
    virtual os::Ref<ZVStyleOptionGroup> optionGroupWithIndex(long index) const;
    virtual long groupCount() const { return static_cast<long>(groups_.size()); }
    virtual long optionsCount() const { return groupCount(); }
    virtual std::vector<os::Ref<ZVStyleOption>> allOptions() const;
    virtual os::Ref<ZVStyleOption> optionById(const std::string& optionId) const;
    // (item, section), or nullopt.
    virtual std::optional<std::pair<long, long>> indexPathForOption(const os::Ref<ZVStyleOption>& option) const;
    virtual std::optional<std::vector<os::Ref<ZVStyleOptionGroup>>> selectedOptionGroups() const;
    virtual std::optional<std::string> selectedExteriorColorId() const;
    virtual std::vector<std::string> selectedOptionIds() const;
    virtual void sortOptionGroups();

    virtual void select(const std::string& optionId);
    virtual void deselect(const std::string& optionId);
    virtual void selectOptions(const std::vector<std::string>& optionIds);
    virtual void deselectOptions(const std::vector<std::string>& optionIds);
    virtual void updateIncludedOptions(const std::vector<std::string>& optionIds);
    virtual void updateExcludedOptions(const std::vector<std::string>& optionIds);
    virtual void ensureSingleColorSelection(const os::Ref<ZVStyleOption>& option);
    virtual void reset();

    std::string className() const override { return "ZVStyleOptions"; }

private:
    static void insert(OptionSet& set, const os::Ref<ZVStyleOption>& option);
    static void erase(OptionSet& set, const os::Ref<ZVStyleOption>& option);

    os::Weak<ZVStyle> style_;
    std::vector<os::Ref<ZVStyleOptionGroup>> groups_;
    OptionSet selected_, included_, excluded_;
    bool hasOptions_ = false;
};
