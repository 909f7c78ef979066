/*
 * Turns a decoded service answer into a new region, copying id, city, state code and coordinates
 * out of "regionsHolder". The market area is not read here and stays unset for the caller to fill.
 */
#include "app/vehicles/location/ZVRegionAssembler.h"

#include "app/vehicles/ZVJSONRead.h"
#include "os/base/Singleton.h"

namespace {
// Ids may come as text or as a number.
std::optional<std::string> idText(const os::Value& entry, std::string_view key) {
    if (auto t = zvjson::text(entry, key)) return t;
    if (auto i = zvjson::integer(entry, key)) return std::to_string(*i);
    return std::nullopt;
}
}  // namespace

os::Ref<ZVRegionAssembler> ZVRegionAssembler::sharedInstance() { return os::sharedSingleton<ZVRegionAssembler>(); }

os::Ref<ZVRegion> ZVRegionAssembler::createRegionFromRestZipCode(const os::Value* dictionary,
                                                                 const std::optional<std::string>&) const {
    // A dictionary without "regionsHolder" passes this check and gives a region with no field set,
    // not nullptr.
    if (!dictionary || !dictionary->isDictionary()) return nullptr;
    auto region = ZVRegion::region();
    if (const os::Array* entries = zvjson::array(*dictionary, "regionsHolder")) {
        for (const os::Value& entry : *entries) {
            // The setters also overwrite with nullopt, so a last entry without "name" clears the
            // city an earlier entry gave.
            region->setRegionId(idText(entry, "id"));
            region->setCity(zvjson::text(entry, "name"));
            region->setStateCode(zvjson::text(entry, "stateCode"));
            region->setZipLatitude(zvjson::number(entry, "latitude"));
            region->setZipLongitude(zvjson::number(entry, "longitude"));
        }
    }
    return region;
}
