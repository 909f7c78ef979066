/*
 * Extends the incentive row with four caption and value pairs while keeping the base cell's title,
 * expiry, restrictions and comments. The table controller calls it through the base type, so the
 * overrides have to keep the base order: calculate a size, pass it in with the incentive, then let
 * layout apply it.
 */
#pragma once
// An expandable lease offer: title and expiry; opened, down payment, security deposit, lease cash
// and annual mileage, then restrictions and comments. A missing amount shows as a zero price.

#include "app/pricing/screens/incentives/ZVIncentiveCell.h"
#include "os/text/NumberFormatter.h"

class ZVLeaseIncentiveCell : public ZVIncentiveCell {
public:
    // Hides the base constant of the same name, so that lease cells are registered and reused
    // apart from the plain ones.
    static constexpr const char* kNibName = "ZVLeaseIncentiveCell";
    static constexpr const char* kReuseIdentifier = "LeaseIncentiveCell";

    using ZVIncentiveCell::ZVIncentiveCell;
    static os::Ref<ZVLeaseIncentiveCell> leaseCell();
    static void registerNibs();

    os::Ref<os::Label> downPaymentLabel() const { return downPaymentLabel_; }
    os::Ref<os::Label> downPaymentValueLabel() const { return downPaymentValueLabel_; }
    os::Ref<os::Label> securityDepositValueLabel() const { return securityDepositValueLabel_; }
    os::Ref<os::Label> leaseCashLabel() const { return leaseCashLabel_; }
    os::Ref<os::Label> leaseCashValueLabel() const { return leaseCashValueLabel_; }
    os::Ref<os::Label> annualMileageValueLabel() const { return annualMileageValueLabel_; }

    void updateCellContentAndIncentive(const os::Ref<ZVIncentiveCellSize>& size, const os::Ref<ZVIncentive>& incentive) override;
    os::Ref<ZVIncentiveCellSize> calculateSizesForIncentive(const os::Ref<ZVIncentive>& incentive) override;
    void layoutSubviews() override;

    std::string className() const override { return "ZVLeaseIncentiveCell"; }

private:
    os::Ref<os::Label> downPaymentLabel_, downPaymentValueLabel_, securityDepositLabel_, securityDepositValueLabel_,
        leaseCashLabel_, leaseCashValueLabel_, annualMileageLabel_, annualMileageValueLabel_;
    // Groups the digits of the mileage, which is not a price. Set by leaseCell() and used
    // unchecked when the cell is filled.
    os::Ref<os::NumberFormatter> decimal_;
};
