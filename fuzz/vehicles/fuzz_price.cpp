// Price dictionaries, the GRP and style-configuration replies, the certified-price text and the
// estimated-price reply: read without failing.
#include <string_view>

#include "app/pricing/ZVPriceAssembler.h"
#include "app/pricing/ZVPriceAssembler2.h"
#include "app/vehicles/styles/ZVStyle.h"
#include "fuzz/vehicles/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto assembler = ZVPriceAssembler::sharedInstance();
    auto price = ZVPrice::stylePrice();
    // Runs before the JSON step, so bytes that are not JSON still reach the certified-price text
    // reader. A null pointer is skipped.
    if (data) assembler->updatePriceWithCPO(*price, std::string_view(reinterpret_cast<const char*>(data), size));
    auto value = fuzzJSON(data, size);
    if (!value) return 0;
    if (auto p = assembler->createPrice(*value)) (void)assembler->createPrice(os::Value(*assembler->writePrice(p)));
    // The same price object may already have been changed by the text above, and the style below
    // receives it too, so the readers work on accumulated state.
    assembler->udpatePriceWithConfiguredPrice(*price, *value);
    (void)assembler->createPriceWithConfigurationDtoAndStyleId(*value, "101");
    auto style = ZVStyle::styleWithTrim(nullptr);
    style->setPrice(price);
    ZVPriceAssembler2().updateStyleEstimatedPriceJson(*style, *value);
    return 0;
}
