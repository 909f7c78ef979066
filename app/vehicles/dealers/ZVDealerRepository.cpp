/*
 * Builds queries for the dealer API, sends them through one shared download delegate and hands
 * each successful body to ZVFindADealerAssembler, which fills the caller's ZVDealerList or
 * ZVDealer. The reply closure captures the list, vehicle or dealer, so that object lives until the
 * reply has been handled. Replies move to the main queue before a record is changed or a callback
 * runs. The paged loads use the list's currentPage as their guard and refuse a page that is not
 * beyond it. List queries read the ZIP code from ZVLocationService at the time of the call.
 */
#include "app/vehicles/dealers/ZVDealerRepository.h"

#include "app/core/ZCNetworkConfiguration.h"
#include "app/core/ZCNetworkUtil.h"
#include "app/vehicles/catalogue/PublicationState.h"
#include "app/vehicles/dealers/ZVFindADealerAssembler.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "os/base/Log.h"
#include "os/base/Singleton.h"
#include "os/runtime/DispatchQueue.h"

namespace {

void onMain(std::function<void()> block) { os::DispatchQueue::main()->async(std::move(block)); }

// A reply without a JSON dictionary becomes an empty dictionary, not an error. The assembler then
// finds no "resultsList", sets the total to 0, and the caller still hears success.
os::Value bodyOf(const os::Ref<ZCDownloadQueueItem>& item) {
    auto d = item->jsonDictionary();
    return d ? os::Value(std::move(*d)) : os::Value(os::Dictionary{});
}

// Queues the failure on the main queue instead of calling back inline. The callback must not be
// empty, since calling an empty std::function throws; callers with an optional callback test it
// first.
void fail(const ZVDealerRepository::ListCallback& callback) {
    onMain([callback] { callback(false, nullptr); });
}

}  // namespace

// The base URL is read once, here, so this repository keeps the delegate for the URL that was in
// force at its construction.
ZVDealerRepository::ZVDealerRepository()
    : downloadDelegate_(ZCDownloadDelegate::sharedInstanceWithBaseURL(ZCNetworkConfiguration::baseUrlString())) {}

os::Ref<ZVDealerRepository> ZVDealerRepository::sharedInstance() { return os::sharedSingleton<ZVDealerRepository>(); }

// The callers treat a missing ZIP code differently: the load by make fails without one, the load
// by parameters drops the key and goes on, and the vehicle query leaves it out.
std::optional<std::string> ZVDealerRepository::zipCode() {
    return ZVLocationService::sharedInstance()->currentLocation()->zipCode();
}

// The location service may have no settings of its own; the shared settings object then supplies
// the radius.
std::int32_t ZVDealerRepository::settingsRadius() {
    auto settings = ZVLocationService::sharedInstance()->locationSettings();
    if (!settings) settings = ZVLocationSettings::sharedInstance();
    return settings->searchRadius();
}

// Codes 0 to 4 give one text. The default gives an array, so that dealers are ordered by tier
// first and by distance within a tier.
os::Value ZVDealerRepository::dealerSortOrderToString(std::int32_t sortOrder) {
    switch (sortOrder) {
        case 0: return os::Value("distance:asc");
        case 1: return os::Value("dealername:asc");
        case 2: return os::Value("dealername:desc");
        case 3: return os::Value("rating:desc");
        case 4: return os::Value("rating:asc");
        default: return os::Value(os::Array{os::Value("dealer_tier:desc"), os::Value("distance:asc")});
    }
}

