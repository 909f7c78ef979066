#include "app/vehicles/reviews/ZVReviews.h"

#include <algorithm>

void ZVReviews::addReview(const os::Ref<ZVReview>& review) {
    if (!review) return;
    if (!review->isUserReview()) {
        editorial_ = review;
        return;
    }
    if (std::find(consumerReviews_.begin(), consumerReviews_.end(), review) != consumerReviews_.end()) return;
    consumerReviews_.push_back(review);
}

os::Ref<ZVReview> ZVReviews::consumerReviewWithId(const std::optional<std::string>& reviewId) const {
    if (!reviewId) return nullptr;
    for (const auto& r : consumerReviews_)
        if (r->reviewId() == reviewId) return r;
    return nullptr;
}

os::Ref<ZVReview> ZVReviews::consumerReviewWithIndex(long index) const {
    if (index < 0 || index >= consumerReviewsCount()) return nullptr;
    return consumerReviews_[static_cast<std::size_t>(index)];
}

void ZVReviews::clearConsumerReviews() {
    consumerReviews_.clear();
    consumerReviews_.reserve(kInitialCapacity);
    lastPageLoaded_ = -1;
}
