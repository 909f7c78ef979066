/*
 * Fills a ZHConsumerReview from one review object of a reply, key by key, handing the shared
 * fields to the base record and keeping the rest here.
 */
#include "app/finder/model/ZHConsumerReview.h"

#include "app/vehicles/ZVJSONRead.h"

os::Ref<ZHConsumerReview> ZHConsumerReview::initWithDictionary(const os::Value& d) {
    auto r = os::make<ZHConsumerReview>();
    r->setReviewId(zvjson::text(d, "reviewId"));
    // An id sent as a number is kept as its decimal text, 4711 as "4711"; ZHConsumerReviews
    // compares these ids to leave out a review it already holds.
    if (!r->reviewId())
        if (auto n = zvjson::integer(d, "reviewId")) r->setReviewId(std::to_string(*n));
    r->authorName_ = zvjson::text(d, "author");
    r->setBody(zvjson::text(d, "body"));
    // Sent in milliseconds while os::Date takes seconds, so 1500 becomes 1.5; without a number no
    // date is set.
    if (auto ms = zvjson::number(d, "publicationDate")) r->setDate(os::Date{*ms / 1000.0});
    r->setUserReviewTitle(zvjson::text(d, "title"));
    r->vehicleName_ = zvjson::text(d, "styleName");
    r->ratingOverall_ = zvjson::number(d, "overallRating").value_or(0);
    r->setOverallRating(static_cast<float>(r->ratingOverall_));
    r->setCrrFavoriteFeatures(zvjson::text(d, "favoriteFeatures"));
    r->setCrrSuggestedImprovements(zvjson::text(d, "suggestedImprovements"));
    r->ratingPerformance_ = zvjson::number(d, "performance");
    r->ratingComfort_ = zvjson::number(d, "comfort");
    r->ratingFuel_ = zvjson::number(d, "fuelEconomy");
    r->ratingFun_ = zvjson::number(d, "fun");
    r->ratingInterior_ = zvjson::number(d, "interior");
    r->ratingExterior_ = zvjson::number(d, "exterior");
    r->ratingBuildQuality_ = zvjson::number(d, "buildQuality");
    r->ratingReliability_ = zvjson::number(d, "reliability");
    return r;
}
