// Certified benefits from a style-configuration reply and from the vehicle cache.
#include "app/pricing/ZVCPOBenefitAssembler.h"
#include "fuzz/vehicles/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto value = fuzzJSON(data, size);
    if (!value) return 0;
    auto assembler = ZVCPOBenefitAssembler::sharedInstance();
    if (auto b = assembler->createCPOBenefitsFromStyleConfig(&*value)) {
        // Sorting comes before writing, so the written form is made from the sorted benefits.
        b->sortBenefits();
        if (auto written = assembler->writeCPOBenefits(b)) {
            os::Value back(*written);
            (void)assembler->createCPOBenefits(&back);
        }
    }
    (void)assembler->createCPOBenefits(&*value);
    return 0;
}
