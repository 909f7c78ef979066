#pragma once
// A loan quote of the calculator service: amount, payment and deposit in whole dollars.

#include "os/base/Object.h"
#include "os/base/Value.h"

class ZVLoanResult : public os::Object {
public:
    static os::Ref<ZVLoanResult> loanResult() { return os::make<ZVLoanResult>(); }

    os::Value totalLoanAmount, monthlyPayment, securityDeposit;

    std::string className() const override { return "ZVLoanResult"; }
};
