/*
 * Converts finder styles and inventory listings into the shared vehicle model, and listings into
 * finder styles, copying field by field into a new object on each call. Both listing conversions
 * get their publication state from one helper, so a vehicle and a style built from the same
 * listing agree on it.
 */
#include "app/finder/model/ZHStyleToVehicle.h"

#include "app/finder/model/ZHStyle.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/catalogue/PublicationState.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "app/vehicles/media/ZVVehicleMedia.h"
#include "os/base/Value.h"

os::Ref<ZHStyleToVehicle> ZHStyleToVehicle::sharedInstance() {
    static const auto instance = os::make<ZHStyleToVehicle>();
    return instance;
}

os::Ref<ZVVehicle> ZHStyleToVehicle::getVehicleEquivalent(const ZHStyle& style) const {
    auto v = ZVVehicle::vehicleWithStyle(style);
    v->setSubmodel(style.subModelIdentifier());
    auto photo = ZVVehicleMedia::vehicleMedia();
    // A missing or empty path adds nothing, but the vehicle still gets its media object, just
    // without paths.
    if (style.photoURLPath() && !style.photoURLPath()->empty())
        photo->addPaths({*style.photoURLPath()});
    v->setPhoto(photo);
    return v;
}

namespace {

// A listing with no type, or one whose parsed state falls outside 0 to 3, counts as 0.
std::int32_t stateOfListing(const ZVVehicleInventory& listing) {
    if (!listing.inventoryType()) return 0;
    auto state = publicationStateFromString(std::string_view(*listing.inventoryType()));
    return state >= 0 && state <= 3 ? state : 0;
}

}  // namespace

os::Ref<ZVVehicle> ZHStyleToVehicle::getVehicleEquivalentFromInventory(const ZVVehicleInventory& listing) const {
    auto v = ZVVehicle::vehicle();
    v->setMake(listing.make);
    v->setModel(listing.model);
    v->setYear(listing.year);
    v->setSubmodelName(listing.submodel);
    v->setPublicationState(stateOfListing(listing));
    if (listing.submodel) {
        const std::string& text = *listing.submodel;
        // Keeps what follows the last blank: "Sedan LX" gives "LX", while "LX" has no blank and is
        // kept whole.
        auto at = text.find_last_of(' ');
        v->setSubmodel(at == std::string::npos ? text : text.substr(at + 1));
    }
    return v;
}

os::Ref<ZHStyle> ZHStyleToVehicle::getStyleEquivalentFromInventory(const ZVVehicleInventory& listing) const {
    auto s = os::make<ZHStyle>();
    s->setMakeName(listing.make);
    s->setModelName(listing.model);
    if (listing.year)
        s->setYear(os::leadingInteger64(*listing.year));
    // The whole text becomes the identifier here, "Sedan LX" included, unlike the vehicle's last
    // word.
    s->setSubModelIdentifier(listing.submodel);
    s->setPublicationState(stateOfListing(listing));
    return s;
}
