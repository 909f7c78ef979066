/*
 * Turns vehicles into dictionaries for storage and builds them again from stored or downloaded
 * ones. Plain fields are copied here, while styles, media, reviews, safety ratings and certified
 * benefits go to their own assemblers. Reading a whole vehicle runs through
 * updateVehicleWithSummary, the same step that applies a downloaded summary to an existing
 * vehicle, so both sources share one style format. Order matters when reading, since the selected
 * style can be picked only after the styles have been added.
 */
#include "app/pricing/ZVGRPCondition.h"
#include "app/vehicles/styles/ZVStyle.h"
#include "app/vehicles/catalogue/ZVVehicleAssembler.h"

#include "app/pricing/ZVCPOBenefits.h"
#include "app/vehicles/ZVJSONRead.h"
#include "os/base/Singleton.h"

// Fetches the shared assemblers once and keeps references to them, so the const methods below need
// no lookups of their own.
ZVVehicleAssembler::ZVVehicleAssembler()
    : priceAssembler_(ZVPriceAssembler::sharedInstance()),
      styleAssembler_(ZVStyleAssembler::sharedInstance()),
      cpoBenefitAssembler_(ZVCPOBenefitAssembler::sharedInstance()),
      reviewsAssembler_(ZVReviewsAssembler::sharedInstance()),
      safetyRatingAssembler_(ZVSafetyRatingAssembler::sharedInstance()),
      vehicleMediaAssembler_(ZVVehicleMediaAssembler::sharedInstance()) {}

os::Ref<ZVVehicleAssembler> ZVVehicleAssembler::sharedInstance() { return os::sharedSingleton<ZVVehicleAssembler>(); }

std::optional<os::Array> ZVVehicleAssembler::writeVehicles(
    const std::optional<std::vector<os::Ref<ZVVehicle>>>& vehicles) const {
    // A missing list stays missing, while an empty one gives an empty array. Null entries inside
    // the list are dropped.
    if (!vehicles) return std::nullopt;
    os::Array out;
    for (const auto& v : *vehicles)
        if (auto d = writeVehicle(v)) out.push_back(os::Value(std::move(*d)));
    return out;
}

std::optional<os::Dictionary> ZVVehicleAssembler::writeVehicle(const os::Ref<ZVVehicle>& vehicle) const {
    if (!vehicle) return std::nullopt;
    os::Dictionary d;
    zvjson::setText(d, vehicle->make(), "make");
    // The getter falls back to a name derived from the make, so that derived text is what gets
    // stored, and it comes back as an explicitly set name.
    zvjson::setText(d, vehicle->makeNiceName(), "makeNiceName");
    zvjson::setText(d, vehicle->model(), "model");
    zvjson::setText(d, vehicle->modelNiceName(), "modelNiceName");
    zvjson::setText(d, vehicle->year(), "year");
    // State 0 is left out to keep the entry small; createVehicle reads a missing key as 0, so the
    // round trip holds.
    if (vehicle->publicationState() != 0) d.set("publicationState", os::Value(vehicle->publicationState()));
    zvjson::setText(d, vehicle->submodel(), "submodel");
    if (vehicle->submodelId()) d.set("submodelId", os::Value(*vehicle->submodelId()));
    zvjson::setText(d, vehicle->modelLinkCode(), "modelLinkCode");
    zvjson::setText(d, vehicle->submodelName(), "submodelName");
    if (const auto& photo = vehicle->photo()) {
        os::Array paths, sizes;
        for (const auto& p : photo->assetPaths()) paths.push_back(os::Value(p));
        for (long w : photo->assetWidths()) sizes.push_back(os::Value(w));
        d.set("vehiclePhotos", os::Value(std::move(paths)));
        d.set("vehiclePhotoSizes", os::Value(std::move(sizes)));
    }
    zvjson::setNumber(d, vehicle->averageRating(), "averageRating");
    // A vehicle without a condition writes a position that matches none.
    d.set("grpCondition", os::Value(ZVGRPCondition::indexOfCondition(vehicle->condition()).value_or(-1)));
    zvjson::setNumber(d, vehicle->mileage(), "mileage");
    // Styles are written as one flat list without a trim level above them. Reading files each one
    // again by the "trim" text of its own entry.
    if (auto styles = styleAssembler_->writeStyles(vehicle->allStyles())) d.set("styles", os::Value(std::move(*styles)));
    // Only an explicit selection is stored, by id. The default style is not written as the
    // selection.
    if (auto selected = vehicle->selectedStyle(); selected && selected->styleId())
        d.set("selectedStyleId", os::Value(*selected->styleId()));
    if (vehicle->mediaList()) d.set("photos", os::Value(vehicleMediaAssembler_->writeVehicleMediaList(vehicle->mediaList())));
    if (auto benefits = cpoBenefitAssembler_->writeCPOBenefits(vehicle->cpoBenefits()))
        d.set("cpoBenefits", os::Value(std::move(*benefits)));
    d.set("reviews", os::Value(reviewsAssembler_->writeReviews(vehicle->reviews())));
    if (auto safety = safetyRatingAssembler_->writeSafetyRating(vehicle->safetyRatings()))
        d.set("safetyRatings", os::Value(std::move(*safety)));
    return d;
}

