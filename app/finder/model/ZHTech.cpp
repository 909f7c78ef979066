/*
 * Builds a technology entry from finder JSON and maps its availability between the JSON word, a
 * stored code and a display phrase. Articles, videos and styles are read in list order, and
 * elements that are not dictionaries are skipped.
 */
#include "app/finder/model/ZHTech.h"

#include "app/finder/model/ZHStyle.h"
#include "app/vehicles/ZVJSONRead.h"

os::Ref<ZHTech> ZHTech::initWithDictionary(const os::Value& d) {
    auto t = os::make<ZHTech>();
    t->name_ = zvjson::text(d, "name");
    // Called even when the key is missing, which stores code 0.
    t->setAvailabilityWithText(zvjson::text(d, "availability"));
    t->iconPath_ = zvjson::text(d, "iconPath");
    t->titledIconPath_ = zvjson::text(d, "titledIconPath");
    t->longDescription_ = zvjson::text(d, "description");
    t->features_ = zvjson::texts(d, "features").value_or(std::vector<std::string>{});
    if (const os::Array* list = zvjson::array(d, "articles"))
        for (const auto& a : *list) {
            if (!a.dictionary()) continue;
            auto article = os::make<ZHArticle>();
            article->setTitle(zvjson::text(a, "title"));
            article->setPath(zvjson::text(a, "path"));
            t->articles_.push_back(article);
        }
    if (const os::Array* list = zvjson::array(d, "videos"))
        for (const auto& v : *list)
            if (v.dictionary()) t->videoAssets_.push_back(os::make<ZCVideoAsset>(v));
    if (const os::Array* list = zvjson::array(d, "styles"))
        for (const auto& s : *list) {
            if (!s.dictionary()) continue;
            // Only the name and id are filled in; since styles are equal by id, that is enough to
            // match one against a full style.
            auto style = os::make<ZHStyle>();
            style->setName(zvjson::text(s, "name"));
            style->setStyleId(zvjson::integer(s, "styleId"));
            t->availableOnStyles_.push_back(style);
        }
    return t;
}

// The match is exact, case included: "Optional" gives 2, but "optional", like missing or unknown
// text, gives 0.
void ZHTech::setAvailabilityWithText(const Text& text) {
    availability_ = !text ? 0 : *text == "Available" ? 1 : *text == "Optional" ? 2 : *text == "Included" ? 3 : 0;
}

// Returns a phrase for display, not the word that was parsed: "Included" is stored as 3 and reads
// back as "This model includes".
ZHTech::Text ZHTech::availabilityText() const {
    switch (availability_) {
        case 0: return "Not available for this model";
        case 1: return "Available";
        case 2: return "Optional on this model";
        case 3: return "This model includes";
        default: return std::nullopt;
    }
}


std::string ZHTech::description() const {
    // A missing part prints as "(null)", so an entry without name or icon reads "(null) - Not
    // available for this model - (null)" at code 0.
    return name_.value_or("(null)") + " - " + availabilityText().value_or("(null)") + " - " + iconPath_.value_or("(null)");
}
