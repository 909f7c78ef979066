/*
 * Keeps the recently viewed vehicles, newest first, and downloads summaries and photos for
 * vehicles and finder styles. The list is filled from the document store on first need, and an
 * empty list is itself the sign that nothing has been loaded yet. Vehicles taken from the store by
 * the asynchronous loads then pass through bringUpToDate, which demotes those no longer offered in
 * their state. One mutex guards the list and the generation number of the photo cache, which a ZIP
 * change advances. Removing, moving and loading content save the list; adding a vehicle does not.
 */
#include "app/vehicles/catalogue/ZVVehicleRepository.h"

#include <algorithm>

#include "app/core/ZCDocumentStore.h"
#include "app/core/ZCLocked.h"
#include "app/core/ZCNetworkConfiguration.h"
#include "app/core/ZCNetworkUtil.h"
#include "app/core/ZCUtil.h"
#include "app/vehicles/catalogue/PublicationState.h"
#include "app/vehicles/catalogue/ZVMakeModelYearRepository.h"
#include "app/vehicles/catalogue/ZVVehicleAssembler.h"
#include "app/vehicles/location/ZVZipController.h"
#include "os/base/Log.h"
#include "os/base/NotificationCenter.h"
#include "os/base/Singleton.h"
#include "os/runtime/DispatchQueue.h"

namespace {

// Compares by content, not by object. A null on either side is never a match, not even with
// another null.
bool same(const os::Ref<ZVVehicle>& a, const os::Ref<ZVVehicle>& b) { return a && b && a->isEqual(*b); }

// A missing text becomes an empty segment instead of being left out, so the segments after it keep
// their place in the path.
std::string segment(const std::optional<std::string>& text) { return ZCNetworkUtil::encodePathSegment(text.value_or("")); }

// Turns "a/b c" into "ab c"; spaces are left for the path encoding.
std::string withoutSlashes(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '/'), text.end());
    return text;
}

}  // namespace

ZVVehicleRepository::ZVVehicleRepository()
    : downloadDelegate_(ZCDownloadDelegate::sharedInstanceWithBaseURL(ZCNetworkConfiguration::baseUrlString())) {
    // One more than the limit, because a new vehicle is inserted at the front before the list is
    // cut back.
    recents_.reserve(kMaxRecents + 1);
}

ZVVehicleRepository::~ZVVehicleRepository() {
    // Only the shared instance registers for ZIP changes, so an instance made directly has nothing
    // to remove.
    if (observing_) os::NotificationCenter::defaultCenter()->removeObserver(this);
}

os::Ref<ZVVehicleRepository> ZVVehicleRepository::sharedInstance() {
    return os::sharedSingleton<ZVVehicleRepository>([] {
        auto repository = os::make<ZVVehicleRepository>();
        // Registration happens here and not in the constructor because the weak reference needs an
        // owning reference to start from. Holding it weakly keeps the notification centre from
        // extending the repository's life.
        repository->observing_ = true;
        os::Weak<ZVVehicleRepository> weak = repository;
        os::NotificationCenter::defaultCenter()->addObserver(
            repository.get(),
            [weak](const os::Notification&) {
                if (auto r = weak.lock()) r->clearZipRelatedContent();
            },
            ZVZipController::kZipUpdatedNotification);
        return repository;
    });
}

// Always queues, so the callback runs after the caller has gone on, even when the caller is on the
// main queue. An empty callback is ignored, which lets bringUpToDate be called with none.
void ZVVehicleRepository::onMain(Callback callback) {
    if (callback) os::DispatchQueue::main()->async(std::move(callback));
}

// Returns a copy of the list taken under the lock. The vehicles in it are still the shared
// objects.
std::vector<os::Ref<ZVVehicle>> ZVVehicleRepository::recentVehicles() const { return zclocked::read(mutex_, recents_); }

void ZVVehicleRepository::loadRecentVehicles(Callback callback) {
    {
        std::lock_guard lock(mutex_);
        // A list with entries counts as loaded: the store is not read again and no vehicle is
        // rechecked.
        if (!recents_.empty()) {
            onMain(std::move(callback));
            return;
        }
    }
    auto self = this->self<ZVVehicleRepository>();
    ZCDocumentStore::defaultDocumentStore()->asyncJsonDocumentWithIdAndCallback(
        kRecentsDocument, [self, callback](std::optional<os::Value> document) {
            self->takeInStoredList(document, callback, true);
        });
}