// Takes the page on the list before the request goes out and gives it back if no page arrives. The
// list is read and set on the calling thread here, while the reply works on it in the main queue.
void ZVDealerRepository::loadDealersForMakeWithInventoryTypeDealerListPageNumberPageSizeCallbackAndCancellationKey(
    const std::optional<std::string>& make, std::int32_t inventoryType, const os::Ref<ZVDealerList>& dealerList,
    std::int32_t pageNumber, std::int32_t pageSize, ListCallback callback, Key key) {
    if (!callback) {
        os::log(os::LogLevel::Warn, "**** Warning loadDealersForMake requires a callback.");
        return;
    }
    if (!make || make->empty() || !dealerList) {
        // Nothing to ask for; the caller still hears back so that its waiting state ends.
        fail(callback);
        return;
    }
    // A list at page 2 refuses pages 1 and 2 and accepts 3 or higher, so a page already loaded or
    // under way is not added twice.
    if (dealerList->currentPage() >= pageNumber) {
        fail(callback);
        return;
    }
    std::int32_t previousPage = dealerList->currentPage();
    // Setting the page before sending makes a second call for the same page fail at the check
    // above while this one is still waiting. With the list at 1 and page 2 asked for, the list
    // reads 2 during the request and goes back to 1 on failure.
    dealerList->setCurrentPage(pageNumber);
    os::Dictionary query{{"make", os::Value(*make)}, {"type", os::Value(inventoryTypeToString(inventoryType))}};
    auto zip = zipCode();
    if (!zip || zip->empty()) {
        // The page may be asked for again once a ZIP code is in force.
        dealerList->setCurrentPage(previousPage);
        fail(callback);
        return;
    }
    query.set("zipcode", os::Value(*zip));
    query.set("radius", os::Value(settingsRadius()));
    query.set("pagenumber", os::Value(pageNumber));
    query.set("pagesize", os::Value(pageSize));
    query.set("matchGeoDealers", os::Value("true"));
    query.set("zvdirectOnly", os::Value("true"));
    query.set("sort", dealerSortOrderToString(dealerList->sortOrder()));
    downloadDelegate_->requestWithPathParamsCallbackAndCancellation(
        kDealerListPath, query,
        [dealerList, make, callback, previousPage, pageNumber](const os::Ref<ZCDownloadQueueItem>& item) {
            if (!item->isSuccessful()) {
                onMain([dealerList, callback, previousPage, pageNumber] {
                    // Rolls back only if the list still stands at this request's page. If page 3
                    // was asked for while page 2 was pending, a failure of page 2 leaves the 3
                    // alone.
                    if (dealerList->currentPage() == pageNumber) dealerList->setCurrentPage(previousPage);
                    callback(false, nullptr);
                });
                return;
            }
            os::Value body = bodyOf(item);
            onMain([dealerList, make, callback, body = std::move(body)] {
                ZVFindADealerAssembler::sharedInstance()->updateDealerListWithDtoAndMakeIgnoreUsed(*dealerList, body,
                                                                                                  make, false);
                callback(true, dealerList);
            });
        },
        key);
}

// Takes the radius from the settings at the time of the call; all checks are left to the longer
// overload.
void ZVDealerRepository::loadDealersForParamsWithInventoryTypeDealerListPageNumberPageSizeCallbackAndCancellationKey(
    const std::optional<os::Dictionary>& params, std::int32_t inventoryType, const os::Ref<ZVDealerList>& dealerList,
    std::int32_t pageNumber, std::int32_t pageSize, ListCallback callback, Key key) {
    loadDealersForParamsWithInventoryTypeDealerListSearchRadiusPageNumberPageSizeCallbackAndCancellationKey(
        params, inventoryType, dealerList, settingsRadius(), pageNumber, pageSize, std::move(callback), std::move(key));
}

