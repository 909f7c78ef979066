/*
 * Reads eleven JSON documents from one folder into a single object, checks their outer shape, and
 * answers look-ups by name, id, zip and location. load() reads the documents first and index()
 * then records pointers into them, so the documents must not be assigned or changed afterwards.
 * Names are found by walking the catalogue tree step by step, make to model to year to submodel,
 * while ids go through the maps that index() filled. What the finders return points into the store
 * and is valid only while someone holds the shared_ptr from load().
 */
#include "backend/src/DataStore.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>

namespace backend {

// The cast to unsigned char is needed because tolower is undefined for negative values, which
// bytes above 127 would give where char is signed.
std::string lowerCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool equalsIgnoringCase(const std::string& a, const std::string& b) { return lowerCase(a) == lowerCase(b); }

// Great-circle distance by the haversine formula, with the arguments in degrees. Two points one
// degree of latitude apart on the same meridian give 3958.8 * pi / 180, about 69.1 miles.
double milesBetween(double lat1, double lon1, double lat2, double lon2) {
    constexpr double radius = 3958.8;
    constexpr double rad = 3.14159265358979323846 / 180.0;
    double p1 = lat1 * rad, p2 = lat2 * rad;
    double dp = p2 - p1, dl = (lon2 - lon1) * rad;
    double a = std::sin(dp / 2) * std::sin(dp / 2) + std::cos(p1) * std::cos(p2) * std::sin(dl / 2) * std::sin(dl / 2);
    return 2 * radius * std::asin(std::sqrt(a));
}

namespace {

Json readJson(const std::string& directory, const std::string& name) {
    std::string path = directory + "/" + name;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("fixture data file missing: " + path);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off a syntax error gives a discarded value, so the error thrown below
    // can name the file.
    Json value = Json::parse(text.str(), nullptr, false);
    if (value.is_discarded()) throw std::runtime_error("fixture data file is not valid JSON: " + path);
    return value;
}

// Brings a URL form and a display name to one spelling: "Crew Cab" and "crew-cab" both become
// "crew-cab", and "A/B Van" becomes "ab-van". Both sides of a comparison must go through it.
std::string submodelKey(const std::string& text) {
    std::string out;
    for (char c : lowerCase(text)) {
        if (c == '/') continue;
        out.push_back(c == ' ' ? '-' : c);
    }
    return out;
}

}  // namespace

std::string DataStore::defaultDirectory() {
    // A variable that is set but empty counts as not set, and the next choice is tried.
    if (const char* env = std::getenv("ZV_BACKEND_DATA"); env && *env) return env;
    if (const char* src = std::getenv("ZV_SOURCE_DIR"); src && *src) return std::string(src) + "/backend/data";
#ifdef ZV_BACKEND_SOURCE_DATA
    return ZV_BACKEND_SOURCE_DATA;
#else
    return "backend/data";
#endif
}

std::shared_ptr<const DataStore> DataStore::load(const std::string& directory) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const DataStore>> cache;
    // The lock is held for the whole load, so threads asking for the same folder at once read it
    // one time. The cache key is the text as given: two spellings of one folder make two stores. A
    // load that throws leaves no entry, and the next call reads the files again.
    std::lock_guard<std::mutex> lock(mutex);
    if (auto it = cache.find(directory); it != cache.end()) return it->second;

    // The constructor is private, which rules out make_shared. The pointer is non-const only until
    // the store is filled and indexed.
    std::shared_ptr<DataStore> store(new DataStore());
    store->directory_ = directory;
    store->catalogue_ = readJson(directory, "catalogue.json");
    store->media_ = readJson(directory, "media.json");
    store->features_ = readJson(directory, "features.json");
    store->regions_ = readJson(directory, "regions.json");
    store->dealers_ = readJson(directory, "dealers.json");
    store->listings_ = readJson(directory, "listings.json");
    store->config_ = readJson(directory, "config.json");
    store->ownerReviews_ = readJson(directory, "reviews.json");
    store->dealerReviews_ = readJson(directory, "dealer-reviews.json");
    store->editorials_ = readJson(directory, "editorial.json");
    store->safety_ = readJson(directory, "safety.json");
    // Iteration and the keyed look-ups depend on these outer types. features_ and config_ are not
    // in the test, so their readers know only that they hold valid JSON.
    if (!store->catalogue_.is_array() || !store->dealers_.is_array() || !store->listings_.is_array() ||
        !store->regions_.is_array() || !store->media_.is_object() || !store->ownerReviews_.is_object() ||
        !store->dealerReviews_.is_object() || !store->editorials_.is_object() || !store->safety_.is_object()) {
        throw std::runtime_error("fixture data in " + directory + " has an unexpected shape");
    }
    store->index();
    cache[directory] = store;
    return store;
}

