/*
 * Fetches the safety ratings for a vehicle's default style and stores them on the vehicle. The
 * load method answers at once when there is nothing to ask for; otherwise the reply passes to the
 * completion step, which builds the rating on the download thread and hands it to the main queue.
 * Every path that has a callback ends by queuing it there.
 */
#include "app/reviews/ZVSafetyRatingRepository.h"

#include "app/core/ZCDownloadQueueItem.h"
#include "app/core/ZCNetworkConfiguration.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/catalogue/ZVVehicleRepository.h"
#include "app/vehicles/safety/ZVSafetyRatingAssembler.h"
#include "app/vehicles/styles/ZVStyle.h"
#include "os/base/Log.h"
#include "os/base/Singleton.h"
#include "os/runtime/DispatchQueue.h"

ZVSafetyRatingRepository::ZVSafetyRatingRepository()
    : downloadDelegate_(ZCDownloadDelegate::sharedInstanceWithBaseURL(ZCNetworkConfiguration::baseUrlString())) {}

os::Ref<ZVSafetyRatingRepository> ZVSafetyRatingRepository::sharedInstance() {
    return os::sharedSingleton<ZVSafetyRatingRepository>();
}

void ZVSafetyRatingRepository::loadSafetyRatingsForVehicleWithCallback(const os::Ref<ZVVehicle>& vehicle,
                                                                       Callback callback) {
    if (!callback) {
        os::log(os::LogLevel::Error, "Callback is required on ZVSafetyRatingRepository.loadSafetyRatingsForVehicle:withCallback:");
        return;
    }
    auto style = vehicle ? vehicle->defaultStyle() : nullptr;
    // The null test comes first because the later tests read the vehicle. The callback is queued
    // rather than called, so the caller's code after the load runs first here too.
    if (!vehicle || vehicle->safetyRatings() || !style || !style->styleId()) {
        os::DispatchQueue::main()->async(callback);
        return;
    }
    // The strong reference keeps the repository alive until the reply has been handled.
    auto self = this->self<ZVSafetyRatingRepository>();
    downloadDelegate_->requestWithPathAndCallback(
        "/mobilerest/mobile-rest-safety/" + std::to_string(*style->styleId()),
        [self, vehicle, callback](const os::Ref<ZCDownloadQueueItem>& item) {
            if (!item->isSuccessful()) {
                item->logFailure();
                os::DispatchQueue::main()->async(callback);
                return;
            }
            auto d = item->jsonDictionary();
            // A body that is not a JSON object leaves the vehicle unchanged, but the callback
            // still runs.
            if (!d) {
                os::log(os::LogLevel::Warn, "Safety service reply is not a JSON object");
                os::DispatchQueue::main()->async(callback);
                return;
            }
            self->loadedSafetyRatingsForVehicleWithDtoAndCallback(vehicle, os::Value(std::move(*d)), callback);
        });
}

void ZVSafetyRatingRepository::loadedSafetyRatingsForVehicleWithDtoAndCallback(const os::Ref<ZVVehicle>& vehicle,
                                                                               const os::Value& dto, Callback callback) {
    auto rating = ZVSafetyRatingAssembler::sharedInstance()->createSafetyRating(&dto);
    // The vehicle is changed inside this block, on the main queue. Saving follows applying, so the
    // save comes when the new rating is already on the vehicle.
    os::DispatchQueue::main()->async([vehicle, rating, callback] {
        ZVSafetyRatingAssembler::sharedInstance()->applyToVehicle(vehicle, rating);
        ZVVehicleRepository::sharedInstance()->saveRecentVehicles();
        if (callback) callback();
    });
}
