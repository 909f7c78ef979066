#pragma once
// The certified pre-owned benefits of a vehicle: only benefits of the eleven known kinds, each
// under its fixed title, in the order they were added.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/pricing/ZVCPOBenefit.h"

class ZVCPOBenefits : public os::Object {
public:
    static os::Ref<ZVCPOBenefits> cpoBenefits() { return os::make<ZVCPOBenefits>(); }
    // (benefitId, title) in the fixed order.
    static const std::vector<std::pair<std::string, std::string>>& benefitNameIdMapping();
    static const std::vector<std::string>& benefitOrder();
    // The position of an id in the fixed order, or nullopt.
    static std::optional<long> positionOfBenefitId(const std::optional<std::string>& benefitId);

    const std::vector<os::Ref<ZVCPOBenefit>>& benefits() const { return benefits_; }
    const std::optional<std::string>& content() const { return content_; }

    // Adds this very benefit once, named by its kind; a benefit of an unknown kind is dropped.
    void addCPOBenefit(const os::Ref<ZVCPOBenefit>& benefit);
    long benefitsCount() const { return static_cast<long>(benefits_.size()); }
    os::Ref<ZVCPOBenefit> benefitForIndex(long index) const;
    void sortBenefits();
    void createHTMLWithContent(const std::string& text);

    std::string className() const override { return "ZVCPOBenefits"; }

private:
    std::vector<os::Ref<ZVCPOBenefit>> benefits_;
    std::optional<std::string> content_;
};
