// ZIP codes and regions.
#include "backend/src/routes/Routes.h"

namespace backend {

void Routes::installRegions(Router& router, const RouteContext& context) {
    auto data = context.data;

    router.add("GET", "/api/region/zip/{zip}", [data](const Exchange& ex) {
        Json holder = Json::array();
        // An unknown ZIP leaves the holder empty, so the client sees no match instead of an error.
        if (const Json* z = data->zip(ex.capture("zip"))) {
            holder.push_back({{"zip", (*z)["zip"]},
                              {"city", (*z)["city"]},
                              {"stateCode", (*z)["stateCode"]},
                              {"latitude", (*z)["latitude"]},
                              {"longitude", (*z)["longitude"]}});
        }
        return json({{"zipsHolder", holder}});
    });

    router.add("GET", "/mobilerest/api/region/regionrepository/findcitybyzip", [data](const Exchange& ex) {
        Json holder = Json::array();
        if (const Json* z = data->zip(ex.param("zip"))) {
            // Here id is the region and name the city, where the lookup above returns the ZIP
            // itself.
            holder.push_back({{"id", (*z)["regionId"]},
                              {"name", (*z)["city"]},
                              {"stateCode", (*z)["stateCode"]},
                              {"latitude", (*z)["latitude"]},
                              {"longitude", (*z)["longitude"]}});
        }
        return json({{"regionsHolder", holder}});
    });

    router.add("GET", "/mobilerest/api/region/regionrepository/findregionsByziptype", [data](const Exchange& ex) {
        Json holder = Json::array();
        const Json* z = data->zip(ex.param("zip"));
        // A missing type counts as "dma"; another type yields an empty list even for a known ZIP.
        if (z && lowerCase(ex.param("type", "dma")) == "dma") {
            // The "d" is put before the stored code, so "803" becomes "d803". The code has to be
            // stored as a string.
            holder.push_back({{"id", "d" + (*z)["dma"].get<std::string>()}, {"type", "dma"}});
        }
        return json({{"regionsHolder", holder}});
    });

    router.add("GET", "/api/inventory/findzip", [data](const Exchange& ex) {
        auto lat = number(ex.param("latitude"));
        auto lon = number(ex.param("longitude"));
        // Missing or unreadable numbers are refused along with those out of range; the limits
        // themselves are allowed.
        if (!lat || !lon || *lat < -90 || *lat > 90 || *lon < -180 || *lon > 180) {
            return Answer::error(400, "latitude and longitude must be degrees");
        }
        std::string best = "N/A";
        double bestMiles = 60.0;  // farther than this from every known ZIP: no answer
        // Measures the distance to each ZIP and keeps the nearest. As the comparison is strict,
        // the first of two equally near ones wins, and one exactly 60 miles away does not count.
        for (const Json& z : data->zips()) {
            double d = milesBetween(*lat, *lon, z["latitude"], z["longitude"]);
            if (d < bestMiles) {
                bestMiles = d;
                best = z["zip"];
            }
        }
        return json({{"zipcode", best}});
    });
}

}  // namespace backend
