#pragma once
// The editorial review request of the overview's review section: whether the vehicle has an
// editorial review and its letter grade. The reviews subsystem's repository takes this place
// once it exists (it keeps the review on the vehicle); until then ZVOverviewEditorialRequests
// asks the back end. The callback runs on the main queue, once.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/core/ZCDownloadDelegate.h"
#include "app/vehicles/ZVVehicle.h"

class ZVOverviewEditorial {
public:
    struct Result {
        bool hasEditorial = false;
        std::optional<std::string> editorialGrade;
    };
    using Callback = std::function<void(Result)>;
    virtual ~ZVOverviewEditorial() = default;

    static std::shared_ptr<ZVOverviewEditorial> shared();
    static void setShared(std::shared_ptr<ZVOverviewEditorial> editorial);

    virtual void loadEditorialReviewForVehicleWithCallbackAndCancellationKey(const os::Ref<ZVVehicle>& vehicle,
                                                                             Callback callback,
                                                                             ZCDownloadDelegate::Key key) = 0;
};