// Unlike the load by make, this one moves the list's page on only when a reply succeeds, so a
// failure has nothing to undo. A missing "make" in the parameters is allowed.
void ZVDealerRepository::loadDealersForParamsWithInventoryTypeDealerListSearchRadiusPageNumberPageSizeCallbackAndCancellationKey(
    const std::optional<os::Dictionary>& params, std::int32_t inventoryType, const os::Ref<ZVDealerList>& dealerList,
    std::int32_t searchRadius, std::int32_t pageNumber, std::int32_t pageSize, ListCallback callback, Key key) {
    if (!callback) {
        os::log(os::LogLevel::Warn, "**** Warning loadDealersForMake requires a callback.");
        return;
    }
    if (!params || !dealerList) {
        fail(callback);
        return;
    }
    if (dealerList->currentPage() >= pageNumber) {
        fail(callback);
        return;
    }
    // Works on a copy, so the caller's dictionary stays as it was. The keys set below replace
    // entries of the same name, while other entries go to the server untouched.
    os::Dictionary query = *params;
    query.set("type", os::Value(inventoryTypeToString(inventoryType)));
    // A "zipcode" given by the caller is never sent: it is replaced by the one in force, or
    // removed when there is none.
    if (auto zip = zipCode()) query.set("zipcode", os::Value(*zip));
    else query.remove("zipcode");
    query.set("radius", os::Value(searchRadius));
    query.set("pagenumber", os::Value(pageNumber));
    query.set("pagesize", os::Value(pageSize));
    query.set("matchGeoDealers", os::Value("true"));
    query.set("zvdirectOnly", os::Value("true"));
    query.set("sort", dealerSortOrderToString(dealerList->sortOrder()));
    std::optional<std::string> make;
    // The make stays nullopt when the entry is absent or is not text. It is needed again in the
    // reply, as the make given to "Used" entries.
    if (const os::Value* m = params->find("make"); m && m->text()) make = *m->text();
    downloadDelegate_->requestWithPathParamsCallbackAndCancellation(
        kDealerListPath, query,
        [dealerList, make, callback, pageNumber](const os::Ref<ZCDownloadQueueItem>& item) {
            if (!item->isSuccessful()) {
                fail(callback);
                return;
            }
            os::Value body = bodyOf(item);
            onMain([dealerList, make, callback, pageNumber, body = std::move(body)] {
                // The list's page changes together with its contents, on the main queue and only
                // after success.
                dealerList->setCurrentPage(pageNumber);
                ZVFindADealerAssembler::sharedInstance()->updateDealerListWithDtoAndMakeIgnoreUsed(*dealerList, body,
                                                                                                  make, true);
                callback(true, dealerList);
            });
        },
        key);
}

// Does more than build a query: it gives the vehicle a dealer list if it has none and sets that
// list's page. The result is nullopt only for a null vehicle.
std::optional<os::Dictionary> ZVDealerRepository::paramsForDealersWithVehiclePageNumberPageSize(
    const os::Ref<ZVVehicle>& vehicle, std::int32_t pageNumber, std::int32_t pageSize) const {
    if (!vehicle) return std::nullopt;
    // The list must exist before the next line sets its page and before its sort order is read for
    // the query.
    if (!vehicle->dealers()) vehicle->setDealers(ZVDealerList::dealerList());
    vehicle->dealers()->setCurrentPage(pageNumber);
    os::Dictionary query;
    // An absent value adds no key at all, so the server never receives an empty parameter for it.
    auto text = [&](const std::optional<std::string>& v, const char* key) {
        if (v) query.set(key, os::Value(*v));
    };
    text(vehicle->make(), "make");
    text(vehicle->model(), "model");
    text(vehicle->submodelParam(), "submodel");
    if (vehicle->submodelId()) query.set("submodelId", os::Value(*vehicle->submodelId()));
    text(vehicle->submodelName(), "submodelName");
    text(vehicle->year(), "year");
    text(zipCode(), "zipcode");
    query.set("radius", os::Value(settingsRadius()));
    query.set("pagenumber", os::Value(pageNumber));
    query.set("pagesize", os::Value(pageSize));
    query.set("matchGeoDealers", os::Value("true"));
    query.set("sort", dealerSortOrderToString(vehicle->dealers()->sortOrder()));
    return query;
}