void DataStore::index() {
    // Pointers must refer to the stored documents, not to copies made by value().
    for (const Json& make : catalogue_) {
        // Indexing a const Json with a missing key is undefined, so each level is tested with
        // contains() first. A make without models is skipped, not an error.
        if (!make.contains("models")) continue;
        for (const Json& model : make["models"]) {
            if (!model.contains("years")) continue;
            for (const Json& year : model["years"]) {
                if (!year.contains("submodels")) continue;
                for (const Json& sub : year["submodels"]) {
                    VehicleRef ref{&make, &model, &year, &sub};
                    // An entry without an id goes under 0, and of two entries with the same id the
                    // later one stays.
                    submodels_[sub.value("subModelId", 0LL)] = ref;
                    if (!sub.contains("styles")) continue;
                    for (const Json& style : sub["styles"]) {
                        StyleRef sref;
                        // Copies the four pointers of the submodel into the base part, leaving
                        // only the style to set.
                        static_cast<VehicleRef&>(sref) = ref;
                        sref.style = &style;
                        styles_[style.value("styleId", 0LL)] = sref;
                    }
                }
            }
        }
    }
    for (const Json& z : regions_) zips_[z.value("zip", "")] = &z;
    for (const Json& d : dealers_) {
        // One map holds both ids of a dealer, so dealerById() need not know which kind it was
        // given. A missing id is stored under the empty string.
        dealerIds_[d.value("dealerId", "")] = &d;
        dealerIds_[d.value("usedDealerId", "")] = &d;
        locations_[d.value("locationId", "")] = &d;
    }
    for (const Json& l : listings_) listingIds_[l.value("inventoryId", "")] = &l;
}

// Walks the array and returns the first make whose display or nice name matches, or null.
const Json* DataStore::findMake(const std::string& key) const {
    std::string k = lowerCase(key);
    for (const Json& make : catalogue_) {
        if (lowerCase(make.value("make", "")) == k || lowerCase(make.value("niceName", "")) == k) return &make;
    }
    return nullptr;
}

const Json* DataStore::findModel(const Json& make, const std::string& key) const {
    std::string k = lowerCase(key);
    if (!make.contains("models")) return nullptr;
    for (const Json& model : make["models"]) {
        if (lowerCase(model.value("model", "")) == k || lowerCase(model.value("niceName", "")) == k) return &model;
    }
    return nullptr;
}

// A year entry without a number reads as 0 and so does not match a real model year.
const Json* DataStore::findYear(const Json& model, int year) const {
    if (!model.contains("years")) return nullptr;
    for (const Json& y : model["years"]) {
        if (y.value("year", 0) == year) return &y;
    }
    return nullptr;
}

const Json* DataStore::findSubmodel(const Json& year, const std::string& key) const {
    std::string k = submodelKey(key);
    if (!year.contains("submodels")) return nullptr;
    for (const Json& sub : year["submodels"]) {
        if (submodelKey(sub.value("subModel", "")) == k || submodelKey(sub.value("subModelName", "")) == k) return &sub;
    }
    return nullptr;
}

std::optional<VehicleRef> DataStore::submodelById(long long id) const {
    auto it = submodels_.find(id);
    if (it == submodels_.end()) return std::nullopt;
    return it->second;
}

std::optional<StyleRef> DataStore::styleById(long long id) const {
    auto it = styles_.find(id);
    if (it == styles_.end()) return std::nullopt;
    return it->second;
}

const Json* DataStore::media(long long submodelId) const {
    // The media document is an object, and JSON object keys are text, so the number is turned into
    // its decimal form.
    auto it = media_.find(std::to_string(submodelId));
    return it == media_.end() ? nullptr : &*it;
}

namespace {
// Uses find() because operator[] would insert a null entry for an unknown key, and cannot be
// called on a const map.
const Json* lookup(const std::map<std::string, const Json*>& index, const std::string& key) {
    auto it = index.find(key);
    return it == index.end() ? nullptr : it->second;
}
}  // namespace

const Json* DataStore::zip(const std::string& zip) const { return lookup(zips_, zip); }
const Json* DataStore::dealerById(const std::string& id) const { return lookup(dealerIds_, id); }
const Json* DataStore::dealerByLocation(const std::string& id) const { return lookup(locations_, id); }
const Json* DataStore::listingById(const std::string& id) const { return lookup(listingIds_, id); }

}  // namespace backend
