/*
 * Keeps the yearly averages and the loaded reviews of one style in step with the replies. A first
 * reply passes through both update methods; later pages go through updateCrrsAppend with append
 * set. Choosing another average empties the reviews, so that loading starts again at page 0.
 */
#include "app/finder/model/ZHConsumerReviews.h"

#include <cmath>

#include "app/vehicles/ZVJSONRead.h"

ZHConsumerReviews::ZHConsumerReviews() {
    // Room only, no limit; 25 is the page size that nextPage() counts with.
    averages_.reserve(3);
    reviews_.reserve(25);
}

os::Ref<ZHConsumerReviews> ZHConsumerReviews::consumerReviewsWithDictionary(const os::Value* d) {
    auto r = os::make<ZHConsumerReviews>();
    if (d && d->dictionary()) {
        r->updateCrrAverages(*d);
        r->updateCrrsAppend(*d, false);
    }
    return r;
}

// Adds to the averages already held, so reading the same reply twice would list each year twice.
// The selection returns to the first average, and the reviews are left as they are.
void ZHConsumerReviews::updateCrrAverages(const os::Value& d) {
    if (const os::Array* list = zvjson::array(d, "averageCrrRatings"))
        for (const auto& a : *list)
            if (a.dictionary()) averages_.push_back(ZHAverageConsumerReview::initWithDictionary(a));
    selectedAverage_ = averages_.empty() ? nullptr : averages_.front();
}

void ZHConsumerReviews::updateCrrsAppend(const os::Value& d, bool append) {
    // Set before the key test, so a reply without "reviews" keeps the list yet still ends the
    // paging unless it says more is coming.
    moreComing_ = zvjson::boolean(d, "moreComing").value_or(false);
    if (!d.dictionary() || !d.find("reviews")) return;
    if (!append) reviews_.clear();
    const os::Array* list = zvjson::array(d, "reviews");
    if (!list) return;
    for (const auto& e : *list) {
        if (!e.dictionary()) continue;
        auto review = ZHConsumerReview::initWithDictionary(e);
        bool held = false;
        // Reviews without an id cannot be matched and are always added.
        if (append && review->reviewId())
            for (const auto& r : reviews_) held |= r->reviewId() == review->reviewId();
        if (!held) reviews_.push_back(review);
    }
}

void ZHConsumerReviews::setSelectedAverage(const os::Ref<ZHAverageConsumerReview>& average) {
    if (average == selectedAverage_) return;
    reviews_.clear();
    selectedAverage_ = average;
}

namespace {
int yearOf(const os::Ref<ZHAverageConsumerReview>& a) {
    auto y = a ? a->year() : std::nullopt;
    // Converting a double outside the range of int is undefined, hence the bounds; an absent or
    // unusable year becomes 0.
    return y && std::isfinite(*y) && std::fabs(*y) < 1e9 ? static_cast<int>(*y) : 0;
}
}  // namespace

int ZHConsumerReviews::selectedYear() const {
    if (selectedAverage_) return yearOf(selectedAverage_);
    return averages_.empty() ? 0 : yearOf(averages_.front());
}

bool ZHConsumerReviews::hasReviews() const {
    double sum = 0;
    for (const auto& a : averages_) sum += a->totalCount().value_or(0);
    return sum != 0;
}

bool ZHConsumerReviews::hasReviewsForThisYear() const {
    // Looks at the first average, whichever one is selected.
    return !averages_.empty() && averages_.front()->totalCount().value_or(0) > 0;
}

os::Ref<ZHConsumerReview> ZHConsumerReviews::reviewForIndex(int i) const {
    return i >= 0 && i < reviewCount() ? reviews_[static_cast<std::size_t>(i)] : nullptr;
}

os::Ref<ZHAverageConsumerReview> ZHConsumerReviews::averageForIndex(int i) const {
    return i >= 0 && i < averageCount() ? averages_[static_cast<std::size_t>(i)] : nullptr;
}

int ZHConsumerReviews::indexForAverage(const os::Ref<ZHAverageConsumerReview>& average) const {
    for (std::size_t i = 0; i < averages_.size(); ++i)
        if (averages_[i] == average) return static_cast<int>(i);
    return 0;
}
