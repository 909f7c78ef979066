/*
 * Sorts incoming media into four rolls by type code and links each accepted item back to the list.
 * Swatches are checked for duplicates on the way in, but sorting them is a separate call for after
 * the last addition.
 */
#include "app/vehicles/media/ZVVehicleMediaList.h"

#include "os/base/Algorithm.h"
#include "os/text/Text.h"

namespace {
// Removes each " Shown", case-sensitively, so "Red Shown" and "Red" match. A missing caption
// becomes "", so two swatches without captions count as duplicates.
std::string withoutShown(const std::optional<std::string>& caption) {
    std::string text = caption.value_or("");
    const std::string shown = " Shown";
    for (auto at = text.find(shown); at != std::string::npos; at = text.find(shown)) text.erase(at, shown.size());
    return text;
}
}  // namespace

ZVVehicleMediaList::~ZVVehicleMediaList() {
    // Items are shared and can outlive the list, so their parent is cleared.
    for (const auto* roll : {&photoRoll_, &exteriorColors_, &panoRoll_, &spinRoll_})
        for (const auto& item : *roll) item->setParent(nullptr);
}

void ZVVehicleMediaList::addVehiclePhoto(const os::Ref<ZVVehicleMedia>& item) {
    if (!item) return;
    switch (item->type()) {
        case 4: {
            std::string caption = withoutShown(item->caption());
            // The first swatch wins; a duplicate returns before its parent is set.
            for (const auto& swatch : exteriorColors_)
                if (withoutShown(swatch->caption()) == caption) return;
            exteriorColors_.push_back(item);
            break;
        }
        case 3: panoRoll_.push_back(item); break;
        case 2: spinRoll_.push_back(item); break;
        default: photoRoll_.push_back(item); break;
    }
    item->setParent(self<ZVVehicleMediaList>());
}

std::vector<os::Ref<ZVVehicleMedia>> ZVVehicleMediaList::allMedia() const {
    std::vector<os::Ref<ZVVehicleMedia>> all;
    for (const auto* roll : {&photoRoll_, &exteriorColors_, &panoRoll_, &spinRoll_})
        all.insert(all.end(), roll->begin(), roll->end());
    return all;
}

void ZVVehicleMediaList::sortExteriorColors() {
    os::stableSort(exteriorColors_.begin(), exteriorColors_.end(), [](const auto& a, const auto& b) {
        // The full caption is compared, " Shown" included; missing captions sort first.
        return os::text::compareCaseInsensitive(a->caption().value_or(""), b->caption().value_or("")) < 0;
    });
}
