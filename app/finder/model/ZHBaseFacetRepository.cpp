/*
 * Keeps the search facets in a JSON document on disk and refreshes them from the network. Stored
 * and downloaded replies both pass through applyReply(), which parses them on the calling thread
 * and installs them on the main queue. A reply with entries also marks the document as changed and
 * reaches the delegate. Shared state is guarded by mutex_, which is released before observers or
 * the delegate are called, since they may read back through the locking getters. A failed download
 * is repeated after a delay only while there are no entries.
 */
#include "app/finder/model/ZHBaseFacetRepository.h"

#include "app/core/ZCLocked.h"
#include "app/core/ZCNetworkConfiguration.h"
#include "app/finder/model/ZHStyle.h"
#include "os/base/Algorithm.h"
#include "os/base/Log.h"
#include "os/base/Singleton.h"
#include "os/json/JSONReader.h"
#include "os/json/JSONWriter.h"
#include "os/runtime/Clock.h"
#include "os/runtime/DispatchQueue.h"
#include "os/storage/FileManager.h"

namespace {

// The position is the facet type number passed to ZHFacet, so the order must match the type values
// and a new type needs its key at its own index.
const char* kKeys[ZHFacet::kTypeCount] = {"makes", "bodytypes", "features", "price", "years", "makemodels"};

// The sort is stable, so facets that compare equal keep the order of the reply.
void sortFacets(ZHFacetList& list) {
    os::stableSort(list, [](const os::Ref<ZHFacet>& a, const os::Ref<ZHFacet>& b) { return a->compare(*b) < 0; });
}

// Entries that are not text are skipped. When detail is given, it is the dictionary key the array
// stood under.
ZHFacetList facetsFromArray(const os::Array& array, std::int32_t type, const std::optional<std::string>& detail) {
    ZHFacetList list;
    for (const auto& e : array)
        if (e.text()) list.push_back(detail ? ZHFacet::initWithFacetTypeNameDetailName(type, *e.text(), detail)
                                            : ZHFacet::initWithFacetTypeName(type, *e.text()));
    sortFacets(list);
    return list;
}

// False for no value, for a value that is not a dictionary and for an empty dictionary.
bool hasEntriesIn(const std::optional<os::Value>& v) {
    return v && v->dictionary() && !v->dictionary()->empty();
}

}  // namespace

// The ungrouped facets come first, then each group's list in stored order.
ZHFacetList ZHBaseFacetRepository::Entry::all() const {
    ZHFacetList out = facets;
    for (const auto& [key, list] : facetsByKey) out.insert(out.end(), list.begin(), list.end());
    return out;
}

ZHBaseFacetRepository::ZHBaseFacetRepository(const std::string& path) : ZVDocument(path) {}

os::Ref<ZHBaseFacetRepository> ZHBaseFacetRepository::sharedInstance() {
    return os::sharedSingleton<ZHBaseFacetRepository>([] {
        auto fm = os::FileManager::defaultManager();
        std::string path = documentsPathForFileName(kBaseFacetsFileName);
        std::string legacy = legacyPathForFileName(kBaseFacetsFileName);
        // The old file is moved only when nothing exists at the new path, so it cannot replace
        // newer data. The existence check further down then finds the moved file, or creates a new
        // document if the move failed.
        if (fm->fileExistsAtPath(legacy) && !fm->fileExistsAtPath(path)) {
            if (!fm->moveItemAtPath(legacy, path))
                os::log(os::LogLevel::Error, "ZHBaseFacetRepository: sharedInstance: Error migrating " +
                                                 std::string(kBaseFacetsFileName) + " from " + legacy + " to " + path);
        }
        auto repository = os::make<ZHBaseFacetRepository>(path);
        if (fm->fileExistsAtPath(path)) {
            repository->openWithCompletion([path](bool ok) {
                if (!ok) os::log(os::LogLevel::Error, "ZHBaseFacetRepository: sharedInstance: Failed to open document " + path);
            });
        } else {
            repository->saveForCreating([path](bool ok) {
                if (!ok) os::log(os::LogLevel::Error, "ZHBaseFacetRepository: sharedInstance: Failed to create document " + path);
            });
        }
        // Facets are installed later on the main queue, so a caller must be ready for baseFacets()
        // to be still unset.
        return repository;
    });
}

