// Media lists and the images themselves (generated PNGs; the size comes from the file name).
#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include "backend/src/CarPicture.h"
#include "backend/src/PngEncoder.h"
#include "backend/src/routes/Routes.h"

namespace backend {

namespace {

// Only the text is lowered, so the suffix must be given in lower case. The size test comes first
// because the subtraction would wrap for a shorter text.
bool endsWithIgnoringCase(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && lowerCase(text.substr(text.size() - suffix.size())) == suffix;
}

// Width from the digits after the last "_" of the file name ("…_oem_1_600.jpg" -> 600).
int widthFromPath(const std::string& path) {
    std::size_t dot = path.rfind('.');
    std::size_t slash = path.rfind('/');
    // A dot before the last slash belongs to a folder and not to an ending, so for "/a.b/c_600"
    // the stem is all of "c_600".
    std::string stem = path.substr(slash == std::string::npos ? 0 : slash + 1,
                                   dot == std::string::npos || (slash != std::string::npos && dot < slash)
                                       ? std::string::npos
                                       : dot - (slash == std::string::npos ? 0 : slash + 1));
    std::size_t underscore = stem.rfind('_');
    std::string digits = underscore == std::string::npos ? "" : stem.substr(underscore + 1);
    // all_of is true for an empty text, hence the separate test. The limit of four digits keeps
    // stoi from overflowing, and the clamp turns "0" into 1 and "9999" into 2048. Names without
    // such digits get the width 300.
    if (!digits.empty() && std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }) &&
        digits.size() <= 4) {
        return std::clamp(std::stoi(digits), 1, 2048);
    }
    return 300;
}

// Unlike a split that drops empty pieces, this keeps them, so each part stays at its position:
// "a__b" gives three parts. The result has at least one element, which makes back() valid for
// callers.
std::vector<std::string> splitPhotoName(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(by, from)) != std::string::npos; from = at + 1) parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

// "Black/Tan Pearl" becomes "blacktan-pearl": slashes vanish and blanks turn into hyphens.
std::string colourNiceName(const std::string& text) {
    std::string out;
    for (char c : lowerCase(text)) {
        if (c == ' ') out.push_back('-');
        else if (c != '/') out.push_back(c);
    }
    return out;
}

// The unsigned product wraps modulo 2^32 by definition, so a key gives the same hash in every run,
// and with it the same colour.
std::uint32_t photoKeyHash(const std::string& text) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    return h;
}

// A model's paint: the exterior colour named (nice form), else one chosen by the key, so that every
// picture of one submodel, whatever its trim or angle, shows one colour.
CarRgb modelPaint(const Json& model, const std::string& named, const std::string& key) {
    // value() returns a copy, which the reference keeps alive until the function ends. The pointer
    // picked below points into that copy and must not leave the function.
    const Json& colours = model.value("colors", Json::object()).value("Exterior", Json::array());
    if (!colours.is_array() || colours.empty()) return {};
    const Json* pick = &colours[photoKeyHash(key) % colours.size()];
    // A match replaces the hashed choice, and the last one wins if several titles agree. The name
    // must already be in nice form, since only the titles are converted here.
    for (const Json& c : colours) {
        if (!named.empty() && colourNiceName(c.value("title", "")) == named) pick = &c;
    }
    return carRgbFrom(pick->value("primaryRgbValue", ""), {});
}

// Uses the first interior colour listed, or the default cabin of CarLook when there is none.
CarRgb modelCabin(const Json& model) {
    const Json& colours = model.value("colors", Json::object()).value("Interior", Json::array());
    if (!colours.is_array() || colours.empty()) return CarLook{}.cabin;
    return carRgbFrom(colours[0].value("primaryRgbValue", ""), CarLook{}.cabin);
}

