// Dealers: searches, opening hours and review averages.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>

#include "backend/src/routes/Routes.h"

namespace backend {

namespace {

// One digit after the point in every case, so 4 becomes "4.0".
std::string decimal(double v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// Splits on ":" or "," and upper-cases the parts: "new,used" gives NEW and USED. Only an empty
// value or "all" on its own stands for all three types; within a list "all" is just another word.
std::set<std::string> typeSet(const std::string& type) {
    std::set<std::string> out;
    if (type.empty() || lowerCase(type) == "all") return {"NEW", "USED", "CPO"};
    std::string current;
    // The added ":" closes the last part, which would otherwise never be inserted.
    for (char c : type + ":") {
        if (c == ':' || c == ',') {
            for (char& u : current) u = static_cast<char>(std::toupper(static_cast<unsigned char>(u)));
            if (!current.empty()) out.insert(current);
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    return out;
}

// A record's field, or null when the record lacks it.
Json field(const Json& record, const char* key) {
    auto it = record.find(key);
    return it == record.end() ? Json() : *it;
}

// One row of the dealer search: the finished reply object next to the plain values it is sorted
// by, so the comparison need not read JSON. The name is stored in lower case for sorting
// regardless of case.
struct Entry {
    Json json;
    double distance = 0;
    std::string name;
    double rating = 0;
    int tier = 0;
};

}  // namespace

void Routes::installDealers(Router& router, const RouteContext& context) {
    auto data = context.data;

    // Works out the origin, counts the matching listings for each dealer in range, makes up to two
    // entries per dealer, then sorts them and cuts out a page.
    router.add("GET", "/api/inventory/dealer/getlistdealer", [data](const Exchange& ex) {
        const RecordedRequest& r = ex.request;
        std::set<std::string> types = typeSet(ex.param("type"));
        std::string make = ex.param("make"), model = ex.param("model"), submodel = ex.param("submodel");
        bool originKnown = false, nothing = false;
        double lat = 0, lon = 0;
        // A zipcode takes precedence over coordinates. An unknown one leads to an empty result and
        // does not fall back to latitude and longitude, even if they were sent.
        if (auto zip = r.param("zipcode"); zip && !zip->empty()) {
            if (const Json* z = data->zip(*zip)) {
                originKnown = true;
                lat = (*z)["latitude"];
                lon = (*z)["longitude"];
            } else {
                nothing = true;
            }
        } else if (auto la = number(ex.param("latitude")), lo = number(ex.param("longitude")); la && lo) {
            originKnown = true;
            lat = *la;
            lon = *lo;
        }
        // Zero, also used when no radius can be read, means no distance limit.
        double radius = number(ex.param("radius")).value_or(0);

        auto listingMatches = [&](const Json& l, const Json& dealer) {
            if (l.value("dealerLocationId", "") != dealer.value("locationId", "")) return false;
            if (!make.empty() && !equalsIgnoringCase(make, l.value("make", ""))) return false;
            if (!model.empty() && !equalsIgnoringCase(model, l.value("model", ""))) return false;
            if (!submodel.empty()) {
                // The submodel may be given in several forms. For model "Civic" and submodel
                // "Sedan", "sedan", "civic" and "civic sedan" all match, as does the listing's
                // subModelNiceName.
                std::string s = lowerCase(submodel), name = lowerCase(l.value("submodel", "")),
                            mdl = lowerCase(l.value("model", ""));
                if (s != name && s != mdl && s != mdl + " " + name && s != lowerCase(l.value("subModelNiceName", ""))) {
                    return false;
                }
            }
            return true;
        };

        std::vector<Entry> entries;
        for (const Json& dealer : nothing ? Json::array() : data->dealers()) {
            // Without an origin every distance is 0, so sorting by distance leaves the order to
            // the next key.
            double distance = originKnown ? milesBetween(lat, lon, dealer["latitude"], dealer["longitude"]) : 0;
            if (originKnown && radius > 0 && distance > radius) continue;
            int newCount = 0, usedCount = 0;
            bool hasUsedEntry = dealer.value("hasUsedEntry", false);
            for (const Json& l : data->listings()) {
                if (!listingMatches(l, dealer)) continue;
                std::string t = l.value("inventoryType", "");
                if (!types.count(t)) continue;
                // Used listings are counted apart only if the dealer has a used entry. With 3 NEW,
                // 1 CPO and 2 USED the counts are 4 and 2 for such a dealer, and 6 and 0 for
                // another.
                if (t == "USED" && hasUsedEntry) ++usedCount;
                else ++newCount;
            }
            bool franchise = make.empty() || equalsIgnoringCase(make, dealer.value("make", ""));
            // Builds one row from the dealer record. The used row shares name, address and ratings
            // with the main one but has its own id and phone, and "Used" as its make.
            auto entry = [&](bool usedEntry, int count) {
                Entry e;
                e.distance = distance;
                e.name = lowerCase(dealer.value("name", ""));
                e.rating = dealer.value("salesRating", 0.0);
                e.tier = dealer.value("tier", 0);
                e.json = {{"dealerName", field(dealer, "name")},
                          {"dealerMake", usedEntry ? std::string("Used") : dealer.value("make", "")},
                          {"dealerId", usedEntry ? field(dealer, "usedDealerId") : field(dealer, "dealerId")},
                          {"dealerLocationId", field(dealer, "locationId")},
                          {"countMatchedVehicles", std::to_string(count)},
                          {"dealerPhone", usedEntry ? field(dealer, "usedPhone") : field(dealer, "phone")},
                          {"dealerAddress", field(dealer, "address")},
                          {"dealerLatitude", field(dealer, "latitude")},
                          {"dealerLongitude", field(dealer, "longitude")},
                          {"dealerSaleRating", decimal(dealer.value("salesRating", 0.0))},
                          {"dealerServiceRating", decimal(dealer.value("serviceRating", 0.0))},
                          {"dealerSalesReviewsCount", std::to_string(dealer.value("salesReviewsCount", 0))},
                          {"dealerInPDP", field(dealer, "inPDP")},
                          {"premierDealer", field(dealer, "premier")},
                          {"dealerWebsite", field(dealer, "website")}};
                omitReplyKeys(e.json, dealer);
                entries.push_back(std::move(e));
            };
            bool wantsNew = types.count("NEW") || types.count("CPO");
            // A dealer of the requested make is listed even with no matching vehicles when NEW or
            // CPO is wanted. Otherwise at least one counted vehicle is needed.
            if (franchise && (wantsNew || newCount > 0)) entry(false, newCount);
            // Without a make filter the used row appears even at zero. With one it needs a
            // matching used vehicle, whatever make the dealer itself sells.
            if (types.count("USED") && hasUsedEntry && (usedCount > 0 || (franchise && make.empty()))) {
                entry(true, usedCount);
            }
        }

        std::vector<std::pair<std::string, bool>> sort;
        for (const std::string& s : r.paramValues("sort")) {
            auto colon = s.find_first_of(":|");
            // Accepts "key:direction" or "key|direction". Only "desc" sorts downwards; a missing
            // or different direction means ascending.
            sort.emplace_back(lowerCase(s.substr(0, colon)),
                              colon == std::string::npos || lowerCase(s.substr(colon + 1)) != "desc");
        }
        // By default the highest tier comes first, and the nearest dealer within a tier.
        if (sort.empty()) sort = {{"dealer_tier", false}, {"distance", true}};
        // The first key on which two rows differ decides. Unknown keys leave c at 0 and have no
        // effect, and rows equal on every key keep the order of the dealer data because the sort
        // is stable.
        std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
            for (const auto& [key, asc] : sort) {
                int c = 0;
                if (key == "distance") c = a.distance < b.distance ? -1 : a.distance > b.distance ? 1 : 0;
                else if (key == "dealername") c = a.name.compare(b.name);
                else if (key == "rating") c = a.rating < b.rating ? -1 : a.rating > b.rating ? 1 : 0;
                else if (key == "dealer_tier") c = a.tier - b.tier;
                // Strict comparison in both directions matters: returning true for equal rows
                // would break the ordering the sort relies on.
                if (c != 0) return asc ? c < 0 : c > 0;
            }
            return false;
        });

        auto range = pageRange(ex, "pagesize", "pagenumber", entries.size());
        Json list = Json::array();
        for (std::size_t i = range.begin; i < range.end; ++i) list.push_back(entries[i].json);
        // resultsCount is the number of rows before paging, so a client can work out how many
        // pages there are.
        return json({{"resultsCount", entries.size()}, {"resultsList", list}});
    });

    router.add("GET", "/api/dealer/v2/franchises/{dealerId}", [data](const Exchange& ex) {
        const Json* dealer = data->dealerById(ex.capture("dealerId"));
        if (!dealer) return Answer::error(404, "no such dealer");
        // The id is echoed from the path, not read from the dealer record.
        return json({{"dealerId", ex.capture("dealerId")},
                     {"name", (*dealer)["name"]},
                     {"website", (*dealer)["website"]},
                     {"operations", (*dealer)["operations"]}});
    });

    router.add("GET", "/api/dealerreviews/v2/dealers/{locationId}/ratings/average", [data](const Exchange& ex) {
        const Json* dealer = data->dealerByLocation(ex.capture("locationId"));
        if (!dealer) return Answer::error(404, "no such dealer");
        int count = dealer->value("salesReviewsCount", 0);
        // Only the sales review count comes from the record. The service count is a third of it in
        // whole numbers, so 10 sales reviews give 3.
        return json({{"salesReview", {{"averageRating", (*dealer)["salesRating"]}, {"totalCount", count}}},
                     {"serviceReview", {{"averageRating", (*dealer)["serviceRating"]}, {"totalCount", count / 3}}}});
    });
}

}  // namespace backend
