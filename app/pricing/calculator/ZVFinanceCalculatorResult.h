/*
 * Carries the outcome of a finance calculation from the calculator to its readers. The four
 * numbers have no setters and are fixed at construction, while the inherited listing id can still
 * be changed.
 */
#pragma once
// A finance calculation: monthly and total payment, APR and term, as boxed numbers (null: none).

#include "app/pricing/calculator/ZVCalculatorResult.h"
#include "os/base/Value.h"

class ZVFinanceCalculatorResult : public ZVCalculatorResult {
public:
    ZVFinanceCalculatorResult() = default;
    // The four numbers share one type, so swapped arguments compile unnoticed: total comes before
    // monthly.
    ZVFinanceCalculatorResult(os::Value totalPayment, os::Value monthlyPayment, os::Value apr, os::Value termMonths,
                              std::optional<std::string> vin = std::nullopt);

    const os::Value& monthlyPayment() const { return monthlyPayment_; }
    const os::Value& totalPayment() const { return totalPayment_; }
    const os::Value& termMonths() const { return termMonths_; }
    const os::Value& apr() const { return apr_; }

    std::string className() const override { return "ZVFinanceCalculatorResult"; }

private:
    os::Value monthlyPayment_, totalPayment_, termMonths_, apr_;
};
