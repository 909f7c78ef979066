// The region replies: the city answer as a region, and the market-area and ZIP fields.
#include "app/vehicles/ZVJSONRead.h"
#include "app/vehicles/location/ZVRegionAssembler.h"
#include "fuzz/vehicles/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto value = fuzzJSON(data, size);
    if (!value) return 0;
    if (auto region = ZVRegionAssembler::sharedInstance()->createRegionFromRestZipCode(&*value, std::nullopt)) {
        (void)region->isValid();
        (void)region->cityStateCode();
    }
    if (const os::Array* zips = zvjson::array(*value, "zipsHolder"); zips && !zips->empty())
        (void)zvjson::number(zips->front(), "latitude");
    (void)zvjson::text(*value, "zipcode");
    return 0;
}
