#pragma once
// The owner-review state of one style: the averages of each model year and the reviews of the
// selected year loaded so far.
#include <vector>

#include "app/finder/model/ZHAverageConsumerReview.h"
#include "app/finder/model/ZHConsumerReview.h"

class ZHConsumerReviews : public os::Object {
public:
    ZHConsumerReviews();
    // Averages and reviews of the object; an empty record for nullptr or a non-object.
    static os::Ref<ZHConsumerReviews> consumerReviewsWithDictionary(const os::Value* dictionary);

    // Appends the averages of "averageCrrRatings" and selects the first average.
    void updateCrrAverages(const os::Value& dictionary);
    // "moreComing", then the reviews of "reviews" (when the key is there, even null): replacing
    // the list, or appended, skipping reviews whose id is already held.
    void updateCrrsAppend(const os::Value& dictionary, bool append);

    const std::vector<os::Ref<ZHAverageConsumerReview>>& averages() const { return averages_; }
    const std::vector<os::Ref<ZHConsumerReview>>& reviews() const { return reviews_; }
    bool moreComing() const { return moreComing_; }
    const os::Ref<ZHAverageConsumerReview>& selectedAverage() const { return selectedAverage_; }
    // Another average empties the reviews.
    void setSelectedAverage(const os::Ref<ZHAverageConsumerReview>& average);
    int selectedYear() const;
    int reviewCount() const { return static_cast<int>(reviews_.size()); }
    int averageCount() const { return static_cast<int>(averages_.size()); }
    bool hasReviews() const;
    bool hasReviewsForThisYear() const;
    os::Ref<ZHConsumerReview> reviewForIndex(int index) const;
    os::Ref<ZHAverageConsumerReview> averageForIndex(int index) const;
    // 0 when not in the list.
    int indexForAverage(const os::Ref<ZHAverageConsumerReview>& average) const;
    // The page that follows the reviews held: reviews / 25, rounded up.
    int nextPage() const { return (reviewCount() + 24) / 25; }

    std::string className() const override { return "ZHConsumerReviews"; }

private:
    std::vector<os::Ref<ZHAverageConsumerReview>> averages_;
    std::vector<os::Ref<ZHConsumerReview>> reviews_;
    bool moreComing_ = false;
    os::Ref<ZHAverageConsumerReview> selectedAverage_;
};
