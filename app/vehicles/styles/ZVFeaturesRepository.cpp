/*
 * Fetches style features through the download delegate and parses them with ZVStyleAssembler. One
 * route takes a style: if it has no features yet, they are requested, parsed and attached to it on
 * the main queue, and the recent vehicles are saved. The other takes a bare style id and hands the
 * parsed features to its callback without storing them. Both use the same request path.
 */
#include "app/vehicles/styles/ZVFeaturesRepository.h"

#include "app/core/ZCNetworkConfiguration.h"
#include "app/core/ZCNetworkUtil.h"
#include "app/vehicles/styles/ZVStyle.h"
#include "app/vehicles/styles/ZVStyleAssembler.h"
#include "app/vehicles/catalogue/ZVVehicleRepository.h"
#include "os/base/Log.h"
#include "os/base/Singleton.h"
#include "os/runtime/DispatchQueue.h"

ZVFeaturesRepository::ZVFeaturesRepository()
    : downloadDelegate_(ZCDownloadDelegate::sharedInstanceWithBaseURL(ZCNetworkConfiguration::baseUrlString())) {}

os::Ref<ZVFeaturesRepository> ZVFeaturesRepository::sharedInstance() {
    return os::sharedSingleton<ZVFeaturesRepository>();
}

std::string ZVFeaturesRepository::pathForStyleId(const std::string& styleId) {
    return "/mobilerest/mobile-rest-styleinfo/" + ZCNetworkUtil::encodePathSegment(styleId) + "/features";
}

void ZVFeaturesRepository::loadFeaturesForStyleWithCallbackAndCancellationKey(const os::Ref<ZVStyle>& style,
                                                                              Callback callback,
                                                                              ZCDownloadDelegate::Key key) {
    if (!callback) {
        os::log(os::LogLevel::Warn, "*** Warning, loadFeaturesForStyle: requires a callback");
        return;
    }
    if (!style) return;
    if (style->hasFeatures()) {
        // Queued instead of called directly, so the callback arrives the same way whether or not a
        // download was needed.
        os::DispatchQueue::main()->async(callback);
        return;
    }
    // Captured by the handler together with the style, so both stay alive until the answer
    // arrives.
    auto self = this->self<ZVFeaturesRepository>();
    downloadDelegate_->requestWithPathCallbackAndCancellation(
        pathForStyleId(style->styleIdString()),
        [self, style, callback](const os::Ref<ZCDownloadQueueItem>& item) {
            // On failure the style is left as it was and the callback carries no result, so a
            // caller that must know checks hasFeatures.
            if (!item->isSuccessful()) {
                item->logFailure();
                os::DispatchQueue::main()->async(callback);
                return;
            }
            self->loadedFeaturesForStyleWithCallback(item->jsonObjectValue(), style, callback);
        },
        key);
}

void ZVFeaturesRepository::loadedFeaturesForStyleWithCallback(const os::Value& dictionary, const os::Ref<ZVStyle>& style,
                                                              Callback callback) {
    // createFeatures returns an object even for an unusable dictionary, so after a successful
    // answer hasFeatures is true and later loads skip the download.
    auto features = ZVStyleAssembler::sharedInstance()->createFeatures(&dictionary);
    // Attached on the main queue, where screens read the style, before the callback.
    os::DispatchQueue::main()->async([style, features, callback] {
        style->setFeatures(features);
        // Comes after setFeatures so that the save finds the new features on the style.
        ZVVehicleRepository::sharedInstance()->saveRecentVehicles();
        if (callback) callback();
    });
}

void ZVFeaturesRepository::findByStyleIdCallbackCancellationKey(std::int64_t styleId, FeaturesCallback callback,
                                                                ZCDownloadDelegate::Key key) {
    if (!callback) return;
    downloadDelegate_->requestWithPathCallbackAndCancellation(
        pathForStyleId(std::to_string(styleId)),
        [callback](const os::Ref<ZCDownloadQueueItem>& item) {
            if (!item->isSuccessful()) {
                item->logFailure();
                // false tells a failed download apart from an answer without features, which
                // arrives as true with an empty object.
                os::DispatchQueue::main()->async([callback] { callback(false, nullptr); });
                return;
            }
            os::Value value = item->jsonObjectValue();
            auto features = ZVStyleAssembler::sharedInstance()->createFeatures(&value);
            os::DispatchQueue::main()->async([callback, features] { callback(true, features); });
        },
        key);
}
