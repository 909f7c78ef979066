#include "app/core/ZVDocument.h"

#include "os/runtime/Clock.h"
#include "os/storage/Path.h"
#include "os/storage/Sandbox.h"

namespace {
std::string firstPath(os::Sandbox::Folder folder) {
    auto paths = os::Sandbox::searchPaths(folder);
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

std::optional<os::Data> ZVDocument::contentsForType(const std::string&, os::Error*) {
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

void ZVDocument::setTimeLastSaved(std::optional<os::Date> date) {
    std::lock_guard lock(mutex_);
    timeLastSaved_ = date;
}
