#pragma once
// The reviews of one vehicle or one dealer: the editorial review, the owner or dealer reviews
// loaded so far in the order they arrived, the service's total and the paging state.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/vehicles/reviews/ZVReview.h"

class ZVDealer;
class ZVVehicle;

class ZVReviews : public os::Object {
public:
    static constexpr std::size_t kInitialCapacity = 25;

    ZVReviews() { consumerReviews_.reserve(kInitialCapacity); }
    static os::Ref<ZVReviews> reviews() { return os::make<ZVReviews>(); }

    os::Ref<ZVDealer> dealer() const { return dealer_.lock(); }
    void setDealer(const os::Ref<ZVDealer>& v) { dealer_ = v; }
    os::Ref<ZVVehicle> vehicle() const { return vehicle_.lock(); }
    void setVehicle(const os::Ref<ZVVehicle>& v) { vehicle_ = v; }
    bool moreComing() const { return moreComing_; }
    void setMoreComing(bool v) { moreComing_ = v; }
    // -1: no page loaded.
    std::int32_t lastPageLoaded() const { return lastPageLoaded_; }
    void setLastPageLoaded(std::int32_t v) { lastPageLoaded_ = v; }
    std::optional<double> totalConsumerReviewCount() const { return totalConsumerReviewCount_; }
    void setTotalConsumerReviewCount(std::optional<double> v) { totalConsumerReviewCount_ = v; }
    const os::Ref<ZVReview>& editorial() const { return editorial_; }
    void setEditorial(os::Ref<ZVReview> v) { editorial_ = std::move(v); }
    const std::vector<os::Ref<ZVReview>>& consumerReviews() const { return consumerReviews_; }
    void setConsumerReviews(std::vector<os::Ref<ZVReview>> v);

    bool hasEditorial() const { return editorial_ != nullptr; }
    // An editorial review and at least one owner or dealer review.
    bool hasReviewIndex() const { return editorial_ && !consumerReviews_.empty(); }
    // A user review is appended unless that very object is loaded; any other becomes the editorial.
    void addReview(const os::Ref<ZVReview>& review);
    // The first loaded review with exactly that id (as the review had when it was added).
    os::Ref<ZVReview> consumerReviewWithId(const std::optional<std::string>& reviewId) const;
    os::Ref<ZVReview> consumerReviewWithIndex(long index) const;
    long consumerReviewsCount() const { return static_cast<long>(consumerReviews_.size()); }
    // Empties the loaded reviews and resets the paging; the editorial, total and moreComing stay.
    void clearConsumerReviews();

    std::string className() const override { return "ZVReviews"; }

private:
    os::Weak<ZVDealer> dealer_;
    os::Weak<ZVVehicle> vehicle_;
    bool moreComing_ = false;
    std::int32_t lastPageLoaded_ = -1;
    std::optional<double> totalConsumerReviewCount_;
    os::Ref<ZVReview> editorial_;
    std::vector<os::Ref<ZVReview>> consumerReviews_;
    // Look-ups of a page's ids and of objects already loaded, without a walk through every review.
    std::unordered_map<std::string, os::Ref<ZVReview>> firstById_;
    std::unordered_set<const ZVReview*> loaded_;
};
