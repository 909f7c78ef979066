/*
 * Maps a document id to one file below a store folder and turns each storage call into a file
 * operation, with a log line for its outcome. The constructor only works out the folder's path, so
 * createStore has to run before documents are written: sub-folders are made on demand, but for an
 * id without "/" nothing else makes the folder. Ids go through the same check before they become
 * paths. No lock is held here; storePath_ does not change after construction, and
 * supportsConcurrency tells the caller to run operations on one id one at a time.
 */
#include "app/core/ZCDocumentStoreFileBackend.h"

#include <filesystem>

#include "os/base/Exception.h"
#include "os/base/Log.h"
#include "os/storage/FileManager.h"
#include "os/storage/Path.h"
#include "os/storage/Sandbox.h"

namespace {

const char* const kIllegalArgument = "IllegalArgumentException";

void verbose(const std::string& line) { os::log(os::LogLevel::Debug, line); }
void logError(const std::string& line) { os::log(os::LogLevel::Error, line); }

// Atomically (a temporary file of the target's folder renamed over it): a reader, or a relaunch
// after a crash, sees the old file or the new one, never a part.
bool replaceFile(const std::string& path, const os::Data& data) {
    return os::FileManager::defaultManager()->writeData(data, path, true);
}

// Temporary files that a write of another process left behind when it was cut short (this
// process's own may be in flight). They never hold a whole document, so they go.
void removeLeftoverTemporaryFiles(const std::string& folder) {
    // The error-code forms are used so that an unreadable folder ends the scan instead of
    // throwing. What was not reached stays until a later createStore.
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (!os::FileManager::isLeftoverTemporaryName(name)) continue;
        // Kept apart from ec: one file that cannot be removed must not end the loop.
        std::error_code removeError;
        std::filesystem::remove(it->path(), removeError);
    }
}

// Returns true when the caller must stop. An empty id counts as refused too, so methods that raise
// for an empty id test for it before calling this.
bool refused(const std::string& documentId, const char* what) {
    if (ZCDocumentStoreFileBackend::isSafeDocumentId(documentId)) return false;
    logError(std::string("ZCDocumentStoreFileBackend: ") + what + ": refused documentId=" + documentId +
             ": it names a path outside the store");
    return true;
}

}  // namespace

