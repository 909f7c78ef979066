/*
 * Fetches style configurations and prices, and writes each usable reply into the ZVStyle that the
 * caller passed in. Both loaders follow one path: check the arguments, build a path and query from
 * the style's kind, send through the shared download delegate, then hop to the main queue, where
 * the assemblers change the style before the completion runs. Configuration requests rely on the
 * download item's cancellation flags. Price requests also carry a number kept in a mutex-guarded
 * map, which startPriceRequest writes and finishPriceRequest checks, so an outdated reply cannot
 * overwrite a newer one.
 */
#include "app/pricing/ZVGRPCondition.h"
#include "app/pricing/ZVPricingRepository.h"

#include "app/core/ZCJSONUtility.h"
#include "app/core/ZCNetworkConfiguration.h"
#include "app/core/ZCNetworkUtil.h"
#include "app/pricing/ZVCPOBenefitAssembler.h"
#include "app/pricing/ZVPriceAssembler.h"
#include "app/pricing/ZVStyleOptionAssembler.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/vehicles/styles/ZVStyle.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/catalogue/ZVVehicleRepository.h"
#include "os/base/Log.h"
#include "os/base/Singleton.h"
#include "os/runtime/DispatchQueue.h"

namespace {

// Read afresh on each call, so a request keeps the ZIP code it was built with even if the location
// changes before the reply.
std::optional<std::string> zipCode() {
    return ZVLocationService::sharedInstance()->currentLocation()->zipCode();
}

void onMain(std::function<void()> block) { os::DispatchQueue::main()->async(std::move(block)); }

}  // namespace

ZVPricingRepository::ZVPricingRepository()
    : downloadDelegate_(ZCDownloadDelegate::sharedInstanceWithBaseURL(ZCNetworkConfiguration::baseUrlString())) {}

os::Ref<ZVPricingRepository> ZVPricingRepository::sharedInstance() { return os::sharedSingleton<ZVPricingRepository>(); }

void ZVPricingRepository::loadStyleConfigWithCallbackAndCancellationKey(const os::Ref<ZVStyle>& style,
                                                                       Completion completion,
                                                                       ZCDownloadDelegate::Key key) {
    if (!completion) {
        os::log(os::LogLevel::Error, "**** FATAL ZVUsedPricingRepository.loadStyleConfig REQUIRES a callback");
        return;
    }
    if (!style) return;
    // This path completes synchronously on the caller's thread, unlike the others, which queue the
    // completion; callers must cope with being called back before this method returns.
    if (style->isConfigured()) {
        completion();
        return;
    }
    std::string id = ZCNetworkUtil::encodePathSegment(style->styleIdString());
    std::string path;
    if (style->isNew()) {
        path = "/mobilerest/api/vehicle/styleconfig/" + id;
    } else {
        // The ZIP code is a path segment here, so without one no valid path can be built. A new
        // style's configuration does not depend on it.
        auto zip = zipCode();
        if (!zip || zip->empty()) {
            onMain(completion);
            return;
        }
        path = "/mobilerest/mobile-rest-usedappraisal/styleconfig/" + id + "/" + ZCNetworkUtil::encodePathSegment(*zip);
    }
    os::Dictionary query{{"fmt", "json"}};
    if (style->isCPO()) query.set("ps", os::Value("CPO"));
    downloadDelegate_->requestWithPathParamsCallbackAndCancellation(
        path, query,
        [style, completion](const os::Ref<ZCDownloadQueueItem>& item) {
            // A cancelled download ends silently: the style stays as it was and the completion is
            // not run.
            if (item->cancelled() || item->cancelledInCallbackPhase()) return;
            if (!item->isSuccessful()) {
                item->logFailure();
                onMain(completion);
                return;
            }
            auto d = item->jsonDictionary();
            // A successful reply that holds no JSON dictionary leaves this empty. The block below
            // still runs, so the style gets a default price and the caller hears back.
            std::optional<os::Value> reply;
            if (d) reply = os::Value(std::move(*d));
            // The item is captured as well, so that a cancellation made while this block waits in
            // the queue can still be seen.
            onMain([style, completion, reply, item] {
                auto options = ZVStyleOptionAssembler::newInstance();
                const os::Value* r = reply ? &*reply : nullptr;
                if (style->isNew()) {
                    options->updateStyleOptionsJson(style, r);
                } else if (style->isUsed()) {
                    options->updateStyleUsedOptionsJson(style, r);
                } else if (style->isCPO()) {
                    if (auto vehicle = style->vehicle())
                        vehicle->setCpoBenefits(ZVCPOBenefitAssembler::sharedInstance()->createCPOBenefitsFromStyleConfig(r));
                }
                auto price = r ? ZVPriceAssembler::sharedInstance()->createPriceWithConfigurationDtoAndStyleId(
                                     *r, style->styleIdString())
                               : nullptr;
                // Replaces whatever price the style had; the fallback leaves it with a price
                // object even when the reply yields none.
                style->setPrice(price ? price : ZVPrice::stylePrice());
                // Checked after the style was updated: a late cancellation withholds the
                // completion but does not undo the new options and price.
                if (item->cancelledInCallbackPhase()) return;
                completion();
            });
        },
        key);
}

