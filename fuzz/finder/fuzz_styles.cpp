// Finder style records: read, stored and sorted without failing.
#include "app/finder/model/ZHFinderResult.h"
#include "app/finder/model/ZHStyle.h"
#include "fuzz/vehicles/FuzzInput.h"
#include "os/base/Algorithm.h"

// Builds a list of styles from the parsed input, adds one style read from the whole value so the
// list is never empty, sorts that same list under types 0 to 6 in turn, then rebuilds each style
// from its own dictionary.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto value = fuzzJSON(data, size);
    if (!value) return 0;
    auto styles = ZHFinderResult::initWithDictionary(*value)->styles();
    styles.push_back(ZHStyle::initWithDictionary(*value));
    for (unsigned type = 0; type <= 6; ++type) {
        auto compare = ZHStyle::comparatorOfType(type);
        // The comparator is three-way, so only a result below 0 means "before"; ties keep the
        // order the previous type left.
        os::stableSort(styles, [&](const os::Ref<ZHStyle>& a, const os::Ref<ZHStyle>& b) { return compare(a, b) < 0; });
    }
    for (const auto& s : styles) (void)ZHStyle::initWithDictionary(s->dictionaryValue());
    return 0;
}
