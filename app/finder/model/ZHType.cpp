/*
 * Reads a finder type's name and photo path from a dictionary into a new object.
 */
#include "app/finder/model/ZHType.h"

#include "app/vehicles/ZVJSONRead.h"

os::Ref<ZHType> ZHType::initWithDictionary(const os::Value& d) {
    auto t = os::make<ZHType>();
    t->name_ = zvjson::text(d, "finderVehicleType");
    t->photoURLPath_ = zvjson::text(d, "photoSrc");
    return t;
}
