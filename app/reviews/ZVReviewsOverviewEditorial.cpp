#include "app/reviews/ZVReviewsOverviewEditorial.h"

#include "app/vehicles/catalogue/ZVVehicle.h"

void ZVReviewsOverviewEditorial::loadEditorialReviewForVehicleWithCallbackAndCancellationKey(
    const os::Ref<ZVVehicle>& vehicle, Callback callback, ZCDownloadDelegate::Key key) {
    if (!callback) return;
    ZVReviewsRepository::sharedInstance()->loadEditorialReviewForVehicleWithCallbackAndCancellationKey(
        vehicle,
        [vehicle, callback] {
            Result result;
            auto reviews = vehicle ? vehicle->reviews() : nullptr;
            if (reviews && reviews->editorial()) {
                result.hasEditorial = true;
                result.editorialGrade = reviews->editorial()->editorialGrade();
            }
            callback(result);
        },
        key);
}
