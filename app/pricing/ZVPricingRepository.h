#pragma once
// A style's configuration (options, certified benefits, base prices) and its market price (GRP)
// or certified price for the ZIP code in force. Replies are applied to the style on the main
// queue; completions follow there.

#include <functional>

#include "app/core/ZCDownloadDelegate.h"

class ZVStyle;

class ZVPricingRepository : public os::Object {
public:
    using Completion = std::function<void()>;

    ZVPricingRepository();
    static os::Ref<ZVPricingRepository> sharedInstance();

    // At once when the style is configured; without a ZIP code for a used or certified style
    // nothing is sent and the completion runs on the main queue.
    void loadStyleConfigWithCallbackAndCancellationKey(const os::Ref<ZVStyle>& style, Completion completion,
                                                       ZCDownloadDelegate::Key key);
    // The key is accepted and not used: cancelling a screen's downloads does not stop it.
    void calculateGRPWithCallbackAndCancellationKey(const os::Ref<ZVStyle>& style, Completion completion,
                                                    ZCDownloadDelegate::Key key);

    std::string className() const override { return "ZVPricingRepository"; }

private:
    os::Ref<ZCDownloadDelegate> downloadDelegate_;
};
