/*
 * Fills a photo asset from a JSON dictionary and orders photos among other assets. The constructor
 * reads each key once, except the author names, which may come as a list or as one text.
 */
#include "app/vehicles/media/ZCPhotoAsset.h"

#include "app/vehicles/ZVJSONRead.h"

ZCPhotoAsset::ZCPhotoAsset(const os::Value& dictionary) : ZCAsset(dictionary) {
    setAssetId(zvjson::text(dictionary, "id"));
    setAssetClass(0);
    setCaption(zvjson::text(dictionary, "captionTranscript"));
    if (auto names = zvjson::texts(dictionary, "authorNames"); names && !names->empty()) {
        std::string joined;
        // Two names "Ann" and "Bo" give "Ann, Bo"; the separator is skipped at index 0.
        for (std::size_t i = 0; i < names->size(); ++i) joined += (i ? ", " : "") + (*names)[i];
        source_ = joined;
    } else {
        source_ = zvjson::text(dictionary, "authorNames");
    }
    shotTypeCode_ = zvjson::text(dictionary, "shotTypeAbbreviation");
    // A missing subType or other casing gives false.
    isExterior_ = zvjson::text(dictionary, "subType") == std::optional<std::string>("exterior");
    sortOrder_ = zvjson::number(dictionary, "vdpOrder");
}

std::optional<std::string> ZCPhotoAsset::enlargementPath() const {
    return firstPathEndingWith({"_500.jpg", "-E.jpg", "_large.jpg"});
}

int ZCPhotoAsset::compare(const ZCAsset& other) const {
    auto* o = dynamic_cast<const ZCPhotoAsset*>(&other);
    if (!o) return 1;
    // Orders 2 and 5 give -1.
    if (sortOrder_ && o->sortOrder_) return *sortOrder_ < *o->sortOrder_ ? -1 : (*sortOrder_ > *o->sortOrder_ ? 1 : 0);
    if (sortOrder_) return -1;
    if (o->sortOrder_) return 1;
    return 0;
}
