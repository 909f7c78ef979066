/*
 * Keeps the ordered list of user reviews in step with two look-up tables, one by id and one by
 * object. Additions go through addReview, which updates all three.
 */
#include "app/vehicles/reviews/ZVReviews.h"

#include <algorithm>

void ZVReviews::addReview(const os::Ref<ZVReview>& review) {
    if (!review) return;
    if (!review->isUserReview()) {
        editorial_ = review;
        return;
    }
    // The set's raw pointers stay valid because consumerReviews_ holds a reference to each object.
    if (!loaded_.insert(review.get()).second) return;
    consumerReviews_.push_back(review);
    // emplace keeps the existing entry, so a second object with the same id joins the list but is
    // not found by id.
    if (review->reviewId()) firstById_.emplace(*review->reviewId(), review);
}

void ZVReviews::setConsumerReviews(std::vector<os::Ref<ZVReview>> reviews) {
    consumerReviews_.clear();
    firstById_.clear();
    loaded_.clear();
    consumerReviews_.reserve(std::max(reviews.size(), kInitialCapacity));
    // Editorial reviews are skipped here, as addReview would make them replace editorial_.
    for (auto& r : reviews)
        if (r && r->isUserReview()) addReview(r);
}

os::Ref<ZVReview> ZVReviews::consumerReviewWithId(const std::optional<std::string>& reviewId) const {
    if (!reviewId) return nullptr;
    auto it = firstById_.find(*reviewId);
    return it == firstById_.end() ? nullptr : it->second;
}

os::Ref<ZVReview> ZVReviews::consumerReviewWithIndex(long index) const {
    if (index < 0 || index >= consumerReviewsCount()) return nullptr;
    return consumerReviews_[static_cast<std::size_t>(index)];
}

void ZVReviews::clearConsumerReviews() {
    consumerReviews_.clear();
    consumerReviews_.reserve(kInitialCapacity);
    firstById_.clear();
    loaded_.clear();
    lastPageLoaded_ = -1;
}
