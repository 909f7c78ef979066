#pragma once
// The review service's JSON to review models, and the editorial review back to JSON for the
// recent-vehicles document. Stateless; a value of another kind than expected reads as absent.
//
// A page is read in two steps so that a reply can be parsed where it arrives and applied where
// the models are read: preparePage builds new objects only, applyTo... merges them into a
// collection. The update... operations do both at once.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/vehicles/reviews/ZVReviews.h"
#include "os/base/Value.h"

class ZVDealer;
class ZVVehicle;

class ZVReviewsAssembler : public os::Object {
public:
    // One review object of a page, built apart from any collection.
    struct PreparedReview {
        os::Ref<ZVReview> review;  // filled in full, without a style
        std::optional<std::int64_t> styleId;
    };
    // A vehicle review document or a dealer page, read but applied to nothing.
    struct Prepared {
        os::Ref<ZVReview> editorial;
        bool hasPage = false;
        std::vector<PreparedReview> reviews;
        std::optional<double> totalConsumerReviewCount;
        bool moreComing = false;
    };

    static os::Ref<ZVReviewsAssembler> sharedInstance();

    // A vehicle review document ("editorial", "crrReviews") or a dealer page ("drrReviews").
    Prepared prepareVehicleReviews(const os::Value* dictionary) const;
    Prepared prepareDealerReviews(const os::Value* dictionary) const;
    // Gives the vehicle (dealer) a collection when it has none, then applies what was read.
    void applyToVehicle(const os::Ref<ZVVehicle>& vehicle, const Prepared& prepared) const;
    void applyToDealer(const os::Ref<ZVDealer>& dealer, const Prepared& prepared) const;

    void updateVehicleWithReviews(const os::Ref<ZVVehicle>& vehicle, const os::Value* dictionary) const;
    void updateDealerWithReviews(const os::Ref<ZVDealer>& dealer, const os::Value* dictionary) const;
    // A review-details reply: replaces the review's category ratings.
    void updateReviewWithReviews(ZVReview& review, const os::Value* dictionary) const;
    std::vector<os::Ref<ZVReviewRating>> createRatings(const os::Value* dictionary) const;

    os::Ref<ZVReview> createEditorialReview(const os::Value& dictionary) const;
    os::Ref<ZVReview> createConsumerReviewForVehicle(const os::Value& dictionary, const os::Ref<ZVVehicle>& vehicle) const;
    // Merges review objects into the collection: a loaded id is updated in place, others are added.
    void updateConsumerReviewWithConsumerReview(const os::Array* reviews, ZVReviews& collection) const;
    os::Ref<ZVReviewAuthor> createAuthor(const os::Value& review) const;
    // nullptr for a rating whose "type" is none of the eight categories.
    os::Ref<ZVReviewRating> createRating(const os::Value& rating) const;
    os::Ref<ZVReview> createReviewIsConsumerForVehicle(const os::Value* dictionary, bool isConsumer,
                                                       const os::Ref<ZVVehicle>& vehicle) const;

    static std::optional<std::int32_t> hasKidsFromEnumName(const std::optional<std::string>& name);
    static std::int32_t milesPerYearFromEnumName(const std::optional<std::string>& name);
    static std::int32_t drivingTerrainFromEnumName(const std::optional<std::string>& name);
    static std::int32_t authorHeightFromEnumName(const std::optional<std::string>& name);
    static std::int32_t authorAgeFromEnumName(const std::optional<std::string>& name);
    static std::int32_t authorGenderFromEnumName(const std::optional<std::string>& name);
    // nullopt for a name outside the eight categories.
    static std::optional<std::int32_t> ratingCategoryFromEnumName(const std::optional<std::string>& name);

    // {"editorial": {...}} or {} without an editorial review.
    os::Dictionary writeReviews(const os::Ref<ZVReviews>& reviews) const;
    std::optional<os::Dictionary> writeReview(const os::Ref<ZVReview>& review) const;

    std::string className() const override { return "ZVReviewsAssembler"; }

private:
    Prepared preparePage(const os::Value* page, bool readMoreComing) const;
    PreparedReview prepareReview(const os::Value& review) const;
    void merge(const std::vector<PreparedReview>& reviews, ZVReviews& collection) const;
};
