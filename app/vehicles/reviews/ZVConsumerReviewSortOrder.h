#pragma once
// The order of owner and dealer review pages asked of the review service.

#include <cstdint>

enum ZVConsumerReviewSortOrder : std::int32_t {
    ZVConsumerReviewSortOrderHighestRating = 0,
    ZVConsumerReviewSortOrderLowestRating = 1,
    ZVConsumerReviewSortOrderMostRecent = 2,
};
