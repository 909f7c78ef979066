// Inventory grouped by dealer (new cars) and the used-car inventory with its facet items.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <set>

#include "backend/src/routes/Routes.h"

namespace backend {

namespace {

// Splits on the separator and drops empty pieces: "red::blue" split on ':' gives "red" and "blue",
// and an empty text gives no pieces. Callers use that to read a missing parameter as no filter.
std::vector<std::string> splitOn(const std::string& text, char separator) {
    std::vector<std::string> out;
    std::string cur;
    // The extra separator closes the last piece, so it needs no handling after the loop.
    for (char c : text + separator) {
        if (c == separator) {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    return out;
}

// Fixed text form with one decimal, for distances and ratings: 12.34 gives "12.3" and 5 gives
// "5.0".
std::string oneDecimal(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// Listings store their numbers as text. A missing or unreadable one counts as 0, both in filters
// and in sorting, so it sorts as the lowest.
double numberOf(const Json& l, const char* key) { return Routes::number(l.value(key, "")).value_or(0); }

// A listing's field as stored; null where the listing has none (the bad-input lot leaves some out).
const Json& fieldOf(const Json& l, const char* key) {
    // Static so that the returned reference stays valid after the call; a local null would be
    // destroyed on return.
    static const Json none;
    auto it = l.find(key);
    return it == l.end() ? none : *it;
}

// A listing without the field is treated like one that holds "N/A".
bool guaranteed(const Json& l) { return l.value("guaranteedPrice", "N/A") != "N/A"; }

// Prefers the single photo field and falls back to the first of the list. Callers take the empty
// result as no photo.
std::string largePhoto(const Json& l) {
    if (l.contains("f34PhotoUrlE")) return l["f34PhotoUrlE"];
    if (l.contains("photoUrlsE") && !l["photoUrlsE"].empty()) return l["photoUrlsE"][0];
    return "";
}

// What both APIs select by: vehicle, place and listing filters.
struct Selection {
    std::string make, model, submodel;
    std::set<long long> years;
    std::set<std::string> types;
    // originKnown says lat and lon are usable, nothing makes matches() reject each listing, and
    // dealAnchorOnly keeps only listings with a guaranteed price.
    bool originKnown = false, nothing = false, dealAnchorOnly = false;
    double lat = 0, lon = 0, radius = 0;
    // Empty means any dealer; otherwise it is compared exactly, case included.
    std::string dealerLocation;
    // A listing must satisfy each key present here, and within one key any of the accepted values
    // will do.
    std::map<std::string, std::set<std::string>> anyOf;  // listing key -> accepted values (lower case)
    std::vector<std::string> allOptions;                 // every one must be present
    std::optional<double> minPrice, maxPrice, minMileage, maxMileage;

    // Sets the search origin, with three outcomes. No zip means no place filter and distances of
    // 0; a known zip sets the origin; an unknown zip selects no listings at all, rather than
    // ignoring the place.
    void place(const DataStore& data, const std::string& zip, const std::string& range) {
        if (zip.empty()) return;
        if (const Json* z = data.zip(zip)) {
            originKnown = true;
            lat = (*z)["latitude"];
            lon = (*z)["longitude"];
            // A missing or unreadable range leaves the radius at 0, which matches() takes as no
            // limit. The origin is still set, so distances are still worked out.
            radius = Routes::number(range).value_or(0);
        } else {
            nothing = true;
        }
    }

    // Miles from the origin to the listing's dealer. It is also 0 when there is no origin or the
    // dealer is not on file, so 0 does not prove the car is near; matches() looks the dealer up
    // separately for that reason.
    double distance(const DataStore& data, const Json& l) const {
        const Json* d = data.dealerByLocation(l.value("dealerLocationId", ""));
        if (!d || !originKnown) return 0;
        return milesBetween(lat, lon, (*d)["latitude"], (*d)["longitude"]);
    }

    // A listing passes only if no test rejects it. Tests whose filter is unset are skipped, so a
    // default Selection accepts every listing.
    bool matches(const DataStore& data, const Json& l) const {
        if (nothing) return false;
        if (!types.empty() && !types.count(l.value("inventoryType", ""))) return false;
        if (!make.empty() && !equalsIgnoringCase(make, l.value("make", ""))) return false;
        if (!model.empty() && !equalsIgnoringCase(model, l.value("model", ""))) return false;
        // The submodel may be given by its nice name or its plain name; one of them matching is
        // enough.
        if (!submodel.empty() && !equalsIgnoringCase(submodel, l.value("subModelNiceName", "")) &&
            !equalsIgnoringCase(submodel, l.value("submodel", ""))) {
            return false;
        }
        if (!years.empty() && !years.count(Routes::integer(l.value("year", "")).value_or(0))) return false;
        if (dealAnchorOnly && !guaranteed(l)) return false;
        if (!dealerLocation.empty() && dealerLocation != l.value("dealerLocationId", "")) return false;
        // A listing whose lot is not on file is within no radius (as the dealer search has it).
        if (originKnown && radius > 0 &&
            (!data.dealerByLocation(l.value("dealerLocationId", "")) || distance(data, l) > radius))
            return false;
        for (const auto& [key, accepted] : anyOf) {
            // A listing that lacks the field is compared as empty text, which fails unless empty
            // text was itself accepted.
            if (!accepted.count(lowerCase(l.value(key, "")))) return false;
        }
        for (const std::string& option : allOptions) {
            bool found = false;
            for (const Json& o : l.value("options", Json::array())) found |= equalsIgnoringCase(o, option);
            if (!found) return false;
        }
        // An unpriced listing counts as 0: it passes a maximum of 15000 but fails a minimum of
        // 5000. Mileage works the same way. Both bounds are inclusive.
        double price = numberOf(l, "inventoryPrice"), miles = numberOf(l, "mileage");
        if ((minPrice && price < *minPrice) || (maxPrice && price > *maxPrice)) return false;
        if ((minMileage && miles < *minMileage) || (maxMileage && miles > *maxMileage)) return false;
        return true;
    }

    // Returns pointers to the store's own listings in stored order, not copies. They can be sorted
    // and sliced cheaply, but must not outlive the listings.
    std::vector<const Json*> run(const DataStore& data) const {
        std::vector<const Json*> out;
        for (const Json& l : data.listings()) {
            if (matches(data, l)) out.push_back(&l);
        }
        return out;
    }
};

// The grouped shape's one price: the MSRP of a new car, the asking price of any other (the
// reader takes it as the MSRP of a new car and the listed price of a used one).
Json shownPrice(const Json& l) {
    // A new car without an msrpPrice falls back to its asking price.
    return l.value("inventoryType", "") == "NEW" && l.contains("msrpPrice") ? fieldOf(l, "msrpPrice") : fieldOf(l, "inventoryPrice");
}

// A listing in the grouped shape: every value a string.
Json groupedItem(const DataStore& data, const Selection& sel, const Json& l) {
    const Json* dealer = data.dealerByLocation(l.value("dealerLocationId", ""));
    // Fields the listing lacks are sent as null, so these keys are present in each item. The
    // distance is measured from the selection's origin, so sel must be the one the request was
    // read into.
    Json item = {{"id", fieldOf(l, "inventoryId")},        {"vin", fieldOf(l, "vin")},
                 {"make", fieldOf(l, "make")},             {"model", fieldOf(l, "model")},
                 {"submodel", fieldOf(l, "submodel")},     {"year", fieldOf(l, "year")},
                 {"price", shownPrice(l)},        {"mileage", fieldOf(l, "mileage")},
                 {"type", fieldOf(l, "inventoryType")},    {"trim", fieldOf(l, "trim")},
                 {"displayTrim", fieldOf(l, "displayTrim")}, {"styleId", fieldOf(l, "styleId")},
                 {"extColor", fieldOf(l, "exteriorColor")}, {"intColor", fieldOf(l, "interiorColor")},
                 {"style", fieldOf(l, "styleName")},       {"dealerDistance", oneDecimal(sel.distance(data, l))},
                 {"franchiseId", fieldOf(l, "franchiseId")}, {"dealerName", dealer ? (*dealer)["name"] : Json("")}};
    std::string photo = largePhoto(l);
    if (!photo.empty()) item["photoUrl"] = photo;
    // The two guarantee keys are added only for a guaranteed price, instead of sending "N/A".
    if (guaranteed(l)) {
        item["guaranteedPrice"] = fieldOf(l, "guaranteedPrice");
        item["guaranteedPriceExpireDate"] = fieldOf(l, "gpexperiationDate");
    }
    return item;
}

// Guaranteed prices first (latest expiry first, then lowest), then the lowest price.
bool groupItemOrder(const Json* a, const Json* b) {
    bool ga = guaranteed(*a), gb = guaranteed(*b);
    // When only one of the two is guaranteed, that one goes first, whatever the prices.
    if (ga != gb) return ga;
    if (ga) {
        std::string ea = (*a)["gpexperiationDate"], eb = (*b)["gpexperiationDate"];
        if (ea != eb) return ea > eb;
        if (numberOf(*a, "guaranteedPrice") != numberOf(*b, "guaranteedPrice")) {
            return numberOf(*a, "guaranteedPrice") < numberOf(*b, "guaranteedPrice");
        }
    }
    if (numberOf(*a, "inventoryPrice") != numberOf(*b, "inventoryPrice")) {
        return numberOf(*a, "inventoryPrice") < numberOf(*b, "inventoryPrice");
    }
    // The id settles full ties. std::sort doesn't keep equal items in order, so without this the
    // items could move between pages from one request to the next.
    return (*a)["inventoryId"] < (*b)["inventoryId"];
}

// Reads the path and query shared by the two dealer listing routes. Make, model and segment come
// from the path, the rest from parameters.
Selection groupedSelection(const DataStore& data, const Exchange& ex) {
    Selection sel;
    sel.make = ex.capture("make");
    sel.model = ex.capture("model");
    sel.submodel = ex.param("submodel");
    for (const std::string& y : splitOn(ex.param("years"), ',')) {
        if (auto v = Routes::integer(y)) sel.years.insert(*v);
    }
    const std::string& segment = ex.capture("segment");
    // Any segment other than usedcpo and cpo selects new cars. So "da" means new cars, which the
    // flag below narrows to those with a guaranteed price.
    if (segment == "usedcpo") sel.types = {"USED", "CPO"};
    else if (segment == "cpo") sel.types = {"CPO"};
    else sel.types = {"NEW"};
    sel.dealAnchorOnly = segment == "da";
    sel.place(data, ex.param("zip"), ex.param("range"));
    auto filter = [&](const char* param, const char* key, bool commaList) {
        std::string value = ex.param(param);
        if (value.empty()) return;
        // With a comma list each piece becomes an accepted value, so trims "base,sport" finds
        // either. For the other parameters the whole text is one value, commas included.
        for (const std::string& v : commaList ? splitOn(value, ',') : std::vector<std::string>{value}) {
            sel.anyOf[key].insert(lowerCase(v));
        }
    };
    filter("trims", "trim", true);
    filter("extColor", "exteriorColor", false);
    filter("intFabricColor", "interiorColor", false);
    filter("transmission", "transmission", false);
    filter("engineSize", "engineSize", false);
    filter("driveTrain", "driveTrain", false);
    filter("styleId", "styleId", false);
    // The feature parameter may be repeated, and a listing must have each one given.
    sel.allOptions = ex.request.paramValues("feature");
    return sel;
}

// Reads page and page size, with page 1 and the given size as defaults. Zero or negative input
// becomes 0, which callers answer with an empty page. The upper limits keep page times size at no
// more than 1000000 * 1000, well within long long.
std::pair<long long, long long> paging(const Exchange& ex, const char* pageKey, const char* sizeKey, long long size) {
    long long page = std::clamp<long long>(Routes::integer(ex.param(pageKey)).value_or(1), 0, 1000000);
    size = std::clamp<long long>(Routes::integer(ex.param(sizeKey)).value_or(size), 0, 1000);
    return {page, size};
}

// Converts one page of the items, counting pages from 1. Page 3 of size 25 covers indexes 50 to
// 74, and with 60 items it stops at 59. A page past the end gives an empty array. Items outside
// the page are not converted.
Json slice(const std::vector<const Json*>& items, long long page, long long size,
           const std::function<Json(const Json&)>& make) {
    Json out = Json::array();
    if (page < 1 || size < 1) return out;
    for (long long i = (page - 1) * size; i < page * size && i < static_cast<long long>(items.size()); ++i) {
        out.push_back(make(*items[static_cast<std::size_t>(i)]));
    }
    return out;
}

// Counts how often each value occurs among the given listings. Callers pass all that were found,
// so the counts don't change with the page.
Json facetCounts(const std::vector<const Json*>& items) {
    static const std::vector<std::pair<const char*, const char*>> facets = {
        {"bodyType", "bodyType"},         {"submodel", "submodel"},   {"extColorRGB", "exteriorColor"},
        {"intColorRGB", "interiorColor"}, {"transmission", "transmission"}, {"engineSize", "engineSize"},
        {"driveTrain", "driveTrain"},     {"trim", "trim"},           {"styleId", "styleId"}};
    Json out = Json::object();
    // The first name is the key in the reply, the second the field of the listing; they differ for
    // the two colours.
    for (const auto& [name, key] : facets) {
        std::map<std::string, int> counts;
        // Listings without the field are counted together under an empty name, so each facet's
        // counts add up to the number of listings.
        for (const Json* l : items) ++counts[l->value(key, "")];
        Json list = Json::array();
        for (const auto& [value, count] : counts) list.push_back({{"name", value}, {"count", count}});
        out[name] = list;
    }
    // Options are a list, so one listing adds to several counts and the sum can exceed the number
    // of listings.
    std::map<std::string, int> features;
    for (const Json* l : items) {
        for (const Json& o : l->value("options", Json::array())) ++features[o.get<std::string>()];
    }
    Json list = Json::array();
    for (const auto& [value, count] : features) list.push_back({{"name", value}, {"count", count}});
    out["feature"] = list;
    return out;
}

// Upper case at the start and after each space, lower case elsewhere: "6-speed AUTOMATIC" gives
// "6-speed Automatic". A hyphen does not start a new word.
std::string capitalised(std::string s) {
    bool start = true;
    for (char& c : s) {
        // The cast to unsigned char is required, because toupper and tolower are undefined for
        // negative char values.
        c = static_cast<char>(start ? std::toupper(static_cast<unsigned char>(c)) : std::tolower(static_cast<unsigned char>(c)));
        start = c == ' ';
    }
    return s;
}

}  // namespace

void Routes::installGroupedInventory(Router& router, const RouteContext& context) {
    auto data = context.data;

    router.add("GET", "/api/inventory/v1/{make}/{model}/dealers/{segment}/list", [data](const Exchange& ex) {
        Selection sel = groupedSelection(*data, ex);
        std::vector<const Json*> found = sel.run(*data);
        std::map<std::string, std::vector<const Json*>> byDealer;
        for (const Json* l : found) byDealer[(*l)["franchiseId"]].push_back(l);
        // Pairs of distance and group id, so plain sorting puts the nearest group first and breaks
        // ties by id. Without a zip all distances are 0 and the ids alone decide.
        std::vector<std::pair<double, std::string>> order;
        for (auto& [id, items] : byDealer) {
            // Sorting comes first because the group's distance is taken from its front item, and
            // the reply shows items from the front. Each group was created with at least one
            // listing, so front() exists.
            std::sort(items.begin(), items.end(), groupItemOrder);
            order.emplace_back(sel.distance(*data, *items.front()), id);
        }
        std::sort(order.begin(), order.end());
        auto [page, size] = paging(ex, "pageNum", "pageSize", 25);
        // Limits the items shown per group, one by default. With 0 the groups still appear with
        // their counts but with empty lists.
        long long itemsPerGroup = std::clamp<long long>(integer(ex.param("groupItemsSize")).value_or(1), 0, 1000);
        Json groups = Json::array();
        if (page >= 1 && size >= 1) {
            // Pages count groups, not cars: page 2 of size 25 shows groups 25 to 49, each with up
            // to itemsPerGroup cars.
            for (long long i = (page - 1) * size; i < page * size && i < static_cast<long long>(order.size()); ++i) {
                const auto& items = byDealer[order[static_cast<std::size_t>(i)].second];
                Json list = Json::array();
                for (long long k = 0; k < itemsPerGroup && k < static_cast<long long>(items.size()); ++k) {
                    list.push_back(groupedItem(*data, sel, *items[static_cast<std::size_t>(k)]));
                }
                // The group's count covers all its matching cars, not just the ones listed.
                groups.push_back({{"groupField", order[static_cast<std::size_t>(i)].second},
                                  {"totalCount", items.size()},
                                  {"vehicleInventoryItems", list}});
            }
        }
        // The first total is the number of groups, the second the number of cars across them;
        // neither depends on the page.
        Json reply = {{"totalCount", order.size()}, {"groupItemsTotalCount", found.size()}, {"vehicleInventoryGroups", groups}};
        if (lowerCase(ex.param("facetCounts")) == "true") reply["vehicleInventoryFacetCounts"] = facetCounts(found);
        return json(reply);
    });

    router.add("GET", "/api/inventory/v1/{make}/{model}/dealer/{dealerId}/{segment}/list", [data](const Exchange& ex) {
        Selection sel = groupedSelection(*data, ex);
        const Json* dealer = data->dealerById(ex.capture("dealerId"));
        // An unknown dealer gets a normal reply with no cars, not an error.
        if (!dealer) return json({{"totalCount", 0}, {"vehicleInventoryItems", Json::array()}});
        // The path holds a dealer id, while listings refer to a dealer by location, so the id is
        // translated before the search runs.
        sel.dealerLocation = (*dealer)["locationId"];
        std::vector<const Json*> found = sel.run(*data);
        std::sort(found.begin(), found.end(), groupItemOrder);
        auto [page, size] = paging(ex, "pageNum", "pageSize", 25);
        return json({{"totalCount", found.size()},
                     {"vehicleInventoryItems", slice(found, page, size, [&](const Json& l) { return groupedItem(*data, sel, l); })}});
    });

    // The part of the selection both used-car routes share. The handlers capture this lambda by
    // value because they are called after this function has returned.
    auto usedSelection = [data](const Exchange& ex) {
        Selection sel;
        sel.make = ex.param("make");
        sel.model = ex.param("model");
        if (auto y = integer(ex.param("years"))) sel.years.insert(*y);
        sel.types = {"USED", "CPO"};
        sel.place(*data, ex.param("zipcode"), ex.param("range"));
        return sel;
    };

    router.add("GET", "/api/inventory/v3/uda/getInventories", [data, usedSelection](const Exchange& ex) {
        Selection sel = usedSelection(ex);
        // Lists on this route are separated by colons, and a listing may match any value of a
        // list. A missing parameter adds no key, so it doesn't restrict.
        auto list = [&](const char* param, const char* key) {
            for (const std::string& v : splitOn(ex.param(param), ':')) sel.anyOf[key].insert(lowerCase(v));
        };
        list("trims", "trim");
        list("bodyTypes", "bodyType");
        list("extColors", "exteriorGenericColor");
        list("intColors", "interiorGenericColor");
        sel.allOptions = splitOn(ex.param("options"), ':');
        // These three take a single value, and the parameter has the same name as the listing's
        // field.
        for (const char* key : {"transmission", "driveTrain", "engineSize"}) {
            if (!ex.param(key).empty()) sel.anyOf[key].insert(lowerCase(ex.param(key)));
        }
        // Reads "low:high" into two optional bounds. Exactly two non-empty parts are needed, so
        // ":20000" sets nothing. A negative low or a high of 100000000 and above leaves that side
        // open: "5000:100000000" means 5000 and up.
        auto range = [&](const char* param, std::optional<double>& lo, std::optional<double>& hi) {
            auto parts = splitOn(ex.param(param), ':');
            if (parts.size() != 2) return;
            if (auto v = Routes::number(parts[0]); v && *v >= 0) lo = v;
            if (auto v = Routes::number(parts[1]); v && *v < 100000000) hi = v;
        };
        range("priceRange", sel.minPrice, sel.maxPrice);
        range("mileageRange", sel.minMileage, sel.maxMileage);

        std::vector<const Json*> found = sel.run(*data);
        std::string sortBy = lowerCase(ex.param("sortBy", "uda"));
        // The stable sort keeps listings that compare equal in stored order, so pages stay
        // consistent between requests.
        std::stable_sort(found.begin(), found.end(), [&](const Json* a, const Json* b) {
            if (sortBy == "mileage") return numberOf(*a, "mileage") < numberOf(*b, "mileage");
            if (sortBy == "price") return numberOf(*a, "inventoryPrice") < numberOf(*b, "inventoryPrice");
            // The default order, also used for an unknown sortBy, puts guaranteed prices first and
            // then goes by distance. Sorting by "distance" skips the first step.
            if (sortBy != "distance" && guaranteed(*a) != guaranteed(*b)) return guaranteed(*a);
            return sel.distance(*data, *a) < sel.distance(*data, *b);
        });
        auto [page, size] = paging(ex, "pageNumber", "pageSize", 25);
        Json items = slice(found, page, size, [&](const Json& l) {
            const Json* dealer = data->dealerByLocation(l.value("dealerLocationId", ""));
            // Unlike the grouped shape, the guarantee keys are present in each item, null where
            // the listing has none. usedAnchorInventory is the text "true" or "false", not a
            // boolean, and is "true" for a guaranteed price or a secondGo listing.
            Json item = {{"inventoryId", fieldOf(l, "inventoryId")},
                         {"vin", fieldOf(l, "vin")},
                         {"make", fieldOf(l, "make")},
                         {"model", fieldOf(l, "model")},
                         {"submodel", fieldOf(l, "submodel")},
                         {"year", fieldOf(l, "year")},
                         {"price", fieldOf(l, "inventoryPrice")},
                         {"mileage", fieldOf(l, "mileage")},
                         {"largePhotoUrls", Json::array()},
                         {"type", fieldOf(l, "inventoryType")},
                         {"trim", fieldOf(l, "trim")},
                         {"styleId", fieldOf(l, "styleId")},
                         {"styleName", fieldOf(l, "styleName")},
                         {"extColor", fieldOf(l, "exteriorColor")},
                         {"intColor", fieldOf(l, "interiorColor")},
                         {"stockId", fieldOf(l, "stockNumber")},
                         {"driveTrain", fieldOf(l, "driveTrain")},
                         {"transmission", capitalised(l.value("transmission", ""))},
                         {"engineSize", fieldOf(l, "engineSize")},
                         {"usedAnchorInventory", guaranteed(l) || l.value("secondGo", false) ? "true" : "false"},
                         {"guaranteedPrice", fieldOf(l, "guaranteedPrice")},
                         {"guaranteedPriceExpireDate", fieldOf(l, "gpexperiationDate")},
                         {"sellersComments", fieldOf(l, "sellersComments")},
                         {"dealerDistance", oneDecimal(sel.distance(*data, l))},
                         {"franchiseId", fieldOf(l, "franchiseId")},
                         {"locationId", fieldOf(l, "dealerLocationId")},
                         {"dealerName", dealer ? (*dealer)["name"] : Json("")},
                         {"dealerTrackablePhone", dealer ? (*dealer)["usedPhone"] : Json("")},
                         {"dealerRating", dealer ? oneDecimal((*dealer)["salesRating"]) : "0.0"}};
            std::string photo = largePhoto(l);
            if (!photo.empty()) {
                // Asks for the larger picture by changing the size suffix: "car_300.jpg" becomes
                // "car_1280.jpg". The 8 is the length of "_300.jpg" and has to change with it. An
                // address without the suffix is sent as it is.
                auto at = photo.rfind("_300.jpg");
                if (at != std::string::npos) photo.replace(at, 8, "_1280.jpg");
                item["largePhotoUrls"].push_back(photo);
            }
            return item;
        });
        return json({{"totalCount", found.size()}, {"inventory", items}});
    });

    router.add("GET", "/api/inventory/v3/uda/getInventoryPartialItems", [data, usedSelection](const Exchange& ex) {
        Selection sel = usedSelection(ex);
        std::vector<const Json*> found = sel.run(*data);
        // The same paging as the full list but with 500 items by default; a larger pageSize is
        // honoured up to 1000.
        auto [page, size] = paging(ex, "pageNumber", "pageSize", 500);
        // Items keep the stored order, since nothing is sorted here. The colours are the generic
        // ones, the same fields getInventories filters by, so these values can be sent back as its
        // extColors and intColors.
        Json items = slice(found, page, size, [](const Json& l) {
            return Json{{"year", fieldOf(l, "year")},
                        {"bodyType", fieldOf(l, "bodyType")},
                        {"transmission", capitalised(l.value("transmission", ""))},
                        {"engineSize", fieldOf(l, "engineSize")},
                        {"driveTrain", fieldOf(l, "driveTrain")},
                        {"trim", fieldOf(l, "trim")},
                        {"extColor", fieldOf(l, "exteriorGenericColor")},
                        {"intColor", fieldOf(l, "interiorGenericColor")},
                        {"options", fieldOf(l, "options")},
                        {"price", fieldOf(l, "inventoryPrice")},
                        {"mileage", fieldOf(l, "mileage")}};
        });
        // The total counts all matches, so a caller can tell whether more pages remain.
        return json({{"totalCount", found.size()}, {"inventoryPartialItemDtoList", items}});
    });
}

}  // namespace backend