// Merges a stored document into the list. With check set, the callback is passed on to
// bringUpToDate; otherwise it runs directly, before this returns. A document that is missing or no
// array leaves the list as it is.
void ZVVehicleRepository::takeInStoredList(const std::optional<os::Value>& document, Callback callback, bool check) {
    std::optional<std::vector<os::Ref<ZVVehicle>>> stored;
    if (document) stored = ZVVehicleAssembler::sharedInstance()->createVehicles(*document);
    bool rewrite = false;
    {
        std::lock_guard lock(mutex_);
        if (stored) {
            for (const auto& v : *stored) {
                // Entries beyond the limit are ignored, and an entry equal to one already in the
                // list is skipped, so the earlier one keeps its place.
                if (recents_.size() >= kMaxRecents) break;
                if (std::none_of(recents_.begin(), recents_.end(), [&](const auto& r) { return same(r, v); }))
                    recents_.push_back(v);
            }
            // A different count means that the document no longer matches the list. Starting from
            // an empty list, five stored vehicles with one duplicate leave four, and the shorter
            // list is written back.
            rewrite = stored->size() != recents_.size();
        }
        std::string names;
        for (const auto& v : recents_) names += (names.empty() ? "" : ", ") + v->description();
        os::log(os::LogLevel::Info, "ZVVehicleRepository: loadRecentVehicles_Callback: _recentVehicles='(" + names + ")'");
    }
    // Done after the lock is released, since saving reads the list through the lock again.
    if (rewrite) saveRecentVehicles();
    if (check) bringUpToDate(std::move(callback));
    else if (callback) callback();
}

// Finds recent vehicles that are no longer offered in their state and demotes them. The local
// catalogue answers when it is loaded and no request for it is pending; otherwise the server is
// asked.
void ZVVehicleRepository::bringUpToDate(Callback callback) {
    auto catalogue = ZVMakeModelYearRepository::sharedInstance();
    auto makes = catalogue->makes();
    auto recents = recentVehicles();
    if (!catalogue->makeModelYearCallPending() && makes && !makes->empty()) {
        std::vector<os::Ref<ZVVehicle>> demotions;
        for (const auto& v : recents) {
            // Used and certified vehicles are not checked here: the catalogue holds no certified years.
            if (v->publicationState() == 1 || v->publicationState() == 2) continue;
            auto make = catalogue->makeForMakeName(v->make().value_or(""));
            // A make the catalogue does not know proves nothing about the vehicle, so it is left
            // alone.
            if (!make) continue;
            int year = static_cast<int>(os::leadingInteger32(v->year().value_or("")));
            // Demoted when the catalogue has no such model year in the vehicle's state, for
            // example a new 2014 model whose 2014 entry is gone.
            if (!make->hasModelYearForModelYearAndPublicationState(v->model().value_or(""), year, v->publicationState()))
                demotions.push_back(v);
        }
        demote(demotions);
        onMain(std::move(callback));
        return;
    }
    // Only used vehicles are left out here, so certified ones are checked too, unlike in the
    // catalogue branch.
    os::Array keys;
    for (const auto& v : recents)
        if (v->publicationState() != 1) keys.push_back(os::Value(v->submodelUpdateKey()));
    if (keys.empty()) {
        onMain(std::move(callback));
        return;
    }
    auto self = this->self<ZVVehicleRepository>();
    downloadDelegate_->requestWithPathParamsAndCallback(
        "/mobilerest/mobile-rest-vd/status", os::Dictionary{{"submodels", keys}},
        [self, recents, callback](const os::Ref<ZCDownloadQueueItem>& item) {
            if (item->isSuccessful()) {
                auto answer = item->jsonDictionary();
                std::vector<os::Ref<ZVVehicle>> demotions;
                if (answer) {
                    for (const auto& v : recents) {
                        if (v->publicationState() == 1) continue;
                        const os::Value* value = answer->find(v->submodelUpdateKey());
                        // No answer for a key leaves the vehicle as it is; only a present value
                        // that reads as 0 demotes it.
                        if (!value || value->isNull()) continue;
                        if ((value->isNumber() || value->text()) && value->integerValue() == 0) demotions.push_back(v);
                    }
                }
                if (!demotions.empty()) self->demote(demotions);
            }
            // Runs after a failed request as well, so the caller is not left waiting; the vehicles
            // then stay unchanged.
            onMain(callback);
        });
}

