#pragma once
// A self-contained finance calculator in single precision: the payment rounded up to the cent.

#include <cstdint>

#include "app/pricing/calculator/ZVFinanceCalculatorResult.h"

class ZVCalculatorService : public os::Object {
public:
    // APR in percent. Principal or term below 1 gives integer zeros for the payments.
    os::Ref<ZVFinanceCalculatorResult> calculateFinanceForPrincipleWithTermMonthsAndAPR(std::int32_t principal,
                                                                                        std::int32_t term,
                                                                                        float apr) const;

    std::string className() const override { return "ZVCalculatorService"; }
};
