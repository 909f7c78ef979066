// The older inventory API: listing searches, listings by id and on-the-lot counts.
#include <algorithm>
#include <cctype>
#include <set>

#include "backend/src/routes/Routes.h"

namespace backend {

namespace {

// Cuts the text at any single character of separators, not at the whole string. Empty pieces are
// dropped, so "a:,b" with ":," gives "a" and "b", and callers need no check for doubled or
// trailing separators.
std::vector<std::string> split(const std::string& text, const std::string& separators) {
    std::vector<std::string> out;
    std::string current;
    for (char c : text) {
        if (separators.find(c) != std::string::npos) {
            if (!current.empty()) out.push_back(current);
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) out.push_back(current);
    return out;
}

// Takes off one pair of quotes, and only when both ends have one. The size test keeps a lone quote
// character whole, since there the front and the back are the same character.
std::string trimQuotes(std::string s) {
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    return s;
}

// A listing whose price gives no number counts as 0, so it comes first by ascending price and
// fails any positive minimum.
double priceOf(const Json& l) { return Routes::number(l.value("inventoryPrice", "")).value_or(0); }

// The criteria of one search. from() reads them from the request once; run() then puts every
// listing through matches() and sorts what is left. An empty text, an empty set or an unset
// optional means no restriction, so each test in matches() first asks whether its criterion is
// there.
struct ListingQuery {
    std::set<std::string> types;  // empty: all
    std::string make, model, submodel, submodelId;
    std::set<long long> years;
    // originKnown says that lat and lon hold the position of a ZIP code. nothing is set when the
    // request names a ZIP code or dealer the store does not know: the search then comes out empty
    // instead of dropping that filter.
    bool originKnown = false, nothing = false;
    double lat = 0, lon = 0, radius = 0;
    std::string location;  // rooftop
    std::optional<double> minPrice, maxPrice;
    std::string extColor;
    std::vector<std::pair<std::string, std::string>> basic;
    std::vector<std::pair<std::string, bool>> sort;  // key, ascending

    static ListingQuery from(const DataStore& data, const Exchange& ex) {
        ListingQuery q;
        const RecordedRequest& r = ex.request;
        std::string types = r.param("types").value_or("ALL");
        if (lowerCase(types) != "all") {
            for (std::string t : split(types, ":,")) {
                // The lookup in matches() is case-sensitive, so "new:used" is stored as "NEW" and
                // "USED". The cast is needed because toupper is undefined for negative char
                // values.
                for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                q.types.insert(t);
            }
        }
        q.make = ex.param("make");
        q.model = ex.param("model");
        q.submodel = ex.param("submodel");
        q.submodelId = ex.param("submodelId");
        // Pieces that are not integers are skipped; if none is left, the years do not restrict the
        // search.
        for (const std::string& y : split(ex.param("years"), ":, ")) {
            if (auto v = Routes::integer(y)) q.years.insert(*v);
        }
        if (auto zip = r.param("zipcode"); zip && !zip->empty()) {
            if (const Json* z = data.zip(*zip)) {
                q.originKnown = true;
                q.lat = (*z)["latitude"];
                q.lon = (*z)["longitude"];
            } else {
                q.nothing = true;
            }
        }
        // The parameter may be repeated and has two meanings: "10000:20000" sets the price bounds,
        // while a plain "50" is the radius in miles.
        for (const std::string& range : r.paramValues("range")) {
            auto colon = range.find(':');
            if (colon != std::string::npos) {
                q.minPrice = Routes::number(range.substr(0, colon));
                q.maxPrice = Routes::number(range.substr(colon + 1));
            } else if (auto miles = Routes::number(range)) {
                q.radius = *miles;
            }
        }
        // "[10000 TO 20000]" splits into "10000", "TO" and "20000". Any other shape is ignored.
        // This runs after the range parameter, so its bounds replace those.
        if (auto pr = r.param("priceRange")) {
            auto parts = split(*pr, "[] ");
            if (parts.size() == 3 && lowerCase(parts[1]) == "to") {
                q.minPrice = Routes::number(parts[0]);
                q.maxPrice = Routes::number(parts[2]);
            }
        }
        if (auto id = r.param("dealerId"); id && !id->empty()) {
            const Json* dealer = data.dealerById(*id);
            if (dealer) q.location = (*dealer)["locationId"];
            else q.nothing = true;
        }
        // A rooftop id replaces the location found through dealerId, but it does not clear
        // nothing, so an unknown dealer still empties the search.
        if (auto roof = r.param("rooftopId"); roof && !roof->empty()) q.location = *roof;
        q.extColor = ex.param("extColors");
        for (const std::string& f : r.paramValues("basicFilter")) {
            // Only the first colon separates, so the value may hold more of them. A filter without
            // a colon is dropped.
            auto colon = f.find(':');
            if (colon != std::string::npos) q.basic.emplace_back(f.substr(0, colon), trimQuotes(f.substr(colon + 1)));
        }
        for (const std::string& s : r.paramValues("sort")) {
            for (const std::string& item : split(s, ",")) {
                auto bar = item.find_first_of("|:");
                std::string key = lowerCase(item.substr(0, bar));
                // "price|desc" gives ("price", false); any other direction, or none, is ascending.
                // The npos test must come first: npos + 1 wraps to 0, and substr would then return
                // the whole item.
                bool asc = bar == std::string::npos || lowerCase(item.substr(bar + 1)) != "desc";
                q.sort.emplace_back(key, asc);
            }
        }
        if (q.sort.empty()) q.sort = {{"distance", true}, {"price", true}};
        return q;
    }

    // Without an origin every listing is at 0, so sorting by distance leaves the order to the next
    // key. A listing whose dealer is unknown gets 1e9 miles, which puts it outside ordinary radii
    // and last in ascending order.
    double distance(const DataStore& data, const Json& l) const {
        if (!originKnown) return 0;
        const Json* dealer = data.dealerByLocation(l.value("dealerLocationId", ""));
        return dealer ? milesBetween(lat, lon, (*dealer)["latitude"], (*dealer)["longitude"]) : 1e9;
    }

    bool matches(const DataStore& data, const Json& l) const {
        if (nothing) return false;
        if (!types.empty() && !types.count(l.value("inventoryType", ""))) return false;
        if (!make.empty() && !equalsIgnoringCase(make, l.value("make", ""))) return false;
        if (!model.empty() && !equalsIgnoringCase(model, l.value("model", ""))) return false;
        // An id decides alone; the submodel name is looked at only when no id was given.
        if (!submodelId.empty()) {
            if (submodelId != l.value("submodelId", "")) return false;
        } else if (!submodel.empty()) {
            // For the model "Falcon" with the submodel "Sedan", the request may say "sedan",
            // "falcon", "falcon sedan" or the nice name, in any case.
            std::string s = lowerCase(submodel);
            std::string name = lowerCase(l.value("submodel", "")), mdl = lowerCase(l.value("model", ""));
            if (s != name && s != lowerCase(l.value("subModelNiceName", "")) && s != mdl && s != mdl + " " + name) {
                return false;
            }
        }
        if (!years.empty() && !years.count(Routes::integer(l.value("year", "")).value_or(0))) return false;
        if (!location.empty() && location != l.value("dealerLocationId", "")) return false;
        if (originKnown && radius > 0 && distance(data, l) > radius) return false;
        double price = priceOf(l);
        if (minPrice && price < *minPrice) return false;
        if (maxPrice && price > *maxPrice) return false;
        if (!extColor.empty() && !equalsIgnoringCase(extColor, l.value("exteriorGenericColor", ""))) return false;
        for (const auto& [key, value] : basic) {
            // A negated filter ("-key:value") leaves out what matches; the API's location key names
            // the listing's dealerLocationId.
            if (!key.empty() && key[0] == '-') {
                // A listing that lacks the field, or holds something other than text there, cannot
                // match the negated value and so stays in.
                std::string field = key.substr(1) == "dealer_location_id" ? "dealerLocationId" : key.substr(1);
                if (l.contains(field) && l[field].is_string() && equalsIgnoringCase(value, l[field].get<std::string>()))
                    return false;
                continue;
            }
            // Only a text field that differs rules a listing out; one without the field passes.
            if (l.contains(key) && l[key].is_string() && !equalsIgnoringCase(value, l[key].get<std::string>())) {
                return false;
            }
        }
        return true;
    }

    // The result points at the listings instead of copying them, so it must not be kept longer
    // than they live.
    std::vector<const Json*> run(const DataStore& data) const {
        std::vector<const Json*> out;
        for (const Json& l : data.listings()) {
            if (matches(data, l)) out.push_back(&l);
        }
        // Number keys fill the first half of the pair and text keys the second, so one comparison
        // serves both. An unknown key gives equal pairs and passes the decision on to the next
        // key.
        auto key = [&](const Json& l, const std::string& k) -> std::pair<double, std::string> {
            if (k == "distance") return {distance(data, l), ""};
            if (k == "price") return {priceOf(l), ""};
            if (k == "mileage") return {Routes::number(l.value("mileage", "")).value_or(0), ""};
            if (k == "year") return {Routes::number(l.value("year", "")).value_or(0), ""};
            if (k == "dealername") {
                const Json* d = data.dealerByLocation(l.value("dealerLocationId", ""));
                return {0, d ? lowerCase(d->value("name", "")) : ""};
            }
            if (k == "model") return {0, lowerCase(l.value("model", ""))};
            return {0, ""};
        };
        std::stable_sort(out.begin(), out.end(), [&](const Json* a, const Json* b) {
            for (const auto& [k, asc] : sort) {
                auto ka = key(*a, k), kb = key(*b, k);
                if (ka != kb) return asc ? ka < kb : kb < ka;
            }
            // The last tie-break is the id, always ascending as text, so that repeated searches
            // give one order and pages cut from it fit together.
            return a->value("inventoryId", "") < b->value("inventoryId", "");
        });
        return out;
    }
};

}  // namespace

void Routes::installInventory(Router& router, const RouteContext& context) {
    auto data = context.data;

    router.add("GET", "/api/uinventory/getvehicleinventory", [data](const Exchange& ex) {
        ListingQuery q = ListingQuery::from(*data, ex);
        std::vector<const Json*> found = q.run(*data);
        // totalCount covers all hits, while only those on the requested page are turned into
        // replies.
        auto range = pageRange(ex, "pageSize", "pageNumber", found.size());
        Json list = Json::array();
        for (std::size_t i = range.begin; i < range.end; ++i) list.push_back(listingReply(*data, *found[i]));
        return json({{"totalCount", found.size()}, {"resultsList", list}});
    });

    router.add("GET", "/api/uinventory/getvehicleinventoriesforids", [data](const Exchange& ex) {
        Json list = Json::array();
        std::set<std::string> seen;
        // Replies follow the order of the ids asked for. Unknown ids are left out and a repeated
        // id is answered once, so totalCount may be below the number of ids sent.
        for (const std::string& id : split(ex.param("inventoryIds"), ":,")) {
            const Json* l = data->listingById(id);
            if (l && seen.insert(id).second) list.push_back(listingReply(*data, *l));
        }
        return json({{"totalCount", list.size()}, {"resultsList", list}});
    });

    router.add("GET", "/mobilerest/mobile-rest-yardmate/vehicle-counts", [data](const Exchange& ex) {
        ListingQuery q = ListingQuery::from(*data, ex);
        std::vector<const Json*> found = q.run(*data);
        Json list = Json::array();
        int guaranteed = 0;
        for (const Json* l : found) {
            // A listing without the field counts as "N/A". This count runs over all hits, although
            // the list below stops at 50 entries.
            if (l->value("guaranteedPrice", "N/A") != "N/A") ++guaranteed;
            if (list.size() < 50) list.push_back({{"inventoryId", (*l)["inventoryId"]}, {"vin", (*l)["vin"]}});
        }
        return json({{"totalOnLotCount", found.size()}, {"daCount", guaranteed}, {"resultsList", list}});
    });
}

}  // namespace backend
