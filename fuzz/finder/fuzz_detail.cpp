// The tablet style detail: the style with its review, owner reviews, technologies, features and
// assets, copied and written back.
#include "app/finder/model/ZHStyle.h"
#include "fuzz/vehicles/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto value = fuzzJSON(data, size);
    if (!value) return 0;
    auto s = ZHStyle::initWithDictionaryForTablet(*value, true);
    (void)s->trackingParams();
    (void)s->dictionaryValue();
    (void)s->copy()->makeModelName();
    (void)s->assetWithShotTypePriority(std::vector<std::string>{"FQ", "S"});
    (void)ZHStyle::prefixStyleName(s->name());
    if (auto reviews = s->consumerReviews()) (void)reviews->selectedYear();
    for (const auto& t : s->technologies()) (void)t->description();
    return 0;
}