// The car a photo's file name shows: a listing's ("/photos/n100001_2_300.jpg", the n-th photo), a
// catalogue style's ("/make/model/year/oem/…_sub_trim_shot_oem_1_600.jpg") or a model's video still.
std::optional<CarLook> carLookFor(const DataStore& data, const std::string& path) {
    // The leading slash is dropped so that parts[0] is the first folder and not an empty piece.
    std::vector<std::string> parts = splitPhotoName(path.substr(path.empty() || path[0] != '/' ? 0 : 1), '/');
    std::string file = parts.back();
    std::string stem = file.substr(0, file.rfind('.'));
    CarLook look;
    if (parts.size() == 2 && parts[0] == "photos") {
        std::vector<std::string> bits = splitPhotoName(stem, '_');
        if (bits.size() != 3) return std::nullopt;
        const Json* listing = nullptr;
        for (const Json& l : data.listings()) {
            // Photo names carry the id without hyphens and in any case, so "N-100001" is found by
            // "n100001".
            std::string id = lowerCase(l.value("inventoryId", ""));
            id.erase(std::remove(id.begin(), id.end(), '-'), id.end());
            if (id == lowerCase(bits[0])) {
                listing = &l;
                break;
            }
        }
        if (!listing) return std::nullopt;
        look.body = carBodyFor(listing->value("bodyType", ""), listing->value("submodel", ""));
        look.paint = carRgbFrom(listing->value("exteriorColor", ""), look.paint);
        look.cabin = carRgbFrom(listing->value("interiorColor", ""), look.cabin);
        static const CarView order[] = {CarView::FrontQuarter, CarView::Side, CarView::RearQuarter, CarView::Dashboard, CarView::Interior};
        auto n = Routes::integer(bits[1]);
        // Photo numbers start at 1 and go round the five views: 1 is the front quarter, 3 the rear
        // quarter, and 6 the front quarter again. A number that is missing or below 1 also gives
        // the first view.
        look.view = order[n && *n > 0 ? (*n - 1) % 5 : 0];
        return look;
    }
    if (parts.size() != 5 || (parts[3] != "oem" && parts[3] != "video")) return std::nullopt;
    const Json* make = data.findMake(parts[0]);
    const Json* model = make ? data.findModel(*make, parts[1]) : nullptr;
    auto year = Routes::integer(parts[2]);
    // Each lookup runs only if the one before it succeeded, so the single test of y covers an
    // unknown make, model or year.
    const Json* y = model && year ? data.findYear(*model, static_cast<int>(*year)) : nullptr;
    if (!y || !y->contains("submodels") || (*y)["submodels"].empty()) return std::nullopt;
    // The first submodel stands in for video stills, which name none, and for photo names whose
    // submodel is not found.
    const Json* sub = &(*y)["submodels"][0];
    std::string trim, key = parts[0] + "/" + parts[1] + "/" + parts[2];
    if (parts[3] == "oem") {
        std::string prefix = parts[2] + "_" + parts[0] + "_" + parts[1] + "_";
        std::size_t oem = stem.rfind("_oem_");
        // In a name like "2015_make_model_oem_1_600" the "_oem_" starts on the prefix's own last
        // underscore. The length below would then wrap, so such names are turned away here.
        if (stem.compare(0, prefix.size(), prefix) != 0 || oem == std::string::npos || oem < prefix.size()) return std::nullopt;
        std::vector<std::string> bits = splitPhotoName(stem.substr(prefix.size(), oem - prefix.size()), '_');
        if (bits.size() != 3) return std::nullopt;
        if (const Json* named = data.findSubmodel(*y, bits[0])) sub = named;
        trim = bits[1];
        look.view = carViewForShot(bits[2]);
        // Only for the shot "tds" is the middle piece used as a colour name. For the others it is
        // cleared, and modelPaint() picks by the key.
        if (lowerCase(bits[2]) != "tds") trim.clear();
    }
    key += "/" + sub->value("subModel", "");
    const Json& styles = sub->value("styles", Json::array());
    std::string bodyType = styles.is_array() && !styles.empty() ? styles[0].value("bodyType", "") : "";
    look.body = carBodyFor(bodyType, sub->value("subModelName", ""));
    look.paint = modelPaint(*model, trim, key);
    look.cabin = modelCabin(*model);
    return look;
}

}  // namespace

