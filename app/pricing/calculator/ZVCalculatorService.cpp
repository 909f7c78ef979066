/*
 * Works out a fixed-rate loan payment and returns it boxed with the total, APR and term. The
 * arithmetic mixes float and double, so changing a type can move a result by a cent.
 */
#include "app/pricing/calculator/ZVCalculatorService.h"

#include <cmath>

os::Ref<ZVFinanceCalculatorResult> ZVCalculatorService::calculateFinanceForPrincipleWithTermMonthsAndAPR(
    std::int32_t principal, std::int32_t term, float apr) const {
    const os::Value aprValue(static_cast<double>(apr)), termValue(static_cast<std::int64_t>(term));
    if (principal < 1 || term < 1)
        return os::make<ZVFinanceCalculatorResult>(os::Value(std::int64_t{0}), os::Value(std::int64_t{0}), aprValue,
                                                   termValue);
    const float r = apr / 1200.0f;
    const float base = 1.0f + r;
    const double p = std::pow(static_cast<double>(base), static_cast<double>(term));
    float m;
    // At zero APR p is 1 and the other branch would divide 0 by 0. Otherwise r + r / (p - 1) is
    // the annuity factor: 20000 over 60 months at 6 percent has r 0.005 and p about 1.349, so m is
    // about 386.656, rounded up to 386.66.
    if (apr == 0.0f) m = static_cast<float>(static_cast<double>(principal) / term);
    else m = static_cast<float>(principal * (static_cast<double>(r) + static_cast<double>(r) / (p - 1)));
    const float monthly = static_cast<float>(std::ceil(static_cast<double>(m) * 100) / 100);
    // Taken from the rounded payment, so the total matches what the instalments add up to.
    const float total = static_cast<float>(term) * monthly;
    return os::make<ZVFinanceCalculatorResult>(os::Value(static_cast<double>(total)),
                                               os::Value(static_cast<double>(monthly)), aprValue, termValue);
}