void ZVPricingRepository::calculateGRPWithCallbackAndCancellationKey(const os::Ref<ZVStyle>& style, Completion completion,
                                                                    ZCDownloadDelegate::Key) {
    if (!completion) {
        os::log(os::LogLevel::Error, "**** FATAL ZVUsedPricingRepository.calculateGRP:withCallback: REQUIRES a callback");
        return;
    }
    if (!style) return;
    // The number is taken before the ZIP check, so even a call that sends nothing outdates earlier
    // ones. With request 4 in flight, this call stores 5 and removes it again below; reply 4 then
    // finds no entry and is dropped.
    const std::uint64_t number = startPriceRequest(style.get());
    auto zip = zipCode();
    if (!zip || zip->empty()) {
        os::log(os::LogLevel::Error, "!!No zipcode detected to make pricing call.");
        finishPriceRequest(style.get(), number);
        onMain(completion);
        return;
    }
    os::Dictionary query{{"zip", *zip}, {"fmt", "json"}};
    if (style->styleId()) query.set("styleid", os::Value(*style->styleId()));
    if (auto options = style->options()) {
        if (auto colour = options->selectedExteriorColorId()) query.set("colorid", os::Value(*colour));
        auto ids = options->selectedOptionIds();
        if (!ids.empty()) {
            os::Array list;
            for (const auto& id : ids) list.push_back(os::Value(id));
            query.set("optionid", os::Value(std::move(list)));
        }
    }
    // Mileage and condition describe a vehicle that has been driven, so they are left out for a
    // new style; for the others each is sent only if known.
    if (!style->isNew()) {
        if (auto mileage = ZCJSONUtility::integerFromDouble(style->mileage())) query.set("mileage", os::Value(*mileage));
        if (auto condition = style->condition()) query.set("condition", os::Value(condition->conditionId()));
    }
    std::string path = style->isNew()    ? "/api/grp/grpservice/calculatenewgrp"
                       : style->isUsed() ? "/api/grp/grpservice/calculateusedgrp"
                                         : "/api/grp/grpservice/findcertifiedpriceforstyle";
    // Fixed when the request is made, so the reply is read in the format of the service that was
    // asked.
    bool certified = style->isCPO();
    // Weak, so a pending request does not keep the repository alive. If it is gone by then, the
    // number check is skipped and the reply is still applied.
    os::Weak<ZVPricingRepository> weak = self<ZVPricingRepository>();
    downloadDelegate_->requestWithPathParamsAndCallback(path, query, [weak, style, completion, certified, number](const os::Ref<ZCDownloadQueueItem>& item) {
        if (item->cancelledInCallbackPhase()) return;
        if (!item->isSuccessful()) {
            item->logFailure();
            // Failures pass the same check as successes: a failed older request must not complete
            // while a newer one is pending.
            onMain([weak, style, completion, number] {
                auto repository = weak.lock();
                if (repository && !repository->finishPriceRequest(style.get(), number)) return;
                completion();
            });
            return;
        }
        // The certified price service's reply goes to its assembler as raw text, the other two as
        // a parsed dictionary. The main-queue block holds the body, so the string_view made there
        // has bytes to point to.
        os::Data body = item->data();
        std::optional<os::Value> reply;
        if (!certified)
            if (auto d = item->jsonDictionary()) reply = os::Value(std::move(*d));
        onMain([weak, style, completion, certified, body, reply, number] {
            auto repository = weak.lock();
            // Checked on the main queue rather than on arrival, so a request started while this
            // block was waiting also outdates the reply.
            if (repository && !repository->finishPriceRequest(style.get(), number)) return;
            // The assemblers below take the price by reference and update it in place, so one must
            // exist first.
            if (!style->price()) style->setPrice(ZVPrice::stylePrice());
            auto prices = ZVPriceAssembler::sharedInstance();
            if (certified) prices->updatePriceWithCPO(*style->price(), std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
            else prices->udpatePriceWithConfiguredPrice(*style->price(), reply ? *reply : os::Value());
            // Comes after the price update, so that what is saved can include the new price.
            ZVVehicleRepository::sharedInstance()->saveRecentVehicles();
            completion();
        });
    });
}

// One counter serves all styles, so a number is not reused for another request. The style's
// address is only a map key and is not dereferenced; the request's callback holds a reference to
// the style, which keeps that address from passing to another style meanwhile.
std::uint64_t ZVPricingRepository::startPriceRequest(const ZVStyle* style) {
    std::lock_guard lock(priceRequestsMutex_);
    const std::uint64_t number = ++priceRequestCount_;
    latestPriceRequest_[style] = number;
    return number;
}

// With requests 7 and 8 sent for one style, 7 finds 8 stored and gets false, leaving the entry
// alone; 8 matches, is erased and gets true. If 8 comes back first, 7 finds no entry and also gets
// false.
bool ZVPricingRepository::finishPriceRequest(const ZVStyle* style, std::uint64_t number) {
    std::lock_guard lock(priceRequestsMutex_);
    auto found = latestPriceRequest_.find(style);
    if (found == latestPriceRequest_.end() || found->second != number) return false;
    latestPriceRequest_.erase(found);
    return true;
}
