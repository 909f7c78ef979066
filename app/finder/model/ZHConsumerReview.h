/*
 * Extends the shared ZVReview record with an author, a vehicle name and ratings, which
 * initWithDictionary fills and which have no setters here. The title, favorite features and
 * suggested improvements live in the base class, and their getters here only forward to it.
 */
#pragma once
// One owner review of the tablet research screens: the shared review record with the author as
// plain text, the overall rating (0 when not sent) and the eight category ratings.
#include <optional>
#include <string>

#include "app/vehicles/reviews/ZVReview.h"

class ZHConsumerReview : public ZVReview {
public:
    using Number = std::optional<double>;
    ZHConsumerReview() : ZVReview(true) {}
    static os::Ref<ZHConsumerReview> initWithDictionary(const os::Value& dictionary);

    const Text& authorName() const { return authorName_; }
    const Text& title() const { return userReviewTitle(); }
    const Text& vehicleName() const { return vehicleName_; }
    double ratingOverall() const { return ratingOverall_; }
    const Text& favoriteFeatures() const { return crrFavoriteFeatures(); }
    const Text& suggestImprovements() const { return crrSuggestedImprovements(); }
    Number ratingPerformance() const { return ratingPerformance_; }
    Number ratingComfort() const { return ratingComfort_; }
    Number ratingFuel() const { return ratingFuel_; }
    Number ratingFun() const { return ratingFun_; }
    Number ratingInterior() const { return ratingInterior_; }
    Number ratingExterior() const { return ratingExterior_; }
    Number ratingBuildQuality() const { return ratingBuildQuality_; }
    Number ratingReliability() const { return ratingReliability_; }
    std::string className() const override { return "ZHConsumerReview"; }

private:
    Text authorName_, vehicleName_;
    // 0 stands both for a rating of zero and for none sent, so a reader cannot tell the two apart.
    double ratingOverall_ = 0;
    // Unlike the overall rating these stay empty when the reply has no number, so a category
    // without a rating differs from one rated 0.
    Number ratingPerformance_, ratingComfort_, ratingFuel_, ratingFun_, ratingInterior_, ratingExterior_,
        ratingBuildQuality_, ratingReliability_;
};
