#pragma once
// A style of the fixture's catalogue as the tablet finder lists it, for the benches that open a
// style's pages.
#include <optional>
#include <string>

#include "app/finder/model/ZHFinderRepository.h"
#include "app/finder/model/ZHStyle.h"
#include "os/testing/Testing.h"

namespace zvbench {

// The first style of `model` and `year` in the finder's unfiltered result; none when absent.
inline os::Ref<ZHStyle> fixtureStyle(const std::string& model, int year) {
    os::Ref<ZHFinderResult> result;
    ZHFinderRepository::sharedInstance()->finderResultWithSelectedFacetsCompletion(
        {}, [&](os::Ref<ZHFinderResult> r, std::optional<os::Error>) { result = r; });
    os::testing::waitForIdle();
    if (result)
        for (const auto& s : result->styles())
            if (s->modelName() == std::optional<std::string>(model) && s->year() == year) return s;
    return nullptr;
}

}  // namespace zvbench
