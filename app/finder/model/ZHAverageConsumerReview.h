/*
 * Holds a set of optional numbers that only the static factory fills; other code reads them
 * through getters, so an object does not change once it has been built.
 */
#pragma once
// The average owner ratings of one model year.
#include <optional>

#include "os/base/Object.h"
#include "os/base/Value.h"

class ZHAverageConsumerReview : public os::Object {
public:
    using Number = std::optional<double>;
    // An object made this way, without the factory, has every number unset.
    ZHAverageConsumerReview() = default;
    static os::Ref<ZHAverageConsumerReview> initWithDictionary(const os::Value& dictionary);
    // A second name for the same factory, with identical results.
    static os::Ref<ZHAverageConsumerReview> averageConsumerReviewWithDto(const os::Value& dictionary) {
        return initWithDictionary(dictionary);
    }

    Number ratingOverall() const { return ratingOverall_; }
    Number ratingPerformance() const { return ratingPerformance_; }
    Number ratingComfort() const { return ratingComfort_; }
    Number ratingFuel() const { return ratingFuel_; }
    Number ratingFun() const { return ratingFun_; }
    Number ratingInterior() const { return ratingInterior_; }
    Number ratingExterior() const { return ratingExterior_; }
    Number ratingBuildQuality() const { return ratingBuildQuality_; }
    Number ratingReliability() const { return ratingReliability_; }
    Number year() const { return year_; }
    Number totalCount() const { return totalCount_; }
    std::string className() const override { return "ZHAverageConsumerReview"; }

private:
    // Year and count are kept as optional doubles like the ratings, so a caller that needs whole
    // numbers must convert them and handle the unset case.
    Number ratingOverall_, ratingPerformance_, ratingComfort_, ratingFuel_, ratingFun_, ratingInterior_,
        ratingExterior_, ratingBuildQuality_, ratingReliability_, year_, totalCount_;
};
