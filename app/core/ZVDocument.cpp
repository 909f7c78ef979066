/*
 * Gives single-file JSON documents their shared parts: folder paths, opening or creating the file,
 * writing JSON and keeping the save time. openOrCreateAtPath() either reads the file or starts a
 * first save. The save time is set when contents are asked for, and otherwise comes from the
 * file's date on first reading.
 */
#include "app/core/ZVDocument.h"

#include "app/core/ZCLocked.h"
#include "os/base/Log.h"
#include "os/json/JSONWriter.h"
#include "os/runtime/Clock.h"
#include "os/storage/FileManager.h"
#include "os/storage/Path.h"
#include "os/storage/Sandbox.h"

namespace {
std::string firstPath(os::Sandbox::Folder folder) {
    auto paths = os::Sandbox::searchPaths(folder);
    // Without such a folder the path is joined from an empty string and the file name.
    return paths.empty() ? std::string() : paths.front();
}
}  // namespace

ZVDocument::ZVDocument(const std::string& fileURLOrPath) : os::Document(fileURLOrPath) {}

std::string ZVDocument::fileName() const { return className(); }

std::string ZVDocument::legacyPath() const { return legacyPathForFileName(fileName()); }

std::string ZVDocument::legacyPathForFileName(const std::string& fileName) {
    return os::path::join(firstPath(os::Sandbox::Folder::Caches), fileName);
}

std::string ZVDocument::documentsPathForFileName(const std::string& fileName) {
    return os::path::join(firstPath(os::Sandbox::Folder::Documents), fileName);
}

void ZVDocument::openOrCreateAtPath(const std::string& path, const std::string& openFailed,
                                    const std::string& createFailed) {
    if (os::FileManager::defaultManager()->fileExistsAtPath(path)) {
        os::Error error;
        if (!readFromURL(path, &error)) os::log(os::LogLevel::Error, openFailed);
    } else {
        // The block copies the message, so it does not depend on the caller's string if the save
        // ends after this method returns.
        saveForCreating([createFailed](bool ok) {
            if (!ok) os::log(os::LogLevel::Error, createFailed);
        });
    }
}

std::optional<os::Data> ZVDocument::prettyJSONContents(const os::Value& value, os::Error* error) {
    os::JSONWriter::Options options;
    options.pretty = true;
    auto text = os::JSONWriter::write(value, options);
    if (!text) {
        if (error) *error = text.error();
        return std::nullopt;
    }
    // Empty text counts as no contents; `error` is left untouched here.
    if (text.value().empty()) return std::nullopt;
    return os::Data(text.value().begin(), text.value().end());
}

std::optional<os::Data> ZVDocument::contentsForType(const std::string&, os::Error*) {
    // Stamped when the contents are requested, before anything is written. An override that skips
    // this method must set the time itself.
    setTimeLastSaved(os::Clock::date());
    return std::nullopt;
}

bool ZVDocument::loadFromContents(const os::Data&, const std::string&, os::Error*) { return true; }

std::optional<os::Date> ZVDocument::timeLastSaved() const {
    std::lock_guard lock(mutex_);
    // The plain modification date: a date needs no time-zone shift.
    if (!timeLastSaved_) timeLastSaved_ = fileModificationDate();
    return timeLastSaved_;
}

// Passing nullopt clears the stored time, and the next timeLastSaved() goes back to the file's
// date.
void ZVDocument::setTimeLastSaved(std::optional<os::Date> date) { zclocked::write(mutex_, timeLastSaved_, date); }
