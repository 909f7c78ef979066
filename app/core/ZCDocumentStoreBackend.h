#pragma once
// Where ZCDocumentStore keeps its documents. Methods given an empty id raise
// "IllegalArgumentException"; everything else reports failure by logging and a missing result.
#include <optional>
#include <string>

#include "os/base/Value.h"

class ZCDocumentStoreBackend {
public:
    virtual ~ZCDocumentStoreBackend() = default;

    virtual void createStore() = 0;
    // Replaces the document's bytes (none: empty); false when nothing could be written.
    virtual bool persistDocumentWithId(const std::optional<os::Data>& data, const std::string& documentId) = 0;
    virtual void deleteDocumentWithId(const std::string& documentId) = 0;
    virtual std::optional<os::Date> lastUpdateDate(const std::string& documentId) = 0;
    virtual std::optional<os::Data> documentWithId(const std::string& documentId) = 0;
    // May operations on the same id run at the same time?
    virtual bool supportsConcurrency() const = 0;
    // A document whose content cannot be read (damaged JSON): kept for inspection where the
    // backend can, and then missing. Returns where it was put, if anywhere.
    virtual std::optional<std::string> setAsideDamagedDocumentWithId(const std::string& documentId) {
        deleteDocumentWithId(documentId);
        return std::nullopt;
    }
};
