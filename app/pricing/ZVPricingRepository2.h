#pragma once
// The estimated Deal Anchor price of a new style, and the configurator's answer to an option
// tap, through the newer HTTP client. One repository per caller. Replies are applied on the main
// queue, and completions follow there.

#include <functional>
#include <optional>
#include <vector>

#include "app/core/ZCSessionNetwork.h"
#include "app/pricing/ZVStyleOption.h"
#include "os/base/Error.h"

class ZVStyle;

class ZVPricingRepository2 : public os::Object {
public:
    static constexpr const char* kErrorDomain = "ZVPricingRepository2";
    using Completion = std::function<void()>;
    using ErrorCompletion = std::function<void(std::optional<os::Error> error)>;

    ZVPricingRepository2();
    static os::Ref<ZVPricingRepository2> newInstance() { return os::make<ZVPricingRepository2>(); }

    const os::Ref<ZCSessionNetwork>& urlSession() const { return urlSession_; }
    const std::string& estimatedDealAnchorBaseURL() const { return estimatedDealAnchorBaseURL_; }
    const std::string& configuratorWithOptionsBaseURL() const { return configuratorWithOptionsBaseURL_; }

    // The completion runs exactly once, whatever happens.
    void loadEstimatedDealAnchorPriceFromStyleCallback(const os::Ref<ZVStyle>& style, Completion completion);
    // The configurator request text for a tap on `selectedOption` with `currentOptions` selected.
    std::string configuratorRequestText(const ZVStyle& style, const std::vector<os::Ref<ZVStyleOption>>& currentOptions,
                                        const ZVStyleOption& selectedOption) const;
    void loadOptionConfigurationsCurrentOptionsSelectedOptionCallback(
        const os::Ref<ZVStyle>& style, const std::vector<os::Ref<ZVStyleOption>>& currentOptions,
        const os::Ref<ZVStyleOption>& selectedOption, ErrorCompletion completion);

    std::string className() const override { return "ZVPricingRepository2"; }

private:
    os::Ref<ZCSessionNetwork> urlSession_;
    const std::string estimatedDealAnchorBaseURL_ = "/api/inventory-pricing/v1/style/";
    const std::string configuratorWithOptionsBaseURL_ = "/api/configurator/withOptions";
};
