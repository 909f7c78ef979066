#include "app/finder/model/ZHStyleToVehicle.h"

#include "app/finder/model/ZHStyle.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/media/ZVVehicleMedia.h"

os::Ref<ZHStyleToVehicle> ZHStyleToVehicle::sharedInstance() {
    static const auto instance = os::make<ZHStyleToVehicle>();
    return instance;
}

os::Ref<ZVVehicle> ZHStyleToVehicle::getVehicleEquivalent(const ZHStyle& style) const {
    auto v = ZVVehicle::vehicleWithStyle(style);
    v->setSubmodel(style.subModelIdentifier());
    auto photo = ZVVehicleMedia::vehicleMedia();
    if (style.photoURLPath() && !style.photoURLPath()->empty())
        photo->addPaths({*style.photoURLPath()});
    v->setPhoto(photo);
    return v;
}