// Asks for the first three dealers and replaces the vehicle's list with the reply. The callback is
// optional here. After a failed request the dealers already in the list stay, because clearing
// happens only on success.
void ZVDealerRepository::loadNearestDealersForVehicleCallbackAndCancellationKey(const os::Ref<ZVVehicle>& vehicle,
                                                                                ListCallback callback, Key key) {
    auto query = paramsForDealersWithVehiclePageNumberPageSize(vehicle, 1, 3);
    if (!query) {
        if (callback) fail(callback);
        return;
    }
    // These two overrides must follow the call that built the query, which has already filled in
    // the user's radius and the list's sort order. A settings radius of 50 is still sent as 200.
    query->set("radius", os::Value(200));
    query->set("sort", os::Value("distance:asc"));
    downloadDelegate_->requestWithPathParamsCallbackAndCancellation(
        kDealerListPath, *query,
        [vehicle, callback](const os::Ref<ZCDownloadQueueItem>& item) {
            if (!item->isSuccessful()) {
                if (callback) fail(callback);
                return;
            }
            os::Value body = bodyOf(item);
            onMain([vehicle, callback, body = std::move(body)] {
                // The table shows this reply's dealers only, never those of an earlier ZIP code.
                vehicle->dealers()->clearAllDealers();
                ZVFindADealerAssembler::sharedInstance()->updateDealerListWithDtoAndMakeIgnoreUsed(
                    *vehicle->dealers(), body, vehicle->make(), false);
                if (callback) callback(true, vehicle->dealers());
            });
        },
        key);
}

// Needs a dealer id; without one the callback gets false and nothing is sent. The callback may be
// empty, in which case the dealer is still updated.
void ZVDealerRepository::loadDealerDetailsForDealerAndCallback(const os::Ref<ZVDealer>& dealer, DoneCallback callback) {
    if (!dealer || !dealer->dealerId()) {
        if (callback) onMain([callback] { callback(false); });
        return;
    }
    // The id is encoded as a single path segment because it comes from server text and is joined
    // straight into the path.
    std::string path = "/api/dealer/v2/franchises/" + ZCNetworkUtil::encodePathSegment(dealer->dealerId()->text());
    downloadDelegate_->requestWithPathAndCallback(path, [dealer, callback](const os::Ref<ZCDownloadQueueItem>& item) {
        bool ok = item->isSuccessful();
        // On failure the body stays an empty value and is never read, since the update below
        // depends on ok.
        os::Value body = ok ? bodyOf(item) : os::Value();
        onMain([dealer, callback, ok, body = std::move(body)] {
            if (ok) ZVFindADealerAssembler::sharedInstance()->updateDealerDetailsForDealerWithDto(*dealer, body);
            if (callback) callback(ok);
        });
    });
}

// Looks the dealer up by location id, not by the dealer id that the details request uses, so a
// dealer can have one of the two and fail the other.
void ZVDealerRepository::loadDealerRatingsForForDealerCallbackAndCancellationKey(const os::Ref<ZVDealer>& dealer,
                                                                                 DoneCallback callback, Key key) {
    if (!dealer || !dealer->locationId()) {
        if (callback) onMain([callback] { callback(false); });
        return;
    }
    std::string path = "/api/dealerreviews/v2/dealers/" + ZCNetworkUtil::encodePathSegment(dealer->locationId()->text()) +
                       "/ratings/average";
    downloadDelegate_->requestWithPathCallbackAndCancellation(
        path,
        [dealer, callback](const os::Ref<ZCDownloadQueueItem>& item) {
            bool ok = item->isSuccessful();
            os::Value body = ok ? bodyOf(item) : os::Value();
            onMain([dealer, callback, ok, body = std::move(body)] {
                if (ok) ZVFindADealerAssembler::sharedInstance()->updateDealerRatingForDealerWithDto(*dealer, body);
                if (callback) callback(ok);
            });
        },
        key);
}
