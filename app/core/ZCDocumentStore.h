#pragma once
// Small documents (data, JSON, images) kept by text id, with reads that can refuse a document
// older than a given number of seconds (a negative age never expires).
//
// Writes and deletes never block: they are scheduled, and run on the write queue (30 at once, one
// operation per document at a time, in the order of scheduling); a later write or delete of a
// document replaces an earlier one that has not started. Reads see the newest write or delete of
// their id, whether it is still waiting, running or done. Read blocks run on a write-queue
// thread, never on the main thread.
//
// Two shared stores: the default one in Documents (persistent) and a temporary one in Caches.
// When a store's folder cannot be made, the reason is logged and the store keeps its documents
// in memory for the run.
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/core/ZCDocumentStoreBackend.h"
#include "app/core/ZCDocumentStoreOperation.h"
#include "os/base/Object.h"
#include "os/base/Value.h"
#include "os/json/JSONContent.h"
#include "os/json/JSONResult.h"

namespace os {
class Image;
class OperationQueue;
}  // namespace os

class ZCDocumentStore : public os::Object {
public:
    static constexpr int kWriteQueueWidth = 30;
    static constexpr const char* kBaseName = "default_store";

    // The file back-end "default_store" in Caches (temporary) or Documents; an in-memory one
    // when that cannot be made.
    explicit ZCDocumentStore(bool temporary);
    // A store over any back-end (createStore is called here).
    explicit ZCDocumentStore(os::Ref<ZCDocumentStoreBackend> backend);
    ~ZCDocumentStore() override;

    static os::Ref<ZCDocumentStore> defaultDocumentStore();
    static os::Ref<ZCDocumentStore> temporaryDefaultDocumentStore();
    // waitUntilFlushed on the default store when it has been made; the temporary store is not
    // waited for.
    static void waitForFlush();

    const os::Ref<os::OperationQueue>& writeQueue() const { return writeQueue_; }
    const os::Ref<ZCDocumentStoreBackend>& backend() const { return backend_; }
    // Snapshots of the two lists (scheduled / handed to the write queue and not yet done).
    std::vector<os::Ref<ZCDocumentStoreOperation>> pending() const;
    std::vector<os::Ref<ZCDocumentStoreOperation>> processing() const;

    // Writes. An empty id is not scheduled; an id naming a path outside the store folder (absolute,
    // with a ".", ".." or empty component) is refused with a log line, for reads too.
    void persistDataWithId(const os::Data& data, const std::string& documentId);
    // A dictionary or an array is written as JSON; anything else is ignored.
    void persistObjectWithId(const os::Value& object, const std::string& documentId);
    // The value is written as JSON on the write queue: a copy of it, or the value itself when it
    // is handed over (moved). One that cannot be written as JSON is logged there and not
    // written: the document keeps its previous content.
    void persistDictionaryWithId(const os::Dictionary& dictionary, const std::string& documentId);
    void persistDictionaryWithId(os::Dictionary&& dictionary, const std::string& documentId);
    void persistArrayWithId(const os::Array& array, const std::string& documentId);
    void persistArrayWithId(os::Array&& array, const std::string& documentId);
    // The image's PNG bytes; no image, or one that cannot be encoded, writes nothing.
    void persistImageWithId(const os::Ref<os::Image>& image, const std::string& documentId);
    void deleteDocumentWithId(const std::string& documentId);  // an empty id is ignored

    std::optional<os::Date> lastUpdateDate(const std::string& documentId);
    bool isDocumentExpiredWithExpiration(const std::string& documentId, double expiration);

    // Synchronous reads on the caller's thread.
    std::optional<os::Data> documentWithId(const std::string& documentId);
    std::optional<os::Data> documentWithIdAndCacheExpiration(const std::string& documentId, double expiration);
    std::optional<os::Value> jsonDocumentWithId(const std::string& documentId);
    std::optional<os::Value> jsonDocumentWithIdAndCacheExpiration(const std::string& documentId, double expiration);
    std::optional<os::Dictionary> jsonDictionaryWithId(const std::string& documentId);
    std::optional<os::Dictionary> jsonDictionaryWithIdAndCacheExpiration(const std::string& documentId,
                                                                         double expiration);
    std::optional<os::Array> jsonArrayWithId(const std::string& documentId);
    std::optional<os::Array> jsonArrayWithIdAndCacheExpiration(const std::string& documentId, double expiration);
    // The JSON document for a reader that takes either form: a large document as a compact one,
    // a smaller one as a Value (JSONContent); otherwise as jsonDocumentWithIdAndCacheExpiration.
    std::optional<os::JSONContent> jsonContentWithIdAndCacheExpiration(const std::string& documentId, double expiration);
    // At the main screen's scale.
    os::Ref<os::Image> imageWithId(const std::string& documentId);
    os::Ref<os::Image> imageWithIdAndCacheExpiration(const std::string& documentId, double expiration);

