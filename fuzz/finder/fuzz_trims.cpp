// The years-and-trims reply, for each publication state, with a style selected in it.
#include "app/finder/model/ZHStyle.h"
#include "app/finder/model/ZHYearTrimResult.h"
#include "fuzz/vehicles/FuzzInput.h"

// Reads the same parsed input once for each state from 0 to 3, into a new result each time, so no
// selection carries over. The style selected is fixed, id 2 of 2015, and does not come from the
// input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto value = fuzzJSON(data, size);
    if (!value) return 0;
    auto style = ZHStyle::initWithDictionaryForTablet(os::Dictionary{{"styleId", 2}, {"year", 2015}}, false);
    for (std::int32_t state = 0; state < 4; ++state) {
        auto r = ZHYearTrimResult::initWithDictionaryPublicationState(*value, state);
        r->setSelectedStyle(*style);
        // The input may hold no trim to select, so a null trim is passed over.
        if (auto trim = r->selectedTrim()) (void)trim->selectedStyle();
        r->updateUserYearSelection(1);
        (void)r->description();
    }
    return 0;
}
