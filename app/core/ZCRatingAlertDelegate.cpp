/*
 * Fetches the rating state for its version at each click and passes the answer on; the rating
 * object records and saves it.
 */
#include "app/core/ZCRatingAlertDelegate.h"

#include "app/core/ZCRatingRepository.h"

void ZCRatingAlertDelegate::alertViewClickedButtonAtIndex(os::AlertView&, long buttonIndex) {
    auto rating = ZCRatingRepository::ratingsForVersion(version_);
    switch (buttonIndex) {
        case 0: rating->neverRate(version_); break;
        case 1: rating->rateNow(version_); break;
        default: rating->rateLater(version_); break;
    }
}