void Routes::installMedia(Router& router, const RouteContext& context) {
    auto data = context.data;

    router.add("GET", "/mobilerest/mobile-rest-media/2.0/media/{make}/{model}/{year}/{submodel}", [data](const Exchange& ex) {
        const Json* make = data->findMake(ex.capture("make"));
        const Json* model = make ? data->findModel(*make, ex.capture("model")) : nullptr;
        auto year = integer(ex.capture("year"));
        const Json* y = model && year ? data->findYear(*model, static_cast<int>(*year)) : nullptr;
        if (!y) return Answer::error(404, "no such vehicle");
        const Json* sub = nullptr;
        if (auto id = integer(ex.param("submodelId"))) {
            // The id counts only if its submodel belongs to the year in the path; comparing
            // pointers checks that it is the very same year record.
            if (auto ref = data->submodelById(*id); ref && ref->year == y) sub = ref->submodel;
        }
        // The name in the query goes before the one in the path. The second call matters when a
        // submodelName was given but not found. After that, the model's own name stands for its
        // first submodel.
        if (!sub) sub = data->findSubmodel(*y, ex.param("submodelName", ex.capture("submodel")));
        if (!sub) sub = data->findSubmodel(*y, ex.capture("submodel"));
        if (!sub && (equalsIgnoringCase(ex.capture("submodel"), (*model)["model"]) ||
                     equalsIgnoringCase(ex.capture("submodel"), (*model)["niceName"]))) {
            sub = &(*y)["submodels"][0];
        }
        if (!sub) return Answer::error(404, "no such submodel");
        const Json* media = data->media((*sub)["subModelId"].get<long long>());
        // A known submodel without media answers with an empty list; 404 is kept for vehicles that
        // are not found.
        return json(media ? *media : Json::array());
    });

    // Any other GET of an image file name: a generated picture of the size the name asks for (a
    // drawn car when the name is a listing's or a catalogue photo's); of a page (.html, .app): a
    // small article page.
    router.setFallback([data](const Exchange& ex) {
        const std::string& path = ex.request.path;
        bool image = endsWithIgnoringCase(path, ".jpg") || endsWithIgnoringCase(path, ".jpeg") ||
                     endsWithIgnoringCase(path, ".png") || endsWithIgnoringCase(path, ".gif");
        if (!image && (endsWithIgnoringCase(path, ".html") || endsWithIgnoringCase(path, ".app"))) {
            // Research pages and articles: a page whose title comes from its file name.
            std::string name = path.substr(path.rfind('/') + 1);
            // "long-term_test.html" becomes the title "long term test".
            name = name.substr(0, name.rfind('.'));
            for (char& c : name) {
                if (c == '-' || c == '_') c = ' ';
            }
            // The name goes into the page without escaping, so names with "<" or "&" are refused,
            // as is an empty one.
            if (name.empty() || name.find('<') != std::string::npos || name.find('&') != std::string::npos) {
                return Answer::error(404, "no such page");
            }
            return Answer::text("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + name +
                                    "</title></head>\n<body><h1>" + name +
                                    "</h1>\n<p>Article text.</p>\n<p><a href=\"related-article.html\">A related article</a> | "
                                    "<a href=\"index.html\">Index</a></p>\n</body></html>\n",
                                "text/html; charset=utf-8");
        }
        if (!image) return Answer::error(404, "no such resource: " + path);
        int width = widthFromPath(path);
        // The mark may stand anywhere in the path and doubles the width up to the cap: 600 becomes
        // 1200, but 1500 becomes 2048.
        if (path.find("@2x") != std::string::npos) width = std::min(width * 2, 2048);
        // Pictures are three to two, so 600 gives a height of 400. For a width of 1 the division
        // yields 0, which max raises to 1.
        int height = std::max(1, width * 2 / 3);
        // The answer is a PNG whatever ending the name has.
        if (auto look = carLookFor(*data, path)) return Answer::bytes(carPicture(width, height, *look), "image/png");
        // The seed depends on the whole path, so one address always asks for the same picture,
        // while another size of the same name has a seed of its own.
        std::uint32_t seed = 2166136261u;
        for (unsigned char c : path) seed = (seed ^ c) * 16777619u;
        Answer a = Answer::bytes(PngEncoder::picture(width, height, seed), "image/png");
        return a;
    });
}

}  // namespace backend
