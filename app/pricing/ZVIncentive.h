#pragma once
// One incentive offer of a style for a ZIP code: a rebate, financing, a lease deal or bonus,
// dealer cash, or another offer.

#include <optional>
#include <string>

#include "os/base/Object.h"

class ZVIncentiveGroup;

class ZVIncentive : public os::Object {
public:
    using Text = std::optional<std::string>;
    using Number = std::optional<double>;

    static os::Ref<ZVIncentive> incentive() { return os::make<ZVIncentive>(); }
    static double zeroIfNilNumber(Number n) { return n.value_or(0); }

    os::Ref<ZVIncentiveGroup> parent() const { return parent_.lock(); }
    void setParent(const os::Ref<ZVIncentiveGroup>& v) { parent_ = v; }

#define ZV_FIELD(T, getter, setter, member) \
    const T& getter() const { return member; } \
    void setter(T v) { member = std::move(v); }
    ZV_FIELD(Text, incentiveId, setIncentiveId, incentiveId_)
    ZV_FIELD(Text, type, setType, type_)
    ZV_FIELD(Text, name, setName, name_)
    ZV_FIELD(Text, content, setContent, content_)
    ZV_FIELD(Text, source, setSource, source_)
    ZV_FIELD(Number, rebateAmount, setRebateAmount, rebateAmount_)
    ZV_FIELD(Number, dealerCashAmount, setDealerCashAmount, dealerCashAmount_)
    ZV_FIELD(Number, apr, setApr, apr_)
    ZV_FIELD(Number, monthlyPayment, setMonthlyPayment, monthlyPayment_)
    ZV_FIELD(Number, dueAtSigning, setDueAtSigning, dueAtSigning_)
    ZV_FIELD(Number, termMonths, setTermMonths, termMonths_)
    ZV_FIELD(Number, cashAmount, setCashAmount, cashAmount_)
    ZV_FIELD(Number, annualMileage, setAnnualMileage, annualMileage_)
    ZV_FIELD(Number, securityDeposit, setSecurityDeposit, securityDeposit_)
    ZV_FIELD(Number, leaseCashAmount, setLeaseCashAmount, leaseCashAmount_)
    ZV_FIELD(Number, leaseResidualPercentage, setLeaseResidualPercentage, leaseResidualPercentage_)
    ZV_FIELD(Number, leaseCapReduction, setLeaseCapReduction, leaseCapReduction_)
    ZV_FIELD(Number, leaseCapitalizationCost, setLeaseCapitalizationCost, leaseCapitalizationCost_)
    ZV_FIELD(Number, leaseAcquisitionFee, setLeaseAcquisitionFee, leaseAcquisitionFee_)
    ZV_FIELD(Number, excessMileagePenalty, setExcessMileagePenalty, excessMileagePenalty_)
    ZV_FIELD(Number, leasePurchaseOptionAmount, setLeasePurchaseOptionAmount, leasePurchaseOptionAmount_)
    ZV_FIELD(Text, creditRatingTier, setCreditRatingTier, creditRatingTier_)
    ZV_FIELD(Text, startDate, setStartDate, startDate_)
    ZV_FIELD(Text, endDate, setEndDate, endDate_)
    ZV_FIELD(Text, restrictions, setRestrictions, restrictions_)
    ZV_FIELD(Text, comments, setComments, comments_)
    ZV_FIELD(Text, details, setDetails, details_)
#undef ZV_FIELD
    bool isOpen() const { return isOpen_; }
    void setIsOpen(bool v) { isOpen_ = v; }

    // Made from the other fields at every read, by the group's kind; the name when a number the
    // title needs is missing ("" without a name).
    Text title() const;
    // In the leasing group, a lease deal rather than a lease bonus.
    bool isLeaseLease() const;
    // The order within the group, by the group's kind.
    int compare(const ZVIncentive& other) const;

    std::string description() const override;
    std::string className() const override { return "ZVIncentive"; }

private:
    long groupType() const;

    os::Weak<ZVIncentiveGroup> parent_;
    Text incentiveId_, type_, name_, content_, source_;
    Number rebateAmount_, dealerCashAmount_, apr_, monthlyPayment_, dueAtSigning_, termMonths_, cashAmount_,
        annualMileage_, securityDeposit_, leaseCashAmount_, leaseResidualPercentage_, leaseCapReduction_,
        leaseCapitalizationCost_, leaseAcquisitionFee_, excessMileagePenalty_, leasePurchaseOptionAmount_;
    Text creditRatingTier_, startDate_, endDate_, restrictions_, comments_, details_;
    bool isOpen_ = false;
};
