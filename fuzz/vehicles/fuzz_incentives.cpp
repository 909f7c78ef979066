// The incentives reply: grouped, ordered and titled without failing.
#include "app/pricing/ZVIncentivesAssembler.h"
#include "fuzz/vehicles/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto value = fuzzJSON(data, size);
    if (!value) return 0;
    // No groups is an accepted answer. Otherwise each incentive is looked up in the collection it
    // came from, and the results are dropped because only a crash counts.
    if (auto groups = ZVIncentivesAssembler::sharedInstance()->createIncentives(&*value))
        for (const auto& g : groups->groups())
            for (const auto& i : g->incentives()) {
                (void)i->title();
                (void)groups->flattenedIndexForIncentive(i);
            }
    return 0;
}