// Turns the given vehicles into used ones without leaving the same used car in the list twice.
void ZVVehicleRepository::demote(const std::vector<os::Ref<ZVVehicle>>& vehicles) {
    std::lock_guard lock(mutex_);
    // Collected before anything is demoted, so the keys stand for cars that were already listed as
    // used.
    std::vector<std::string> usedKeys;
    for (const auto& v : recents_)
        if (v->publicationState() == 1) usedKeys.push_back(v->submodelUpdateKey());
    for (const auto& v : vehicles) {
        v->demoteToUsed();
        // Compared after the demotion because the key includes the publication state. If the list
        // holds a used car and the new one of the same make, model, year and submodel is demoted,
        // the keys now match: the demoted vehicle leaves the list and its state is set to 0.
        if (std::find(usedKeys.begin(), usedKeys.end(), v->submodelUpdateKey()) != usedKeys.end()) {
            v->setPublicationState(0);
            recents_.erase(std::remove(recents_.begin(), recents_.end(), v), recents_.end());
        }
    }
}

// Puts the vehicle at the front of the recents, loading the stored list first if nothing is in
// memory. A null vehicle is ignored and its callback is not called.
void ZVVehicleRepository::addVehicleToRecentsWithCallback(const os::Ref<ZVVehicle>& vehicle, VehicleCallback callback) {
    if (!vehicle) return;
    auto self = this->self<ZVVehicleRepository>();
    auto goOn = [self, vehicle, callback] {
        os::log(os::LogLevel::Info, "ZVVehicleRepository: loadedVehiclesCallback: vehicle='" + vehicle->description() + "'");
        {
            std::lock_guard lock(self->mutex_);
            auto& r = self->recents_;
            // An equal entry is removed first, so the list holds the newer object once. Adding a
            // vehicle equal to B to [A, B, C] gives [vehicle, A, C].
            r.erase(std::remove_if(r.begin(), r.end(), [&](const auto& x) { return same(x, vehicle); }), r.end());
            r.insert(r.begin(), vehicle);
            if (r.size() > kMaxRecents) r.resize(kMaxRecents);
        }
        if (callback) callback(vehicle);
    };
    bool loaded;
    {
        std::lock_guard lock(mutex_);
        loaded = !recents_.empty();
    }
    // Here the callback runs at once on the caller's thread, not through the main queue.
    if (loaded) {
        goOn();
        return;
    }
    // The stored list has to come in before the new vehicle: a list holding only the new one would
    // count as loaded, and the next save would overwrite the stored entries.
    ZCDocumentStore::defaultDocumentStore()->asyncJsonDocumentWithIdAndCallback(
        kRecentsDocument, [self, goOn](std::optional<os::Value> document) {
            self->takeInStoredList(document, nullptr, true);
            goOn();
        });
}

// Holds the lock only for the check, so the list may change before the caller acts. Callers test
// the index again under their own lock.
bool ZVVehicleRepository::validIndex(long index) const {
    std::lock_guard lock(mutex_);
    if (index >= 0 && static_cast<std::size_t>(index) < recents_.size()) return true;
    os::log(os::LogLevel::Warn, "index=" + std::to_string(index) + " is not in the allowed range [0, " +
                                    std::to_string(recents_.size()) + "]");
    return false;
}

void ZVVehicleRepository::ensureLoadedLocked() {
    if (!recents_.empty()) return;
    auto stored = ZCDocumentStore::defaultDocumentStore()->jsonArrayWithId(kRecentsDocument);
    takeInStoredList(stored ? std::optional<os::Value>(os::Value(*stored)) : std::nullopt, nullptr, false);
}

void ZVVehicleRepository::removeVehicleFromRecents(long index) {
    if (!validIndex(index)) return;
    {
        std::lock_guard lock(mutex_);
        ensureLoadedLocked();
        // Tested again because the list may have become shorter since validIndex let go of the
        // lock.
        if (static_cast<std::size_t>(index) < recents_.size()) recents_.erase(recents_.begin() + index);
    }
    saveRecentVehicles();
}

void ZVVehicleRepository::moveVehicleToTopRecent(long index) {
    if (!validIndex(index)) return;
    {
        std::lock_guard lock(mutex_);
        ensureLoadedLocked();
        if (static_cast<std::size_t>(index) < recents_.size()) {
            // Copied out before the erase so that a reference to the vehicle remains. Index 2 of
            // [A, B, C] gives [C, A, B].
            auto v = recents_[static_cast<std::size_t>(index)];
            recents_.erase(recents_.begin() + index);
            recents_.insert(recents_.begin(), v);
        }
    }
    saveRecentVehicles();
}

// Changes memory only: nothing is saved, and an index out of range is ignored without a log entry.
void ZVVehicleRepository::removeObjectFromRvAtIndex(long index) {
    std::lock_guard lock(mutex_);
    if (index >= 0 && static_cast<std::size_t>(index) < recents_.size()) recents_.erase(recents_.begin() + index);
}

