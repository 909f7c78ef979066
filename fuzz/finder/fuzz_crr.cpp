// An owner-review page merged into a record as page 0 and as a later page.
#include "app/finder/model/ZHConsumerReviews.h"
#include "fuzz/vehicles/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto value = fuzzJSON(data, size);
    if (!value) return 0;
    auto reviews = ZHConsumerReviews::consumerReviewsWithDictionary(&*value);
    reviews->updateCrrAverages(*value);
    reviews->updateCrrsAppend(*value, true);
    reviews->setSelectedAverage(reviews->averageForIndex(1));
    (void)reviews->hasReviews();
    (void)reviews->selectedYear();
    (void)reviews->nextPage();
    return 0;
}
