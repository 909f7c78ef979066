/*
 * Converts media JSON to records and back through one shared instance that holds no state of its
 * own. Both update methods pass each array element to createVehicleMedia and append the result to
 * a media list, which picks the roll by type. Writing walks that list's allMedia and turns each
 * record into a dictionary. The keys match on both sides except photoSizes, which is written but
 * not read, since reading takes the widths from the file names.
 */
#include "app/vehicles/media/ZVVehicleMediaAssembler.h"

#include "app/vehicles/ZVJSONRead.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "os/base/Singleton.h"

os::Ref<ZVVehicleMediaAssembler> ZVVehicleMediaAssembler::sharedInstance() {
    return os::sharedSingleton<ZVVehicleMediaAssembler>();
}

void ZVVehicleMediaAssembler::updateVehicleWithMediaList(ZVVehicle& vehicle, const os::Value* mediaList) const {
    // Returning here leaves the vehicle without a new list, whereas an empty array still creates
    // one.
    if (!mediaList || !mediaList->array()) return;
    auto list = vehicle.mediaList();
    if (!list) {
        list = ZVVehicleMediaList::vehicleMediaList();
        list->setParentVehicle(vehicle.self<ZVVehicle>());
        vehicle.setMediaList(list);
    }
    // Nothing is cleared first: items join those already held, and elements that are no dictionary
    // are skipped.
    for (const os::Value& element : *mediaList->array())
        if (auto item = createVehicleMedia(element)) list->addVehiclePhoto(item);
    // Adding leaves swatches in arrival order, so the sort has to follow the loop.
    list->sortExteriorColors();
}

void ZVVehicleMediaAssembler::updatePhotoListWithMediaList(os::Ref<ZVVehicleMediaList>& photoList,
                                                           const os::Value* mediaList) const {
    if (!mediaList || !mediaList->array()) return;
    // The reference parameter hands the new list back to the caller, even when no item qualifies.
    if (!photoList) photoList = ZVVehicleMediaList::vehicleMediaList();
    for (const os::Value& element : *mediaList->array()) {
        auto item = createVehicleMedia(element);
        // An item whose paths were all dropped, such as one with just "car_E.jpg", has no widths
        // and is left out.
        if (item && !item->assetWidths().empty()) photoList->addVehiclePhoto(item);
    }
}

os::Ref<ZVVehicleMedia> ZVVehicleMediaAssembler::createVehicleMedia(const os::Value& object) const {
    if (!object.isDictionary()) return nullptr;
    auto media = ZVVehicleMedia::vehicleMedia();
    media->setContentId(zvjson::text(object, "id"));
    auto caption = zvjson::text(object, "captionTranscript");
    // An empty transcript counts as missing here. The chosen caption is written back as
    // captionTranscript, so a title taken from displayTitle survives a write and a new read.
    if (!caption || caption->empty()) caption = zvjson::text(object, "displayTitle");
    media->setCaption(caption);
    // The type has to be set before the record reaches a list, because addVehiclePhoto chooses the
    // roll from it once.
    media->setType(ZVVehicleMedia::typeFromString(zvjson::text(object, "type")));
    media->setTypeAbbreviation(zvjson::text(object, "shotTypeAbbreviation"));
    media->addPaths(zvjson::texts(object, "photoSrcs").value_or(std::vector<std::string>{}));
    media->setSource(zvjson::text(object, "source"));
    media->setVideoLocation(zvjson::text(object, "videoUrl"));
    media->setBrightcoveVideoId(zvjson::text(object, "brightcoveVideoId"));
    media->setVideoId(zvjson::text(object, "videoId"));
    media->setAuthorNames(zvjson::texts(object, "authorNames"));
    // A missing order becomes 0 and is then written as 0.
    media->setOrder(zvjson::integer(object, "vdpOrder").value_or(0));
    return media;
}

os::Array ZVVehicleMediaAssembler::writeVehicleMediaList(const os::Ref<ZVVehicleMediaList>& list) const {
    os::Array out;
    if (!list) return out;
    // Records come out grouped by roll, so the written order can differ from the order they were
    // read in.
    for (const auto& item : list->allMedia())
        if (auto d = writeMedia(item)) out.push_back(os::Value(std::move(*d)));
    return out;
}

std::optional<os::Dictionary> ZVVehicleMediaAssembler::writeMedia(const os::Ref<ZVVehicleMedia>& media) const {
    if (!media) return std::nullopt;
    os::Dictionary d;
    zvjson::setText(d, media->contentId(), "id");
    zvjson::setText(d, media->caption(), "captionTranscript");
    d.set("type", os::Value(ZVVehicleMedia::typeToString(media->type())));
    zvjson::setText(d, media->typeAbbreviation(), "shotTypeAbbreviation");
    os::Array paths, sizes;
    for (const auto& p : media->assetPaths()) paths.push_back(os::Value(p));
    for (long w : media->assetWidths()) sizes.push_back(os::Value(w));
    d.set("photoSrcs", os::Value(std::move(paths)));
    d.set("photoSizes", os::Value(std::move(sizes)));
    zvjson::setText(d, media->source(), "source");
    // Absent names leave the key out, while an empty list is written as an empty array.
    if (media->authorNames()) {
        os::Array names;
        for (const auto& n : *media->authorNames()) names.push_back(os::Value(n));
        d.set("authorNames", os::Value(std::move(names)));
    }
    d.set("vdpOrder", os::Value(media->order()));
    zvjson::setText(d, media->videoLocation(), "videoUrl");
    zvjson::setText(d, media->brightcoveVideoId(), "brightcoveVideoId");
    zvjson::setText(d, media->videoId(), "videoId");
    return d;
}
