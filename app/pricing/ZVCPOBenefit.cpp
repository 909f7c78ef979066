/*
 * Orders two benefits by their place in the fixed list; a missing or unknown id counts as -1 and
 * so sorts first.
 */
#include "app/pricing/ZVCPOBenefit.h"

#include "app/pricing/ZVCPOBenefits.h"

int ZVCPOBenefit::compare(const ZVCPOBenefit& other) const {
    long a = ZVCPOBenefits::positionOfBenefitId(benefitId_).value_or(-1);
    long b = ZVCPOBenefits::positionOfBenefitId(other.benefitId_).value_or(-1);
    return a < b ? -1 : (a > b ? 1 : 0);
}
