/*
 * Fills the ratings object from a decoded reply, one key lookup per number, with no range check on
 * the results.
 */
#include "app/finder/model/ZHAverageConsumerReview.h"

#include "app/vehicles/ZVJSONRead.h"

os::Ref<ZHAverageConsumerReview> ZHAverageConsumerReview::initWithDictionary(const os::Value& d) {
    auto a = os::make<ZHAverageConsumerReview>();
    // Some keys differ from their fields: "overallRating" fills ratingOverall_, "fuelEconomy"
    // fills ratingFuel_ and "reviewsCount" fills totalCount_.
    a->ratingOverall_ = zvjson::number(d, "overallRating");
    a->ratingPerformance_ = zvjson::number(d, "performance");
    a->ratingComfort_ = zvjson::number(d, "comfort");
    a->ratingFuel_ = zvjson::number(d, "fuelEconomy");
    a->ratingFun_ = zvjson::number(d, "fun");
    a->ratingInterior_ = zvjson::number(d, "interior");
    a->ratingExterior_ = zvjson::number(d, "exterior");
    a->ratingBuildQuality_ = zvjson::number(d, "buildQuality");
    a->ratingReliability_ = zvjson::number(d, "reliability");
    a->year_ = zvjson::number(d, "year");
    a->totalCount_ = zvjson::number(d, "reviewsCount");
    return a;
}
