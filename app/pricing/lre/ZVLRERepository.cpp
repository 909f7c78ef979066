/*
 * Loads the ownership-cost estimate of a style for the user's ZIP code and attaches it to the
 * style. Requests that are not needed or not possible finish at once; the others go to the
 * network, are parsed in the reply handler and finish on the main queue. The callback's flag is
 * true only when no data came back.
 */
#include "app/pricing/lre/ZVLRERepository.h"

#include "app/core/ZCJSONUtility.h"
#include "app/core/ZCNetworkUtil.h"
#include "app/pricing/lre/ZVLREAssembler.h"
#include "app/vehicles/catalogue/PublicationState.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/vehicles/styles/ZVStyle.h"
#include "app/vehicles/catalogue/ZVVehicleRepository.h"
#include "os/runtime/DispatchQueue.h"

ZVLRERepository::ZVLRERepository() : urlSession_(ZCSessionNetwork::newInstance()) {}

void ZVLRERepository::loadLREForStyleCallback(const os::Ref<ZVStyle>& style, Callback callback) {
    // Drops the failure flag, so these callers learn only that loading has ended.
    loadLREForStyleForceLoadCallback(style, false, [callback = std::move(callback)](bool) {
        if (callback) callback();
    });
}

void ZVLRERepository::loadLREForStyleForceLoadCallback(const os::Ref<ZVStyle>& style, bool forceLoad,
                                                       LoadCallback callback) {
    auto finish = [callback](bool failed = false) {
        if (callback) callback(failed);
    };
    std::optional<std::string> zip;
    if (auto location = ZVLocationService::sharedInstance()->userLocation()) zip = location->zipCode();
    // An estimate already present is kept unless a reload is forced. This and the next return run
    // the callback on the caller's thread, before the method returns, and report no failure.
    if (!style || (style->hasLRE() && !forceLoad)) return finish();
    if (!zip || zip->empty() || style->isCPO() || !style->styleId()) return finish();

    // Style 1234 in ZIP 98101 adds "1234/98101" to the base URL.
    std::string path = lreBaseURL_ + std::to_string(*style->styleId()) + "/" + ZCNetworkUtil::encodePathSegment(*zip);
    os::Dictionary params;
    // The parameter is left out when the state has no text form.
    if (auto ps = publicationStateToString(style->selectedPublicationState())) params.set("ps", os::Value(*ps));
    urlSession_->getDataWithURLParametersCallback(
        path, params, [style, finish](std::optional<os::Data> data, std::optional<os::Error>) {
            if (!data) {
                os::DispatchQueue::main()->async([finish] { finish(true); });
                return;
            }
            // Filled through a reference by the parsing callback, which must therefore run before
            // the call below returns.
            os::Ref<ZVStyleLRE> lre;
            ZCJSONUtility::createDictionaryFromDataCallback(data, [&](std::optional<os::Dictionary> d, std::optional<os::Error>) {
                if (!d) return;
                os::Value reply(std::move(*d));
                lre = ZVLREAssembler::sharedInstance()->createStyleLRE(&reply, style);
            });
            // The style is read by the screens: the estimate is attached on the main queue.
            os::DispatchQueue::main()->async([style, lre, finish] {
                // A body that does not parse leaves the style's earlier estimate in place, and the
                // callback still gets false.
                if (lre) style->setLre(lre);
                // Comes after the estimate is attached, so that a recent vehicle's saved copy can
                // include it.
                ZVVehicleRepository::sharedInstance()->saveRecentVehicles();
                finish(false);
            });
        });
}
