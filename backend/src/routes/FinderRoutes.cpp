// The finder: base facets, styles by facets, and styles by id.
#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "backend/src/routes/Routes.h"

namespace backend {

namespace {

// Picks the one publication state a year's styles are shown in, limited to the wanted states; an
// empty set accepts them all. New and used together give the combined NEW_USED, which the price
// rules then treat as new. An empty result means the year offers nothing that was wanted, and
// match() turns that into no match.
std::string derivedState(const Json& year, const std::set<std::string>& wanted) {
    bool isNew = Routes::yearOffers(year, "NEW") && (wanted.empty() || wanted.count("NEW"));
    bool isUsed = Routes::yearOffers(year, "USED") && (wanted.empty() || wanted.count("USED"));
    if (isNew && isUsed) return "NEW_USED";
    if (isNew) return "NEW";
    if (isUsed) return "USED";
    // CPO is reached only when neither NEW nor USED applied. With wanted {USED, CPO} and a year
    // offering both, the result is USED; with wanted {CPO} alone, the same year gives CPO.
    if (Routes::yearOffers(year, "CPO") && (wanted.empty() || wanted.count("CPO"))) return "CPO";
    return "";
}

// The price that filtering and the choice of the cheapest style go by. For a new car it includes
// destination: msrp 20000 with destination 800 counts as 20800, so a maxPrice of 20500 drops the
// style. A missing amount counts as 0.
long long priceFor(const Json& style, const std::string& state) {
    if (state == "NEW" || state == "NEW_USED") return style.value("msrp", 0LL) + style.value("destination", 0LL);
    if (state == "CPO") return style.value("cpo", 0LL);
    return style.value("usedGrpRetail", 0LL);
}

}  // namespace

void Routes::addTabletSummary(const DataStore& data, const StyleRef& ref, Json& out) {
    const Json& style = *ref.style;
    // A braced list of plain strings becomes a JSON array, so performance and specs are ordered
    // lines without keys; the reader can tell them apart only by position.
    out["performance"] = {std::to_string(style.value("horsepower", 0)) + " hp", style.value("engine", "")};
    out["specs"] = {style.value("transmission", ""), style.value("driveType", ""),
                    std::to_string(style.value("cityMpg", 0)) + "/" + std::to_string(style.value("highwayMpg", 0)) + " mpg"};
    Json editorial = editorialFor(data, *ref.make, *ref.model, *ref.year);
    out["pros"] = editorial.value("pro", "");
    out["cons"] = editorial.value("con", "");
}

// Builds the reply entry for one style. The state decides which price fields carry an amount and
// which are zeroed, so it has to be settled by the caller first.
Json Routes::finderStyle(const DataStore& data, const StyleRef& ref, const std::string& state) {
    const Json& style = *ref.style;
    // Both start outside the range of real years so that the first hit replaces them. The span
    // covers each year of the model that has this submodel, whatever the query's year limits: hits
    // in 2012, 2013 and 2015 give 2012 and 2015.
    int minYear = 9999, maxYear = 0;
    for (const Json& y : (*ref.model)["years"]) {
        if (data.findSubmodel(y, (*ref.submodel)["subModel"])) {
            minYear = std::min(minYear, y["year"].get<int>());
            maxYear = std::max(maxYear, y["year"].get<int>());
        }
    }
    // NEW_USED does not count as used here, so such an entry shows msrp, invoice and destination
    // while usedGrp is 0, in step with priceFor().
    bool used = state == "USED" || state == "CPO";
    // Prices that don't belong to the state are sent as 0 rather than left out. A CPO entry
    // carries both usedGrp and cpoPrice, a USED one only usedGrp. The submodel id is wrapped in an
    // explicit array so that a single id still arrives as a list.
    return {{"make", (*ref.make)["make"]},
            {"makeNiceName", (*ref.make)["niceName"]},
            {"model", (*ref.model)["model"]},
            {"modelNiceName", (*ref.model)["niceName"]},
            {"subModel", (*ref.submodel)["subModelName"]},
            {"subModelIdentifier", (*ref.submodel)["subModel"]},
            {"publicationState", state},
            {"year", (*ref.year)["year"]},
            {"minYear", minYear},
            {"maxYear", maxYear},
            {"styleId", style["styleId"]},
            {"modelYearId", (*ref.year)["modelYearId"]},
            {"name", style["name"]},
            {"photoSrc", style["photoUrl-T"]},
            {"cityMpg", style["cityMpg"]},
            {"highwayMpg", style["highwayMpg"]},
            {"msrp", used ? 0 : style.value("msrp", 0)},
            {"usedGrp", used ? style.value("usedGrpRetail", 0) : 0},
            {"invoice", used ? 0 : style.value("invoice", 0)},
            {"destination", used ? 0 : style.value("destination", 0)},
            {"cpoPrice", state == "CPO" ? style.value("cpo", 0) : 0},
            {"horsepower", style["horsepower"]},
            {"modelLinkCode", (*ref.model)["modelLinkCode"]},
            {"subModelIds", Json::array({(*ref.submodel)["subModelId"]})}};
}

namespace {

// The keys the tablet reads of a listed style: its lines, the editor's pros and cons and the
// technologies of its feature set, whose titled icons the reply lists by name.
void addTabletKeys(const DataStore& data, const StyleRef& ref, Json& out, Json& iconPaths) {
    const Json& style = *ref.style;
    Routes::addTabletSummary(data, ref, out);
    Json technologies = Json::array();
    // The last value() call returns its own Json, which the loop keeps alive, so iterating over
    // this chain of temporaries is valid. A missing section or set gives an empty technologies
    // list.
    for (const Json& f : data.config().value("finderFeatures", Json::object()).value(style.value("featureSet", "base"), Json::array())) {
        std::string name = f;
        std::string icon = "/tech/" + lowerCase(name);
        // Icon names are lower case with underscores: "Heated Seats" gives /tech/heated_seats.png
        // for the style and /tech/heated_seats_titled.png for the shared list.
        std::replace(icon.begin(), icon.end(), ' ', '_');
        technologies.push_back({{"name", name}, {"availability", "Included"}, {"iconPath", icon + ".png"}});
        // iconPaths is shared by all styles of a reply. A name seen again writes the same path, so
        // repeats leave one entry.
        iconPaths[name] = icon + "_titled.png";
    }
    out["technologies"] = technologies;
}

// Splits on commas and drops empty pieces, so "new,,used" gives two entries and "," gives none.
// Blanks around a piece are kept.
std::vector<std::string> splitComma(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    // The added comma flushes the last piece, which would otherwise stay in cur and be lost.
    for (char c : text + ",") {
        if (c == ',') {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    return out;
}

// The finder's filters, read once per request and then tested against each style. An empty set or
// an unset bound does not restrict. Names are held in lower case and states in upper case, and
// match() relies on that.
struct FinderQuery {
    std::set<std::string> makes, types, features, makeModels, states;
    std::optional<long long> minPrice, maxPrice, minYear, maxYear;

    static FinderQuery from(const RecordedRequest& r) {
        FinderQuery q;
        for (const auto& v : r.paramValues("make")) q.makes.insert(lowerCase(v));
        for (const auto& v : r.paramValues("finderVehicleType")) q.types.insert(lowerCase(v));
        for (const auto& v : r.paramValues("features")) q.features.insert(lowerCase(v));
        for (const auto& v : r.paramValues("makeModels")) q.makeModels.insert(lowerCase(v));
        for (const auto& v : r.paramValues("publicationState")) {
            // States may come as repeated parameters, as one comma-separated value, or both. They
            // are put in upper case because derivedState() looks up upper-case names.
            for (std::string s : splitComma(v)) {
                for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                q.states.insert(s);
            }
        }
        // With no usable state the query means new cars. So states is not empty in match(), and
        // the "accept everything" case of derivedState() serves the lookup by id instead.
        if (q.states.empty()) q.states.insert("NEW");
        // A bound for which integer() yields no value stays unset, and match() then skips that
        // side of the range.
        q.minPrice = Routes::integer(r.param("minPrice").value_or(""));
        q.maxPrice = Routes::integer(r.param("maxPrice").value_or(""));
        q.minYear = Routes::integer(r.param("minYear").value_or(""));
        q.maxYear = Routes::integer(r.param("maxYear").value_or(""));
        return q;
    }

    // Names the one filter match() leaves out. The facet lists use it so that a chosen value
    // doesn't hide its own alternatives.
    enum Ignore { None, Make, Type, Feature, Model };

    // The publication state a style is offered in under this query, "" when it does not match.
    std::string match(const DataStore& data, const StyleRef& ref, Ignore ignore = None) const {
        const Json& style = *ref.style;
        std::string make = lowerCase((*ref.make)["make"]);
        if (ignore != Make && !makes.empty() && !makes.count(make)) return "";
        // A model is selected by make and model joined with one space in lower case, so equal
        // model names of two makes stay apart.
        if (ignore != Model && !makeModels.empty() &&
            !makeModels.count(make + " " + lowerCase((*ref.model)["model"]))) {
            return "";
        }
        if (ignore != Type && !types.empty() && !types.count(lowerCase(style.value("bodyType", "")))) return "";
        if (ignore != Feature && !features.empty()) {
            const Json offered = data.config().value("finderFeatures", Json::object()).value(style.value("featureSet", ""), Json::array());
            // Features narrow the result: the style must offer each one asked for. Makes, types
            // and models widen it, since one match in the set is enough.
            for (const std::string& f : features) {
                bool found = false;
                for (const Json& o : offered) found |= lowerCase(o.get<std::string>()) == f;
                if (!found) return "";
            }
        }
        int year = (*ref.year)["year"];
        if ((minYear && year < *minYear) || (maxYear && year > *maxYear)) return "";
        // The state must come before the price check, because it decides which price is compared
        // with the bounds.
        std::string state = derivedState(*ref.year, states);
        if (state.empty()) return "";
        long long price = priceFor(style, state);
        if ((minPrice && price < *minPrice) || (maxPrice && price > *maxPrice)) return "";
        return state;
    }
};

// Walks the catalogue from make down to style and calls f with pointers to all five levels.
template <class F>
void eachStyle(const DataStore& data, F f) {
    // The loop variables must stay references. StyleRef stores their addresses, and the finder
    // keeps some of these refs after the walk, so copies would leave it with dangling pointers.
    for (const Json& make : data.catalogue())
        for (const Json& model : make["models"])
            for (const Json& year : model["years"])
                for (const Json& sub : year["submodels"])
                    for (const Json& style : sub["styles"]) {
                        StyleRef ref;
                        ref.make = &make;
                        ref.model = &model;
                        ref.year = &year;
                        ref.submodel = &sub;
                        ref.style = &style;
                        f(ref);
                    }
}

}  // namespace

void Routes::installFinder(Router& router, const RouteContext& context) {
    auto data = context.data;

    router.add("GET", "/mobilerest/mobile-rest-model/basefacets", [data](const Exchange&) {
        Json makes = Json::array(), makeModels = Json::object();
        // Sets remove duplicates and sort. Years are held as text, which sorts like the numbers as
        // long as they have the same count of digits.
        std::set<std::string> bodies, years;
        for (const Json& make : data->catalogue()) {
            makes.push_back(make["make"]);
            Json models = Json::array();
            for (const Json& model : make["models"]) {
                models.push_back(model["model"]);
                for (const Json& y : model["years"]) years.insert(std::to_string(y["year"].get<int>()));
            }
            makeModels[make["make"].get<std::string>()] = models;
        }
        eachStyle(*data, [&](const StyleRef& ref) { bodies.insert((*ref.style).value("bodyType", "")); });
        std::vector<std::string> features;
        // A named copy is needed here: items() only refers to the object it is called on, so a
        // temporary would be gone while the loop runs.
        const Json sets = data->config().value("finderFeatures", Json::object());
        for (const auto& [set, list] : sets.items()) {
            for (const Json& f : list) {
                // The linear search keeps features in order of first appearance, which a set would
                // not; a feature shared by several sets is listed once.
                if (std::find(features.begin(), features.end(), f.get<std::string>()) == features.end()) {
                    features.push_back(f);
                }
            }
        }
        return json({{"makes", makes},
                     {"bodytypes", bodies},
                     {"features", features},
                     {"price", data->config().value("priceFacets", Json::array())},
                     {"years", years},
                     {"makemodels", makeModels}});
    });

    router.add("GET", "/mobilerest/mobile-rest-model/stylesandfacets", [data](const Exchange& ex) {
        FinderQuery q = FinderQuery::from(ex.request);
        bool facetsOnly = lowerCase(ex.param("facetsOnly", "false")) == "true";

        // One entry per model and submodel: the cheapest style of the newest matching year,
        // with the other matching years as "otherStyles".
        struct Group {
            // Ordered by year, so the reverse iteration below begins at the newest.
            std::map<int, std::pair<StyleRef, std::string>> byYear;  // year -> cheapest style, state
        };
        std::map<std::string, Group> groups;
        // Keys in the order the catalogue first yields them; walking the groups map itself would
        // sort the reply by key.
        std::vector<std::string> order;
        std::set<std::string> facetMakes, facetTypes, facetFeatures;
        std::map<std::string, std::set<std::string>> modelsByMake;
        eachStyle(*data, [&](const StyleRef& ref) {
            const Json& style = *ref.style;
            // Each facet is tested with its own filter ignored and the others in force. With one
            // make chosen, facetMakes still lists the other makes that pass the type, feature,
            // year and price filters, while facetTypes covers the chosen make only.
            if (!q.match(*data, ref, FinderQuery::Make).empty()) facetMakes.insert((*ref.make)["make"]);
            if (!q.match(*data, ref, FinderQuery::Type).empty()) facetTypes.insert(style.value("bodyType", ""));
            if (!q.match(*data, ref, FinderQuery::Model).empty()) {
                modelsByMake[(*ref.make)["make"]].insert((*ref.model)["model"]);
            }
            if (!q.match(*data, ref, FinderQuery::Feature).empty()) {
                for (const Json& f : data->config().value("finderFeatures", Json::object())
                                         .value(style.value("featureSet", ""), Json::array())) {
                    facetFeatures.insert(f);
                }
            }
            std::string state = q.match(*data, ref);
            // This return has to follow the facet tests: with facetsOnly the facets are still
            // filled and only the styles list stays empty.
            if (state.empty() || facetsOnly) return;
            std::string key = (*ref.make)["niceName"].get<std::string>() + "/" +
                              (*ref.model)["niceName"].get<std::string>() + "/" +
                              (*ref.submodel)["subModel"].get<std::string>();
            if (!groups.count(key)) order.push_back(key);
            auto& slot = groups[key].byYear;
            int year = (*ref.year)["year"];
            auto it = slot.find(year);
            // The strict comparison keeps the earlier style on a tie. With 21000 stored, a style
            // at 19500 replaces it, and a second one at 19500 does not.
            if (it == slot.end() || priceFor(style, state) < priceFor(*it->second.first.style, it->second.second)) {
                slot[year] = {ref, state};
            }
        });

        Json styles = Json::array();
        Json iconPaths = Json::object();
        for (const auto& key : order) {
            auto& byYear = groups[key].byYear;
            // A key enters order in the same step that stores its first year, so byYear has at
            // least one entry and rbegin() can be dereferenced.
            auto newest = byYear.rbegin();
            Json main = finderStyle(*data, newest->second.first, newest->second.second);
            addTabletKeys(*data, newest->second.first, main, iconPaths);
            Json others = Json::object();
            // Starts one past the newest year, which is already the main entry. A group with one
            // matching year skips the loop and gets no "otherStyles" key.
            for (auto it = std::next(byYear.rbegin()); it != byYear.rend(); ++it) {
                Json other = finderStyle(*data, it->second.first, it->second.second);
                addTabletKeys(*data, it->second.first, other, iconPaths);
                others[std::to_string(it->first)] = other;
            }
            if (!others.empty()) main["otherStyles"] = others;
            styles.push_back(main);
        }
        Json byMake = Json::object();
        for (const auto& [make, models] : modelsByMake) byMake[make] = models;
        return json({{"styles", styles},
                     {"technologyIconPaths", iconPaths},
                     {"facet-makes", facetMakes},
                     {"facet-types", facetTypes},
                     {"facet-features", facetFeatures},
                     {"facet-models-by-make", byMake}});
    });

    router.add("POST", "/mobilerest/mobile-rest-model/styles", [data](const Exchange& ex) {
        // With exceptions turned off, malformed JSON yields a discarded value. That is not an
        // array, so the next line answers it with the same 400 as a wrong type.
        Json body = Json::parse(ex.request.body, nullptr, false);
        if (!body.is_array()) return Answer::error(400, "a JSON array of styles is required");
        Json styles = Json::array();
        Json iconPaths = Json::object();
        for (const Json& item : body) {
            // Items without a whole-number styleId, and ids not in the catalogue, are skipped
            // without an error. The reply can therefore be shorter than the request and can't be
            // matched to it by position. An id sent twice appears twice.
            if (!item.is_object() || !item.contains("styleId") || !item["styleId"].is_number_integer()) continue;
            auto ref = data->styleById(item["styleId"].get<long long>());
            if (!ref) continue;
            std::string state;
            if (item.contains("publicationState") && item["publicationState"].is_string()) {
                std::string ps = item["publicationState"];
                // The state asked for is kept only if the style's year offers it; otherwise the
                // next step derives one.
                if (Routes::yearOffers(*ref->year, ps)) state = ps;
            }
            // The empty set accepts any state, so a year offered both new and used gives NEW_USED
            // here.
            if (state.empty()) state = derivedState(*ref->year, {});
            Json out = finderStyle(*data, *ref, state);
            addTabletKeys(*data, *ref, out, iconPaths);
            styles.push_back(out);
        }
        return json({{"styles", styles}, {"technologyIconPaths", iconPaths}});
    });
}

}  // namespace backend