void ZVVehicleRepository::clearRecentVehicles() {
    {
        std::lock_guard lock(mutex_);
        recents_.clear();
    }
    // The document has to be emptied too. An empty list counts as not loaded, so the next load
    // would otherwise bring the old entries back.
    ZCDocumentStore::defaultDocumentStore()->persistArrayWithId(os::Array{}, kRecentsDocument);
}

void ZVVehicleRepository::saveRecentVehicles() {
    // On an iPad the list is not written from here and lives in memory only.
    if (ZCUtil::isiPad()) return;
    // Works on a copy of the list, so the lock is not held while the dictionaries are built and
    // stored.
    auto written = ZVVehicleAssembler::sharedInstance()->writeVehicles(recentVehicles());
    if (written) ZCDocumentStore::defaultDocumentStore()->persistArrayWithId(std::move(*written), kRecentsDocument);
}

void ZVVehicleRepository::clearZipRelatedContent() {
    {
        // The cache is emptied and the generation advanced under one lock, so a download started
        // before the change can tell that its photos are out of date.
        std::lock_guard lock(mutex_);
        stylePhotos_.removeAllObjects();
        ++stylePhotosGeneration_;
    }
    // Outside the block above because recentVehicles takes the lock itself.
    for (const auto& v : recentVehicles()) v->clearZipSpecificContent();
}

void ZVVehicleRepository::loadVehicleWithCallbackAndCancellationKey(const os::Ref<ZVVehicle>& vehicle, Callback callback,
                                                                    ZCDownloadDelegate::Key key) {
    if (!vehicle) return;
    // Already loaded, so the callback runs directly, before this returns, and no request is made.
    if (vehicle->hasStylesList()) {
        if (callback) callback();
        return;
    }
    auto make = vehicle->makeNiceName() ? vehicle->makeNiceName() : vehicle->make();
    auto model = vehicle->modelNiceName() ? vehicle->modelNiceName() : vehicle->model();
    // An empty submodel counts as missing and the model takes its place, so the last path segment
    // is filled whenever the model is known.
    std::string submodel = vehicle->submodel() && !vehicle->submodel()->empty() ? *vehicle->submodel()
                                                                                : vehicle->model().value_or("");
    std::string path = "/mobilerest/mobile-rest-vd/" + segment(make) + "/" + segment(model) + "/" +
                       segment(vehicle->year()) + "/" + segment(withoutSlashes(submodel));
    // Values the vehicle lacks are left out of the query rather than sent empty.
    os::Dictionary query;
    if (auto ps = publicationStateToString(vehicle->publicationState())) query.set("ps", os::Value(*ps));
    if (vehicle->submodelId()) query.set("submodelId", os::Value(*vehicle->submodelId()));
    if (vehicle->submodelName()) query.set("submodelName", os::Value(*vehicle->submodelName()));
    auto self = this->self<ZVVehicleRepository>();
    downloadDelegate_->requestWithPathParamsCallbackAndCancellation(
        path, query,
        [self, vehicle, callback](const os::Ref<ZCDownloadQueueItem>& item) {
            // A successful answer is applied and saved before cancellation is looked at, so
            // cancelling withholds the callback but not the update.
            if (item->isSuccessful()) {
                if (auto summary = item->jsonDictionary()) {
                    os::Value value(std::move(*summary));
                    ZVVehicleAssembler::sharedInstance()->updateVehicleWithSummary(*vehicle, &value);
                    vehicle->sortTrims();
                    self->saveRecentVehicles();
                }
            }
            // A cancelled request ends silently; callers that pass a key must not count on the
            // callback.
            if (item->cancelled() || item->cancelledInCallbackPhase()) return;
            if (callback) callback();
        },
        key);
}

