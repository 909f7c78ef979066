/*
 * Holds each document as a pair of its bytes and the time of its last write, in one map that every
 * method reads or changes under the same mutex.
 */
#include "app/core/ZCDocumentStoreMemoryBackend.h"

#include "os/base/Exception.h"
#include "os/runtime/Clock.h"

namespace {
void requireId(const std::string& id, const char* reason) {
    if (id.empty()) os::Exception::raise("IllegalArgumentException", reason);
}
}  // namespace

bool ZCDocumentStoreMemoryBackend::persistDocumentWithId(const std::optional<os::Data>& data,
                                                         const std::string& documentId) {
    requireId(documentId, "ID is required to persist data");
    std::lock_guard lock(mutex_);
    // Bytes and date are replaced together under the lock, so no reader pairs new bytes with an
    // old date. Missing data is stored as an empty document, not as an absent one.
    documents_[documentId] = {data ? *data : os::Data{}, os::Clock::date()};
    return true;
}

void ZCDocumentStoreMemoryBackend::deleteDocumentWithId(const std::string& documentId) {
    requireId(documentId, "ID is required to delete data");
    std::lock_guard lock(mutex_);
    // Erasing an unknown id does nothing.
    documents_.erase(documentId);
}

// An empty id is not rejected: it is never stored, so it reads as missing.
std::optional<os::Date> ZCDocumentStoreMemoryBackend::lastUpdateDate(const std::string& documentId) {
    std::lock_guard lock(mutex_);
    auto it = documents_.find(documentId);
    if (it == documents_.end()) return std::nullopt;
    return it->second.second;
}

std::optional<os::Data> ZCDocumentStoreMemoryBackend::documentWithId(const std::string& documentId) {
    requireId(documentId, "ID is required to read data");
    std::lock_guard lock(mutex_);
    auto it = documents_.find(documentId);
    if (it == documents_.end()) return std::nullopt;
    return it->second.first;
}
