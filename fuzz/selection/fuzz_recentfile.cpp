// "RecentlyViewed.json" as read at opening: any bytes load into at most 24 distinct items without
// failing, and what is written back reads as the same items.
#include <cstdlib>
#include <string>

#include "app/selection/ZVRecentRepository.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static auto repository = os::make<ZVRecentRepository>("/nonexistent/RecentlyViewed.json");
    os::Data contents(data, data + size);
    os::Error error;
    repository->loadFromContents(contents, "json", &error);
    auto items = repository->recentItems();
    if (items.size() > ZVRecentRepository::kMaxItems) std::abort();
    for (std::size_t i = 0; i < items.size(); ++i)
        for (std::size_t j = i + 1; j < items.size(); ++j)
            if (items[i]->isEqual(*items[j])) std::abort();
    auto written = repository->contentsForType("json", &error);
    if (!written) std::abort();
    if (!repository->loadFromContents(*written, "json", &error)) std::abort();
    auto again = repository->recentItems();
    if (again.size() != items.size()) std::abort();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (!again[i]->isEqual(*items[i])) std::abort();
    return 0;
}
