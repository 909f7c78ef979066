#pragma once
// Monthly payment and total cost of a loan or a lease. Stateless, but it writes the default term
// (and the lease's default residual) into the record it is given.

#include "app/pricing/calculator/ZVLease.h"
#include "app/pricing/calculator/ZVLoan.h"

class ZVCalculationService : public os::Object {
public:
    static os::Ref<ZVCalculationService> sharedInstance();

    // 0 for a null record, a price or term that is not positive, and a payment below 0.
    double getMonthlyPaymentForLoan(const os::Ref<ZVLoan>& loan) const;
    double getMonthlyPaymentForLease(const os::Ref<ZVLease>& lease) const;
    // Term × payment + trade-in + down payment; 0 for a null record.
    double getTotalCostForLoan(const os::Ref<ZVLoan>& loan) const;
    double getTotalCostForLease(const os::Ref<ZVLease>& lease) const;

    std::string className() const override { return "ZVCalculationService"; }
};
