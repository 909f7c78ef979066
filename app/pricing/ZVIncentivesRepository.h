#pragma once
// The incentives of a style for the ZIP code in force ("/mobilerest/mobile-rest-incentives/%@/%@").

#include <functional>
#include <optional>
#include <string>

#include "app/core/ZCDownloadDelegate.h"
#include "app/pricing/ZVIncentiveGroups.h"

class ZVIncentivesRepository : public os::Object {
public:
    using Completion = std::function<void(bool success, os::Ref<ZVIncentiveGroups> groups)>;

    ZVIncentivesRepository();
    static os::Ref<ZVIncentivesRepository> sharedInstance();
    // At once (false, none) without a style id or ZIP code; otherwise on the main queue.
    void loadIncentivesForStyleWithCallbackAndCancellationKey(const std::optional<std::string>& styleId,
                                                              Completion completion, ZCDownloadDelegate::Key key);
    std::string className() const override { return "ZVIncentivesRepository"; }

private:
    os::Ref<ZCDownloadDelegate> downloadDelegate_;
};
