/*
 * Holds a dictionary from a style's id, written as text, to two id arrays, and stores it as JSON
 * through ZVDocument. saveOptions gathers the selected ids of a style's new and used lists and
 * touches the dictionary only when they differ from the stored entry. loadFromContents replaces
 * the whole dictionary, and contentsForType writes a copy of it. Each access to the dictionary
 * takes mutex_, while changes are marked after the lock is released.
 */
#include "app/research/ZVSelectedOptionsRepository.h"

#include <algorithm>

#include "app/finder/model/ZHStyle.h"
#include "app/pricing/ZVStyleOption.h"
#include "app/pricing/ZVStyleOptions.h"
#include "os/base/Log.h"
#include "os/base/Singleton.h"
#include "os/json/JSONReader.h"
#include "os/json/JSONWriter.h"
#include "os/storage/FileManager.h"

ZVSelectedOptionsRepository::ZVSelectedOptionsRepository(const std::string& path) : ZVDocument(path) {}

os::Ref<ZVSelectedOptionsRepository> ZVSelectedOptionsRepository::sharedInstance() {
    return os::sharedSingleton<ZVSelectedOptionsRepository>([] {
        std::string path = legacyPathForFileName(kFileName);  // the Caches folder
        return openedOrCreated<ZVSelectedOptionsRepository>(path, "Selected options repository open failed!",
                                                            "Selected options repository create failed!");
    });
}

// A null list yields no ids, so saveOptions can treat a missing list as one with nothing selected.
std::vector<std::string> ZVSelectedOptionsRepository::selectedOptionIds(const os::Ref<ZVStyleOptions>& options) {
    std::vector<std::string> ids;
    if (!options) return ids;
    for (const auto& option : options->selectedOptions())
        if (option && option->selected()) ids.push_back(option->optionId());
    return ids;
}

namespace {

os::Array textArray(const std::vector<std::string>& ids) {
    os::Array a;
    for (const auto& id : ids) a.push_back(id);
    return a;
}

// The texts of a stored array, in order; other elements are skipped.
std::vector<std::string> storedIds(const os::Value* entry, const char* key) {
    std::vector<std::string> ids;
    // A null entry, an entry that is not an object and a missing key all leave this null, and the
    // result is then empty.
    const os::Value* list = entry && entry->dictionary() ? entry->find(key) : nullptr;
    if (list && list->array())
        for (const auto& v : *list->array())
            if (v.text()) ids.push_back(*v.text());
    return ids;
}

// Compares the lists as sets, on copies taken by value: 7, 3, 3 equals 3, 7. Sorting comes first
// because std::unique drops only neighbouring duplicates.
bool sameIds(std::vector<std::string> a, std::vector<std::string> b) {
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    a.erase(std::unique(a.begin(), a.end()), a.end());
    b.erase(std::unique(b.begin(), b.end()), b.end());
    return a == b;
}

}  // namespace

void ZVSelectedOptionsRepository::saveOptions(const ZHStyle& style) {
    // The stored entry is left alone only if both lists are missing. If just one is, it counts as
    // empty and its stored ids are dropped.
    if (!style.optionsNew() && !style.optionsUsed()) return;
    if (!style.styleId()) return;
    auto newIds = selectedOptionIds(style.optionsNew());
    auto usedIds = selectedOptionIds(style.optionsUsed());
    bool none = newIds.empty() && usedIds.empty();
    std::string key = std::to_string(*style.styleId());
    {
        std::lock_guard lock(mutex_);
        if (!styleIdForOptionsDict_) styleIdForOptionsDict_ = os::Dictionary{};
        const os::Value* entry = styleIdForOptionsDict_->find(key);
        // Nothing stored and nothing selected: returning here avoids marking a change.
        if (!entry && none) return;
        // The new and the used lists are compared apart: moving an id between them is a change.
        if (entry && sameIds(storedIds(entry, kNewKey), newIds) && sameIds(storedIds(entry, kUsedKey), usedIds)) return;
        // entry points into the dictionary, so it must not be read after the remove or set below.
        if (none) {
            styleIdForOptionsDict_->remove(key);
        } else {
            os::Dictionary updated;
            updated[kNewKey] = textArray(newIds);
            updated[kUsedKey] = textArray(usedIds);
            styleIdForOptionsDict_->set(key, os::Value(std::move(updated)));
        }
    }
    // Marked outside the lock: std::mutex is not recursive, and contentsForType locks it too.
    updateChangeCount(ChangeKind::Done);
}

void ZVSelectedOptionsRepository::removeOptions(const ZHStyle& style) {
    if (style.styleId()) {
        std::lock_guard lock(mutex_);
        if (styleIdForOptionsDict_) styleIdForOptionsDict_->remove(std::to_string(*style.styleId()));
    }
    updateChangeCount(ChangeKind::Done);
}

os::Dictionary ZVSelectedOptionsRepository::styleIdForOptionsDict() const {
    std::lock_guard lock(mutex_);
    // Returns a copy, so the caller can read it without the lock; before the first load or save it
    // is empty.
    return styleIdForOptionsDict_.value_or(os::Dictionary{});
}

bool ZVSelectedOptionsRepository::loadFromContents(const os::Data& contents, const std::string&, os::Error* error) {
    std::lock_guard lock(mutex_);
    // Emptied before parsing, so a failed read leaves no entries from an earlier load behind.
    styleIdForOptionsDict_ = os::Dictionary{};
    // An empty file is a valid store without entries, not a parse error.
    if (contents.empty()) return true;
    auto parsed = os::JSONReader::read(std::string_view(reinterpret_cast<const char*>(contents.data()), contents.size()));
    if (!parsed) {
        os::log(os::LogLevel::Error, "Error loading pricing repository " + parsed.error().description());
        if (error) *error = parsed.error();
        return false;
    }
    // Entries that are not objects are dropped; the rest keep their arrays as stored.
    if (const os::Dictionary* d = parsed.value().dictionary())
        for (const auto& [key, entry] : *d)
            if (entry.dictionary()) styleIdForOptionsDict_->set(std::string(key), entry);
    return true;
}

std::optional<os::Data> ZVSelectedOptionsRepository::contentsForType(const std::string& typeName, os::Error* error) {
    // The base result is dropped; the returned bytes come from the dictionary alone.
    ZVDocument::contentsForType(typeName, error);
    os::Dictionary copy;
    {
        std::lock_guard lock(mutex_);
        if (!styleIdForOptionsDict_) styleIdForOptionsDict_ = os::Dictionary{};
        // Copied under the lock so that the JSON is written without holding up other callers.
        copy = *styleIdForOptionsDict_;
    }
    auto text = os::JSONWriter::write(os::Value(std::move(copy)), {.pretty = true});
    if (!text || text.value().empty()) return std::nullopt;
    return os::Data(text.value().begin(), text.value().end());
}