std::optional<std::vector<os::Ref<ZVVehicle>>> ZVVehicleAssembler::createVehicles(const os::Value& list) const {
    const os::Array* entries = list.array();
    if (!entries) return std::nullopt;
    std::vector<os::Ref<ZVVehicle>> vehicles;
    // An entry that gives no vehicle is skipped, so the result can be shorter than the input:
    // three entries of which one is a number give two vehicles.
    for (const os::Value& entry : *entries)
        if (auto v = createVehicle(entry)) vehicles.push_back(v);
    return vehicles;
}

os::Ref<ZVVehicle> ZVVehicleAssembler::createVehicle(const os::Value& dictionary) const {
    if (!dictionary.isDictionary()) return nullptr;
    const os::Value& d = dictionary;
    auto vehicle = ZVVehicle::vehicle();
    vehicle->setMake(zvjson::text(d, "make"));
    vehicle->setMakeNiceName(zvjson::text(d, "makeNiceName"));
    vehicle->setModel(zvjson::text(d, "model"));
    vehicle->setModelNiceName(zvjson::text(d, "modelNiceName"));
    vehicle->setYear(zvjson::text(d, "year"));
    vehicle->setSubmodel(zvjson::text(d, "submodel"));
    vehicle->setSubmodelName(zvjson::text(d, "submodelName"));
    vehicle->setModelLinkCode(zvjson::text(d, "modelLinkCode"));
    vehicle->setSubmodelId(zvjson::integer(d, "submodelId"));
    auto photo = ZVVehicleMedia::vehicleMedia();
    // Missing paths become an empty list, so a vehicle built here has a photo object even when it
    // has no pictures.
    photo->addPaths(zvjson::texts(d, "vehiclePhotos").value_or(std::vector<std::string>{}));
    vehicle->setPhoto(photo);
    vehicle->setMileage(zvjson::number(d, "mileage"));
    vehicle->setPublicationState(zvjson::integer<std::int32_t>(d, "publicationState").value_or(0));
    // Adds the styles, and also sets the rating, link code and submodel id from the same
    // dictionary.
    updateVehicleWithSummary(*vehicle, &d);
    auto condition = zvjson::integer(d, "grpCondition");
    // Without the key the condition is null. A stored -1 goes through the index lookup like any
    // other position.
    vehicle->setCondition(condition ? ZVGRPCondition::grpConditionForIndex(static_cast<long>(*condition)) : nullptr);
    vehicle->setCpoBenefits(cpoBenefitAssembler_->createCPOBenefits(zvjson::valueForKey(d, "cpoBenefits")));
    reviewsAssembler_->updateVehicleWithReviews(vehicle, zvjson::valueForKey(d, "reviews"));
    safetyRatingAssembler_->updateVehicleWithSafetyRating(vehicle, zvjson::valueForKey(d, "safetyRatings"));
    // Has to follow the summary step: until then this new vehicle holds no styles to choose from.
    vehicle->selectStyleWithId(zvjson::integer(d, "selectedStyleId"));
    vehicleMediaAssembler_->updateVehicleWithMediaList(*vehicle, zvjson::valueForKey(d, "photos"));
    return vehicle;
}

void ZVVehicleAssembler::updateVehicleWithSummary(ZVVehicle& vehicle, const os::Value* summary) const {
    if (!summary || !summary->isDictionary()) return;
    const os::Value& d = *summary;
    // The rating and the link code are assigned whether or not their keys are present, so a later
    // summary replaces what an earlier one set.
    vehicle.setAverageRating(zvjson::number(d, "averageRating"));
    vehicle.setModelLinkCode(zvjson::text(d, "modelLinkCode"));
    // The key comes in two spellings. "submodelId" wins when both are there, and "subModelId" is
    // read only when the first is absent.
    if (zvjson::valueForKey(d, "submodelId")) vehicle.setSubmodelId(zvjson::integer(d, "submodelId"));
    else vehicle.setSubmodelId(zvjson::integer(d, "subModelId"));
    // Styles are added to those already held; nothing is removed first. The repository therefore
    // checks hasStylesList before it asks for a summary.
    if (const os::Array* styles = zvjson::array(d, "styles")) {
        for (const os::Value& element : *styles) {
            auto style = styleAssembler_->createStyle(element);
            if (!style) continue;
            // The trim name belongs to the style's own entry, so it is read from the element and
            // not from the summary around it.
            vehicle.addStyleWithTrimName(style, zvjson::text(element, "trim"));
        }
    }
}
