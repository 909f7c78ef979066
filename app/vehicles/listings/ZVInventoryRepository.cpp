/*
 * Loads cars for sale through one download delegate and keeps the shopper's saved listings in step
 * with the account. A load builds parameters, sends them, lets the assembler turn the reply into
 * listings and reports through a callback. Saving and unsaving change savedInventory_ at once and
 * ask the account afterwards; a refusal puts the earlier state back and is announced by
 * notification. Changes made while a refresh or a save is still running are noted by VIN, so that
 * a late answer does not override the shopper. The list and these marks are changed without a
 * lock, so calls that touch them belong on one thread.
 */
#include "app/vehicles/listings/ZVInventoryRepository.h"

#include <algorithm>
#include <set>
#include <mutex>

#include "app/core/DictionaryNilSafe.h"
#include "app/core/ZCDocumentStore.h"
#include "app/core/ZCDownloadDelegate.h"
#include "app/vehicles/catalogue/PublicationState.h"
#include "app/vehicles/account/ZCRemoteUserInventory.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/ZVJSONRead.h"
#include "app/vehicles/location/ZVLocation.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/vehicles/location/ZVLocationSettings.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/listings/ZVVehicleInventoryAssembler.h"
#include "app/vehicles/media/ZVVehicleMediaAssembler.h"
#include "app/vehicles/media/ZVVehicleMediaList.h"
#include "os/base/Algorithm.h"
#include "os/base/Log.h"
#include "os/base/NotificationCenter.h"
#include "os/base/Singleton.h"
#include "os/runtime/DispatchQueue.h"

