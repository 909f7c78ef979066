/*
 * Computes loan and lease payments from the inputs in a record, and total costs from those
 * payments. A term of 0 means not set and is replaced in the caller's record, where the new value
 * remains after the call.
 */
#include "app/pricing/calculator/ZVCalculationService.h"

#include <cmath>

#include "os/base/Singleton.h"

os::Ref<ZVCalculationService> ZVCalculationService::sharedInstance() {
    return os::sharedSingleton<ZVCalculationService>();
}

double ZVCalculationService::getMonthlyPaymentForLoan(const os::Ref<ZVLoan>& loan) const {
    if (!loan) return 0;
    if (loan->lengthOfTerm() == 0) loan->setLengthOfTerm(ZVLoan::kDefaultTerm);
    const double price = loan->vehiclePrice(), n = loan->lengthOfTerm();
    if (!(price > 0) || !(n > 0)) return 0;
    // Tax is charged on the full price, before the deductions. A price of 20000 at 0.05 with 3000
    // down finances 1000 + 17000 = 18000, or 300 a month over 60 months without interest.
    const double financed = loan->salesTaxRate() * price + (price - loan->downPayment() - loan->tradeInValue());
    double payment;
    // The annuity formula would divide zero by zero at a rate of 0, hence the separate branch.
    if (loan->interestRate() != 0) {
        const double r = loan->interestRate() / 12;
        payment = financed * r / (1 - std::pow(1 + r, -n));
    } else {
        payment = financed / n;
    }
    // A down payment and trade-in above the taxed price pay nothing a month, not a credit.
    return payment > 0 ? payment : 0;
}

double ZVCalculationService::getMonthlyPaymentForLease(const os::Ref<ZVLease>& lease) const {
    if (!lease) return 0;
    if (lease->lengthOfTerm() == 0) lease->setLengthOfTerm(ZVLease::kDefaultTerm);
    if (lease->residualValuePercentage() == 0) lease->setResidualValuePercentage(ZVLease::kDefaultResidual);
    const double price = lease->vehiclePrice(), n = lease->lengthOfTerm();
    if (!(price > 0) || !(n > 0)) return 0;
    const double cost = price - lease->downPayment() - lease->tradeInValue();
    const double residual = price * lease->residualValuePercentage();
    // Depreciation per month plus the finance charge, then taxed. Price 30000, 3000 down, residual
    // 0.5, 24 months, factor 0.001 and tax 0.1 give (500 + 42) * 1.1 = 596.20.
    const double payment = ((cost - residual) / n + (cost + residual) * lease->moneyFactor()) * (1 + lease->salesTaxRate());
    return payment > 0 ? payment : 0;
}

double ZVCalculationService::getTotalCostForLoan(const os::Ref<ZVLoan>& loan) const {
    if (!loan) return 0;
    // Must run before the term is read below, since it may fill in the default term.
    const double payment = getMonthlyPaymentForLoan(loan);
    return loan->lengthOfTerm() * payment + loan->tradeInValue() + loan->downPayment();
}

double ZVCalculationService::getTotalCostForLease(const os::Ref<ZVLease>& lease) const {
    if (!lease) return 0;
    const double payment = getMonthlyPaymentForLease(lease);
    return lease->lengthOfTerm() * payment + lease->tradeInValue() + lease->downPayment();
}
