// A stored "SavedCalculations" entry: the bytes as the archive of a loan and of a lease, and the
// JSON shape as the dictionary around them; a damaged entry reads as absent.
#include "app/pricing/calculator/ZVCalculationService.h"
#include "app/pricing/calculator/ZVSavedCalculations.h"
#include "fuzz/vehicles/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!data) return 0;
    os::Data bytes(data, data + size);
    if (auto loan = ZVLoan::unarchive(bytes)) (void)ZVCalculationService::sharedInstance()->getTotalCostForLoan(loan);
    if (auto lease = ZVLease::unarchive(bytes))
        (void)ZVCalculationService::sharedInstance()->getTotalCostForLease(lease);
    os::Value entry(os::Dictionary{{"L", os::Value(os::Dictionary{{"Loan", os::Value(bytes)}, {"Lease", os::Value(bytes)}})}});
    (void)ZVSavedCalculations::entryInDictionary(entry, "L");
    if (auto value = fuzzJSON(data, size)) (void)ZVSavedCalculations::entryInDictionary(*value, "L");
    return 0;
}
