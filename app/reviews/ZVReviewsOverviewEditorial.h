#pragma once
// The overview's editorial review request answered by the reviews repository: the editorial
// review and then its grade, kept on the vehicle (so a second visit, or a relaunch that restored
// the review, asks only for what is missing).

#include "app/overview/ZVOverviewEditorial.h"
#include "app/reviews/ZVReviewsRepository.h"

class ZVReviewsOverviewEditorial : public ZVOverviewEditorial {
public:
    void loadEditorialReviewForVehicleWithCallbackAndCancellationKey(const os::Ref<ZVVehicle>& vehicle, Callback callback,
                                                                     ZCDownloadDelegate::Key key) override;
};
