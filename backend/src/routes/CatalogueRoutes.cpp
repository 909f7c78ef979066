// Catalogue and research: the make/model/year tree, submodels, status, summaries, features.
#include <algorithm>
#include <memory>

#include "backend/src/routes/Routes.h"

namespace backend {

namespace {

// Anything other than 0 or 1 maps to "CPO", so callers must pass a number from 0 to 2.
const char* stateName(int ps) { return ps == 0 ? "NEW" : ps == 1 ? "USED" : "CPO"; }

// Nests make, model, publication state and years, building each level from the inside out. A level
// left empty is dropped together with its parents, so a make appears only if some model has a year
// from fromYear on that is offered in some state.
Json makeTree(const DataStore& data, int fromYear) {
    Json makes = Json::array();
    for (const Json& make : data.catalogue()) {
        Json models = Json::array();
        for (const Json& model : make["models"]) {
            Json pss = Json::array();
            for (int ps = 0; ps < 3; ++ps) {
                Json years = Json::array();
                for (const Json& year : model["years"]) {
                    int y = year.value("year", 0);
                    if (y >= fromYear && Routes::yearOffers(year, stateName(ps))) years.push_back(y);
                }
                // Turns the catalogue's order round: stored years 2012, 2013, 2014 with fromYear
                // 2013 come out as 2014, 2013.
                std::reverse(years.begin(), years.end());
                if (!years.empty()) pss.push_back({{"ps", stateName(ps)}, {"y", years}});
            }
            if (!pss.empty()) {
                models.push_back({{"model", model["model"]}, {"niceName", model["niceName"]}, {"pss", pss}});
            }
        }
        if (!models.empty()) makes.push_back({{"make", make["make"]}, {"niceName", make["niceName"]}, {"models", models}});
    }
    return makes;
}

// Zero or a missing key means no price and is skipped: 0, 21000 and 19500 give 19500. The result
// is 0 when no style has a price.
long long minimumOf(const Json& styles, const char* key) {
    long long best = 0;
    for (const Json& s : styles) {
        long long v = s.value(key, 0LL);
        if (v > 0 && (best == 0 || v < best)) best = v;
    }
    return best;
}

// ps is only echoed in the reply and does not select prices. Prices read with value() default to
// 0, while the fields read with [] must exist in the style, because const access to a missing key
// is not allowed.
Json styleSummary(const Json& style, int ps) {
    Json out = {{"styleId", style["styleId"]},
                {"trim", style["trim"]},
                {"name", style["name"]},
                {"msrp", style.value("msrp", 0)},
                {"usedGrpRetail", style.value("usedGrpRetail", 0)},
                {"selectedPublicationState", ps},
                {"cityMpg", style["cityMpg"]},
                {"highwayMpg", style["highwayMpg"]},
                {"combinedMpg", style["combinedMpg"]},
                {"styleNameWithOptions",
                 {{"shortName", style["shortName"]},
                  {"driveTypes", Json::array({style["driveType"]})},
                  {"engines", Json::array({style["engine"]})},
                  {"transmissions", Json::array({style["transmission"]})}}},
                {"photoUrl-T", style["photoUrl-T"]},
                {"photoUrl-ST", style["photoUrl-ST"]}};
    return out;
}

// Resolves make/model/year and a submodel given by id (preferred) or by URL form or name;
// the model's own name stands for a model with one submodel or its first.
std::optional<VehicleRef> resolveVehicle(const DataStore& data, const std::string& makeKey, const std::string& modelKey,
                                         const std::string& yearText, const std::string& submodelKey,
                                         const std::string& submodelId) {
    // Each lookup runs only if the one before succeeded, so a null y stands for an unknown make,
    // model or year as well as for a year that is not a number.
    const Json* make = data.findMake(makeKey);
    const Json* model = make ? data.findModel(*make, modelKey) : nullptr;
    auto year = Routes::integer(yearText);
    const Json* y = model && year ? data.findYear(*model, static_cast<int>(*year)) : nullptr;
    if (!y) return std::nullopt;
    if (auto id = Routes::integer(submodelId)) {
        // The id counts only if it belongs to the year just resolved. Comparing addresses works
        // when both lookups point at the same stored year entry; an id from another year falls
        // through to the name.
        if (auto ref = data.submodelById(*id); ref && ref->year == y) return ref;
    }
    const Json* sub = data.findSubmodel(*y, submodelKey);
    if (!sub && !y->value("submodels", Json::array()).empty() &&
        (equalsIgnoringCase(submodelKey, model->value("model", "")) ||
         equalsIgnoringCase(submodelKey, model->value("niceName", "")))) {
        // For a model "Civic" the key "civic" selects the first submodel here, provided that
        // findSubmodel found nothing under that key.
        sub = &(*y)["submodels"][0];
    }
    if (!sub) return std::nullopt;
    return VehicleRef{make, model, y, sub};
}

}  // namespace

// Combines the model's colours with the feature set the style names, then adds the style's own
// engine, drive and mileage data on top.
Json Routes::styleFeatures(const DataStore& data, const StyleRef& ref) {
    const Json& style = *ref.style;
    Json colors = Json::object();
    // Kept in a named variable because items() only refers to the object; iterating over a
    // temporary would leave the loop reading destroyed data.
    const Json palette = ref.model->value("colors", Json::object());
    for (const auto& [category, list] : palette.items()) {
        Json out = Json::array();
        for (const Json& c : list) out.push_back({{"title", c["title"]}, {"primaryRgbValue", c["primaryRgbValue"]}});
        colors[category] = out;
    }
    // A copy of the feature set, so the changes below touch this reply and not the shared data. An
    // unknown set name gives an empty object, which the [] accesses then fill.
    Json map = data.featureSets().value(style.value("featureSet", "base"), Json::object());
    // What the style itself says goes first in its categories.
    Json& mechanical = map["Mechanical"];
    // This entry and "DriveTrain" replace whatever the feature set held under the same key, unlike
    // "Fuel", which is extended.
    mechanical["Engine & Performance"] = {style.value("engine", ""),
                                          std::to_string(style.value("horsepower", 0)) + " hp"};
    mechanical["DriveTrain"] = {style.value("driveType", ""), style.value("transmission", "")};
    Json fuel = {"EPA mileage: " + std::to_string(style.value("cityMpg", 0)) + " city / " +
                 std::to_string(style.value("highwayMpg", 0)) + " hwy"};
    // The set's own fuel lines follow the mileage line. They have to be read before the assignment
    // below overwrites them.
    for (const Json& f : mechanical.value("Fuel", Json::array())) fuel.push_back(f);
    mechanical["Fuel"] = fuel;
    return {{"styleId", style["styleId"]}, {"colorsMap", colors}, {"featuresMap", map}};
}


void Routes::installCatalogue(Router& router, const RouteContext& context) {
    auto data = context.data;
    // The tree for the default year is built and serialised once at installation, and copies of
    // the handler share the string. The replace handler substitutes invalid UTF-8, where the
    // default one would throw.
    auto tree = std::make_shared<std::string>(makeTree(*data, 1990).dump(-1, ' ', false, Json::error_handler_t::replace));

    router.add("GET", "/mobilerest/mobile-rest-vd/getallmakemodelsforyears", [data, tree](const Exchange& ex) {
        auto from = integer(ex.param("fromYear", "1990"));
        if (!from) return Answer::error(400, "fromYear must be a year");
        // Only the default year uses the prepared text; any other year walks the catalogue again
        // for each request.
        if (*from == 1990) return Answer::text(*tree, "application/json; charset=utf-8");
        return json(makeTree(*data, static_cast<int>(*from)));
    });

    router.add("GET", "/mobilerest/mobile-rest-vd/getsubmodelsformmy", [data](const Exchange& ex) {
        auto ps = publicationState(ex.param("ps", "NEW"));
        const Json* make = data->findMake(ex.param("make"));
        const Json* model = make ? data->findModel(*make, ex.param("model")) : nullptr;
        auto year = integer(ex.param("year"));
        const Json* y = model && year ? data->findYear(*model, static_cast<int>(*year)) : nullptr;
        Json subs = Json::array();
        // An unknown vehicle, an unreadable ps or a year not offered in that state gives an empty
        // list with count 0 instead of an error.
        if (y && ps && Routes::yearOffers(*y, stateName(*ps))) {
            for (const Json& sub : (*y)["submodels"]) {
                Json entry = {{"subModelId", sub["subModelId"]},
                              {"subModel", sub["subModel"]},
                              {"subModelName", sub["subModelName"]},
                              {"photos", sub["photos"]},
                              {"baseStyleId", sub["baseStyleId"]},
                              {"lowestMSRP", minimumOf(sub["styles"], "msrp")}};
                // Used and certified prices are left out when no style has one, while lowestMSRP
                // is present even as 0.
                if (long long used = minimumOf(sub["styles"], "usedGrpRetail")) entry["usedGrpRetail"] = used;
                if (long long cpo = minimumOf(sub["styles"], "cpo")) entry["cpo"] = cpo;
                subs.push_back(entry);
            }
        }
        return json({{"resultsCount", subs.size()}, {"subModels", subs}});
    });

    router.add("GET", "/mobilerest/mobile-rest-vd/status", [data](const Exchange& ex) {
        Json out = Json::object();
        // Each value is a key of the form make;model;year;submodel;state and is returned as sent,
        // with 1 or 0. Repeated keys collapse into one entry, since the reply is an object.
        for (const std::string& key : ex.request.paramValues("submodels")) {
            std::vector<std::string> parts;
            std::size_t start = 0;
            // Cuts at every semicolon and keeps empty pieces, so "a;b;2012;;NEW" still has five
            // parts. The last piece has no semicolon after it and is added after the loop.
            for (std::size_t at; (at = key.find(';', start)) != std::string::npos; start = at + 1) {
                parts.push_back(key.substr(start, at - start));
            }
            parts.push_back(key.substr(start));
            int alive = 0;
            if (parts.size() == 5) {
                auto ps = publicationState(parts[4]);
                auto ref = resolveVehicle(*data, parts[0], parts[1], parts[2], parts[3], "");
                // The state is tested against the whole year, not the submodel, so a submodel
                // counts as alive when its year is offered in that state.
                alive = ref && ps && Routes::yearOffers(*ref->year, stateName(*ps)) ? 1 : 0;
            }
            out[key] = alive;
        }
        return json(out);
    });

    router.add("GET", "/mobilerest/mobile-rest-vd/{make}/{model}/{year}/{submodel}", [data](const Exchange& ex) {
        auto ref = resolveVehicle(*data, ex.capture("make"), ex.capture("model"), ex.capture("year"),
                                  ex.capture("submodel"), ex.param("submodelId"));
        if (!ref) return Answer::error(404, "no such vehicle");
        // Here an unreadable ps falls back to 0 (NEW) rather than emptying the reply, as the value
        // is only passed through to the styles.
        int ps = publicationState(ex.param("ps", "NEW")).value_or(0);
        Json styles = Json::array();
        for (const Json& style : (*ref->submodel)["styles"]) styles.push_back(styleSummary(style, ps));
        return json({{"averageRating", (*ref->submodel)["averageRating"]},
                     {"modelLinkCode", (*ref->model)["modelLinkCode"]},
                     {"submodelId", (*ref->submodel)["subModelId"]},
                     {"make", (*ref->make)["make"]},
                     {"model", (*ref->model)["model"]},
                     {"year", (*ref->year)["year"]},
                     {"modelYearId", (*ref->year)["modelYearId"]},
                     {"subModel", (*ref->submodel)["subModel"]},
                     {"subModelName", (*ref->submodel)["subModelName"]},
                     {"styles", styles}});
    });

    router.add("GET", "/mobilerest/mobile-rest-styleinfo/{styleId}/features", [data](const Exchange& ex) {
        auto id = integer(ex.capture("styleId"));
        // An id that is not a number and one that no style has both end in the same 404.
        auto ref = id ? data->styleById(*id) : std::nullopt;
        if (!ref) return Answer::error(404, "no such style");
        return json(styleFeatures(*data, *ref));
    });
}

}  // namespace backend
