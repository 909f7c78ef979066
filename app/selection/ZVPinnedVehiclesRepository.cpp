/*
 * Keeps pinned styles in two lists behind one mutex: small stored entries that go to the document
 * file, and full styles that the finder repository loads for them. Opening the document fills the
 * stored list and starts a load, whose answer replaces the full list and rebuilds the submodel
 * index. Pinning and unpinning change both lists, notify observers and mark the document as
 * changed. Notices are sent outside the lock, because observers read the lists back through
 * methods that take it.
 */
#include "app/selection/ZVPinnedVehiclesRepository.h"

#include "app/core/ZCLocked.h"
#include "app/core/ZVServices.h"
#include "app/finder/model/ZHFinderRepository.h"
#include "app/finder/model/ZHStyle.h"
#include "os/base/Log.h"
#include "os/base/Singleton.h"
#include "os/json/JSONReader.h"
#include "os/json/JSONWriter.h"
#include "os/runtime/DispatchQueue.h"
#include "os/storage/FileManager.h"

ZVPinnedVehiclesRepository::ZVPinnedVehiclesRepository(const std::string& path) : ZVDocument(path) {}

os::Ref<ZVPinnedVehiclesRepository> ZVPinnedVehiclesRepository::sharedInstance() {
    return os::sharedSingleton<ZVPinnedVehiclesRepository>([] {
        std::string path = documentsPathForFileName(kPinnedVehiclesFileName);
        return openedOrCreated<ZVPinnedVehiclesRepository>(path, "Saved repository open failed!",
                                                           "Failed to create document " + path);
    });
}

// Compares with isEqual and gives -1 when nothing matches. It takes no lock, so callers hold the
// mutex when they pass a member list.
long ZVPinnedVehiclesRepository::indexOf(const std::vector<os::Ref<ZHStyle>>& list, const ZHStyle& style) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i]->isEqual(style)) return static_cast<long>(i);
    return -1;
}

// Returns a separate list, so callers can walk it while pins change; the style objects in it are
// shared.
std::vector<os::Ref<ZHStyle>> ZVPinnedVehiclesRepository::pinnedStyles() const {
    return zclocked::read(mutex_, loaded_);
}

std::vector<os::Ref<ZHStyle>> ZVPinnedVehiclesRepository::storedEntries() const {
    return zclocked::read(mutex_, stored_);
}

// Joins year, make and model name, and submodel identifier without separators: 2015, "A B" and "7"
// give "2015A B7". A missing year or identifier adds nothing. Styles that differ only in other
// details share one key.
std::string ZVPinnedVehiclesRepository::submodelKey(const ZHStyle& s) {
    return (s.year() ? std::to_string(*s.year()) : std::string()) + s.makeModelName() + s.subModelIdentifier().value_or("");
}

// Copies just what is needed to ask for the full style again, which keeps the file small.
os::Ref<ZHStyle> ZVPinnedVehiclesRepository::unpopulatedStyle(const ZHStyle& style) {
    auto s = os::make<ZHStyle>();
    s->setStyleId(style.styleId());
    s->setSubModelIdentifier(style.subModelIdentifier());
    // The pinned style's own state is stored, so a used or certified style comes back as such.
    s->setPublicationState(style.publicationState());
    return s;
}

bool ZVPinnedVehiclesRepository::isPinned(const ZHStyle& style) const {
    std::lock_guard lock(mutex_);
    return indexOf(loaded_, style) >= 0;
}

bool ZVPinnedVehiclesRepository::isSubmodelPinned(const ZHStyle& style) const {
    std::lock_guard lock(mutex_);
    return bySubmodel_.count(submodelKey(style)) > 0;
}

// Takes the mutex itself, so reload calls it after its own locked block has ended. When two styles
// share a key, the later one stays in the index.
void ZVPinnedVehiclesRepository::indexStyles() {
    std::lock_guard lock(mutex_);
    bySubmodel_.clear();
    bySubmodel_.reserve(loaded_.size());
    for (const auto& s : loaded_) bySubmodel_[submodelKey(*s)] = s;
}

// A null or already pinned style changes nothing and sends no notice.
void ZVPinnedVehiclesRepository::pin(const os::Ref<ZHStyle>& style) {
    if (!style || isPinned(*style)) return;
    willChangeValueForKey(kPinnedStylesKey);
    {
        std::lock_guard lock(mutex_);
        // The entry can be in the file already while its full style has not loaded yet; the check
        // keeps it from being stored twice.
        if (indexOf(stored_, *style) < 0) stored_.push_back(unpopulatedStyle(*style));
        loaded_.push_back(style);
        bySubmodel_[submodelKey(*style)] = style;
    }
    didChangeValueForKey(kPinnedStylesKey);
    updateChangeCount(os::Document::ChangeKind::Done);
}