// The result is a copy taken under the lock, so a later reply does not alter the container a
// caller is going through.
std::optional<ZHBaseFacetRepository::BaseFacets> ZHBaseFacetRepository::baseFacets() const {
    return zclocked::read(mutex_, baseFacets_);
}

ZHBaseFacetRepository::FacetIndex ZHBaseFacetRepository::baseFacetsByName() const {
    return zclocked::read(mutex_, baseFacetsByName_);
}

bool ZHBaseFacetRepository::baseFacetsLoaded() const { return zclocked::read(mutex_, baseFacetsLoaded_); }

std::optional<os::Value> ZHBaseFacetRepository::lastJsonDict() const { return zclocked::read(mutex_, lastJsonDict_); }

bool ZHBaseFacetRepository::hasEntries() const {
    // Locks directly so that the stored reply can be tested in place instead of being copied
    // through lastJsonDict().
    std::lock_guard lock(mutex_);
    return hasEntriesIn(lastJsonDict_);
}

// A type's value may be an array or a dictionary of arrays; a missing key or another kind of value
// leaves that type empty. For example, {"makemodels": {"K": ["m", "n"]}} gives type 5 one group
// "K" holding two facets, each with "K" as its detail name.
ZHBaseFacetRepository::BaseFacets ZHBaseFacetRepository::baseFacetsFromDictionary(const os::Value& reply) {
    BaseFacets out;
    for (int type = 0; type < ZHFacet::kTypeCount; ++type) {
        const os::Value* v = reply.find(kKeys[type]);
        if (!v) continue;
        if (const os::Array* a = v->array()) {
            out[type].facets = facetsFromArray(*a, type, std::nullopt);
        } else if (const os::Dictionary* d = v->dictionary()) {
            out[type].isDictionary = true;
            for (const auto& [key, list] : *d)
                out[type].facetsByKey.emplace_back(key, list.array() ? facetsFromArray(*list.array(), type, key) : ZHFacetList{});
        }
    }
    return out;
}

// Maps full names to facets. A later entry replaces an earlier one of the same name, so the year
// and car-condition facets added at the end win over those from the reply.
ZHBaseFacetRepository::FacetIndex ZHBaseFacetRepository::indexFacets(const BaseFacets& facets) {
    FacetIndex index;
    for (const auto& entry : facets)
        for (const auto& f : entry.all()) index[f->fullName()] = f;
    // The range includes next year: if the current year is 2024, the last facet is for 2025.
    for (int year = kFirstYear; year <= ZHStyle::currentYear() + 1; ++year) {
        auto f = ZHFacet::facetRangeWithFacetTypeMinMax(ZHFacetTypeYear, year, year);
        index[f->fullName()] = f;
    }
    for (const auto& f : {ZHFacet::newCarOnlyFacet(), ZHFacet::usedCarOnlyFacet(), ZHFacet::cpoCarOnlyFacet()})
        index[f->fullName()] = f;
    return index;
}

// Takes effect later, on the main queue, so lastJsonDict() may still return the old reply right
// after this call.
void ZHBaseFacetRepository::setLastJsonDict(const os::Value& reply) { applyReply(reply); }