    // Scheduled reads; the block runs on a write-queue thread. With an expiration, a document
    // older than that reads as nothing.
    using DataCallback = std::function<void(std::optional<os::Data>)>;
    using JSONCallback = std::function<void(std::optional<os::Value>)>;
    using ImageCallback = std::function<void(os::Ref<os::Image>)>;
    void asyncDocumentWithIdAndCallback(const std::string& documentId, DataCallback callback);
    void asyncDocumentWithIdCacheExpirationAndCallback(const std::string& documentId, double expiration,
                                                       DataCallback callback);
    void asyncJsonDocumentWithIdAndCallback(const std::string& documentId, JSONCallback callback);
    void asyncJsonDocumentWithIdCacheExpirationAndCallback(const std::string& documentId, double expiration,
                                                           JSONCallback callback);
    void asyncImageWithIdAndCallback(const std::string& documentId, ImageCallback callback);
    void asyncImageWithIdCacheExpirationAndCallback(const std::string& documentId, double expiration,
                                                    ImageCallback callback);

    // The JSON object or array, or nothing for no data, empty data or text that is not JSON.
    std::optional<os::Value> parseJSON(const std::optional<os::Data>& data) const;
    // parseJSON for the stored document `documentId`; a document that is there but not JSON is
    // set aside by the backend (logged) and reads as missing.
    std::optional<os::Value> parseStoredJSON(const std::optional<os::Data>& data, const std::string& documentId) const;
    // The same two for JSONContent.
    std::optional<os::JSONContent> parseJSONContent(const std::optional<os::Data>& data) const;
    std::optional<os::JSONContent> parseStoredJSONContent(const std::optional<os::Data>& data,
                                                          const std::string& documentId) const;

    // Blocks until the write queue has nothing left, including operations handed over meanwhile.
    void waitUntilFlushed();

    // Scheduling machinery.
    void scheduleOperation(const os::Ref<ZCDocumentStoreOperation>& operation);

private:
    void setAsideDamaged(const std::string& documentId) const;
    // Hands a block to the write queue that runs `operation`, then the next ones (without the lock).
    void startRunner(os::Ref<ZCDocumentStoreOperation> operation);
    // Moves the next operation that may run from pending_ to processing_; nullptr for none.
    os::Ref<ZCDocumentStoreOperation> nextOperationLocked();
    void logAdded(const ZCDocumentStoreOperation& operation);
    os::Ref<ZCDocumentStoreOperation> dequeueNextOperationLocked();
    void process(const ZCDocumentStoreOperation& operation);  // run() with its log lines
    void run(const ZCDocumentStoreOperation& operation);
    // Takes a finished operation off processing_; returns the next one for the same block.
    os::Ref<ZCDocumentStoreOperation> didProcessOperation(const os::Ref<ZCDocumentStoreOperation>& operation);
    void persistJSON(const os::Value& object, const std::string& documentId);
    void persistJSONValue(std::unique_ptr<const os::Value> json, const std::string& documentId);
    void scheduleRead(const std::string& documentId, int readType, std::optional<double> expiration,
                      ZCDocumentStoreOperation::Callback callback);
    os::Ref<os::Image> imageFromData(const std::optional<os::Data>& data) const;

    mutable std::mutex mutex_;
    os::Ref<os::OperationQueue> writeQueue_;
    os::Ref<ZCDocumentStoreBackend> backend_;
    std::deque<os::Ref<ZCDocumentStoreOperation>> pending_;
    std::vector<os::Ref<ZCDocumentStoreOperation>> processing_;  // at most kWriteQueueWidth
    int runners_ = 0;  // blocks on the write queue, each running one operation of processing_
    // Keyed by views of the operations' own ids, which live as long as the operations are listed.
    std::unordered_map<std::string_view, ZCDocumentStoreOperation*> pendingWrites_;  // writes and deletes in pending_
    std::unordered_map<std::string, int> busy_;  // operations in processing_, by document id
};
