/*
 * Sends the price requests for a style and writes the replies into that style's own price record.
 * Both calls read the ZIP code first and go to the callback without a request if it or the style
 * id is missing. A reply handler only pulls out plain values and posts a main-queue block that
 * writes them. A certified style needs two requests in a row, and only the end of the second
 * reaches the caller. The shared instance is made on first use under a mutex and can be swapped.
 */
#include "app/overview/ZVOverviewPriceRequests.h"

#include <mutex>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/core/ZCDownloadQueueItem.h"
#include "app/pricing/ZVGRPCondition.h"
#include "app/pricing/ZVPrice.h"
#include "app/pricing/ZVPriceAssembler.h"
#include "app/vehicles/ZVLocation.h"
#include "app/vehicles/ZVLocationService.h"
#include "app/vehicles/ZVVehicle.h"
#include "os/runtime/DispatchQueue.h"

namespace {

std::mutex sharedMutex;
std::shared_ptr<ZVOverviewPricing>& sharedSlot() {
    static std::shared_ptr<ZVOverviewPricing> slot;
    return slot;
}

// The user's own location comes first, with ZVLocation's shared instance as the substitute. The
// result is empty when the location used has no ZIP code.
std::optional<std::string> zip() {
    auto location = ZVLocationService::sharedInstance()->userLocation();
    if (!location) location = ZVLocation::sharedInstance();
    return location->zipCode();
}

void onMain(std::function<void()> block) { os::DispatchQueue::main()->async(std::move(block)); }

// Creates the price record on first need. The style must not be null, and the calls come from
// main-queue blocks, so two replies cannot each create a record at the same time.
os::Ref<ZVPrice> priceOf(const os::Ref<ZVStyle>& style) {
    if (!style->price()) style->setPrice(ZVPrice::stylePrice());
    return style->price();
}

}  // namespace

std::shared_ptr<ZVOverviewPricing> ZVOverviewPricing::shared() {
    std::lock_guard lock(sharedMutex);
    // The default is made only while the slot is empty, so setShared(nullptr) makes the next call
    // here create a new one.
    if (!sharedSlot()) sharedSlot() = std::make_shared<ZVOverviewPriceRequests>();
    return sharedSlot();
}

void ZVOverviewPricing::setShared(std::shared_ptr<ZVOverviewPricing> pricing) {
    std::lock_guard lock(sharedMutex);
    sharedSlot() = std::move(pricing);
}

ZVOverviewPriceRequests::ZVOverviewPriceRequests()
    : downloadDelegate_(ZCDownloadDelegate::sharedInstanceWithBaseURL(ZCNetworkConfiguration::baseUrlString())) {}

// State 0 asks for the new price and any other state for the used one; state 2 alone adds the
// certified request. A style without a vehicle counts as state 0.
void ZVOverviewPriceRequests::calculateGRPWithCallbackAndCancellationKey(const os::Ref<ZVStyle>& style,
                                                                         Callback callback, ZCDownloadDelegate::Key key) {
    auto zipCode = zip();
    if (!style || !style->styleId() || !zipCode) {
        // Even this early exit posts the callback, so the caller does not get it in the middle of
        // its own call.
        onMain([callback] { if (callback) callback(); });
        return;
    }
    auto vehicle = style->vehicle();
    int state = vehicle ? vehicle->publicationState() : 0;
    os::Dictionary params;
    params.set("zip", os::Value(*zipCode));
    params.set("fmt", os::Value("json"));
    params.set("styleid", os::Value(style->styleIdString()));
    if (state != 0) {
        // A used request carries both fields whatever the style knows: 30000 stands in for an
        // unknown mileage and "CLEAN" for a missing condition.
        params.set("mileage", os::Value(static_cast<std::int64_t>(style->mileage().value_or(30000))));
        auto condition = style->condition();
        params.set("condition", os::Value(condition ? condition->conditionId() : std::string("CLEAN")));
    }
    const char* path = state == 0 ? "/api/grp/grpservice/calculatenewgrp" : "/api/grp/grpservice/calculateusedgrp";
    // A local copy lets the reply handler hold the delegate instead of `this`, which setShared may
    // release while the request is running.
    auto delegate = downloadDelegate_;
    bool certified = state == 2;
    downloadDelegate_->requestWithPathParamsCallbackAndCancellation(
        path, params,
        [style, callback, delegate, params, certified, key](const os::Ref<ZCDownloadQueueItem>& item) {
            // This stays empty after a failed request or a reply that is not a dictionary, and the
            // price record is then left alone.
            std::optional<os::Value> reply;
            if (item->isSuccessful())
                if (auto d = item->jsonDictionary()) reply = os::Value(std::move(*d));
            // The write is posted before anything else. The main queue runs blocks in order, so
            // the callback posted below finds the price already stored.
            onMain([style, reply] {
                if (reply) ZVPriceAssembler::sharedInstance()->udpatePriceWithConfiguredPrice(*priceOf(style), *reply);
            });
            if (!certified) {
                onMain([callback] { if (callback) callback(); });
                return;
            }
            // The second request reuses the same parameters and key and goes out even if the first
            // one failed. The callback of a certified style therefore waits for both.
            delegate->requestWithPathParamsCallbackAndCancellation(
                "/api/grp/grpservice/findcertifiedpriceforstyle", params,
                [style, callback](const os::Ref<ZCDownloadQueueItem>& cpo) {
                    std::optional<std::string> text;
                    if (cpo->isSuccessful()) {
                        auto data = cpo->data();
                        text = std::string(data.begin(), data.end());
                    }
                    onMain([style, callback, text] {
                        if (text) ZVPriceAssembler::sharedInstance()->updatePriceWithCPO(*priceOf(style), *text);
                        if (callback) callback();
                    });
                },
                key);
        },
        key);
}

void ZVOverviewPriceRequests::loadEstimatedDealAnchorPriceFromStyle(const os::Ref<ZVStyle>& style, Callback callback) {
    auto zipCode = zip();
    if (!style || !style->styleId() || !zipCode) {
        onMain([callback] { if (callback) callback(); });
        return;
    }
    os::Dictionary params;
    params.set("zip", os::Value(*zipCode));
    std::string path = "/api/inventory-pricing/v1/style/" + style->styleIdString() + "/estimatedPrice/";
    downloadDelegate_->requestWithPathParamsAndCallback(path, params, [style, callback](const os::Ref<ZCDownloadQueueItem>& item) {
        std::optional<os::Dictionary> reply;
        if (item->isSuccessful()) reply = item->jsonDictionary();
        onMain([style, callback, reply] {
            if (reply) {
                auto price = priceOf(style);
                // Only numbers are taken; anything else keeps the earlier value.
                if (auto* v = reply->find("estimatedPrice"); v && v->isNumber()) price->setEstimatedDealAnchorPrice(v->number());
                if (auto* v = reply->find("estimatedSavings"); v && v->isNumber()) price->setEstimatedDealAnchorSavings(v->number());
            }
            // This runs after a failure too, so the caller has to look into the price record to
            // learn whether a figure came.
            if (callback) callback();
        });
    });
}
