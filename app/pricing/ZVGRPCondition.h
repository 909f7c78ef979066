#pragma once
// The five used-vehicle conditions of the market-price service, best first. The catalogue is
// made once; every condition in use is one of its five objects, compared by identity.

#include <optional>
#include <string>
#include <vector>

#include "os/base/Object.h"

class ZVGRPCondition : public os::Object {
public:
    ZVGRPCondition(std::string conditionId, std::string name, std::string description, std::string tooltip);
    static os::Ref<ZVGRPCondition> grpConditionWithIdNameDescriptionAndTooltip(std::string conditionId,
                                                                             std::string name,
                                                                             std::string description,
                                                                             std::string tooltip);

    // "OUTSTANDING", "CLEAN", "AVERAGE", "ROUGH", "DAMAGED", in that order; the same list at every call.
    static const std::vector<os::Ref<ZVGRPCondition>>& grpConditions();
    // Exact, case-sensitive match of the id; nullptr when none.
    static os::Ref<ZVGRPCondition> grpConditionForId(const std::string& conditionId);
    // nullptr outside 0 to 4.
    static os::Ref<ZVGRPCondition> grpConditionForIndex(long index);
    // The position in grpConditions(), or nullopt for nullptr / a condition not in the catalogue.
    static std::optional<long> indexOfCondition(const os::Ref<ZVGRPCondition>& condition);

    const std::string& conditionId() const { return conditionId_; }
    const std::string& name() const { return name_; }
    std::string description() const override { return description_; }
    const std::string& tooltip() const { return tooltip_; }
    void setConditionId(std::string v) { conditionId_ = std::move(v); }
    void setName(std::string v) { name_ = std::move(v); }
    void setDescription(std::string v) { description_ = std::move(v); }
    void setTooltip(std::string v) { tooltip_ = std::move(v); }

    std::string className() const override { return "ZVGRPCondition"; }

private:
    std::string conditionId_;
    std::string name_;
    std::string description_;
    std::string tooltip_;
};
