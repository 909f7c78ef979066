/*
 * Fetches the offers for a style and the current ZIP code, and hands the caller parsed groups. The
 * reply is parsed inside the download callback, and only the finished result is sent to the main
 * queue.
 */
#include "app/pricing/ZVIncentivesRepository.h"

#include "app/core/ZCNetworkConfiguration.h"
#include "app/core/ZCNetworkUtil.h"
#include "app/pricing/ZVIncentivesAssembler.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "os/base/Log.h"
#include "os/base/Singleton.h"
#include "os/runtime/DispatchQueue.h"

ZVIncentivesRepository::ZVIncentivesRepository()
    : downloadDelegate_(ZCDownloadDelegate::sharedInstanceWithBaseURL(ZCNetworkConfiguration::baseUrlString())) {}

os::Ref<ZVIncentivesRepository> ZVIncentivesRepository::sharedInstance() {
    return os::sharedSingleton<ZVIncentivesRepository>();
}

void ZVIncentivesRepository::loadIncentivesForStyleWithCallbackAndCancellationKey(
    const std::optional<std::string>& styleId, Completion completion, ZCDownloadDelegate::Key key) {
    if (!completion) {
        os::log(os::LogLevel::Error, "**** FATAL ZVIncentivesRepository.loadIncentivesForStyle REQUIRES a callback");
        return;
    }
    // The ZIP code is read at call time, so a later change of location does not affect a request
    // already made.
    auto zip = ZVLocationService::sharedInstance()->currentLocation()->zipCode();
    if (!styleId || styleId->empty() || !zip || zip->empty()) {
        completion(false, nullptr);
        return;
    }
    // Both values are encoded as path segments so that a character such as "/" in them cannot
    // change the path.
    std::string path = "/mobilerest/mobile-rest-incentives/" + ZCNetworkUtil::encodePathSegment(*styleId) + "/" +
                       ZCNetworkUtil::encodePathSegment(*zip);
    downloadDelegate_->requestWithPathCallbackAndCancellation(
        path,
        [completion](const os::Ref<ZCDownloadQueueItem>& item) {
            if (!item->isSuccessful()) {
                os::DispatchQueue::main()->async([completion] { completion(false, nullptr); });
                return;
            }
            os::Value reply = item->jsonObjectValue();
            // Success reports the download alone: a reply that is no dictionary gives true with
            // nullptr, so callers must check the groups too.
            auto groups = ZVIncentivesAssembler::sharedInstance()->createIncentives(&reply);
            os::DispatchQueue::main()->async([completion, groups] { completion(true, groups); });
        },
        key);
}
