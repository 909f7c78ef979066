/*
 * Builds a finished calculation in one step from values that are already boxed.
 */
#include "app/pricing/calculator/ZVFinanceCalculatorResult.h"

ZVFinanceCalculatorResult::ZVFinanceCalculatorResult(os::Value totalPayment, os::Value monthlyPayment, os::Value apr,
                                                     os::Value termMonths, std::optional<std::string> vin)
    : monthlyPayment_(std::move(monthlyPayment)),
      totalPayment_(std::move(totalPayment)),
      termMonths_(std::move(termMonths)),
      apr_(std::move(apr)) {
    // The base keeps this field private, so it is filled through the setter.
    setVin(std::move(vin));
}
