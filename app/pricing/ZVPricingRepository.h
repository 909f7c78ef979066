#pragma once
// A style's configuration (options, certified benefits, base prices) and its market price (GRP)
// or certified price for the ZIP code in force. Replies are applied to the style on the main
// queue; completions follow there.

#include <cstdint>
#include <functional>
#include <mutex>
#include <unordered_map>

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
    // The key is accepted and not used: cancelling a screen's downloads does not stop it. Each
    // request for a style is numbered: a reply that arrives after a later request for the same
    // style was sent is dropped (neither applied nor completed), so the latest selection's price
    // stands whatever order the replies come back in.
    void calculateGRPWithCallbackAndCancellationKey(const os::Ref<ZVStyle>& style, Completion completion,
                                                    ZCDownloadDelegate::Key key);

    std::string className() const override { return "ZVPricingRepository"; }

private:
    std::uint64_t startPriceRequest(const ZVStyle* style);
    // True for the style's latest request, which it also forgets.
    bool finishPriceRequest(const ZVStyle* style, std::uint64_t number);

    os::Ref<ZCDownloadDelegate> downloadDelegate_;
    std::mutex priceRequestsMutex_;
    std::uint64_t priceRequestCount_ = 0;
    std::unordered_map<const ZVStyle*, std::uint64_t> latestPriceRequest_;
};
