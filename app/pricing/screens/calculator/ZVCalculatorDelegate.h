#pragma once
// What a calculator form tells the container that shows its results.

#include <string>

class ZVCalculatorDelegate {
public:
    virtual ~ZVCalculatorDelegate() = default;
    // Payment and total in dollars, term in months.
    virtual void updateCalculatorHeaderWithMonthlyPaymentTermTotalCost(double monthlyPayment, double term,
                                                                       double totalCost) = 0;
    virtual void updateCalculatorHeaderWithMessage(const std::string& message) = 0;
};
