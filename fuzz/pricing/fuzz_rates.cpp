// The sales-tax and finance-rate replies: a number or nothing, never a failure.
#include "app/pricing/calculator/ZVSalesTaxService.h"
#include "fuzz/vehicles/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto value = fuzzJSON(data, size);
    if (!value) return 0;
    for (const char* key : {"salesTaxRate", "financeRate"})
        if (auto text = ZVSalesTaxService::rateTextOfReply(*value, key)) (void)os::leadingDouble(*text);
    return 0;
}
