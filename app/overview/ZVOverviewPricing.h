#pragma once
// The two price requests of the overview's prices section: the market price (GRP) and the
// estimated guaranteed price. Each writes its result into the style's price record on the main
// queue and then calls back without a value. The pricing subsystem's repositories take this
// place once they exist; until then ZVOverviewPriceRequests serves.

#include <functional>
#include <memory>

#include "app/core/ZCDownloadDelegate.h"
#include "app/vehicles/ZVStyle.h"

class ZVOverviewPricing {
public:
    using Callback = std::function<void()>;
    virtual ~ZVOverviewPricing() = default;

    // The one in use (the default requests unless replaced).
    static std::shared_ptr<ZVOverviewPricing> shared();
    static void setShared(std::shared_ptr<ZVOverviewPricing> pricing);

    virtual void calculateGRPWithCallbackAndCancellationKey(const os::Ref<ZVStyle>& style, Callback callback,
                                                            ZCDownloadDelegate::Key key) = 0;
    virtual void loadEstimatedDealAnchorPriceFromStyle(const os::Ref<ZVStyle>& style, Callback callback) = 0;
};