void ZHBaseFacetRepository::applyReply(os::Value reply) {
    // Anything but a dictionary is ignored, and the present facets stay.
    if (!reply.dictionary()) return;
    auto facets = baseFacetsFromDictionary(reply);
    auto index = indexFacets(facets);
    os::Weak<ZHBaseFacetRepository> weak = self<ZHBaseFacetRepository>();
    os::DispatchQueue::main()->async([weak, reply = std::move(reply), facets = std::move(facets),
                                      index = std::move(index)]() mutable {
        auto self = weak.lock();
        if (!self) return;
        {
            std::lock_guard lock(self->mutex_);
            // A reply equal to the stored one stops here, before any notification or save.
            if (self->lastJsonDict_ && *self->lastJsonDict_ == reply) return;
        }
        // Worked out before the reply is moved into the member below, after which it can no longer
        // be examined.
        bool entries = reply.dictionary() && !reply.dictionary()->empty();
        self->willChangeValueForKey("baseFacets");
        {
            // Reply, index and facets are replaced under one lock, so they change together.
            std::lock_guard lock(self->mutex_);
            self->lastJsonDict_ = std::move(reply);
            self->baseFacetsByName_ = std::move(index);
            self->baseFacets_ = std::move(facets);
            // An empty reply does not reset this flag.
            if (entries) self->baseFacetsLoaded_ = true;
        }
        self->didChangeValueForKey("baseFacets");
        // An empty dictionary is installed and announced to observers, but it neither clears a
        // download failure, nor marks the document as changed, nor reaches the delegate.
        if (!entries) return;
        self->setDownloadFailed(false);
        // Saved whether or not a delegate is set, so a later launch searches offline too.
        self->updateChangeCount(os::Document::ChangeKind::Done);
        if (auto d = self->delegate()) d->baseFacetsRepositoryBaseFacetsUpdated(*self);
    });
}

bool ZHBaseFacetRepository::downloadFailed() const { return zclocked::read(mutex_, downloadFailed_); }

void ZHBaseFacetRepository::setDownloadFailed(bool failed) {
    // Every failed download is announced, so that a screen waiting on a retry hears it.
    {
        std::lock_guard lock(mutex_);
        // Only false over false is silent.
        if (!failed && !downloadFailed_) return;
    }
    willChangeValueForKey(kDownloadFailedKey);
    {
        std::lock_guard lock(mutex_);
        downloadFailed_ = failed;
    }
    didChangeValueForKey(kDownloadFailedKey);
}

// Does nothing while a download is running. Otherwise it starts a new run at once, which also
// cancels the effect of a delayed retry still waiting.
void ZHBaseFacetRepository::retryDownload() {
    {
        std::lock_guard lock(mutex_);
        if (downloading_) return;
    }
    downloadBaseFacets();
}

bool ZHBaseFacetRepository::isDownloadNeeded() const { return isDownloadNeededWithEntries(hasEntries()); }

// The caller says whether there are entries, so a reply that is parsed but not yet installed can
// count. A download is needed without a file date, without entries, or when the file is older than
// kStaleInterval.
bool ZHBaseFacetRepository::isDownloadNeededWithEntries(bool entries) const {
    auto date = fileModificationDate();
    bool stale = date && os::Clock::date().timeIntervalSince(*date) > kStaleInterval;
    os::log(os::LogLevel::Info, std::string("ZHBaseFacetRepository: isDownloadNeeded: Base facets are ") +
                                    (stale ? "stale" : "fresh"));
    return !date || !entries || stale;
}

void ZHBaseFacetRepository::setDownloader(const os::Ref<ZHDownloadScheduler>& downloader) {
    zclocked::write(mutex_, downloader_, downloader);
}

