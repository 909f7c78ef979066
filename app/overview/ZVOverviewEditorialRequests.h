#pragma once
// The editorial review ("…/editorial") and, after it succeeded, the grade ("…/grade/…") of a
// vehicle, answered as a ZVOverviewEditorial::Result.

#include "app/overview/ZVOverviewEditorial.h"

class ZVOverviewEditorialRequests : public ZVOverviewEditorial {
public:
    ZVOverviewEditorialRequests();
    void loadEditorialReviewForVehicleWithCallbackAndCancellationKey(const os::Ref<ZVVehicle>& vehicle, Callback callback,
                                                                     ZCDownloadDelegate::Key key) override;

private:
    os::Ref<ZCDownloadDelegate> downloadDelegate_;
};
