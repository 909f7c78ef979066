#pragma once
// One benefit of a maker's certified pre-owned programme.

#include <optional>
#include <string>

#include "os/base/Object.h"

class ZVCPOBenefit : public os::Object {
public:
    ZVCPOBenefit(std::optional<std::string> benefitId, std::optional<std::string> description)
        : benefitId_(std::move(benefitId)), description_(std::move(description)) {}
    static os::Ref<ZVCPOBenefit> cpoBenefitWithIdDescription(std::optional<std::string> benefitId,
                                                             std::optional<std::string> description) {
        return os::make<ZVCPOBenefit>(std::move(benefitId), std::move(description));
    }

    const std::optional<std::string>& benefitId() const { return benefitId_; }
    const std::optional<std::string>& name() const { return name_; }
    void setName(std::optional<std::string> v) { name_ = std::move(v); }
    // The programme's wording; description() gives it as text (empty when missing).
    const std::optional<std::string>& benefitDescription() const { return description_; }
    void setBenefitDescription(std::optional<std::string> v) { description_ = std::move(v); }
    std::string description() const override { return description_.value_or(""); }

    // By the positions of the two ids in the fixed order.
    int compare(const ZVCPOBenefit& other) const;

    std::string className() const override { return "ZVCPOBenefit"; }

private:
    std::optional<std::string> benefitId_;
    std::optional<std::string> name_;
    std::optional<std::string> description_;
};
