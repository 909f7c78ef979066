/*
 * Answers the overview's request by letting the reviews repository load the review onto the
 * vehicle and then reading the outcome back from there.
 */
#include "app/reviews/ZVReviewsOverviewEditorial.h"

#include "app/vehicles/catalogue/ZVVehicle.h"

void ZVReviewsOverviewEditorial::loadEditorialReviewForVehicleWithCallbackAndCancellationKey(
    const os::Ref<ZVVehicle>& vehicle, Callback callback, ZCDownloadDelegate::Key key) {
    if (!callback) return;
    ZVReviewsRepository::sharedInstance()->loadEditorialReviewForVehicleReportingFailure(
        vehicle,
        [vehicle, callback](bool failed) {
            Result result;
            // failed and hasEditorial are independent: a vehicle that simply has no review gives
            // false for both.
            result.failed = failed;
            auto reviews = vehicle ? vehicle->reviews() : nullptr;
            if (reviews && reviews->editorial()) {
                result.hasEditorial = true;
                result.editorialGrade = reviews->editorial()->editorialGrade();
            }
            callback(result);
        },
        key);
}