// Checks the id one component at a time. "a/b.json" passes; "/a" fails on its empty first
// component, "a/" on its empty last one, and "a/../b" on "..". Whole components are compared, so a
// name such as "..a" is accepted. A NUL is refused because a C path would end there and name
// another file than the one checked.
bool ZCDocumentStoreFileBackend::isSafeDocumentId(const std::string& documentId) {
    if (documentId.empty() || documentId.find('\0') != std::string::npos) return false;
    std::size_t start = 0;
    while (true) {
        std::size_t slash = documentId.find('/', start);
        // A view into the id, without a copy. For "a/b" the first round takes 1 character from 0,
        // and the second, finding no slash, takes 3 - 2 = 1 character from 2.
        std::string_view component(documentId.data() + start,
                                   (slash == std::string::npos ? documentId.size() : slash) - start);
        if (component.empty() || component == "." || component == "..") return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

ZCDocumentStoreFileBackend::ZCDocumentStoreFileBackend(const std::string& basePath, bool temporary)
    : fileManager_(os::make<os::FileManager>()) {
    auto paths = os::Sandbox::searchPaths(temporary ? os::Sandbox::Folder::Caches : os::Sandbox::Folder::Documents);
    if (paths.empty() || paths.front().empty()) os::Exception::raise(kIllegalArgument, "No path found for file storage");
    // With the base name "default_store" the path ends in "/document-store/default_store".
    storePath_ = os::path::removingTrailingSlash(paths.front() + "/document-store/" + basePath);
}

void ZCDocumentStoreFileBackend::createStore() {
    bool isDirectory = false;
    if (fileManager_->fileExistsAtPath(storePath_, &isDirectory)) {
        if (isDirectory) {
            // Done here because no write of this run should depend on those files, and a folder
            // made further down cannot hold any.
            removeLeftoverTemporaryFiles(storePath_);
            return;
        }
        os::Exception::raise(kIllegalArgument, "Document Store path " + storePath_ + " already exists and is a file.");
    }
    verbose("ZCDocumentStoreFileBackend: createStore: creating storePath=" + storePath_ + " ...");
    os::Error error;
    // On a first run both "document-store" and the base folder below it can be missing.
    if (!fileManager_->createDirectoryAtPath(storePath_, true, &error)) {
        std::string reason =
            "Document Store path " + storePath_ + " could not be created, with NSError " + error.description() + ".";
        logError("ZCDocumentStoreFileBackend: createStore: creating storePath=" + storePath_ + " failed reason=" + reason);
        os::Exception::raise(kIllegalArgument, reason);
    }
    verbose("ZCDocumentStoreFileBackend: createStore: created storePath=" + storePath_ + " successfully");
    if (!fileManager_->isWritableFileAtPath(storePath_))
        os::Exception::raise(kIllegalArgument, "Document Store path " + storePath_ + " is not writable.");
}

// Does not check the id. Callers must have passed it through isSafeDocumentId first, or the joined
// path could leave the store folder.
std::string ZCDocumentStoreFileBackend::filePathForId(const std::string& documentId) const {
    return os::path::join(storePath_, documentId);
}

void ZCDocumentStoreFileBackend::createPathForId(const std::string& documentId) {
    // An id without "/" lies directly in the store folder, which createStore makes. The safety
    // check is repeated because this method is public and can be called without going through
    // persistDocumentWithId.
    if (documentId.find('/') == std::string::npos || !isSafeDocumentId(documentId)) return;
    // For "a/b/c.json" this is the store folder followed by "/a/b".
    std::string folder = os::path::deletingLastComponent(filePathForId(documentId));
    verbose("ZCDocumentStoreFileBackend: createPathForId: creating path=" + folder + " for dataId=" + documentId + " ...");
    bool isDirectory = false;
    // A folder that is already there skips the creation. A failure is only logged:
    // persistDocumentWithId still tries the write and reports that result.
    if ((fileManager_->fileExistsAtPath(folder, &isDirectory) && isDirectory) ||
        fileManager_->createDirectoryAtPath(folder, true)) {
        verbose("ZCDocumentStoreFileBackend: createPathForId: created path=" + folder + " for dataId=" + documentId +
                " successfully");
    } else {
        logError("ZCDocumentStoreFileBackend: createPathForId: **** FATAL ***** could not create path=" + folder +
                 " for dataId=" + documentId);
    }
}

bool ZCDocumentStoreFileBackend::persistDocumentWithId(const std::optional<os::Data>& data,
                                                       const std::string& documentId) {
    if (documentId.empty()) os::Exception::raise(kIllegalArgument, "ID is required to persist data");
    if (refused(documentId, "persistDocument")) return false;
    // Has to come before the write, whose temporary file is placed in the same folder as the
    // document.
    createPathForId(documentId);
    std::string filePath = filePathForId(documentId);
    verbose("ZCDocumentStoreFileBackend: persistDocument: persisting documentId=" + documentId +
            " to filePath=" + filePath + " ...");
    // Missing data is written as a file of no bytes, so the document exists afterwards and has a
    // date, unlike a deleted one.
    static const os::Data empty;
    bool ok = replaceFile(filePath, data ? *data : empty);
    if (ok) {
        verbose("ZCDocumentStoreFileBackend: persistDocument: persisted documentId=" + documentId +
                " to filePath=" + filePath + " successfully");
    } else {
        logError("ZCDocumentStoreFileBackend: persistDocument: **** FATAL **** could not write documentId=" +
                 documentId + " to filePath=" + filePath);
    }
    return ok;
}

// Gives no result to the caller; a removal that failed shows only in the log.
void ZCDocumentStoreFileBackend::deleteDocumentWithId(const std::string& documentId) {
    if (documentId.empty()) os::Exception::raise(kIllegalArgument, "ID is required to delete data");
    if (refused(documentId, "deleteDocumentWithId")) return;
    std::string filePath = filePathForId(documentId);
    verbose("ZCDocumentStoreFileBackend: deleteDocumentWithId: removing documentId=" + documentId +
            " at filePath=" + filePath + " ...");
    os::Error error;
    if (fileManager_->removeItemAtPath(filePath, &error)) {
        verbose("ZCDocumentStoreFileBackend: deleteDocumentWithId: removed documentId=" + documentId +
                " at filePath=" + filePath + " successfully");
    } else {
        logError("ZCDocumentStoreFileBackend: deleteDocumentWithId: **** FATAL **** could not remove documentId=" +
                 documentId + " at filePath=" + filePath + " error=" + error.description());
    }
}

// An empty id does not raise here, unlike in the read, write and delete methods: refused logs it
// and the date is simply missing.
std::optional<os::Date> ZCDocumentStoreFileBackend::lastUpdateDate(const std::string& documentId) {
    if (refused(documentId, "lastUpdateDate")) return std::nullopt;
    std::string filePath = filePathForId(documentId);
    auto attributes = fileManager_->attributesOfItemAtPath(filePath);
    if (!attributes) {
        os::log(os::LogLevel::Warn,
                "ZCDocumentStoreFileBackend: lastUpdateDate: **** Warning **** could not get FS attributes for documentId=" +
                    documentId + " at filePath=" + filePath);
        return std::nullopt;
    }
    // A write replaces the whole file, so the file's modification date serves as the time of the
    // last write, from which a document's age can be told.
    return attributes->modificationDate;
}

// An empty id returns before refused is reached and so leaves no log line.
std::optional<std::string> ZCDocumentStoreFileBackend::setAsideDamagedDocumentWithId(const std::string& documentId) {
    if (documentId.empty() || refused(documentId, "setAsideDamagedDocumentWithId")) return std::nullopt;
    return fileManager_->setAsideDamagedItemAtPath(filePathForId(documentId));
}

// Absent, oversized and unreadable documents all come back as nullopt; they differ only in what is
// logged and in whether the file is moved away. A result holding no bytes means that the document
// exists and is empty.
std::optional<os::Data> ZCDocumentStoreFileBackend::documentWithId(const std::string& documentId) {
    if (documentId.empty()) os::Exception::raise(kIllegalArgument, "ID is required to read data");
    if (refused(documentId, "documentWithId")) return std::nullopt;
    std::string filePath = filePathForId(documentId);
    verbose("ZCDocumentStoreFileBackend: documentWithId: reading documentId=" + documentId + " at filePath=" +
            filePath + " ...");
    os::Error error;
    // The limit, 64 * 1024 * 1024 = 67108864 bytes, goes along with the call so that an oversized
    // file comes back as an error instead of as data.
    auto data = fileManager_->contentsAtPath(filePath, &error, kMaxDocumentSize);
    if (!data && error.code == os::kFileReadTooLargeError) {
        // Never read into memory: kept for inspection, and the document is missing.
        auto aside = fileManager_->setAsideDamagedItemAtPath(filePath);
        logError("ZCDocumentStoreFileBackend: documentWithId: **** ERROR **** documentId=" + documentId + " at path=" +
                 filePath + " is larger than " + std::to_string(kMaxDocumentSize) + " bytes; " +
                 (aside ? "set aside as " + *aside : std::string("could not set it aside")));
        return std::nullopt;
    }
    // The domain is compared as well, since a code has a meaning only within its own domain.
    // Either of the two codes means that there is no file.
    if (!data && error.domain == os::kFileErrorDomain &&
        (error.code == os::kFileReadNoSuchFileError || error.code == os::kFileNoSuchFileError)) {
        // Not written yet (a first launch): no error.
        os::log(os::LogLevel::Debug, "ZCDocumentStoreFileBackend: documentWithId: no document documentId=" + documentId +
                                         " at path=" + filePath);
        return std::nullopt;
    }
    if (!data) {
        logError("ZCDocumentStoreFileBackend: documentWithId: **** ERROR **** could not read documentId=" +
                 documentId + " at path=" + filePath + ":\n" + error.localizedDescription() + "\n" +
                 error.localizedFailureReason());
        return std::nullopt;
    }
    verbose("ZCDocumentStoreFileBackend: documentWithId: read documentId=" + documentId + " at path=" + filePath +
            " successfully");
    return data;
}