void ZVPinnedVehiclesRepository::unpin(const os::Ref<ZHStyle>& style) {
    if (!style || !isPinned(*style)) return;
    willChangeValueForKey(kPinnedStylesKey);
    {
        std::lock_guard lock(mutex_);
        bySubmodel_.erase(submodelKey(*style));
        if (long i = indexOf(stored_, *style); i >= 0) stored_.erase(stored_.begin() + i);
        if (long i = indexOf(loaded_, *style); i >= 0) loaded_.erase(loaded_.begin() + i);
    }
    auto recent = zvService<ZVRecentStyleQuery>();
    // The style's saved options are kept while it is still among the recently viewed ones. If no
    // service answers that question, the style counts as not recent.
    if (!(recent && recent->isStyleRecentlyViewed(*style))) {
        if (auto removal = zvService<ZVStyleOptionsRemoval>()) removal->removeOptionsOfStyle(*style);
    }
    didChangeValueForKey(kPinnedStylesKey);
    updateChangeCount(os::Document::ChangeKind::Done);
}

// Asks for the full styles of the stored entries and returns before they arrive. The stored list
// is not touched, so a failed or partial answer removes no pin from the file.
void ZVPinnedVehiclesRepository::reload() {
    auto entries = storedEntries();
    if (entries.empty()) {
        std::lock_guard lock(mutex_);
        loaded_.clear();
        return;
    }
    os::Weak<ZVPinnedVehiclesRepository> weak = self<ZVPinnedVehiclesRepository>();
    ZHFinderRepository::sharedInstance()->loadStylesKeyCallback(
        entries, self<ZVPinnedVehiclesRepository>(),
        [weak](std::optional<std::vector<os::Ref<ZHStyle>>> styles, std::optional<os::Error> error) {
            auto s = weak.lock();
            if (!s) return;
            if (error || !styles) {
                os::log(os::LogLevel::Error, "Error loading pinned styles, retrying in 10 secs... " +
                                                 (error ? error->description() : std::string("(null)")));
                // The retry runs the whole method again, so it picks up entries stored in the
                // meantime and repeats until a load succeeds or the repository is gone.
                os::DispatchQueue::main()->after(kRetryDelay, [weak] {
                    if (auto r = weak.lock()) r->reload();
                });
                return;
            }
            s->willChangeValueForKey(kPinnedStylesKey);
            {
                std::lock_guard lock(s->mutex_);
                // The answer replaces the earlier list; null styles and duplicates in it are left
                // out.
                s->loaded_.clear();
                for (const auto& style : *styles)
                    if (style && indexOf(s->loaded_, *style) < 0) s->loaded_.push_back(style);
            }
            s->indexStyles();
            s->didChangeValueForKey(kPinnedStylesKey);
            os::log(os::LogLevel::Info, "Loaded " + std::to_string(s->pinnedStyles().size()) + " pinned styles");
        });
}

// The lists are cleared before parsing, so contents that fail to parse leave nothing pinned. Empty
// contents are a valid document without pins. True means that the entries were read, not that
// their full styles have arrived.
bool ZVPinnedVehiclesRepository::loadFromContents(const os::Data& contents, const std::string&, os::Error* error) {
    {
        std::lock_guard lock(mutex_);
        stored_.clear();
        loaded_.clear();
        bySubmodel_.clear();
    }
    if (contents.empty()) return true;
    auto parsed = os::JSONReader::read(contents);
    if (!parsed) {
        if (error) *error = parsed.error();
        return false;
    }
    // Elements that are not objects, or carry no style id, cannot be reloaded and are skipped.
    if (const os::Array* entries = parsed.value().array()) {
        std::lock_guard lock(mutex_);
        for (const auto& e : *entries) {
            if (!e.dictionary()) continue;
            auto style = ZHStyle::initWithDictionary(e);
            if (style->styleId() && indexOf(stored_, *style) < 0) stored_.push_back(style);
        }
    }
    // Runs after the lock is released, since reload takes it to read the entries.
    reload();
    return true;
}

// Writes the stored entries, not the loaded styles, so saving before the server has answered still
// keeps the pins.
std::optional<os::Data> ZVPinnedVehiclesRepository::contentsForType(const std::string& typeName, os::Error* error) {
    ZVDocument::contentsForType(typeName, error);
    os::Array array;
    for (const auto& s : storedEntries()) array.push_back(s->dictionaryValue());
    return prettyJSONContents(os::Value(std::move(array)), error);
}