void ZHBaseFacetRepository::downloadBaseFacets() {
    os::Ref<ZHDownloadScheduler> downloader;
    {
        // The scheduler is created on first use unless setDownloader() has supplied one. Each
        // start gets a new run number, which lets an older delayed retry see that it has been
        // overtaken.
        std::lock_guard lock(mutex_);
        if (!downloader_) {
            downloader_ = os::make<ZHDownloadScheduler>(ZCNetworkConfiguration::baseUrlString());
            downloader_->setMaxConcurrentDownloads(1);
        }
        downloader = downloader_;
        downloading_ = true;
        ++downloadRun_;
    }
    auto request = downloader->requestForPathCache(kPath, true);
    os::Weak<ZHBaseFacetRepository> weak = self<ZHBaseFacetRepository>();
    downloader->downloadURLRequestPriorityIsJsonKeyCallback(
        request, os::QueuePriority::High, true, self<ZHBaseFacetRepository>(), [weak](const os::Ref<ZHDownload>& download) {
            auto self = weak.lock();
            if (!self) return;
            auto item = download->item();
            auto error = download->error();
            unsigned long run = 0;
            {
                std::lock_guard lock(self->mutex_);
                self->downloading_ = false;
                run = self->downloadRun_;
            }
            // Success takes a non-empty dictionary and no error; an empty reply without an error
            // is handled as a failure with the reason "(null)".
            if (!error && item && item->dictionary() && !item->dictionary()->empty()) {
                self->applyReply(*item);
                os::log(os::LogLevel::Info, "ZHBaseFacetRepository: downloadBaseFacets: Base facets download successfull");
                return;
            }
            std::string reason = error ? error->description() : std::string("(null)");
            // Existing facets remain in use, so a failed refresh neither raises the failure flag
            // nor schedules a retry.
            if (self->hasEntries()) {
                os::log(os::LogLevel::Error,
                        "ZHBaseFacetRepository: downloadBaseFacets: Base facets download failed, already have facets, so not retrying " + reason);
                return;
            }
            os::log(os::LogLevel::Error, "ZHBaseFacetRepository: downloadBaseFacets: Base facets download failed, retrying " + reason);
            os::DispatchQueue::main()->async([weak] {
                // Checked again on the main queue, because a reply queued earlier, such as the
                // stored one, may have been installed by then.
                if (auto s = weak.lock(); s && !s->hasEntries()) s->setDownloadFailed(true);
            });
            os::DispatchQueue::main()->after(kRetryDelay, [weak, run] {
                auto s = weak.lock();
                if (!s) return;
                {
                    std::lock_guard lock(s->mutex_);
                    // If run 3 failed and retryDownload() has since started run 4, this timer
                    // finds 4 instead of 3 and gives up.
                    if (s->downloadRun_ != run || s->downloading_) return;
                }
                s->downloadBaseFacets();
            });
        });
}

bool ZHBaseFacetRepository::loadFromContents(const os::Data& contents, const std::string&, os::Error* error) {
    bool entries = false;
    // Empty contents are not an error: parsing is skipped and the check at the end decides on a
    // download.
    if (!contents.empty()) {
        auto parsed = os::JSONReader::read(contents);
        if (!parsed) {
            os::log(os::LogLevel::Error, "ZHBaseFacetRepository: loadFromContents: Error loading base facets document from json " +
                                             parsed.error().description());
            if (error) *error = parsed.error();
            // Nothing usable is stored: fetch afresh.
            if (!hasEntries()) downloadBaseFacets();
            // The parse failure is reported to the caller even if a download has just been
            // started.
            return false;
        }
        const os::Value& v = parsed.value();
        entries = v.dictionary() && !v.dictionary()->empty();
        if (entries)
            applyReply(v);
        else
            os::log(os::LogLevel::Error,
                    "ZHBaseFacetRepository: loadFromContents: Error loading base facets document from json stored JSON was empty");
    }
    // The reply read here is put in place on the main queue; the decision uses it already.
    if (isDownloadNeededWithEntries(entries || hasEntries())) downloadBaseFacets();
    // Stored JSON without entries still counts as loaded; the missing entries lead to a download
    // instead.
    return true;
}

// Produces the text to be written to disk. The result of the base class call is not used.
std::optional<os::Data> ZHBaseFacetRepository::contentsForType(const std::string& typeName, os::Error* error) {
    ZVDocument::contentsForType(typeName, error);
    std::optional<os::Value> last = lastJsonDict();
    // With no reply yet, an empty dictionary is written and a download begins. The local value is
    // set separately because applyReply() installs its own only later.
    if (!last) {
        applyReply(os::Dictionary{});
        last = os::Value(os::Dictionary{});
        downloadBaseFacets();
    }
    os::JSONWriter::Options options;
    options.pretty = true;
    auto text = os::JSONWriter::write(*last, options);
    if (!text || text.value().empty()) {
        // Error code 1 stands for a write that succeeded but gave empty text; otherwise the
        // writer's own error is passed on.
        if (error) *error = text ? os::Error("ZHBaseFacetRepository", 1) : text.error();
        return std::nullopt;
    }
    return os::Data(text.value().begin(), text.value().end());
}
