/*
 * Asks two pricing services about a style and applies their JSON to it on the main queue. Both
 * loaders check the style and ZIP code first, send through the repository's own urlSession_, parse
 * the reply in the network callback and queue a block that changes the style and then calls back.
 * The estimate loader hides failures from its caller, while the configurator loader reports them
 * as an error. The configurator's request text is built by a separate method that sends nothing.
 */
#include "app/pricing/ZVPricingRepository2.h"

#include <algorithm>

#include "app/core/ZCJSONUtility.h"
#include "app/core/ZCNetworkUtil.h"
#include "app/pricing/ZVPriceAssembler2.h"
#include "app/pricing/ZVStyleOptionAssembler.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/vehicles/styles/ZVStyle.h"
#include "os/runtime/DispatchQueue.h"

namespace {

std::optional<std::string> zipCode() {
    return ZVLocationService::sharedInstance()->currentLocation()->zipCode();
}

void onMain(std::function<void()> block) { os::DispatchQueue::main()->async(std::move(block)); }

}  // namespace

ZVPricingRepository2::ZVPricingRepository2() : urlSession_(ZCSessionNetwork::newInstance()) {}

// Failure is not reported: with no style, no ZIP code or no readable reply, the price stays as it
// was and the completion still runs. A caller that needs to know must look at the style's price.
void ZVPricingRepository2::loadEstimatedDealAnchorPriceFromStyleCallback(const os::Ref<ZVStyle>& style,
                                                                         Completion completion) {
    auto zip = zipCode();
    if (!style || !zip || zip->empty()) {
        if (completion) onMain(completion);
        return;
    }
    std::string path = estimatedDealAnchorBaseURL_ + ZCNetworkUtil::encodePathSegment(style->styleIdString()) +
                       "/estimatedPrice/";
    urlSession_->getDataWithURLParametersCallback(
        path, os::Dictionary{{"zip", *zip}}, [style, completion](std::optional<os::Data> data, std::optional<os::Error>) {
            std::optional<os::Dictionary> reply;
            // The inner callback writes to a local by reference, so this relies on the parser
            // calling it before returning. The block queued below copies the result.
            if (data)
                ZCJSONUtility::createDictionaryFromDataCallback(data, [&](std::optional<os::Dictionary> d, std::optional<os::Error>) {
                    reply = std::move(d);
                });
            onMain([style, completion, reply] {
                if (reply) {
                    // Creates a price only when there is a reply to apply, so a failed request
                    // does not leave an empty one behind.
                    if (!style->price()) style->setPrice(ZVPrice::stylePrice());
                    ZVPriceAssembler2().updateStyleEstimatedPriceJson(*style, os::Value(*reply));
                }
                if (completion) completion();
            });
        });
}

// With ZIP 90001, style 101, current options A and B and a tap on B, the text is
// /api/configurator/withOptions?zip=90001&styleid=101&deselected=B&optionid=A&optionid=B&fmt=json.
// The tapped option stays in the optionid list when it is being deselected; a newly selected one
// appears only as "selected".
std::string ZVPricingRepository2::configuratorRequestText(const ZVStyle& style,
                                                          const std::vector<os::Ref<ZVStyleOption>>& currentOptions,
                                                          const ZVStyleOption& selectedOption) const {
    auto value = [](const std::string& text) { return ZCNetworkUtil::encodeQueryValue(text); };
    // Compares addresses, not ids or isEqual: the tapped option must be the very object held in
    // the list, or the tap is sent as a selection.
    bool selected = std::any_of(currentOptions.begin(), currentOptions.end(),
                                [&](const auto& o) { return o.get() == &selectedOption; });
    std::string text = configuratorWithOptionsBaseURL_ + "?zip=" + value(zipCode().value_or("")) +
                       "&styleid=" + style.styleIdString() + (selected ? "&deselected=" : "&selected=") +
                       value(selectedOption.optionId());
    for (const auto& o : currentOptions)
        if (o) text += "&optionid=" + value(o->optionId());
    return text + "&fmt=json";
}

// Error code 1 means the request could not be made, code 2 that no dictionary came back and the
// parser gave no error of its own; network and parser errors are passed on unchanged. The
// completion may be empty, in which case the reply is still applied.
void ZVPricingRepository2::loadOptionConfigurationsCurrentOptionsSelectedOptionCallback(
    const os::Ref<ZVStyle>& style, const std::vector<os::Ref<ZVStyleOption>>& currentOptions,
    const os::Ref<ZVStyleOption>& selectedOption, ErrorCompletion completion) {
    auto zip = zipCode();
    if (!style || !selectedOption || !style->styleId() || !zip || zip->empty()) {
        if (completion) onMain([completion] { completion(os::Error(kErrorDomain, 1)); });
        return;
    }
    // The text already holds the encoded query, hence no separate parameters. It is built now, so
    // it describes the selection at the time of the tap.
    urlSession_->getDataWithURLParametersCallback(
        configuratorRequestText(*style, currentOptions, *selectedOption), std::nullopt,
        [style, currentOptions, selectedOption, completion](std::optional<os::Data> data, std::optional<os::Error> error) {
            if (error) {
                if (completion) onMain([completion, error] { completion(error); });
                return;
            }
            std::optional<os::Dictionary> reply;
            std::optional<os::Error> parseError;
            if (data)
                ZCJSONUtility::createDictionaryFromDataCallback(data, [&](std::optional<os::Dictionary> d, std::optional<os::Error> e) {
                    reply = std::move(d);
                    parseError = std::move(e);
                });
            if (!reply) {
                // No data, an error status, or JSON that is no dictionary: the caller still hears back.
                auto e = parseError ? parseError : std::optional<os::Error>(os::Error(kErrorDomain, 2));
                if (completion) onMain([completion, e] { completion(e); });
                return;
            }
            // The options model is looked up when the reply is applied, not when the request was
            // sent. A style without one is left unchanged, its price included, and the caller
            // still gets no error.
            onMain([style, selectedOption, completion, reply] {
                if (auto options = style->options())
                    ZVStyleOptionAssembler::newInstance()->updateStyleOptionsStyleCurrentOptionsSelectedOption(
                        os::Value(*reply), *style, options, selectedOption);
                if (completion) completion(std::nullopt);
            });
        });
}
