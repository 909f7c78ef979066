/*
 * Loads the all-makes catalogue, keeps it with lookup tables by name and fetches the submodels of
 * a model year on request. A load takes the cache file first and asks the server when the file is
 * old, missing or unreadable. Both ways lead through processDocument(), which builds a separate
 * Catalogue, and applyCatalogue(), which swaps it in on the main thread, posts the notification
 * and runs the callback. mutex_ guards the held catalogue and the flags and is released before
 * observers or callbacks run.
 */
#include "app/vehicles/catalogue/ZVMakeModelYearRepository.h"

#include "app/core/ZCLocked.h"
#include "app/core/ZCNetworkConfiguration.h"
#include "app/vehicles/catalogue/PublicationState.h"
#include "app/vehicles/catalogue/ZVMakeModelYearAssembler.h"
#include "os/base/Log.h"
#include "os/base/NotificationCenter.h"
#include "os/base/Singleton.h"
#include "os/runtime/Clock.h"
#include "os/runtime/DispatchQueue.h"
#include "os/storage/FileManager.h"
#include "os/storage/KeyedArchiver.h"
#include "os/storage/KeyedUnarchiver.h"
#include "os/storage/Sandbox.h"

namespace {
// On the main thread the block runs before onMain() returns; from another thread it runs later, so
// callers cannot count on either order.
void onMain(std::function<void()> block) {
    if (os::DispatchQueue::isMainThread()) block();
    else os::DispatchQueue::main()->async(std::move(block));
}
}  // namespace

ZVMakeModelYearRepository::ZVMakeModelYearRepository()
    : downloadDelegate_(ZCDownloadDelegate::sharedInstanceWithBaseURL(ZCNetworkConfiguration::baseUrlString())) {
    modelYearsByMakeModelName_.reserve(500);
}

os::Ref<ZVMakeModelYearRepository> ZVMakeModelYearRepository::sharedInstance() {
    return os::sharedSingleton<ZVMakeModelYearRepository>();
}

std::string ZVMakeModelYearRepository::cacheFilePath() {
    auto folder = os::FileManager::defaultManager()->pathForDirectory(os::Sandbox::Folder::Documents, true);
    return folder.value_or(os::Sandbox::documentsPath()) + "/" + kCacheFileName;
}

bool ZVMakeModelYearRepository::hasMakeModelYears() const {
    std::lock_guard lock(mutex_);
    // An empty list counts as loaded here; only a catalogue never set, or set to none, does not.
    return makes_.has_value();
}

std::optional<std::vector<os::Ref<ZVMake>>> ZVMakeModelYearRepository::makes() const {
    return zclocked::read(mutex_, makes_);
}

bool ZVMakeModelYearRepository::makeModelYearCallPending() const { return zclocked::read(mutex_, pending_); }

bool ZVMakeModelYearRepository::shouldRefreshMMYData() const { return zclocked::read(mutex_, shouldRefresh_); }

os::Ref<ZVMake> ZVMakeModelYearRepository::makeForMakeName(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto it = makesByMakeName_.find(name);
    return it == makesByMakeName_.end() ? nullptr : it->second;
}

os::Ref<ZVModel> ZVMakeModelYearRepository::modelForMakeModelName(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = modelsByMakeModelName_.find(key);
    return it == modelsByMakeModelName_.end() ? nullptr : it->second;
}

std::optional<std::vector<os::Ref<ZVModelYear>>> ZVMakeModelYearRepository::modelYearsForMakeModelName(
    const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = modelYearsByMakeModelName_.find(key);
    if (it == modelYearsByMakeModelName_.end() || !it->second) return std::nullopt;
    return it->second->years();
}

