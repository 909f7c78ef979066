#pragma once
// Loads the crash-test results of a vehicle's default style once and keeps them on the vehicle.
// The reply is read on the download thread and stored on the main queue; the callback runs there
// afterwards, never inside the call, once per call.

#include <functional>

#include "app/core/ZCDownloadDelegate.h"

class ZVVehicle;

class ZVSafetyRatingRepository : public os::Object {
public:
    using Callback = std::function<void()>;

    ZVSafetyRatingRepository();
    static os::Ref<ZVSafetyRatingRepository> sharedInstance();

    // No request for a vehicle that holds results or has no default style.
    void loadSafetyRatingsForVehicleWithCallback(const os::Ref<ZVVehicle>& vehicle, Callback callback);
    // The completion step, run by the request completion on the download thread.
    void loadedSafetyRatingsForVehicleWithDtoAndCallback(const os::Ref<ZVVehicle>& vehicle, const os::Value& dto,
                                                         Callback callback);

    const os::Ref<ZCDownloadDelegate>& downloadDelegate() const { return downloadDelegate_; }
    std::string className() const override { return "ZVSafetyRatingRepository"; }

private:
    os::Ref<ZCDownloadDelegate> downloadDelegate_;
};
