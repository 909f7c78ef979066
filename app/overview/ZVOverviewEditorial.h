#pragma once
// The editorial review request of the overview's review section: whether the vehicle has an
// editorial review and its letter grade. A service of the registry, provided by the reviews
// subsystem (which keeps the review on the vehicle). The callback runs on the main queue, once.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/core/ZCDownloadDelegate.h"
#include "app/vehicles/catalogue/ZVVehicle.h"

class ZVOverviewEditorial {
public:
    static constexpr const char* kName = "ZVOverviewEditorial";
    struct Result {
        bool hasEditorial = false;
        std::optional<std::string> editorialGrade;
        // The review could not be asked for (no connection, a server error): not the same as none.
        bool failed = false;
    };
    using Callback = std::function<void(Result)>;
    virtual ~ZVOverviewEditorial() = default;

    virtual void loadEditorialReviewForVehicleWithCallbackAndCancellationKey(const os::Ref<ZVVehicle>& vehicle,
                                                                             Callback callback,
                                                                             ZCDownloadDelegate::Key key) = 0;
};