void ZVVehicleRepository::loadPhotosForVehicleWithCallback(const os::Ref<ZVVehicle>& vehicle, Callback callback) {
    if (!vehicle) return;
    // Photos already present send no request, but the callback still goes through the main queue,
    // as it does after a download.
    if (vehicle->hasPhotos()) {
        onMain(std::move(callback));
        return;
    }
    auto param = vehicle->submodelParam();
    // Uses submodelParam here, where the summary request uses the submodel text; both fall back to
    // the model.
    std::string submodel = param && !param->empty() ? *param : vehicle->model().value_or("");
    std::string path = "/mobilerest/mobile-rest-media/2.0/media/" + segment(vehicle->makeNiceName()) + "/" +
                       segment(vehicle->modelNiceName()) + "/" + segment(vehicle->year()) + "/" + segment(submodel);
    os::Dictionary query{{"version", "2"}};
    if (vehicle->submodelId()) query.set("submodelId", os::Value(*vehicle->submodelId()));
    if (vehicle->submodelName()) query.set("submodelName", os::Value(*vehicle->submodelName()));
    auto self = this->self<ZVVehicleRepository>();
    downloadDelegate_->requestWithPathParamsAndCallback(path, query, [self, vehicle, callback](const os::Ref<ZCDownloadQueueItem>& item) {
        std::optional<os::Value> list;
        if (!item->isSuccessful()) {
            os::log(os::LogLevel::Error, "Could not load photos for vehicle " + vehicle->description());
            item->logFailure();
        } else if (auto array = item->jsonArray()) {
            list = os::Value(std::move(*array));
        }
        // The vehicle is changed on the main queue, and the callback runs after the update and the
        // save. After a failure the media list is updated with a null list and the callback still
        // runs.
        os::DispatchQueue::main()->async([self, vehicle, list, callback] {
            ZVVehicleMediaAssembler::sharedInstance()->updateVehicleWithMediaList(*vehicle, list ? &*list : nullptr);
            self->saveRecentVehicles();
            if (callback) callback();
        });
    });
}

// Loads the photos of a finder style, keeping each successful answer so that the same request is
// not sent twice before the next ZIP change.
void ZVVehicleRepository::loadPhotosForStyleWithCallback(const std::shared_ptr<ZVFinderStyle>& style, Callback callback) {
    if (!style) return;
    std::string path = "/mobilerest/mobile-rest-media/2.0/media/" + segment(style->finderMakeNiceName()) + "/" +
                       segment(style->finderModelNiceName()) + "/" +
                       segment(style->finderYear() ? std::optional<std::string>(std::to_string(*style->finderYear())) : std::nullopt) +
                       "/" + segment(style->finderSubModelName());
    os::Dictionary query{{"version", "2"}};
    auto id = style->finderSubmodelId();
    auto name = style->finderSubModelName();
    if (id) query.set("submodelId", os::Value(*id));
    if (name) query.set("submodelName", os::Value(*name));
    // Kept by what is asked: the path and the query's values ("-" for one left out).
    std::string request = path + "\n" + (id ? "=" + std::to_string(*id) : "-") + "\n" + (name ? "=" + *name : "-");
    // Shared by the cached and the downloaded path, so both change the style on the main queue and
    // then call back. A null list stands for a failed download. The leading "=" in the request key
    // keeps a submodel name of "-", stored as "=-", apart from a missing one.
    auto apply = [style, callback](std::shared_ptr<const os::Value> list) {
        os::DispatchQueue::main()->async([style, list, callback] {
            style->updatePhotoAssetsWithArray(list.get());
            if (callback) callback();
        });
    };
    if (auto kept = keptStylePhotos(request)) {
        apply(std::move(kept));
        return;
    }
    // Read before the request goes out, so that the answer can be matched against ZIP changes that
    // happened meanwhile.
    std::uint64_t generation = zclocked::read(mutex_, stylePhotosGeneration_);
    auto self = this->self<ZVVehicleRepository>();
    downloadDelegate_->requestWithPathParamsAndCallback(
        path, query, [self, request, generation, apply](const os::Ref<ZCDownloadQueueItem>& item) {
            std::shared_ptr<const os::Value> list;
            if (item->isSuccessful())
                if (auto array = item->jsonArray()) list = std::make_shared<const os::Value>(std::move(*array));
            // A failed answer is not kept, so the next call for this request tries the server
            // again.
            if (list) self->keepStylePhotos(request, list, generation);
            apply(std::move(list));
        });
}

// Null means that nothing is kept for this request.
std::shared_ptr<const os::Value> ZVVehicleRepository::keptStylePhotos(const std::string& request) {
    return stylePhotos_.objectForKey(request).value_or(nullptr);
}

void ZVVehicleRepository::keepStylePhotos(const std::string& request, std::shared_ptr<const os::Value> list,
                                          std::uint64_t generation) {
    // Under the repository's lock, so that a ZIP change cannot fall between the check and the store.
    std::lock_guard lock(mutex_);
    // If the number was 4 at the request and a ZIP change made it 5, the list is not stored; the
    // style that asked for it still receives it.
    if (generation == stylePhotosGeneration_) stylePhotos_.setObjectForKey(std::move(list), request);
}