// Answers from memory when a callback is given and a catalogue is held. Otherwise the callback can
// run twice: once with the catalogue from the cache file and again after the server's answer, when
// the file is due for a refresh. Without a callback the load goes on even if a catalogue is held,
// which scheduleRetry() relies on.
void ZVMakeModelYearRepository::loadAllMakesCancellationKey(Callback callback, Key key) {
    if (callback && hasMakeModelYears()) {
        os::DispatchQueue::main()->async(callback);
        return;
    }
    const std::string path = cacheFilePath();
    bool refresh = true;
    auto files = os::FileManager::defaultManager();
    // With no date the refresh stays due. A date at or after the present, as after the clock was
    // set back, counts as old too, since the age must be above 0. The age is taken before
    // processDocument() gives the file a new date.
    if (auto modified = files->modificationDateOfItemAtPath(path)) {
        double age = os::Clock::now() - modified->secondsSince1970;
        if (age > 0 && age < kFreshness) refresh = false;
    }
    {
        std::lock_guard lock(mutex_);
        shouldRefresh_ = refresh;
    }
    if (files->fileExistsAtPath(path)) {
        os::Error error;
        auto content = os::KeyedUnarchiver::unarchiveObjectWithFile(path, &error);
        if (!content) os::log(os::LogLevel::Warn, "ZVMakeModelYearRepository: the cache file cannot be read");
        if (content && content->array() && !content->array()->empty()) {
            processDocument(os::JSONContent(std::move(*content)), callback, false);
        } else {
            // An undecodable or empty file counts as missing: the answer replaces it.
            refresh = true;
            std::lock_guard lock(mutex_);
            shouldRefresh_ = true;
        }
    }
    if (!refresh) return;
    {
        std::lock_guard lock(mutex_);
        // Set before the request goes out, so that a quick answer clears the flag after it was set
        // and not before.
        pending_ = true;
    }
    auto self = this->self<ZVMakeModelYearRepository>();
    auto item = downloadDelegate_->requestWithPathCallbackAndCancellation(
        kAllMakesPath,
        [self, callback](const os::Ref<ZCDownloadQueueItem>& item) {
            // The whole reply is kept, for the cache file, so it is read as a Value: a compact
            // document would have to be converted for the archive, costing more time and memory
            // than it saves on the tree.
            std::optional<os::JSONContent> document;
            // A failed request and a reply that is no array both leave the document empty, which
            // applyCatalogue() gets as unreadable.
            if (item->isSuccessful())
                if (auto array = item->jsonArray()) document.emplace(os::Value(std::move(*array)));
            self->processDocument(std::move(document), callback, true);
        },
        key);
    // A cancelled request delivers nothing: it ends the pending state.
    if (item)
        item->setCancellationHandler([self] {
            std::lock_guard lock(self->mutex_);
            self->pending_ = false;
        });
}

namespace {

// Needs catalogue.makes to be set. Models are keyed by make name, one space and model name, so
// make "Alpha" with model "Two" is found as "Alpha Two"; a missing name counts as empty, and of
// two equal keys the later one wins.
void indexCatalogue(ZVMakeModelYearRepository::Catalogue& catalogue) {
    catalogue.makesByMakeName.reserve(catalogue.makes->size());
    catalogue.modelsByMakeModelName.reserve(500);
    for (const auto& make : *catalogue.makes) {
        std::string makeName = make->name().value_or("");
        catalogue.makesByMakeName[makeName] = make;
        for (const auto& model : make->models())
            catalogue.modelsByMakeModelName[makeName + " " + model->name().value_or("")] = model;
    }
}

}  // namespace

ZVMakeModelYearRepository::Catalogue ZVMakeModelYearRepository::assembleCatalogue(
    const std::optional<os::Value>& document) {
    Catalogue catalogue;
    if (document) catalogue.makes = ZVMakeModelYearAssembler::sharedInstance()->createMakeSectionList(*document);
    if (catalogue.makes) indexCatalogue(catalogue);
    return catalogue;
}

ZVMakeModelYearRepository::Catalogue ZVMakeModelYearRepository::assembleCatalogue(
    const std::optional<os::JSONContent>& document) {
    Catalogue catalogue;
    if (document) catalogue.makes = ZVMakeModelYearAssembler::sharedInstance()->createMakeSectionList(*document);
    if (catalogue.makes) indexCatalogue(catalogue);
    return catalogue;
}

// Builds the tree and writes the file on the calling thread; only the finished result goes to the
// main thread. A document that yields no makes leaves the file untouched, so it does not replace a
// usable cache.
void ZVMakeModelYearRepository::processDocument(std::optional<os::JSONContent> document, Callback callback,
                                                bool fromReply) {
    Catalogue catalogue = assembleCatalogue(document);
    if (catalogue.makes && !catalogue.makes->empty() && !fromReply) {
        // The file already holds this document: only its date becomes the time of this load.
        if (!os::FileManager::defaultManager()->setModificationDate(cacheFilePath(), os::Clock::date()))
            os::log(os::LogLevel::Warn, "ZVMakeModelYearRepository: the cache file's date cannot be set");
    } else if (catalogue.makes && !catalogue.makes->empty()) {
        const std::string path = cacheFilePath();
        // The archive is made of Values: a compact document is converted for it.
        bool written = document->value() ? os::KeyedArchiver::archiveRootObjectToFile(*document->value(), path)
                                         : os::KeyedArchiver::archiveRootObjectToFile(std::move(*document).toValue(), path);
        if (written) os::FileManager::stampWithClock(path);
        else os::log(os::LogLevel::Warn, "ZVMakeModelYearRepository: the cache file cannot be written");
    }
    // Moving the content out above leaves the optional itself filled, so has_value() still tells
    // whether there was a document.
    applyCatalogue(std::move(catalogue), !document.has_value(), std::move(callback));
}