namespace {

// The block is queued even when the caller is already on the main queue, so a callback sent this
// way does not run inside the call that asked for it.
void onMain(std::function<void()> block) { os::DispatchQueue::main()->async(std::move(block)); }

// The reply of a finished download as a value (an empty dictionary when it is no JSON object).
os::Value replyOf(const os::Ref<ZCDownloadQueueItem>& item) {
    // A failed parse becomes an empty dictionary, so the assemblers get a dictionary in either
    // case. Callers that must tell a bad reply from an empty one look at jsonDictionary
    // themselves, as the on-lot counts do.
    if (auto d = item->jsonDictionary()) return os::Value(std::move(*d));
    return os::Value(os::Dictionary{});
}

std::optional<std::string> userZip() {
    auto location = ZVLocationService::sharedInstance()->userLocation();
    return location ? location->zipCode() : std::nullopt;
}

// Unlike the ZIP, the radius has a default, so a request can always name a range.
std::int32_t userRadius() {
    auto settings = ZVLocationService::sharedInstance()->locationSettings();
    return settings ? settings->searchRadius() : ZVLocationSettings::kDefaultSearchRadius;
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

os::Ref<ZVInventoryRepository> ZVInventoryRepository::sharedInstance() {
    // The factory starts the move of the listings on disk when the shared repository is made, not
    // on later calls. The move finishes asynchronously, so the repository is handed out before its
    // outcome is known.
    return os::sharedSingleton<ZVInventoryRepository>([] {
        auto repository = os::make<ZVInventoryRepository>();
        repository->mergeDiskSavedItemsToRemoteUserSession();
        return repository;
    });
}

// The delegate is picked by the base URL at construction, and a later change of environment does
// not reach this object. The reserve sets capacity only; the list starts empty and may grow past
// 10.
ZVInventoryRepository::ZVInventoryRepository()
    : downloadDelegate_(ZCDownloadDelegate::sharedInstanceWithBaseURL(ZCNetworkConfiguration::baseUrlString())) {
    savedInventory_.reserve(10);
}

std::string ZVInventoryRepository::vehicleInventoryTypeToString(std::int32_t code) { return inventoryTypeToString(code); }

std::string ZVInventoryRepository::sortOrderToString(std::uint32_t code) {
    // The request texts of codes 0 to 6; the tablet pages track any other code as the premier order.
    return code <= 6 ? inventorySortOrderString(code) : "premier|desc,price|asc";
}

// ---- Legacy saved listings ----

void ZVInventoryRepository::mergeDiskSavedItemsToRemoteUserSession() {
    // Moves the listings of the local document to the account: read, rebuild, add, and empty the
    // document last. If the account refuses, the document stays as it is and the move is tried
    // again when the repository is next created.
    ZCDocumentStore::defaultDocumentStore()->asyncJsonDocumentWithIdAndCallback(
        kSavedInventoryDocument, [](std::optional<os::Value> document) {
            if (!document) return;
            auto listings = ZVVehicleInventoryAssembler::sharedInstance()->createVehicleInventories(&*document);
            // With nothing to move, neither the account nor the document is touched.
            if (listings.empty()) return;
            onMain([listings] {
                ZCRemoteUserInventory::sharedInstance()->addInventoryItemsCompletion(listings, [](bool success) {
                    if (!success) {
                        os::log(os::LogLevel::Error, "Failed to move inventory stored on disk to user web");
                        return;
                    }
                    // The empty list is written only after the account has confirmed. Written
                    // earlier, a failed transfer would lose the listings.
                    ZCDocumentStore::defaultDocumentStore()->persistArrayWithId(
                        ZVVehicleInventoryAssembler::sharedInstance()->writeVehicleInventories({}), kSavedInventoryDocument);
                });
            });
        });
}

// ---- Listings of a vehicle and of a dealer ----

void ZVInventoryRepository::loadDealerInventoryForVehicleInventoryTypePageNumberPageSizeSortByCallbackAndCancellationKey(
    const os::Ref<ZVVehicle>& vehicle, std::int32_t inventoryType, std::int32_t pageNumber, std::int32_t pageSize,
    std::uint32_t sortBy, Callback callback, Key key) {
    if (!callback) {
        os::log(os::LogLevel::Warn, "loadDealerInventoryForVehicle requires a callback.");
        return;
    }
    // A null vehicle ends the call without an answer, so a caller must not wait for the callback
    // in that case.
    if (!vehicle) return;
    // lastPageLoaded is a high-water mark: with 2 stored, pages 1 and 2 are answered at once and
    // page 3 is fetched. Pages should be asked for in order, because loading 3 straight after 1
    // makes page 2 count as loaded too.
    std::int32_t loaded = vehicle->inventory() ? vehicle->inventory()->lastPageLoaded : 0;
    if (loaded >= pageNumber) {
        onMain([callback] { callback(true); });
        return;
    }
    os::Dictionary params;
    zvjson::setText(params, vehicle->year(), "years");
    zvjson::setText(params, vehicle->make(), "make");
    // Without a submodel name the request carries the model, and the submodel falls back to the
    // model: model "M" with no submodel sends "M" for both. With a name, that name is sent as the
    // submodel and the model key is left out.
    if (vehicle->submodelName().value_or("").empty()) {
        zvjson::setText(params, vehicle->model(), "model");
        zvjson::setText(params, vehicle->submodel().value_or("").empty() ? vehicle->model() : vehicle->submodel(), "submodel");
    } else {
        zvjson::setText(params, vehicle->submodelName(), "submodel");
    }
    if (vehicle->submodelId()) params.set("submodelId", os::Value(*vehicle->submodelId()));
    zvjson::setText(params, vehicle->submodelName(), "submodelName");
    params.set("types", os::Value(vehicleInventoryTypeToString(inventoryType)));
    params.set("sort", os::Value(inventorySortOrderString(sortBy)));
    zvjson::setText(params, userZip(), "zipcode");
    setIntegerForKey(params, userRadius(), "range");
    setIntegerForKey(params, pageNumber, "pageNumber");
    setIntegerForKey(params, pageSize, "pageSize");
    params.set("zvdirectOnly", os::Value("true"));
    downloadDelegate_->requestWithPathParamsCallbackAndCancellation(
        kInventoryPath, params,
        [vehicle, pageNumber, callback](const os::Ref<ZCDownloadQueueItem>& item) {
            if (!item->isSuccessful()) {
                onMain([callback] { callback(false); });
                return;
            }
            os::Value reply = replyOf(item);
            // The vehicle is changed on the main queue in the same block as the callback, so a
            // caller that gets true already finds the new page merged.
            onMain([vehicle, pageNumber, callback, reply = std::move(reply)] {
                ZVVehicleInventoryAssembler::sharedInstance()->updateVehicleInventoryWithItem(*vehicle, reply);
                // The mark moves only after a successful merge, so a failed page can be asked for
                // again. The vehicle may still have no list at this point, hence the test.
                if (vehicle->inventory()) vehicle->inventory()->lastPageLoaded = pageNumber;
                callback(true);
            });
        },
        key);
}

void ZVInventoryRepository::loadInventoryForDealerWithInventoryTypePageNumberPageSizeSortByAddStockPhotosCallbackAndCancellationKey(
    const os::Ref<ZVDealer>& dealer, std::int32_t inventoryType, std::int32_t pageNumber, std::int32_t pageSize,
    std::uint32_t sortBy, bool addStockPhotos, Callback callback, Key key) {
    if (!callback) {
        os::log(os::LogLevel::Warn, "**** Warning loadDealerInventoryForVehicle requires a callback.");
        return;
    }
    // As with a null vehicle, a null dealer ends the call without an answer.
    if (!dealer) return;
    // Type 0 works on the dealer's inventory and any other type on the used inventory. Each list
    // has its own page mark, so page 1 of one does not count as loaded for the other.
    auto list = inventoryType == 0 ? dealer->inventory() : dealer->usedInventory();
    if ((list ? list->lastPageLoaded : 0) >= pageNumber) {
        onMain([callback] { callback(true); });
        return;
    }
    os::Dictionary params;
    // The dealer id follows the same split as the list: dealerId for type 0, usedDealerId
    // otherwise. Without an id the request goes out with no dealerId.
    const auto& id = inventoryType == 0 ? dealer->dealerId() : dealer->usedDealerId();
    if (id) params.set("dealerId", os::Value(id->text()));
    params.set("types", os::Value("ALL"));
    if (dealer->make()) params.set("basicFilter", os::Value("make:" + quoted(*dealer->make())));
    params.set("sort", os::Value(inventorySortOrderString(sortBy)));
    setIntegerForKey(params, pageNumber, "pageNumber");
    setIntegerForKey(params, pageSize, "pageSize");
    // Only a page size of exactly 1000 adds this flag; 999 goes without it.
    if (pageSize == 1000) params.set("optimize", os::Value("true"));
    params.set("addStockPhotos", os::Value(addStockPhotos ? "true" : "false"));
    loadInventoryForDealerWithInventoryTypeParametersPageNumberCallbackAndCancellationKey(dealer, inventoryType, params,
                                                                                         pageNumber, std::move(callback),
                                                                                         std::move(key));
}

void ZVInventoryRepository::loadInventoryForDealerWithInventoryTypeParamsFiltersPageNumberPageSizeSortByCallbackAndCancellationKey(
    const os::Ref<ZVDealer>& dealer, std::int32_t inventoryType, const os::Dictionary& extra, const os::Dictionary& filters,
    std::int32_t pageNumber, std::int32_t pageSize, std::uint32_t sortBy, Callback callback, Key key) {
    if (!callback) {
        os::log(os::LogLevel::Warn, "**** Warning loadDealerInventoryForVehicle requires a callback.");
        return;
    }
    if (!dealer) return;
    // No page mark is looked at here, so a page that was loaded before is fetched again. The mark
    // covers the list as a whole and says nothing about which filters filled it.
    os::Dictionary params;
    params.set("types", os::Value(inventoryType != 0 ? "USED:CPO" : "NEW"));
    const auto& id = inventoryType == 0 ? dealer->dealerId() : dealer->usedDealerId();
    if (id) params.set("dealerId", os::Value(id->text()));
    // The extras are set after types and dealerId and can replace them. The sort order and paging
    // are set later still, so an extra with one of those keys has no effect.
    for (const auto& k : extra.keys()) params.set(k, extra.get(k));
    for (const auto& k : filters.keys())
        params.set("basicFilter", os::Value(k + ":" + quoted(filters.get(k).stringValue())));
    params.set("sort", os::Value(inventorySortOrderString(sortBy)));
    setIntegerForKey(params, pageNumber, "pageNumber");
    setIntegerForKey(params, pageSize, "pageSize");
    loadInventoryForDealerWithInventoryTypeParametersPageNumberCallbackAndCancellationKey(dealer, inventoryType, params,
                                                                                         pageNumber, std::move(callback),
                                                                                         std::move(key));
}

void ZVInventoryRepository::loadInventoryForDealerWithInventoryTypeParametersPageNumberCallbackAndCancellationKey(
    const os::Ref<ZVDealer>& dealer, std::int32_t inventoryType, const os::Dictionary& parameters, std::int32_t pageNumber,
    Callback callback, Key key) {
    // Both dealer loads end here with their parameters complete. The page number is passed
    // separately because the reply handler needs it for the mark; it is not added to the request
    // again.
    downloadDelegate_->requestWithPathParamsCallbackAndCancellation(
        kInventoryPath, parameters,
        [dealer, inventoryType, pageNumber, callback](const os::Ref<ZCDownloadQueueItem>& item) {
            if (!item->isSuccessful()) {
                onMain([callback] {
                    if (callback) callback(false);
                });
                return;
            }
            os::Value reply = replyOf(item);
            onMain([dealer, inventoryType, pageNumber, callback, reply = std::move(reply)] {
                auto assembler = ZVVehicleInventoryAssembler::sharedInstance();
                if (inventoryType == 0) assembler->updateDealerNewInventoryWithItem(dealer, reply);
                else assembler->updateDealerUsedInventoryWithItem(dealer, reply);
                // The list is read again after the update, since the dealer may have had none
                // before the reply was merged. It must be chosen by the same type test as the
                // merge above, or the mark would land on the other list.
                auto list = inventoryType == 0 ? dealer->inventory() : dealer->usedInventory();
                if (list) list->lastPageLoaded = pageNumber;
                if (callback) callback(true);
            });
        },
        key);
}

// ---- Single listings, lists by id, counts ----

void ZVInventoryRepository::updateInventoryDetailsCallback(const os::Ref<ZVVehicleInventory>& listing, Callback callback) {
    // A null listing is answered directly, before this method returns; the later outcomes arrive
    // through the main queue.
    if (!listing) {
        if (callback) callback(false);
        return;
    }
    os::Dictionary params;
    zvjson::setText(params, listing->inventoryId, "inventoryIds");
    downloadDelegate_->requestWithPathParamsAndCallback(
        kInventoriesForIdsPath, params, [listing, callback](const os::Ref<ZCDownloadQueueItem>& item) {
            if (!item->isSuccessful()) {
                onMain([callback] {
                    if (callback) callback(false);
                });
                return;
            }
            os::Value reply = replyOf(item);
            const os::Array* results = zvjson::array(reply, "resultsList");
            // The reply counts only if its first result is a dictionary. Otherwise the listing
            // stays untouched and the callback gets false, even though the download itself
            // succeeded.
            if (!results || results->empty() || !results->front().isDictionary()) {
                onMain([callback] {
                    if (callback) callback(false);
                });
                return;
            }
            // The first result is copied into the block. The results pointer leads into the local
            // reply, which is gone by the time the main queue runs this.
            onMain([listing, callback, details = results->front()] {
                ZVVehicleInventoryAssembler::sharedInstance()->updateVehicleInventoryWithDictionary(listing, details);
                if (callback) callback(true);
            });
        });
}

void ZVInventoryRepository::loadInventoriesByIdsCallback(const std::vector<std::string>& ids, ListCallback callback) {
    // No ids is a success with a null list, answered before the method returns. Callers must
    // therefore test the list even when they get true.
    if (ids.empty()) {
        if (callback) callback(true, nullptr);
        return;
    }
    std::string joined;
    // The separator goes before each id but the first: "a", "b", "c" become "a:b:c".
    for (std::size_t i = 0; i < ids.size(); ++i) joined += (i ? ":" : "") + ids[i];
    downloadDelegate_->requestWithPathParamsAndCallback(
        kInventoriesForIdsPath, os::Dictionary{{"inventoryIds", joined}},
        [callback](const os::Ref<ZCDownloadQueueItem>& item) {
            if (!callback) return;
            // The answer is given straight from the download's completion, with no hop to the main
            // queue. The saved-list refresh relies on this only for building its list and hops by
            // itself before it changes shared state.
            if (!item->isSuccessful()) return callback(false, nullptr);
            callback(true, ZVVehicleInventoryAssembler::sharedInstance()->inventoryListWithDictionary(replyOf(item)));
        });
}

os::Dictionary ZVInventoryRepository::paramsForQuery(const ZVInventoryQuery& q) const {
    // Holds what the count and page requests have in common. The model and rooftop id are added by
    // the counts, page size and number by the page load, so a new parameter set here reaches both.
    os::Dictionary params;
    zvjson::setText(params, q.make, "make");
    zvjson::setText(params, q.submodel, "submodel");
    if (q.year) params.set("years", os::Value(*q.year));
    if (q.range) params.set("range", os::Value(*q.range));
    zvjson::setText(params, q.zipcode, "zipcode");
    params.set("types", os::Value(vehicleInventoryTypeToString(inventoryTypeForPublicationState(q.publicationState))));
    zvjson::setText(params, q.genericExteriorColor, "extColors");
    params.set("sort", os::Value(inventorySortOrderString(q.sortOrder)));
    // The upper bound loses its fraction: 25000.75 becomes "[* TO 25000]". The lower end is left
    // open.
    if (q.maxPrice) params.set("priceRange", os::Value("[* TO " + std::to_string(static_cast<long long>(*q.maxPrice)) + "]"));
    params.set("zvdirectOnly", os::Value("true"));
    zvjson::setText(params, q.dealerId, "dealerId");
    for (const auto& key : q.getBasicFilters().keys())
        params.set("basicFilter", os::Value(key + ":" + q.getBasicFilters().get(key).stringValue()));
    if (q.isFaceting) params.set("faceting", os::Value("true"));
    return params;
}

namespace {

// A query whose range is not the current radius takes the user's ZIP and radius. Without any ZIP
// the request is refused: logged, and (false, none) on the main queue.
bool placeQuery(ZVInventoryQuery& query, os::LogLevel level, const ZVInventoryRepository::ListCallback& callback) {
    // The query belongs to the caller and is changed in place, so the caller sees the ZIP and
    // range that were really searched.
    std::int32_t radius = userRadius();
    auto zip = userZip();
    // An unset range also counts as different. With a user radius of 30, a query at 50 becomes 30
    // and takes the user's ZIP, while a query already at 30 keeps its own ZIP.
    if (query.range != radius) {
        // This also clears the query's ZIP when the user has none, and the test below then refuses
        // the request. A query whose range matches can still pass on its own ZIP.
        query.zipcode = zip;
        query.range = radius;
    }
    if (zip || query.zipcode) return true;
    os::log(level, "inventoryQuery was not provided a zipcode.");
    onMain([callback] {
        if (callback) callback(false, nullptr);
    });
    return false;
}

}  // namespace

void ZVInventoryRepository::loadYardMateInventoryCountsForInventoryQueryCallback(ZVInventoryQuery& query,
                                                                                ListCallback callback) {
    // On refusal the callback has already been queued with false, so returning here still gives
    // the caller exactly one answer.
    if (!placeQuery(query, os::LogLevel::Error, callback)) return;
    auto params = paramsForQuery(query);
    zvjson::setText(params, query.model, "model");
    zvjson::setText(params, query.roofTopId, "rooftopId");
    os::log(os::LogLevel::Info, "inventoryQuery.params=" + os::Value(params).description());
    // Counts cancel nothing and are never cancelled: every card gets its answer.
    downloadDelegate_->requestWithPathParamsAndCallback(
        kOnLotCountsPath, params, [callback](const os::Ref<ZCDownloadQueueItem>& item) {
            // A download that succeeds without a JSON object counts as a failure here. The page
            // load is more lenient and treats such a reply as an empty dictionary.
            auto reply = item->isSuccessful() ? item->jsonDictionary() : std::nullopt;
            if (!reply) {
                os::log(os::LogLevel::Error, "inventoryQuery failed!!");
                onMain([callback] {
                    if (callback) callback(false, nullptr);
                });
                return;
            }
            os::Value value(*reply);
            const os::Array* results = zvjson::array(value, "resultsList");
            os::log(os::LogLevel::Info, "inventoryQuery.results.count=" + std::to_string(results ? results->size() : 0));
            // The counts are assembled before the hop, so the main queue only delivers them.
            auto counts = ZVVehicleInventoryAssembler::sharedInstance()->inventoryListCountsOnlyWithDictionary(value);
            onMain([callback, counts] {
                if (callback) callback(true, counts);
            });
        });
}

void ZVInventoryRepository::loadPageForInventoryQueryPageNumberCallback(ZVInventoryQuery& query, std::int32_t pageNumber,
                                                                        ListCallback callback) {
    // The place check comes before the cancellation below, so a refused query leaves a page load
    // that is already running alone.
    if (!placeQuery(query, os::LogLevel::Warn, callback)) return;
    auto params = paramsForQuery(query);
    params.set("pageSize", os::Value(std::int64_t{25}));
    params.set("pageNumber", os::Value(static_cast<std::int64_t>(pageNumber)));
    // Page loads share one key, so a new one replaces those still running. The cancellation has to
    // come before the request, or it would hit the new download as well.
    downloadDelegate_->cancelDownloadsWithKey(pageKey_);
    // The flag is copied because the query is only a reference: the caller may change or destroy
    // it before the reply arrives.
    bool faceting = query.isFaceting;
    downloadDelegate_->requestWithPathParamsCallbackAndCancellation(
        kInventoryPath, params,
        [callback, faceting, pageNumber](const os::Ref<ZCDownloadQueueItem>& item) {
            if (!item->isSuccessful()) {
                onMain([callback] {
                    if (callback) callback(false, nullptr);
                });
                return;
            }
            auto list = ZVVehicleInventoryAssembler::sharedInstance()->inventoryListWithDictionaryIsFaceting(replyOf(item), faceting);
            // Nobody else holds the new list yet, so the mark can be set before the hop to the
            // main queue.
            list->lastPageLoaded = pageNumber;
            onMain([callback, list] {
                if (callback) callback(true, list);
            });
        },
        pageKey_);
}

void ZVInventoryRepository::loadPhotosForVehicleInventoryWithCallbackAndCancellationKey(
    const os::Ref<ZVVehicleInventory>& listing, Callback callback, Key key) {
    // A null listing ends the call without an answer.
    if (!listing) return;
    // Photos are fetched once: a listing that has some is answered with true and no request is
    // made.
    if (listing->hasPhotos()) {
        onMain([callback] {
            if (callback) callback(true);
        });
        return;
    }
    // The order is make, model, year, submodel. A missing value leaves its segment empty, so the
    // others keep their positions.
    std::string path = "/mobilerest/mobile-rest-media/2.0/media/" + listing->make.value_or("") + "/" +
                       listing->model.value_or("") + "/" + listing->year.value_or("") + "/" + listing->submodel.value_or("");
    downloadDelegate_->requestWithPathCallbackAndCancellation(
        path,
        [listing, callback](const os::Ref<ZCDownloadQueueItem>& item) {
            auto media = item->isSuccessful() ? item->jsonArray() : std::nullopt;
            if (!media) os::log(os::LogLevel::Warn, "Could not load photos for vehicle inventory " + listing->styleName().value_or("(null)"));
            onMain([listing, callback, media] {
                // The photos are replaced only when a media array came back; a failed load leaves
                // the listing's photos as they were.
                if (media) {
                    os::Value list(*media);
                    ZVVehicleMediaAssembler::sharedInstance()->updatePhotoListWithMediaList(listing->photos, &list);
                    if (listing->photos) listing->photos->setParentInventory(listing);
                }
                // True means that the attempt is over, not that photos arrived. A caller that
                // needs to know has to look at the listing.
                if (callback) callback(true);
            });
        },
        key);
}

// ---- Saved listings ----

os::Ref<ZVVehicleInventory> ZVInventoryRepository::objectInSavedInventoryAtIndex(std::size_t index) const {
    // An index past the end gives null instead of reading outside the list.
    return index < savedInventory_.size() ? savedInventory_[index] : nullptr;
}

// Changes the local list only: the account is not told, the saved flag is not set and nothing is
// posted. An index past the end is cut to the size, so index 9 in a list of 3 appends.
void ZVInventoryRepository::insertObjectInSavedInventoryAtIndex(const os::Ref<ZVVehicleInventory>& listing,
                                                                std::size_t index) {
    if (!listing) return;
    savedInventory_.insert(savedInventory_.begin() + static_cast<long>(std::min(index, savedInventory_.size())), listing);
}

void ZVInventoryRepository::removeObjectFromSavedInventoryAtIndex(std::size_t index) {
    // An index past the end is ignored. Like the insertion, this leaves the account and the saved
    // flag alone.
    if (index < savedInventory_.size()) savedInventory_.erase(savedInventory_.begin() + static_cast<long>(index));
}

// Replaces the list after a refresh. If the fetch gives A and B, and the shopper has meanwhile
// unsaved B and saved C, the result is C, A. Must run before endRefresh, which may clear the two
// records it reads.
void ZVInventoryRepository::applyRefreshed(std::vector<os::Ref<ZVVehicleInventory>> rebuilt) {
    // The account's list as fetched, with the shopper's own changes since the fetch on top.
    auto unsaved = [this](const os::Ref<ZVVehicleInventory>& l) {
        return unsavedDuringRefresh_.count(l->vin.value_or("")) > 0;
    };
    rebuilt.erase(std::remove_if(rebuilt.begin(), rebuilt.end(), unsaved), rebuilt.end());
    savedInventory_ = std::move(rebuilt);
    // The isSaved test keeps a listing from appearing twice when the fetch already contained the
    // new save.
    for (const auto& [vin, listing] : savedDuringRefresh_)
        if (!isSaved(listing)) savedInventory_.insert(savedInventory_.begin(), listing);
}

void ZVInventoryRepository::endRefresh() {
    // Refreshes can overlap. With two running, the first to end brings the count to 1 and keeps
    // the records, which the second still needs; they are cleared when the count reaches 0. The
    // test for a positive count keeps it from dropping below zero.
    if (refreshesInFlight_ > 0 && --refreshesInFlight_ == 0) {
        savedDuringRefresh_.clear();
        unsavedDuringRefresh_.clear();
    }
}

void ZVInventoryRepository::refreshSavedInventoryAtLaunch() {
    auto self = this->self<ZVInventoryRepository>();
    loadRemoteSavedInventoryWithCallback(1, [self](bool loaded) {
        // A failed refresh and an empty list both stay silent, so an observer cannot take the lack
        // of this notification as a sign of failure.
        if (!loaded || self->savedInventory_.empty()) return;
        os::NotificationCenter::defaultCenter()->post(
            kInventorySavedNotification, nullptr,
            os::Dictionary{{"all_saved", static_cast<std::int64_t>(self->savedInventory_.size())}});
    });
}

bool ZVInventoryRepository::isSaved(const os::Ref<ZVVehicleInventory>& listing) const {
    if (!listing) return false;
    // The comparison is isEqual, not object identity, so another object for the same car also
    // counts as saved.
    return std::any_of(savedInventory_.begin(), savedInventory_.end(),
                       [&listing](const os::Ref<ZVVehicleInventory>& l) { return l->isEqual(*listing); });
}

// Listings without a VIN are left out and a VIN saved twice appears twice, so positions here do
// not match indexes in the saved list.
std::vector<std::string> ZVInventoryRepository::getVinsForSavedInventory() const {
    std::vector<std::string> vins;
    for (const auto& l : savedInventory_)
        if (l->vin) vins.push_back(*l->vin);
    return vins;
}

void ZVInventoryRepository::clearSavedInventory() {
    // The local list empties at once, without waiting for the account. No notification is posted
    // from here.
    savedInventory_.clear();
    ZCRemoteUserInventory::sharedInstance()->clearSavedInventory();
}

// Takes out each entry equal to the listing, not just the first. The listing must not be null,
// since the comparison dereferences it.
void ZVInventoryRepository::removeFromSaved(const os::Ref<ZVVehicleInventory>& listing) {
    savedInventory_.erase(std::remove_if(savedInventory_.begin(), savedInventory_.end(),
                                         [&listing](const os::Ref<ZVVehicleInventory>& l) { return l->isEqual(*listing); }),
                          savedInventory_.end());
}

void ZVInventoryRepository::postSaved(const std::string& name, const os::Ref<ZVVehicleInventory>& listing,
                                      bool undone, bool unasked) const {
    // The two flags are added only when true, so an observer must read a missing key as false.
    os::Dictionary info{{"inventoryItem", os::Value(os::Ref<os::Object>(listing))}};
    if (undone) info.set(kUndoneKey, os::Value(true));
    if (unasked) info.set(kUnaskedKey, os::Value(true));
    os::NotificationCenter::defaultCenter()->post(name, nullptr, info);
}

// Shows the listing as saved straight away and settles it when the account answers. On success the
// saved notification goes out; on failure the list and flag are undone and the unsaved one is
// posted. shopperAsked only affects how that undo is labelled.
void ZVInventoryRepository::addToRemoteSavedInventory(const os::Ref<ZVVehicleInventory>& listing, bool shopperAsked) {
    if (!listing) return;
    savedInventory_.insert(savedInventory_.begin(), listing);
    std::string vin = listing->vin.value_or("");
    // Marks the VIN until the account answers, so that an unsave in the meantime waits for this
    // request instead of racing it.
    pendingSaves_.insert(vin);
    listing->saved = true;
    // A refresh under way may have been fetched before this save, so the listing is noted for
    // applyRefreshed to put back. Dropping the VIN from the other record makes the shopper's last
    // action win.
    if (refreshesInFlight_ > 0) {
        savedDuringRefresh_[vin] = listing;
        unsavedDuringRefresh_.erase(vin);
    }
    auto self = this->self<ZVInventoryRepository>();
    ZCRemoteUserInventory::sharedInstance()->addInventoryItemCompletion(
        listing, [self, listing, vin, shopperAsked](bool success, std::optional<os::Array>) {
            self->pendingSaves_.erase(vin);
            // Erasing tells whether the shopper unsaved meanwhile and clears the mark in one step,
            // so it cannot affect a later save of the same VIN.
            bool unsavedMeanwhile = self->unsavedWhilePending_.erase(vin) > 0;
            if (unsavedMeanwhile) {
                // The shopper's unsave stands; the account forgets the listing once it has it.
                if (success) self->sendRemoval(listing);
                // Leaves before the saved notification, which would announce a listing the shopper
                // no longer wants. If the save failed there is nothing to remove from the account.
                return;
            }
            if (success) {
                self->postSaved(kInventorySavedNotification, listing);
                return;
            }
            os::log(os::LogLevel::Debug, "Saving the listing to the account failed; undone");
            // The list and the flag are put right before the notification goes out, so observers
            // that look at either see the final state.
            self->removeFromSaved(listing);
            listing->saved = false;
            self->postSaved(kInventoryUnSavedNotification, listing, true, !shopperAsked);
        });
}

// Asks the account to forget one item by its inventory id. The caller has already taken the
// listing out of the local list; the unsaved notification waits for the account's answer.
void ZVInventoryRepository::sendRemoval(const os::Ref<ZVVehicleInventory>& listing) {
    auto self = this->self<ZVInventoryRepository>();
    ZCRemoteUserInventory::sharedInstance()->removeInventoryItemCompletion(
        listing->inventoryId.value_or(""), [self, listing](bool success) {
            if (success) {
                // The listing is normally gone by now; this takes out an equal entry that came
                // back while the request was running.
                self->removeFromSaved(listing);
                self->postSaved(kInventoryUnSavedNotification, listing);
                return;
            }
            os::log(os::LogLevel::Debug, "Removing the listing from the account failed; undone");
            // The test avoids a double entry. If two items of one VIN both fail, the first goes
            // back into the list, and the second finds it there and only gets its flag back.
            if (!self->isSaved(listing)) self->savedInventory_.insert(self->savedInventory_.begin(), listing);
            listing->saved = true;
            self->postSaved(kInventorySavedNotification, listing, true);
        });
}

void ZVInventoryRepository::unsaveRemoteInventory(const os::Ref<ZVVehicleInventory>& listing) {
    if (!listing || !isSaved(listing)) return;
    // A VIN saved more than once (a car listed again under a new id) is unsaved as a whole: the
    // account forgets each of its items, or the next refresh would bring the car back.
    std::vector<os::Ref<ZVVehicleInventory>> items;
    // One removal goes out per inventory id: equal entries with ids 7, 7 and 9 give two requests,
    // for 7 and 9.
    std::set<std::string> ids;
    for (const auto& l : savedInventory_)
        if (l->isEqual(*listing) && ids.insert(l->inventoryId.value_or("")).second) items.push_back(l);
    // Must come after the loop above, which still needs the entries erased here.
    removeFromSaved(listing);
    listing->saved = false;
    std::string vin = listing->vin.value_or("");
    // The mirror of the step in saving: the VIN is noted so that a list fetched before the unsave
    // does not bring the car back.
    if (refreshesInFlight_ > 0) {
        savedDuringRefresh_.erase(vin);
        unsavedDuringRefresh_.insert(vin);
    }
    // The account may not have the listing yet, and a removal sent now could overtake the save.
    // The mark hands the job to the completion of that save, which sends the removal if the save
    // succeeded.
    if (pendingSaves_.count(vin)) {
        unsavedWhilePending_.insert(vin);
        return;
    }
    if (items.empty()) items.push_back(listing);
    for (const auto& item : items) {
        // The stored items can be other objects than the listing passed in, so each needs its own
        // flag cleared.
        item->saved = false;
        sendRemoval(item);
    }
}

void ZVInventoryRepository::loadRemoteSavedInventoryWithCallback(int fullRefresh, Callback callback) {
    auto self = this->self<ZVInventoryRepository>();
    // Counted before the request goes out, so changes made from here on are recorded. Each way out
    // below must reach endRefresh once, or the records would never be cleared.
    ++refreshesInFlight_;
    ZCRemoteUserInventory::sharedInstance()->getSavedInventoryCompletion(
        fullRefresh, [self, callback](bool fetched, std::vector<os::Ref<ZCRemoteUserInventoryItem>> items) {
            if (!fetched) {
                self->endRefresh();
                if (callback) callback(false);
                return;
            }
            // Newest saves come first. The stable sort keeps the account's order for items with
            // the same date.
            os::stableSort(items, [](const os::Ref<ZCRemoteUserInventoryItem>& a, const os::Ref<ZCRemoteUserInventoryItem>& b) {
                return a->dateCreated.secondsSince1970 > b->dateCreated.secondsSince1970;
            });
            std::vector<std::string> ids;
            // Items marked deleted and items without an id are not asked for.
            for (const auto& item : items)
                if (!item->deleted && item->inventoryId) ids.push_back(*item->inventoryId);
            self->loadInventoriesByIdsCallback(ids, [self, items, callback](bool loaded, os::Ref<ZVVehicleInventoryList> list) {
                std::vector<os::Ref<ZVVehicleInventory>> rebuilt;
                // If the listings could not be loaded, rebuilt stays empty and is not applied
                // below, so the current list survives a failed refresh.
                if (loaded) {
                    // Walking the items, not the reply, keeps the order by date whatever order the
                    // listings arrive in.
                    for (const auto& item : items) {
                        auto stored = item->inventory;
                        if (!stored) continue;
                        // The list is null when there were no ids to ask for; each stored listing
                        // then takes the path of one that was not found.
                        auto found = list && stored->inventoryId ? list->inventoryForInventoryId(*stored->inventoryId) : nullptr;
                        os::Ref<ZVVehicleInventory> used = found;
                        // A saved car missing from the reply is not dropped: it stays in the list
                        // with the details of its saved record and is marked as not available.
                        if (!used) {
                            used = stored;
                            used->notAvailable = true;
                        }
                        // The saved record's enlarged image address wins over the one in the
                        // reply, but only when the record has one.
                        if (stored->enlargedUrl) used->enlargedUrl = stored->enlargedUrl;
                        // The listing reply never names the used-car offer programme; the saved record does.
                        if (stored->isSecondGoInventory) used->isSecondGoInventory = true;
                        used->saved = true;
                        rebuilt.push_back(used);
                    }
                }
                // The list is swapped on the main queue. The lambda has to be mutable, because
                // moving from the captured vector changes it.
                onMain([self, callback, loaded, rebuilt = std::move(rebuilt)]() mutable {
                    if (loaded) self->applyRefreshed(std::move(rebuilt));
                    // Comes after applyRefreshed, which needs the records this may clear, and
                    // before the callback, so a caller that starts another refresh from there
                    // begins with this one closed.
                    self->endRefresh();
                    if (callback) callback(loaded);
                });
            });
        });
}
