// Editorial and owner reviews, grades, dealer sales reviews and safety ratings.
#include <algorithm>
#include <cmath>

#include "backend/src/routes/Routes.h"

namespace backend {

namespace {

// The fields of an owner review that are averaged one by one. They are also the keys of the
// averages in the reply, so renaming one changes both what is read and what is sent.
const char* const kRatingKeys[] = {"performance", "comfort", "fuelEconomy", "fun",
                                   "interior",    "exterior", "buildQuality", "reliability"};

// Points to Json held elsewhere and owns nothing, so it must not outlive the data it was filled
// from. Make, model and year are set in a value returned by findVehicle.
struct ReviewVehicle {
    const Json* make = nullptr;
    const Json* model = nullptr;
    const Json* year = nullptr;
    const Json* submodel = nullptr;  // may stay null: a model year without that submodel
};

// Goes from make to model to year, each step giving null if the one before failed. The submodel
// comes from the path, then from the submodel parameter if the path has none, and submodelName is
// tried if that finds nothing.
std::optional<ReviewVehicle> findVehicle(const DataStore& data, const Exchange& ex) {
    ReviewVehicle v;
    v.make = data.findMake(ex.capture("make"));
    v.model = v.make ? data.findModel(*v.make, ex.capture("model")) : nullptr;
    auto year = Routes::integer(ex.capture("year"));
    v.year = v.model && year ? data.findYear(*v.model, static_cast<int>(*year)) : nullptr;
    // Checking the year is enough, since it can only be set when make and model were found.
    if (!v.year) return std::nullopt;
    std::string sub = ex.capture("submodel");
    if (sub.empty()) sub = ex.param("submodel");
    v.submodel = data.findSubmodel(*v.year, sub);
    if (!v.submodel && !ex.param("submodelName").empty()) v.submodel = data.findSubmodel(*v.year, ex.param("submodelName"));
    return v;
}

// Editorials are stored per model year under "make/model/2015", so the submodel has no part in the
// key.
std::string editorialKey(const ReviewVehicle& v) {
    return (*v.make)["niceName"].get<std::string>() + "/" + (*v.model)["niceName"].get<std::string>() + "/" +
           std::to_string((*v.year)["year"].get<int>());
}

// Sorts a copy of the reviews as asked ("DATE" newest first, else by rating).
Json sorted(Json reviews, const std::string& sort) {
    // The sort is stable, so reviews that tie keep their stored order. A sort name other than the
    // two tested here means newest first; a review without a date counts as 0 and goes last.
    std::stable_sort(reviews.begin(), reviews.end(), [&](const Json& a, const Json& b) {
        if (sort == "HIGHEST_RATING") return a.value("overallRating", 0.0) > b.value("overallRating", 0.0);
        if (sort == "LOWEST_RATING") return a.value("overallRating", 0.0) < b.value("overallRating", 0.0);
        return a.value("publicationDate", 0LL) > b.value("publicationDate", 0LL);
    });
    return reviews;
}

// Pages count from zero: number 1 with size 10 gives reviews 10 to 19. A page past the end is
// empty.
Json page(const Json& reviews, long long number, long long size) {
    Json out = Json::array();
    for (long long i = number * size; i < (number + 1) * size && i < static_cast<long long>(reviews.size()); ++i) {
        out.push_back(reviews[static_cast<std::size_t>(i)]);
    }
    return out;
}

// Collects the reviews, sorts them, averages all of them and only then cuts out the page, so the
// averages and the total do not change from page to page.
Json ownerPage(const DataStore& data, const ReviewVehicle& v, long long number, long long size, const std::string& sort) {
    Json all = Json::array();
    if (v.submodel) {
        all = data.ownerReviews().value(std::to_string((*v.submodel)["subModelId"].get<long long>()), Json::array());
    } else {
        // Without a submodel, the reviews of the year's submodels are pooled.
        for (const Json& sub : (*v.year)["submodels"]) {
            for (const Json& r : data.ownerReviews().value(std::to_string(sub["subModelId"].get<long long>()), Json::array())) {
                all.push_back(r);
            }
        }
    }
    all = sorted(all, sort);
    Json average = {{"year", (*v.year)["year"]}, {"reviewsCount", all.size()}, {"overallRating", 0.0}};
    for (const char* k : kRatingKeys) average[k] = 0.0;
    // Guards the division by the number of reviews; without any, the averages stay out of the
    // reply.
    if (!all.empty()) {
        double n = static_cast<double>(all.size());
        for (const Json& r : all) {
            // Adds each review's share, so the sum ends as the mean; a missing rating counts as 0.
            // Rounding waits until after the loop: ratings 4, 5 and 4 give 4.33, shown as 4.3.
            average["overallRating"] = average["overallRating"].get<double>() + r.value("overallRating", 0.0) / n;
            for (const char* k : kRatingKeys) average[k] = average[k].get<double>() + r.value(k, 0.0) / n;
        }
    }
    auto tenth = [](double x) { return std::round(x * 10) / 10; };
    average["overallRating"] = tenth(average["overallRating"].get<double>());
    for (const char* k : kRatingKeys) average[k] = tenth(average[k].get<double>());
    Json reviews = page(all, number, size);
    // There is more when reviews remain after this page: of 25 with size 10, page 1 ends at 20 and
    // more is coming, while page 2 is the last.
    return {{"reviews", reviews},
            {"totalConsumerReviewCount", all.size()},
            {"moreComing", static_cast<long long>(all.size()) > (number + 1) * size},
            {"averageCrrRatings", all.empty() ? Json::array() : Json::array({average})}};
}

// Keeps page and size within limits, so a negative page becomes 0 and a size of 0 becomes 1. A
// value that is not an integer takes the default.
std::pair<long long, long long> paging(const Exchange& ex, long long defaultSize) {
    long long number = std::clamp<long long>(Routes::integer(ex.capture("page")).value_or(0), 0, 100000);
    long long size = std::clamp<long long>(Routes::integer(ex.param("pageSize")).value_or(defaultSize), 1, 500);
    return {number, size};
}

}  // namespace

// Gives code outside this namespace the same page as the review routes. The number and size are
// not clamped here as in paging, so the caller must pass a number of at least 0.
Json Routes::ownerReviewPage(const DataStore& data, const Json& make, const Json& model, const Json& year,
                             const Json* submodel, long long number, long long size, const std::string& sort) {
    return ownerPage(data, ReviewVehicle{&make, &model, &year, submodel}, number, size, sort);
}

// Returns the whole entry, grade included, or an empty object if there is none.
Json Routes::editorialFor(const DataStore& data, const Json& make, const Json& model, const Json& year) {
    return data.editorials().value(editorialKey(ReviewVehicle{&make, &model, &year, nullptr}), Json::object());
}

void Routes::installReviews(Router& router, const RouteContext& context) {
    auto data = context.data;
    const std::string reviews = "/mobilerest/mobile-rest-reviews/{make}/{model}/{year}/{submodel}";

    // Serves three routes alike: the editorial with the first ten owner reviews, newest first.
    auto editorial = [data](const Exchange& ex) {
        auto v = findVehicle(*data, ex);
        if (!v) return Answer::error(404, "no such vehicle");
        Json text = data->editorials().value(editorialKey(*v), Json::object());
        // The grade has a route of its own and is dropped from this copy.
        text.erase("grade");
        return json({{"editorial", text}, {"crrReviews", ownerPage(*data, *v, 0, 10, "DATE")}});
    };
    router.add("GET", reviews + "/editorial", editorial);
    router.add("GET", reviews + "/index", editorial);
    router.add("GET", reviews + "/crr/index", editorial);

    router.add("GET", reviews + "/crr/{page}", [data](const Exchange& ex) {
        auto v = findVehicle(*data, ex);
        if (!v) return Answer::error(404, "no such vehicle");
        // Must come before paging, which would turn an unreadable page into page 0 instead of a
        // 404.
        if (!integer(ex.capture("page"))) return Answer::error(404, "no such page");
        auto [number, size] = paging(ex, 10);
        return json({{"crrReviews", ownerPage(*data, *v, number, size, ex.param("sort", "DATE"))}});
    });

    router.add("GET", "/api/vehicle/v2/grade/{make}/{model}/{year}", [data](const Exchange& ex) {
        auto v = findVehicle(*data, ex);
        if (!v) return Answer::error(404, "no such vehicle");
        const Json text = data->editorials().value(editorialKey(*v), Json::object());
        if (!text.contains("grade")) return Answer::error(404, "no grade");
        return json({{"grade", text["grade"]}});
    });

    router.add("GET", "/api/vehiclereviews/v2/{reviewId}", [data](const Exchange& ex) {
        // Pairs each stored field with the type name the client receives.
        static const std::pair<const char*, const char*> types[] = {
            {"performance", "PERFORMANCE"},       {"comfort", "COMFORT"},          {"fuelEconomy", "FUEL_ECONOMY"},
            {"fun", "FUN_TO_DRIVE"},              {"interior", "INTERIOR_DESIGN"}, {"exterior", "EXTERIOR_DESIGN"},
            {"buildQuality", "BUILD_QUALITY"},    {"reliability", "RELIABILITY"}};
        const std::string& id = ex.capture("reviewId");
        // The id alone does not tell the submodel, so the lists are searched one after another
        // until the first match.
        for (const auto& [sub, list] : data->ownerReviews().items()) {
            for (const Json& r : list) {
                if (r.value("reviewId", "") != id) continue;
                Json ratings = Json::array();
                // All eight types are sent even if the review lacks some; those have the value 0.
                for (const auto& [key, type] : types) ratings.push_back({{"type", type}, {"value", r.value(key, 0.0)}});
                // Rating types beyond the eight, as a newer service sends them.
                if (r.contains("extraRatings") && r["extraRatings"].is_array()) {
                    for (const Json& extra : r["extraRatings"]) ratings.push_back(extra);
                }
                return json({{"reviewId", id}, {"ratings", ratings}});
            }
        }
        return Answer::error(404, "no such review");
    });

    router.add("GET", "/mobilerest/mobile-rest-reviews/drr/{state}/{location}/{page}", [data](const Exchange& ex) {
        const Json* dealer = data->dealerByLocation(ex.capture("location"));
        // The state in the path must be the dealer's own, in any letter case; otherwise the answer
        // is the same as for an unknown dealer.
        if (!dealer || !equalsIgnoringCase(dealer->value("stateCode", ""), ex.capture("state"))) {
            return Answer::error(404, "no such dealer");
        }
        if (!integer(ex.capture("page"))) return Answer::error(404, "no such page");
        auto [number, size] = paging(ex, 25);
        Json all = sorted(data->dealerReviews().value(ex.capture("location"), Json::array()), ex.param("sort", "DATE"));
        // The total counts all the dealer's reviews, not just those on this page.
        return json({{"drrReviews", {{"reviews", page(all, number, size)}, {"totalConsumerReviewCount", all.size()}}}});
    });

    router.add("GET", "/mobilerest/mobile-rest-safety/{styleId}", [data](const Exchange& ex) {
        auto id = integer(ex.capture("styleId"));
        auto ref = id ? data->styleById(*id) : std::nullopt;
        if (!ref) return Answer::error(404, "no such style");
        // Ratings are stored by model year, so its styles share them. A year without ratings gives
        // an empty object.
        return json(data->safety().value(std::to_string((*ref->year)["modelYearId"].get<long long>()), Json::object()));
    });
}

}  // namespace backend