void ZVMakeModelYearRepository::applyCatalogue(Catalogue catalogue, bool unreadable, Callback callback) {
    auto self = this->self<ZVMakeModelYearRepository>();
    onMain([self, catalogue = std::move(catalogue), unreadable, callback]() mutable {
        bool retry = false;
        {
            std::lock_guard lock(self->mutex_);
            bool holding = self->makes_ && !self->makes_->empty();
            // A failed or unreadable answer keeps the catalogue already held.
            if (!(unreadable && holding)) {
                self->makes_ = std::move(catalogue.makes);
                self->makesByMakeName_ = std::move(catalogue.makesByMakeName);
                self->modelsByMakeModelName_ = std::move(catalogue.modelsByMakeModelName);
                if (self->makes_ && !self->makes_->empty()) {
                    // Entries are added or replaced but not removed, so a key missing from the new
                    // catalogue still leads to its earlier model.
                    for (const auto& [key, model] : self->modelsByMakeModelName_)
                        self->modelYearsByMakeModelName_[key] = model;
                } else {
                    self->makesByMakeName_.clear();
                    self->modelsByMakeModelName_.clear();
                    retry = true;
                }
            }
        }
        if (retry) self->scheduleRetry();
        // Posted with the lock released, since an observer may call makes() or another reader that
        // takes mutex_. It goes out after a failed load too; pending_ is cleared after it and
        // before the callback.
        os::NotificationCenter::defaultCenter()->post(kLoadedNotification, self);
        {
            std::lock_guard lock(self->mutex_);
            self->pending_ = false;
        }
        if (callback) callback();
    });
}

void ZVMakeModelYearRepository::scheduleRetry() {
    // The weak reference keeps the waiting block from holding the repository alive.
    os::Weak<ZVMakeModelYearRepository> weak = self<ZVMakeModelYearRepository>();
    os::DispatchQueue::main()->after(kRetryDelay, [weak] {
        auto self = weak.lock();
        // Skipped while a request is pending. The null callback gets past the early return of the
        // load even when an empty list is held.
        if (self && !self->makeModelYearCallPending()) self->loadAllMakesCancellationKey(nullptr, nullptr);
    });
}

// The result is null when nothing is sent: for a null model year, where the callback does not run,
// and when submodels are already held and a callback is given.
os::Ref<ZCDownloadQueueItem> ZVMakeModelYearRepository::findSubmodelsForModelYearCallbackCancellationKey(
    const os::Ref<ZVModelYear>& modelYear, Callback callback, Key key) {
    if (!modelYear) return nullptr;
    if (modelYear->hasSubmodels() && callback) {
        os::DispatchQueue::main()->async(callback);
        return nullptr;
    }
    auto model = modelYear->model();
    auto make = model ? model->make() : nullptr;
    std::optional<std::string> makeNice = make ? make->niceName() : std::nullopt;
    std::optional<std::string> modelNice = model ? model->niceName() : std::nullopt;
    os::Dictionary query;
    // The nice names from the catalogue come first; a model year without a model or make falls
    // back on the names it gives itself.
    if (auto m = makeNice ? makeNice : modelYear->makeName()) query.set("make", os::Value(*m));
    if (auto m = modelNice ? modelNice : modelYear->modelName()) query.set("model", os::Value(*m));
    query.set("year", os::Value(*modelYear->name()));
    if (modelNice) query.set("version", os::Value(2));
    // State 3 goes out as "USED"; a state outside 0 to 3 leaves the parameter out.
    if (auto ps = publicationStateToString(modelYear->publicationState())) query.set("ps", os::Value(*ps));
    return downloadDelegate_->requestWithPathParamsCallbackAndCancellation(
        kSubmodelsPath, query,
        [modelYear, callback](const os::Ref<ZCDownloadQueueItem>& item) {
            std::optional<os::Value> document;
            if (item->isSuccessful())
                if (auto d = item->jsonDictionary()) document = os::Value(std::move(*d));
            // The submodels are added on the main thread, right before the callback. After a
            // failure the callback still runs, with the model year unchanged.
            os::DispatchQueue::main()->async([modelYear, document = std::move(document), callback] {
                if (document) ZVMakeModelYearAssembler::sharedInstance()->createSubmodelListWithModelYear(*document, *modelYear);
                if (callback) callback();
            });
        },
        key);
}
