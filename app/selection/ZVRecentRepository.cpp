/*
 * Keeps a bounded list of recently opened styles and finder searches in a JSON document. Two lists
 * share one mutex: items_ is the stored truth, oldest first, and styles_ is a cache of its styles,
 * newest first, which counts as usable while dirty_ is false. Reading the file or a memory warning
 * empties the cache and sets dirty_; the next request with a callback refills it through the
 * finder repository. The mutex is not recursive, so callbacks, notifications and calls to other
 * repositories are made after it is released.
 */
#include "app/selection/ZVRecentRepository.h"

#include "app/core/ZCLocked.h"
#include "app/core/ZVServices.h"
#include "app/finder/model/ZHFinderRepository.h"
#include "app/selection/ZVPinnedVehiclesRepository.h"
#include "os/base/Log.h"
#include "os/base/NotificationCenter.h"
#include "os/base/Singleton.h"
#include "os/json/JSONReader.h"
#include "os/json/JSONWriter.h"
#include "os/storage/FileManager.h"

ZVRecentRepository::ZVRecentRepository(const std::string& path) : ZVDocument(path) {}

os::Ref<ZVRecentRepository> ZVRecentRepository::sharedInstance() {
    return os::sharedSingleton<ZVRecentRepository>([] {
        std::string path = documentsPathForFileName(kRecentlyViewedFileName);
        return openedOrCreated<ZVRecentRepository>(path, "Recent repository open failed!",
                                                    "Failed to create document " + path);
    });
}

// Compares with isEqual and not by pointer, because the list holds copies of what callers pass in.
// It takes no lock itself: callers hold mutex_, or pass a list that is still local to them.
long ZVRecentRepository::indexOf(const std::vector<os::Ref<os::Object>>& list, const os::Object& item) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i]->isEqual(item)) return static_cast<long>(i);
    return -1;
}

bool ZVRecentRepository::isRecent(const os::Object& item) const {
    std::lock_guard lock(mutex_);
    return indexOf(items_, item) >= 0;
}

// Hands out a copy taken under the lock, so a caller can walk the list while another thread
// changes the original.
std::vector<os::Ref<os::Object>> ZVRecentRepository::recentItems() const { return zclocked::read(mutex_, items_); }

std::vector<os::Ref<ZHStyle>> ZVRecentRepository::recentStyles() const { return zclocked::read(mutex_, styles_); }

std::size_t ZVRecentRepository::count() const {
    std::lock_guard lock(mutex_);
    return items_.size();
}

bool ZVRecentRepository::dirty() const { return zclocked::read(mutex_, dirty_); }

// items_ stays, since the styles can be loaded again from it. Without dirty_ the next request
// would be answered at once with the emptied list.
void ZVRecentRepository::didReceiveMemoryWarning() {
    std::lock_guard lock(mutex_);
    styles_.clear();
    dirty_ = true;
}

// Touches the cache and not items_; the caller must already hold mutex_.
void ZVRecentRepository::removeStyle(const os::Object& item) {
    std::erase_if(styles_, [&](const os::Ref<ZHStyle>& s) { return s->isEqual(item); });
}

// Moves an equal item to the newest end and so never stores it twice. With A, B, C stored, pushing
// A gives items_ B, C, A, and styles_ starts with A. Adding a 25th item drops the one at the
// front.
void ZVRecentRepository::pushRecentItem(const os::Ref<os::Object>& item) {
    os::Ref<ZHStyle> dropped;
    if (item) {
        os::Ref<os::Object> recorded;
        auto style = std::dynamic_pointer_cast<ZHStyle>(item);
        // The list records an object of its own, and for a style that same object goes into both
        // items_ and styles_.
        if (style) recorded = style->copy();
        else if (auto result = std::dynamic_pointer_cast<ZHFinderResult>(item))
            recorded = ZHFinderResult::initWithDictionary(result->dictionaryValue());
        std::lock_guard lock(mutex_);
        if (recorded) {
            // The old entry leaves both lists before the new one is added; otherwise the style
            // would appear twice in styles_.
            if (long i = indexOf(items_, *item); i >= 0) {
                items_.erase(items_.begin() + i);
                removeStyle(*item);
            }
            items_.push_back(recorded);
            if (style) styles_.insert(styles_.begin(), std::static_pointer_cast<ZHStyle>(recorded));
            // One removal is enough: a push adds at most one item, and loading trims the list to
            // the same limit.
            if (items_.size() > kMaxItems) {
                auto oldest = items_.front();
                items_.erase(items_.begin());
                // dropped stays null when the oldest item is a finder search, which has no entry
                // in styles_ and no option choices to clear.
                if ((dropped = std::dynamic_pointer_cast<ZHStyle>(oldest))) removeStyle(*dropped);
            }
        }
    }
    // The other repositories are asked without holding the lock: they may ask isRecent.
    if (dropped && !ZVPinnedVehiclesRepository::sharedInstance()->isPinned(*dropped)) {
        // Saved option choices go when the style has left this list and is not pinned either.
        if (auto removal = zvService<ZVStyleOptionsRemoval>()) removal->removeOptionsOfStyle(*dropped);
    }
    updateChangeCount(os::Document::ChangeKind::Done);
    // Posted after the lock has ended with the block above, so an observer may read the list back
    // from inside the notification.
    os::NotificationCenter::defaultCenter()->post(kChangedNotification, self<ZVRecentRepository>());
}

