/*
 * Fills a video asset from a JSON dictionary and orders videos by caption. Unlike the photo asset,
 * it keeps the author names as a list, empty when none are read.
 */
#include "app/vehicles/media/ZCVideoAsset.h"

#include "app/vehicles/ZVJSONRead.h"
#include "os/text/Text.h"

ZCVideoAsset::ZCVideoAsset(const os::Value& dictionary) : ZCAsset(dictionary) {
    setAssetId(zvjson::text(dictionary, "id"));
    setAssetClass(1);
    setCaption(zvjson::text(dictionary, "displayTitle"));
    videoId_ = zvjson::text(dictionary, "videoId");
    videoUrl_ = zvjson::text(dictionary, "videoUrl");
    brightcoveVideoId_ = zvjson::text(dictionary, "brightcoveVideoId");
    contentPath_ = zvjson::text(dictionary, "contentPath");
    authors_ = zvjson::texts(dictionary, "authorNames").value_or(std::vector<std::string>{});
}

std::optional<std::string> ZCVideoAsset::enlargementPath() const { return firstPathEndingWith({"_500.jpg", "-E.jpg"}); }

int ZCVideoAsset::compare(const ZCAsset& other) const {
    auto* o = dynamic_cast<const ZCVideoAsset*>(&other);
    if (!o) return -1;
    // An empty caption still counts as present, so it goes through the text comparison and not the
    // missing-caption cases below.
    const auto &a = caption(), &b = o->caption();
    if (a && b) {
        int r = os::text::compareLiteral(*a, *b);
        // Reduces the result to -1, 0 or 1.
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
    }
    if (a) return -1;
    if (b) return 1;
    return 0;
}
