// The ownership-cost document, as a reply and inside a stored style: read, written and read again
// without failing.
#include "app/pricing/lre/ZVLREAssembler.h"
#include "app/vehicles/styles/ZVStyleAssembler.h"
#include "fuzz/vehicles/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto value = fuzzJSON(data, size);
    if (!value) return 0;
    auto assembler = ZVLREAssembler::sharedInstance();
    if (auto lre = assembler->createStyleLRE(&*value, nullptr)) {
        (void)lre->values();
        (void)lre->categoryTotals();
        os::Value again(*assembler->writeStyleLRE(lre));
        (void)assembler->createStyleLRE(&again, nullptr);
    }
    (void)assembler->createLRE(&*value);
    os::Value style(os::Dictionary{{"styleId", os::Value(1)}, {"lre", *value}});
    if (auto s = ZVStyleAssembler::sharedInstance()->createStyle(style)) (void)ZVStyleAssembler::sharedInstance()->writeStyle(s);
    return 0;
}
