#pragma once
// The market-price and estimated-price requests against the back end: "calculatenewgrp" for a
// new style, "calculateusedgrp" for any other (and "findcertifiedpriceforstyle" for a certified
// one), "estimatedPrice" for the estimate. Without a ZIP code nothing is sent; every outcome ends
// in the callback, on the main queue, after the price record has been written there.

#include "app/overview/ZVOverviewPricing.h"

class ZVOverviewPriceRequests : public ZVOverviewPricing {
public:
    ZVOverviewPriceRequests();
    void calculateGRPWithCallbackAndCancellationKey(const os::Ref<ZVStyle>& style, Callback callback,
                                                    ZCDownloadDelegate::Key key) override;
    void loadEstimatedDealAnchorPriceFromStyle(const os::Ref<ZVStyle>& style, Callback callback) override;

private:
    os::Ref<ZCDownloadDelegate> downloadDelegate_;
};
