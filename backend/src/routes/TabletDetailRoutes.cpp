// The tablet's style detail and trim lists.
#include <algorithm>
#include <cctype>
#include <iterator>
#include <set>

#include "backend/src/routes/Routes.h"

namespace backend {

namespace {

// Folds the states of a year into one word. CPO shows only when neither NEW nor USED is offered,
// so NEW with CPO gives "NEW"; a year without states also ends as "CPO".
std::string stateOf(const Json& year) {
    bool isNew = Routes::yearOffers(year, "NEW"), isUsed = Routes::yearOffers(year, "USED");
    return isNew && isUsed ? "NEW_USED" : isNew ? "NEW" : isUsed ? "USED" : "CPO";
}

// Grades run from 3 down to 0; -1 marks a text that is none of the four, keeping it apart from
// "Poor".
int iihsValue(const std::string& grade) {
    if (grade == "Good") return 3;
    if (grade == "Acceptable") return 2;
    if (grade == "Marginal") return 1;
    if (grade == "Poor") return 0;
    return -1;
}

// An integer is taken as it is, and a text by its first character alone: "4 stars" gives 4, "Not
// rated" gives 0.
int stars(const Json& v) {
    if (v.is_number_integer()) return v.get<int>();
    if (v.is_string() && !v.get<std::string>().empty() && std::isdigit(static_cast<unsigned char>(v.get<std::string>()[0]))) {
        return v.get<std::string>()[0] - '0';
    }
    return 0;
}

// Builds the reply on top of the finder's style object, so later assignments replace finder keys
// of the same name. The ref must have its style, make, model, year and submodel set, since each is
// dereferenced here.
Json detail(const DataStore& data, const StyleRef& ref) {
    const Json& style = *ref.style;
    Json out = Routes::finderStyle(data, ref, stateOf(*ref.year));
    Json features = Routes::styleFeatures(data, ref);
    out["colorsMap"] = features["colorsMap"];
    out["featuresMap"] = features["featuresMap"];
    Routes::addTabletSummary(data, ref, out);
    Json editorial = Routes::editorialFor(data, *ref.make, *ref.model, *ref.year);
    Json review = Json::object();
    // Only the texts that exist are copied; a year without an editorial gives an empty
    // "editorialReview" object.
    for (const char* k : {"pro", "con", "body", "driving", "zemvaleSays", "fvZemvaleSays", "interior", "powertrain",
                          "safety", "whatsNew", "introduction"}) {
        if (editorial.contains(k)) review[k] = editorial[k];
    }
    out["editorialReview"] = review;
    // The key is left out altogether, not set to "NO", for years that are also offered used or not
    // offered new.
    if (Routes::yearOffers(*ref.year, "NEW") && !Routes::yearOffers(*ref.year, "USED")) out["inventoryNewOnly"] = "YES";
    out["crr"] = Routes::ownerReviewPage(data, *ref.make, *ref.model, *ref.year, ref.submodel, 0, 25, "DATE");

    // JSON object keys are text, hence the identifier as a string. A year without a safety record
    // gives an empty object, and so two empty lists.
    const Json safety = data.safety().value(std::to_string((*ref.year)["modelYearId"].get<long long>()), Json::object());
    Json iihs = Json::array(), nhtsa = Json::array();
    for (const auto& [key, title] : std::vector<std::pair<const char*, const char*>>{
             {"iihsFrontalOffset", "Frontal Offset"}, {"iihsSideImpact", "Side Impact"},
             {"iihsRoofStrength", "Roof Strength"}, {"iihsRearCrashProtection", "Rear Crash Protection"}}) {
        // Each entry is title, ":::" and value: a "Good" side impact gives "Side Impact:::3".
        // Tests absent from the record are skipped.
        if (safety.contains(key)) iihs.push_back(std::string(title) + ":::" + std::to_string(iihsValue(safety[key])));
    }
    for (const auto& [key, title] : std::vector<std::pair<const char*, const char*>>{
             {"nhtsaOverall", "Overall Rating"}, {"nhtsaFrontal", "Frontal Crash"}, {"nhtsaSide", "Side Crash"},
             {"nhtsaRolloverPost2011", "Rollover"}}) {
        // The value sent is one less than the stars: 5 stars give "Overall Rating:::4", and a
        // rating without a number gives -1, as an unknown IIHS grade does.
        if (safety.contains(key)) nhtsa.push_back(std::string(title) + ":::" + std::to_string(stars(safety[key]) - 1));
    }
    // Rating texts a record carries as they stand (a test without a value, say).
    if (safety.contains("ratingTexts") && safety["ratingTexts"].is_object()) {
        // The pointers let one loop extend both lists. It must run before they are copied into the
        // reply below.
        for (auto [list, name] : {std::pair<Json*, const char*>{&iihs, "iihs"}, {&nhtsa, "nhtsa"}}) {
            const Json& texts = safety["ratingTexts"].value(name, Json::array());
            if (!texts.is_array()) continue;
            for (const Json& t : texts) list->push_back(t);
        }
    }
    out["iihs"] = iihs;
    out["nhtsa"] = nhtsa;

    Json technologies = Json::array();
    const std::string set = style.value("featureSet", "base");
    // A style without a "featureSet" uses "base"; a set the configuration lacks gives no
    // technologies.
    for (const Json& f : data.config().value("finderFeatures", Json::object()).value(set, Json::array())) {
        std::string name = f;
        // The name becomes a path stem: "Blind Spot" gives "/tech/blind_spot". The substr(6) calls
        // below cut off "/tech/" to reuse "blind_spot" in the article path and the video id, so
        // this prefix and that 6 must change together.
        std::string icon = "/tech/" + lowerCase(name);
        std::replace(icon.begin(), icon.end(), ' ', '_');
        technologies.push_back({{"name", name},
                                {"availability", "Included"},
                                {"iconPath", icon + ".png"},
                                {"titledIconPath", icon + "_titled.png"},
                                {"description", "<p>" + name + " comes with this trim.</p>"},
                                {"features", Json::array({name})},
                                {"articles", Json::array({{{"title", name + ": how it works"},
                                                           {"path", "/car-technology/" + icon.substr(6) + ".html"}}})},
                                {"videos", Json::array({{{"videoId", "tech-" + icon.substr(6)},
                                                         {"captionTranscript", name + " explained"},
                                                         {"photoSrcs", Json::array({icon + "_video_500.jpg"})},
                                                         {"photoSizes", Json::array({"500"})}}})},
                                {"styles", Json::array({{{"name", style["name"]}, {"styleId", style["styleId"]}}})}});
    }
    out["technologies"] = technologies;
    const Json* media = data.media((*ref.submodel)["subModelId"].get<long long>());
    // A submodel without media gets an empty array, so "assets" is present in each reply.
    out["assets"] = media ? *media : Json::array();
    return out;
}

}  // namespace

void Routes::installTabletDetail(Router& router, const RouteContext& context) {
    auto data = context.data;

    auto styleDetail = [data](const Exchange& ex) {
        auto id = integer(ex.capture("styleId"));
        // An identifier that is not a number ends in the same 404 as an unknown one.
        auto ref = id ? data->styleById(*id) : std::nullopt;
        if (!ref) return Answer::error(404, "no such style");
        Json out = detail(*data, *ref);
        // The style takes the submodel identifier and name it was asked for.
        if (!ex.param("submodel").empty()) out["subModelIdentifier"] = ex.param("submodel");
        if (!ex.param("submodelName").empty()) out["subModel"] = ex.param("submodelName");
        return json(out);
    };
    router.add("GET", "/mobilerest/mobile-rest-detail/{styleId}", styleDetail);
    router.add("GET", "/mobilerest/mobile-rest-detail/3.0/{styleId}", styleDetail);

    router.add("GET", "/mobilerest/mobile-rest-trim/{modelYearId}", [data](const Exchange& ex) {
        auto id = integer(ex.capture("modelYearId"));
        const Json *model = nullptr, *year = nullptr;
        // Finds the year and keeps its model too, whose other years are listed at the end. The
        // loops do not stop at a match, so the last of duplicate identifiers counts. A non-numeric
        // identifier matches nothing and leads to the 404.
        for (const Json& mk : data->catalogue())
            for (const Json& md : mk["models"])
                for (const Json& y : md["years"])
                    if (id && y["modelYearId"] == *id) {
                        model = &md;
                        year = &y;
                    }
        if (!year) return Answer::error(404, "no such model year");
        const Json* sub = data->findSubmodel(*year, ex.param("smId"));
        // With no match for "smId" the year's first submodel is used, so each year needs at least
        // one.
        if (!sub) sub = &(*year)["submodels"][0];
        // A style's catalogue prices whatever state is asked: a year of new and used cars is asked
        // for as "USED" and reads its MSRP.
        std::string ps = ex.param("ps", "NEW");
        // A state other than "new", "cpo" included, counts as used. It affects only "grp" below.
        bool used = lowerCase(ps) != "new";

        Json trims = Json::array();
        std::vector<std::set<std::string>> featureSets;
        for (const Json& style : (*sub)["styles"]) {
            Json features = data->featureSets().value(style.value("featureSet", "base"), Json::object());
            // A set drops features repeated across categories and keeps the names sorted, which
            // set_intersection below requires.
            std::set<std::string> names;
            for (const auto& [group, categories] : features.items()) {
                for (const auto& [category, list] : categories.items()) {
                    for (const Json& f : list) names.insert(f.get<std::string>());
                }
            }
            featureSets.push_back(names);
            // For new cars "grp" is 95.5% of the MSRP in integer arithmetic, multiplied first and
            // then cut to whole units: 30000 gives 28650 and 20001 gives 19100.
            Json entry = {{"name", style["shortName"]},
                          {"styleId", style["styleId"]},
                          {"msrp", style.value("msrp", 0)},
                          {"destination", style.value("destination", 0)},
                          {"invoice", style.value("invoice", 0)},
                          {"grp", used ? style.value("usedGrpRetail", 0) : style.value("msrp", 0) * 955 / 1000},
                          {"usedGrp", style.value("usedGrpRetail", 0)},
                          {"features", Json(names)}};
            // Each style becomes its own trim entry with a single style, so two styles of the same
            // trim appear as two entries and are not grouped.
            trims.push_back({{"name", style["trim"]}, {"features", Json(names)}, {"styles", Json::array({entry})}});
        }
        // Starts from the first style's features and keeps what each further style also has: {A,
        // B} and {B, C} leave {B}. The first set is intersected with itself, which changes
        // nothing. Without styles the result is empty.
        std::set<std::string> common = featureSets.empty() ? std::set<std::string>() : featureSets[0];
        for (const auto& set : featureSets) {
            std::set<std::string> keep;
            // The result goes into a separate set because the output must not overlap the inputs
            // being read.
            std::set_intersection(common.begin(), common.end(), set.begin(), set.end(), std::inserter(keep, keep.begin()));
            common = keep;
        }
        Json years = Json::array();
        bool skipOthers = lowerCase(ex.param("skipOtherYears", "false")) == "true";
        for (const Json& y : (*model)["years"]) {
            // Compares addresses, not values: year points into this same array, so y must stay a
            // reference, as a copy would never match.
            if (skipOthers && &y != year) continue;
            // Other years are matched by submodel name, and those without that submodel are left
            // out of the list.
            const Json* ys = data->findSubmodel(y, (*sub)["subModel"]);
            if (!ys) continue;
            years.push_back({{"publicationState", stateOf(y)},
                             {"year", y["year"]},
                             {"modelYearId", y["modelYearId"]},
                             {"photoSrc", (*ys)["styles"][0]["photoUrl-T"]}});
        }
        return json({{"trims", trims}, {"years", years}, {"commonFeatures", Json(common)}});
    });
}

}  // namespace backend
