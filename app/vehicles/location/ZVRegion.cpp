/*
 * Builds the text forms of a region, decides whether it is usable and moves it in and out of a
 * keyed archive. An unset field is left out on encoding and comes back unset on decoding, so
 * "(null)" appears only in text meant for reading.
 */
#include "app/vehicles/location/ZVRegion.h"

#include <mutex>

#include "os/storage/KeyedArchiver.h"
#include "os/storage/KeyedUnarchiver.h"

namespace {
std::string orNull(const std::optional<std::string>& s) { return s.value_or("(null)"); }
// An absent key or a value of another type gives nullopt, so a bad coordinate does not fail the
// whole decode.
std::optional<double> decodeNumber(const os::KeyedUnarchiver& coder, const char* key) {
    os::Value v = coder.decodeObjectForKey(key);
    return v.isNumber() ? v.number() : std::nullopt;
}
}  // namespace

void ZVRegion::registerArchiveClass() {
    static std::once_flag once;
    std::call_once(once, [] { os::registerArchivableClass<ZVRegion>("ZVRegion"); });
}

// With the city "Austin" and no state code this gives "Austin, (null)", so check isValid before
// using it as a label.
std::string ZVRegion::cityStateCode() const { return orNull(city_) + ", " + orNull(stateCode_); }

bool ZVRegion::isValid() const {
    auto ok = [](const Text& t) { return t && !t->empty() && *t != "N/A"; };
    return ok(city_) && ok(stateCode_);
}

std::string ZVRegion::debugDescription() const {
    return os::Object::description() + ", " + orNull(regionId_) + ", " + orNull(city_) + ", " + orNull(stateCode_) +
           ", " + orNull(dma_);
}

// The keys must stay equal to those in initWithCoder; a key renamed on one side comes back unset.
void ZVRegion::encodeWithCoder(os::KeyedArchiver& coder) const {
    auto text = [&](const Text& v, const char* key) {
        if (v) coder.encodeObjectForKey(os::Value(*v), key);
    };
    text(regionId_, "regionId");
    text(city_, "city");
    text(stateCode_, "stateCode");
    text(dma_, "dma");
    text(uciDma_, "uciDma");
    if (zipLatitude_) coder.encodeObjectForKey(os::Value(*zipLatitude_), "zipLatitude");
    if (zipLongitude_) coder.encodeObjectForKey(os::Value(*zipLongitude_), "zipLongitude");
}

bool ZVRegion::initWithCoder(const os::KeyedUnarchiver& coder) {
    regionId_ = coder.decodeStringForKey("regionId");
    city_ = coder.decodeStringForKey("city");
    stateCode_ = coder.decodeStringForKey("stateCode");
    dma_ = coder.decodeStringForKey("dma");
    uciDma_ = coder.decodeStringForKey("uciDma");
    zipLatitude_ = decodeNumber(coder, "zipLatitude");
    zipLongitude_ = decodeNumber(coder, "zipLongitude");
    return true;
}