// Answers from the cache while it is current, otherwise starts a reload. The request number taken
// under the lock is compared again in the reply, so that of two overlapping requests the later one
// fills the cache.
void ZVRecentRepository::recentStylesWithCallback(StylesCallback callback) {
    std::vector<os::Ref<ZHStyle>> recent;
    std::uint64_t generation;
    {
        std::unique_lock lock(mutex_);
        if (!dirty_) {
            auto styles = styles_;
            // Released before calling out, since a callback that asks isRecent would otherwise
            // block on the mutex its own thread holds.
            lock.unlock();
            if (callback) callback(std::move(styles), std::nullopt);
            return;
        }
        generation = ++loadGeneration_;
        // Walks backwards to turn oldest first into newest first and leaves out searches: style A,
        // a search, style B gives B, A.
        for (auto it = items_.rbegin(); it != items_.rend(); ++it)
            if (auto s = std::dynamic_pointer_cast<ZHStyle>(*it)) recent.push_back(s);
    }
    auto finder = ZHFinderRepository::sharedInstance();
    auto key = self<ZVRecentRepository>();
    // Must come before the new load, which is registered under the same key.
    finder->cancelDownloadsForKey(key);
    os::Weak<ZVRecentRepository> weak = key;
    finder->loadStylesKeyCallback(
        recent, key,
        [weak, generation, callback](std::optional<std::vector<os::Ref<ZHStyle>>> loaded, std::optional<os::Error> error) {
            auto s = weak.lock();
            if (!s) return;
            std::vector<os::Ref<ZHStyle>> styles;
            {
                std::lock_guard lock(s->mutex_);
                // A reply that was already on its way when a later request cancelled it.
                if (generation != s->loadGeneration_) return;
                // A reply with neither styles nor an error becomes an error, so the loop below can
                // rely on loaded holding a value.
                if (!error && !loaded) error = os::Error("ZVRecentRepository", 1);
                // After an error dirty_ stays set, so the next request tries again; the callback
                // then receives the styles held so far together with the error.
                if (!error) {
                    s->dirty_ = false;
                    s->styles_.clear();
                    for (const auto& style : *loaded)
                        if (style) s->styles_.push_back(style);
                } else {
                    os::log(os::LogLevel::Error, "Error loading recent styles " + error->description());
                }
                styles = s->styles_;
            }
            if (callback) callback(std::move(styles), error);
        });
}

// Parses into a local list and swaps it in at the end, so the lock is not held during parsing.
// Empty contents succeed with an empty list; unreadable JSON returns false and also leaves the
// list empty.
bool ZVRecentRepository::loadFromContents(const os::Data& contents, const std::string&, os::Error* error) {
    std::vector<os::Ref<os::Object>> items;
    bool ok = true;
    if (!contents.empty()) {
        auto parsed = os::JSONReader::read(contents);
        if (!parsed) {
            if (error) *error = parsed.error();
            ok = false;
        } else if (const os::Array* entries = parsed.value().array()) {
            // Entries that are not objects, of another class, with data that is not an object or
            // a style without an id are skipped; a repeated item keeps its first place.
            for (const auto& e : *entries) {
                if (!e.dictionary()) continue;
                const os::Value* itemClass = e.find(kItemClassKey);
                const os::Value* data = e.find(kItemDataKey);
                if (!itemClass || !itemClass->text() || !data || !data->dictionary()) continue;
                os::Ref<os::Object> item;
                if (*itemClass->text() == kFinderResultClass) {
                    item = ZHFinderResult::initWithDictionary(*data);
                } else if (*itemClass->text() == kStyleClass) {
                    auto style = ZHStyle::initWithDictionary(*data);
                    if (style->styleId()) item = style;
                }
                if (item && indexOf(items, *item) < 0) items.push_back(item);
            }
            // A file that holds more than the list keeps: the newest.
            if (items.size() > kMaxItems) items.erase(items.begin(), items.end() - kMaxItems);
        }
    }
    std::lock_guard lock(mutex_);
    // The entries read here are not the full records, so the cache starts empty and must be
    // reloaded.
    dirty_ = true;
    items_ = std::move(items);
    styles_.clear();
    return ok;
}

// Works on a copy of the list, so the lock is free while the JSON is built. The class tag written
// beside the data is what loadFromContents uses to choose the type to rebuild.
std::optional<os::Data> ZVRecentRepository::contentsForType(const std::string& typeName, os::Error* error) {
    ZVDocument::contentsForType(typeName, error);
    os::Array array;
    for (const auto& item : recentItems()) {
        os::Dictionary entry;
        if (auto style = std::dynamic_pointer_cast<ZHStyle>(item)) {
            entry[kItemClassKey] = kStyleClass;
            entry[kItemDataKey] = style->dictionaryValue();
        } else if (auto result = std::dynamic_pointer_cast<ZHFinderResult>(item)) {
            entry[kItemClassKey] = kFinderResultClass;
            entry[kItemDataKey] = result->dictionaryValue();
        } else {
            continue;
        }
        array.push_back(std::move(entry));
    }
    return prettyJSONContents(os::Value(std::move(array)), error);
}
