/*
 * Keeps documents by id in a back-end, with writes and deletes carried out on a queue and reads
 * offered both directly and through callbacks. A write becomes an operation in pending_, moves to
 * processing_ when a block on the write queue takes it, and leaves once it has run. Direct reads
 * look in those two places first, so a caller sees its own write before it lands. One mutex guards
 * both lists, the index of waiting writes, the busy counts and the number of running blocks.
 */
#include "app/core/ZCDocumentStore.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <thread>

#include "app/core/ImageRetina.h"
#include "app/core/ZCDocumentStoreFileBackend.h"
#include "app/core/ZCDocumentStoreMemoryBackend.h"
#include "os/base/Exception.h"
#include "os/base/Log.h"
#include "os/base/Singleton.h"
#include "os/gfx/Image.h"
#include "os/json/JSONReader.h"
#include "os/json/JSONWriter.h"
#include "os/runtime/Clock.h"
#include "os/runtime/OperationQueue.h"

namespace {

void verbose(const std::string& line) { os::log(os::LogLevel::Debug, line); }
void logError(const std::string& line) { os::log(os::LogLevel::Error, line); }

// Empty ids are ignored; an id naming a path outside the store is refused with a log line, so
// it never reaches the back-end nor answers from a waiting write.
bool usableId(const std::string& documentId, const char* what) {
    if (documentId.empty()) return false;
    if (ZCDocumentStoreFileBackend::isSafeDocumentId(documentId)) return true;
    logError(std::string("ZCDocumentStore: ") + what + ": refused documentId=" + documentId +
             ": it names a path outside the store");
    return false;
}

std::string currentThreadText() {
    char text[40];
    std::snprintf(text, sizeof text, "<Thread: 0x%zx>", std::hash<std::thread::id>{}(std::this_thread::get_id()));
    return text;
}

// The platform's short debug form of data: every byte for small data, else the length with the
// first and last bytes.
std::string dataDebugDescription(const os::Data& data) {
    // Two digits per byte, high half first: the bytes 7b 7d give "7b7d". The range is half-open,
    // so hex(0, 8) covers bytes 0 to 7.
    auto hex = [&](std::size_t from, std::size_t to) {
        static constexpr char kDigits[] = "0123456789abcdef";
        std::string out;
        out.reserve((to - from) * 2);
        for (std::size_t i = from; i < to; ++i) {
            out += kDigits[data[i] >> 4];
            out += kDigits[data[i] & 0xF];
        }
        return out;
    };
    // Up to 24 bytes are shown whole; 25 bytes show only bytes 0 to 7 and 21 to 24. The limit also
    // keeps the two slices of the long form from overlapping.
    if (data.size() <= 24) return "{length = " + std::to_string(data.size()) + ", bytes = 0x" + hex(0, data.size()) + "}";
    return "{length = " + std::to_string(data.size()) + ", bytes = 0x" + hex(0, 8) + " ... " +
           hex(data.size() - 4, data.size()) + "}";
}

// The mutex guards the other three members. Each store is made on first request and dropped by the
// reset, after which the next request makes a new one.
struct SharedStores {
    std::mutex mutex;
    os::Ref<ZCDocumentStore> defaultStore;
    os::Ref<ZCDocumentStore> temporaryStore;
    bool registered = false;
};

SharedStores& sharedStores() {
    static SharedStores* s = new SharedStores;  // never destroyed: usable during exit
    return *s;
}

// Called with the lock held.
void registerReset(SharedStores& s) {
    if (s.registered) return;
    s.registered = true;
    os::registerSingletonReset("ZCDocumentStore", [] {
        auto& st = sharedStores();
        os::Ref<ZCDocumentStore> a, b;
        {
            // The references are taken out under the lock but flushed after it is released.
            // Flushing runs read callbacks, and one that asked for a shared store would wait for
            // this lock while the flush waited for it.
            std::lock_guard l(st.mutex);
            a.swap(st.defaultStore);
            b.swap(st.temporaryStore);
        }
        // What was scheduled still lands, as at the end of a run.
        if (a) a->waitUntilFlushed();
        if (b) b->waitUntilFlushed();
    });
}

// Covers a failure while the file back-end is being constructed; the store's own constructor
// covers one in createStore().
os::Ref<ZCDocumentStoreBackend> makeFileBackend(bool temporary) {
    try {
        return os::make<ZCDocumentStoreFileBackend>(ZCDocumentStore::kBaseName, temporary);
    } catch (const os::Exception& e) {
        logError("ZCDocumentStore: the document store cannot be made (" + e.name() + ": " + e.reason() +
                 "); documents are kept in memory for this run");
        return os::make<ZCDocumentStoreMemoryBackend>();
    }
}

}  // namespace

ZCDocumentStore::ZCDocumentStore(bool temporary) : ZCDocumentStore(makeFileBackend(temporary)) {}

ZCDocumentStore::ZCDocumentStore(os::Ref<ZCDocumentStoreBackend> backend)
    : writeQueue_(os::make<os::OperationQueue>()), backend_(std::move(backend)) {
    writeQueue_->setMaxConcurrentOperationCount(kWriteQueueWidth);
    writeQueue_->setName("ZCDocumentStore.writeQueue");
    // Each running block has at most one operation in processing_, so the list does not outgrow
    // this reservation.
    processing_.reserve(kWriteQueueWidth);
    try {
        backend_->createStore();
    } catch (const os::Exception& e) {
        logError("ZCDocumentStore: the document store cannot be made (" + e.name() + ": " + e.reason() +
                 "); documents are kept in memory for this run");
        // Replaced before any operation can be scheduled, so no document has gone to the back-end
        // that failed.
        backend_ = os::make<ZCDocumentStoreMemoryBackend>();
    }
}

ZCDocumentStore::~ZCDocumentStore() = default;

os::Ref<ZCDocumentStore> ZCDocumentStore::defaultDocumentStore() {
    auto& s = sharedStores();
    // Held while the store is constructed, so two threads asking at once get the same store; the
    // second waits until the first has made it.
    std::lock_guard lock(s.mutex);
    registerReset(s);
    if (!s.defaultStore) s.defaultStore = os::make<ZCDocumentStore>(false);
    return s.defaultStore;
}

os::Ref<ZCDocumentStore> ZCDocumentStore::temporaryDefaultDocumentStore() {
    auto& s = sharedStores();
    std::lock_guard lock(s.mutex);
    registerReset(s);
    if (!s.temporaryStore) s.temporaryStore = os::make<ZCDocumentStore>(true);
    return s.temporaryStore;
}

// Waits for the default store only, and does not make one if there is none. The reference is
// copied so that the wait happens without the shared lock, which a read callback may need.
void ZCDocumentStore::waitForFlush() {
    os::Ref<ZCDocumentStore> store;
    {
        auto& s = sharedStores();
        std::lock_guard lock(s.mutex);
        store = s.defaultStore;
    }
    if (store) store->waitUntilFlushed();
}

// Returns a copy taken under the lock. Its references keep the operations alive, but the list
// itself may have moved on by the time the caller looks.
std::vector<os::Ref<ZCDocumentStoreOperation>> ZCDocumentStore::pending() const {
    std::lock_guard lock(mutex_);
    return {pending_.begin(), pending_.end()};
}

std::vector<os::Ref<ZCDocumentStoreOperation>> ZCDocumentStore::processing() const {
    std::lock_guard lock(mutex_);
    return processing_;
}

// ---- writes

void ZCDocumentStore::persistDataWithId(const os::Data& data, const std::string& documentId) {
    if (!usableId(documentId, "persistDocument")) return;
    scheduleOperation(ZCDocumentStoreOperation::documentStoreOperationWithIdAndData(documentId, data));
}

// Only a dictionary or an array is accepted as the root; a string, number or null is dropped
// without a log line.
void ZCDocumentStore::persistObjectWithId(const os::Value& object, const std::string& documentId) {
    if (object.isDictionary() || object.isArray()) persistJSON(object, documentId);
}

// The empty-id test comes first so that such a call copies nothing.
void ZCDocumentStore::persistDictionaryWithId(const os::Dictionary& dictionary, const std::string& documentId) {
    if (!documentId.empty()) persistDictionaryWithId(os::Dictionary(dictionary), documentId);
}

void ZCDocumentStore::persistDictionaryWithId(os::Dictionary&& dictionary, const std::string& documentId) {
    persistJSONValue(std::make_unique<const os::Value>(std::move(dictionary)), documentId);
}

void ZCDocumentStore::persistArrayWithId(const os::Array& array, const std::string& documentId) {
    if (!documentId.empty()) persistArrayWithId(os::Array(array), documentId);
}

void ZCDocumentStore::persistArrayWithId(os::Array&& array, const std::string& documentId) {
    persistJSONValue(std::make_unique<const os::Value>(std::move(array)), documentId);
}

void ZCDocumentStore::persistJSON(const os::Value& object, const std::string& documentId) {
    if (!documentId.empty()) persistJSONValue(std::make_unique<const os::Value>(object), documentId);
}

// The dictionary, array and JSON overloads all end here. Ownership of the value passes to the
// operation, so the caller cannot change it while it waits to be encoded.
void ZCDocumentStore::persistJSONValue(std::unique_ptr<const os::Value> json, const std::string& documentId) {
    if (documentId.empty() || !usableId(documentId, "persistDocument")) return;
    // Written as JSON on the write queue (or by a read that comes first), not on the caller's
    // thread. A value that is not JSON is logged there and leaves the document as it was (see
    // ZCDocumentStoreOperation::effective).
    scheduleOperation(ZCDocumentStoreOperation::documentStoreOperationWithIdAndJSON(documentId, std::move(json)));
}

// PNG encoding happens on the caller's thread, unlike JSON, which is encoded later. A null image
// or one without PNG data is logged and leaves the stored document as it was.
void ZCDocumentStore::persistImageWithId(const os::Ref<os::Image>& image, const std::string& documentId) {
    if (documentId.empty()) return;
    std::optional<os::Data> png;
    if (image) png = image->pngData();
    if (!png) {
        logError("ZCDocumentStore: persistImage: no PNG representation for documentId=" + documentId);
        return;
    }
    persistDataWithId(*png, documentId);
}

void ZCDocumentStore::deleteDocumentWithId(const std::string& documentId) {
    if (!usableId(documentId, "deleteDocumentWithId")) return;
    // A delete takes the same waiting slot as a write, so a write followed by a delete of the same
    // id leaves only the delete to run, if the write had not started.
    scheduleOperation(ZCDocumentStoreOperation::documentStoreOperationWithId(documentId));
}

// ---- scheduling

void ZCDocumentStore::scheduleOperation(const os::Ref<ZCDocumentStoreOperation>& operation) {
    // The lock covers the lists only: log lines and handing a block to the write queue come after,
    // so the running blocks, which take the lock between operations, do not wait on them.
    bool replacedOne = false;
    os::Ref<ZCDocumentStoreOperation> started;
    {
        std::lock_guard lock(mutex_);
        if (!operation->isRead()) {
            // At most one write or delete of an id waits: each new one replaces the one before.
            auto waiting = pendingWrites_.find(operation->documentId());
            if (waiting != pendingWrites_.end()) {
                // pendingWrites_ holds bare pointers, valid only while pending_ holds the
                // reference, so the entry and the list element must be erased under one lock.
                ZCDocumentStoreOperation* replaced = waiting->second;
                pendingWrites_.erase(waiting);
                auto it = std::find_if(pending_.begin(), pending_.end(), [&](const auto& op) { return op.get() == replaced; });
                // The new operation keeps the one it replaces, because effective() falls back to
                // it if the new value turns out not to be JSON.
                operation->setReplaced(*it);
                pending_.erase(it);
                replacedOne = true;
            }
            pendingWrites_.emplace(operation->documentId(), operation.get());
        }
        // The new operation joins the end and does not inherit the replaced one's place: waiting
        // writes of a, b and a again leave b, then a.
        pending_.push_back(operation);
        // The width test must come first: nextOperationLocked() moves an operation into
        // processing_, and one taken without a block to run it would never finish. What it returns
        // may be an older operation than the one just added.
        if (runners_ < kWriteQueueWidth && (started = nextOperationLocked())) ++runners_;
    }
    if (replacedOne) verbose("ZCDocumentStore: scheduleOperation: removing pending documentId=" + operation->documentId());
    if (!started) return;
    logAdded(*started);
    startRunner(std::move(started));
}

os::Ref<ZCDocumentStoreOperation> ZCDocumentStore::dequeueNextOperationLocked() {
    auto it = pending_.begin();
    // A back-end without concurrency must not get two operations on one id at once, so ids in
    // busy_ are passed over: with a and b waiting and another a running, b is taken and a stays.
    // Null means that nothing can start now, not that pending_ is empty.
    if (!backend_->supportsConcurrency())
        while (it != pending_.end() && busy_.contains((*it)->documentId())) ++it;
    if (it == pending_.end()) return nullptr;
    auto op = std::move(*it);
    pending_.erase(it);
    // Once taken, a write can no longer be replaced. A later one for the same id must find no
    // entry here and wait its turn as a separate operation.
    if (!op->isRead()) pendingWrites_.erase(op->documentId());
    return op;
}

void ZCDocumentStore::startRunner(os::Ref<ZCDocumentStoreOperation> operation) {
    // Each block on the write queue runs operations one after another, taking the next itself
    // when it finishes one (didProcessOperation); a new block starts only while fewer than the
    // queue's width run. The others wait in pending_, where a later write can still replace them.
    auto self = std::static_pointer_cast<ZCDocumentStore>(shared_from_this());
    writeQueue_->addOperationWithBlock([self, operation = std::move(operation)]() mutable {
        while (operation) {
            self->process(*operation);
            operation = self->didProcessOperation(operation);
        }
    });
}

// Taking an operation out of pending_ and entering it in processing_ happen under the same lock,
// so a reader never finds a write in neither place. busy_ holds counts, not flags, because a
// concurrent back-end may have several operations on one id running.
os::Ref<ZCDocumentStoreOperation> ZCDocumentStore::nextOperationLocked() {
    if (pending_.empty()) return nullptr;
    auto operation = dequeueNextOperationLocked();
    if (!operation) return nullptr;
    processing_.push_back(operation);
    ++busy_[operation->documentId()];
    return operation;
}

void ZCDocumentStore::logAdded(const ZCDocumentStoreOperation& operation) {
    verbose("ZCDocumentStore: processNextOperation: adding operation with documentId=" + operation.documentId() +
            " to the writeQueue");
}

// Exceptions from the back-end or from a read callback are caught here. If one escaped,
// didProcessOperation() would be skipped, leaving the operation in processing_, its id busy and
// its block still counted in runners_.
void ZCDocumentStore::process(const ZCDocumentStoreOperation& operation) {
    verbose("[" + currentThreadText() + "] ZCDocumentStore: processNextOperation: processing operation with documentId=" +
            operation.documentId() + " type=" + std::to_string(operation.type()) + " ...");
    try {
        run(operation);
    } catch (const os::Exception& e) {
        logError("ZCDocumentStore: operation on documentId=" + operation.documentId() + " failed: " + e.name() + ": " +
                 e.reason());
    } catch (const std::exception& e) {
        logError("ZCDocumentStore: operation on documentId=" + operation.documentId() + " failed: " + e.what());
    }
    verbose("[" + currentThreadText() + "] ZCDocumentStore: processNextOperation: processed operation with documentId=" +
            operation.documentId() + " type=" + std::to_string(operation.type()));
}

// Retires the finished operation and picks the next in one locked step. The id is freed before the
// choice, so a waiting operation on the same id can be the one chosen.
os::Ref<ZCDocumentStoreOperation> ZCDocumentStore::didProcessOperation(const os::Ref<ZCDocumentStoreOperation>& operation) {
    os::Ref<ZCDocumentStoreOperation> next;
    bool nonePending = false;
    {
        std::lock_guard lock(mutex_);
        for (auto it = processing_.begin(); it != processing_.end(); ++it)
            if (*it == operation) {
                processing_.erase(it);
                auto busy = busy_.find(operation->documentId());
                // The entry is erased at zero because dequeueNextOperationLocked() asks only
                // whether the id is present, not what its count is.
                if (busy != busy_.end() && --busy->second == 0) busy_.erase(busy);
                break;
            }
        nonePending = pending_.empty();
        next = nextOperationLocked();
        // Lowered under the same lock that found nothing to start. If it were lowered later, a
        // scheduleOperation() in between could see the full width, start no block and leave its
        // operation waiting.
        if (!next) --runners_;
    }
    if (nonePending) verbose("ZCDocumentStore: processNextOperation: no pending operations");
    if (next) logAdded(*next);
    return next;
}

void ZCDocumentStore::run(const ZCDocumentStoreOperation& operation) {
    switch (operation.type()) {
        case ZCDocumentStoreOperation::kWrite:
        case ZCDocumentStoreOperation::kDelete: {
            // effective() may give an earlier operation that this one replaced, even one of the
            // other kind, so the type is tested on op. The id is the same for both.
            const ZCDocumentStoreOperation* op = operation.effective();
            if (!op) break;  // a value that is not JSON, in place of nothing
            if (op->type() == ZCDocumentStoreOperation::kWrite)
                backend_->persistDocumentWithId(op->storedBytes(), operation.documentId());
            else
                backend_->deleteDocumentWithId(operation.documentId());
            break;
        }
        case ZCDocumentStoreOperation::kRead: {
            std::optional<os::Data> data;
            // The age is tested when the read runs, not when it was requested. An expired document
            // reaches the callback as a null value, just like a missing one, and the back-end is
            // not asked for its data.
            auto expiration = operation.cacheExpiration();
            if (!expiration || !isDocumentExpiredWithExpiration(operation.documentId(), *expiration))
                data = backend_->documentWithId(operation.documentId());
            if (!operation.callback()) break;
            switch (operation.readType()) {
                case ZCDocumentStoreOperation::kReadData:
                    operation.callback()(data ? os::Value(std::move(*data)) : os::Value());
                    break;
                case ZCDocumentStoreOperation::kReadJSON: {
                    auto json = parseStoredJSON(data, operation.documentId());
                    operation.callback()(json ? std::move(*json) : os::Value());
                    break;
                }
                case ZCDocumentStoreOperation::kReadImage: {
                    auto image = imageFromData(data);
                    operation.callback()(image ? os::Value(image) : os::Value());
                    break;
                }
                default: break;
            }
            break;
        }
        default: break;
    }
}

// A block ends only when it finds nothing it may start, and work held back by a busy id is taken
// up by the block running that id. A finished queue therefore means that pending_ has been worked
// off, apart from what is added meanwhile. Read callbacks run on this queue, so one that called
// this would wait for itself.
void ZCDocumentStore::waitUntilFlushed() { writeQueue_->waitUntilAllOperationsAreFinished(); }

// ---- reads

std::optional<os::Date> ZCDocumentStore::lastUpdateDate(const std::string& documentId) {
    if (!usableId(documentId, "lastUpdateDate")) return std::nullopt;
    return backend_->lastUpdateDate(documentId);
}

// A negative expiration means no limit and answers before the date is looked up; a document
// without a date counts as expired. With a date of 1000 and an expiration of 60, the document is
// still good at 1060 and expired at any later moment.
bool ZCDocumentStore::isDocumentExpiredWithExpiration(const std::string& documentId, double expiration) {
    if (expiration < 0) return false;
    auto date = lastUpdateDate(documentId);
    if (!date) return true;
    return date->secondsSince1970 + expiration < os::Clock::now();
}

std::optional<os::Data> ZCDocumentStore::documentWithId(const std::string& documentId) {
    return documentWithIdAndCacheExpiration(documentId, -1);
}

std::optional<os::Data> ZCDocumentStore::documentWithIdAndCacheExpiration(const std::string& documentId,
                                                                          double expiration) {
    if (!usableId(documentId, "documentWithId")) return std::nullopt;
    {
        // The newest write or delete of the id, waiting or running, is what the document is:
        // its bytes are current, whatever the file's date.
        std::lock_guard lock(mutex_);
        // A delete answers "no document" at once, although the back-end may still hold the old
        // bytes.
        auto answer = [](const ZCDocumentStoreOperation* op) -> std::optional<os::Data> {
            if (op->type() == ZCDocumentStoreOperation::kWrite) return *op->bytes();
            return std::nullopt;
        };
        // The waiting write is looked at before the running ones because it was scheduled after
        // them: a running one gave up its entry here when it was taken.
        auto waiting = pendingWrites_.find(documentId);
        if (waiting != pendingWrites_.end()) {
            // One that is not JSON stands for what it replaced, if anything.
            if (const ZCDocumentStoreOperation* op = waiting->second->effective()) return answer(op);
        }
        // Operations join at the back as they start, so going backwards meets the most recently
        // started write first.
        for (auto it = processing_.rbegin(); it != processing_.rend(); ++it) {
            if ((*it)->isRead() || (*it)->documentId() != documentId) continue;
            const ZCDocumentStoreOperation* op = (*it)->effective();
            if (!op) continue;  // not JSON: as if it were not there
            return answer(op);
        }
    }
    // A write leaves processing_ only after run() has returned, so with nothing found above, the
    // back-end is the place to ask. The lock is already released, so slow storage does not hold up
    // scheduling. The expiration applies on this path only.
    if (isDocumentExpiredWithExpiration(documentId, expiration)) return std::nullopt;
    return backend_->documentWithId(documentId);
}

// Absent or empty data gives nothing and no log line; bytes that do not parse are logged as an
// error. The count in the log is the length of an array, and 0 for a dictionary.
std::optional<os::Value> ZCDocumentStore::parseJSON(const std::optional<os::Data>& data) const {
    if (!data || data->empty()) return std::nullopt;
    verbose("ZCDocumentStore: parseJSON: parsing json ...");
    auto result = os::JSONReader::read(*data);
    if (!result) {
        logError("ZCDocumentStore: parseJSON: Error deserializing JSON " + result.error().description());
        return std::nullopt;
    }
    long count = result.value().isArray() ? static_cast<long>(result.value().array()->size()) : 0;
    verbose("ZCDocumentStore: parseJSON: parsed successfully json with count=" + std::to_string(count) +
            " out of data=" + dataDebugDescription(*data));
    return std::move(result).value();
}

// Follows the same rules as parseJSON() but gives an os::JSONContent, whose own size supplies the
// logged count.
std::optional<os::JSONContent> ZCDocumentStore::parseJSONContent(const std::optional<os::Data>& data) const {
    if (!data || data->empty()) return std::nullopt;
    auto result = os::JSONContent::read(*data);
    if (!result) {
        logError("ZCDocumentStore: parseJSON: Error deserializing JSON " + result.error().description());
        return std::nullopt;
    }
    verbose("ZCDocumentStore: parseJSON: parsed successfully json with count=" + std::to_string(result.value().size()) +
            (result.value().isCompact() ? " (compact)" : "") + " out of data=" + dataDebugDescription(*data));
    return std::move(result).value();
}

void ZCDocumentStore::setAsideDamaged(const std::string& documentId) const {
    // A damaged document is kept for inspection, not dropped and written over.
    auto aside = backend_->setAsideDamagedDocumentWithId(documentId);
    // No name from the back-end is reported as a removal.
    logError("ZCDocumentStore: the document \"" + documentId + "\" is damaged (not JSON); " +
             (aside ? "set aside as " + *aside : std::string("removed")));
}

std::optional<os::Value> ZCDocumentStore::parseStoredJSON(const std::optional<os::Data>& data,
                                                          const std::string& documentId) const {
    auto json = parseJSON(data);
    // Only bytes that are present and fail to parse count as damage. A missing, expired or empty
    // document returns here, and nothing is set aside.
    if (json || !data || data->empty()) return json;
    setAsideDamaged(documentId);
    return std::nullopt;
}

std::optional<os::JSONContent> ZCDocumentStore::parseStoredJSONContent(const std::optional<os::Data>& data,
                                                                       const std::string& documentId) const {
    auto json = parseJSONContent(data);
    if (json || !data || data->empty()) return json;
    setAsideDamaged(documentId);
    return std::nullopt;
}

std::optional<os::JSONContent> ZCDocumentStore::jsonContentWithIdAndCacheExpiration(const std::string& documentId,
                                                                                    double expiration) {
    return parseStoredJSONContent(documentWithIdAndCacheExpiration(documentId, expiration), documentId);
}

// The -1 turns the expiration test off, as in the other variants that take no expiration.
std::optional<os::Value> ZCDocumentStore::jsonDocumentWithId(const std::string& documentId) {
    return jsonDocumentWithIdAndCacheExpiration(documentId, -1);
}

std::optional<os::Value> ZCDocumentStore::jsonDocumentWithIdAndCacheExpiration(const std::string& documentId,
                                                                               double expiration) {
    return parseStoredJSON(documentWithIdAndCacheExpiration(documentId, expiration), documentId);
}

std::optional<os::Dictionary> ZCDocumentStore::jsonDictionaryWithId(const std::string& documentId) {
    return jsonDictionaryWithIdAndCacheExpiration(documentId, -1);
}

std::optional<os::Dictionary> ZCDocumentStore::jsonDictionaryWithIdAndCacheExpiration(const std::string& documentId,
                                                                                      double expiration) {
    auto json = jsonDocumentWithIdAndCacheExpiration(documentId, expiration);
    // Valid JSON of another shape, such as an array, gives nothing here but is not treated as
    // damage, so the stored document stays in place.
    if (!json || !json->isDictionary()) return std::nullopt;
    return std::move(*json->dictionary());
}

std::optional<os::Array> ZCDocumentStore::jsonArrayWithId(const std::string& documentId) {
    return jsonArrayWithIdAndCacheExpiration(documentId, -1);
}

std::optional<os::Array> ZCDocumentStore::jsonArrayWithIdAndCacheExpiration(const std::string& documentId,
                                                                            double expiration) {
    auto json = jsonDocumentWithIdAndCacheExpiration(documentId, expiration);
    if (!json || !json->isArray()) return std::nullopt;
    return std::move(*json->array());
}

// Unlike the JSON reads, bytes that make no image are not set aside.
os::Ref<os::Image> ZCDocumentStore::imageFromData(const std::optional<os::Data>& data) const {
    if (!data || data->empty()) return nullptr;
    return retinaImageWithData(*data);
}

os::Ref<os::Image> ZCDocumentStore::imageWithId(const std::string& documentId) {
    return imageWithIdAndCacheExpiration(documentId, -1);
}

os::Ref<os::Image> ZCDocumentStore::imageWithIdAndCacheExpiration(const std::string& documentId, double expiration) {
    return imageFromData(documentWithIdAndCacheExpiration(documentId, expiration));
}

// The callback reads of all three kinds come through here. readType decides which form run() hands
// to the callback, and the expiration travels with the operation.
void ZCDocumentStore::scheduleRead(const std::string& documentId, int readType, std::optional<double> expiration,
                                   ZCDocumentStoreOperation::Callback callback) {
    auto op = ZCDocumentStoreOperation::documentStoreOperationWithIdReadTypeAndCallback(documentId, readType,
                                                                                       std::move(callback));
    op->setCacheExpiration(expiration);
    if (!usableId(documentId, "asyncDocumentWithId")) {
        // Nothing to read: the block still hears "nothing", on the write queue like any read.
        auto cb = op->callback();
        if (cb) writeQueue_->addOperationWithBlock([cb] { cb(os::Value()); });
        return;
    }
    scheduleOperation(op);
}

void ZCDocumentStore::asyncDocumentWithIdAndCallback(const std::string& documentId, DataCallback callback) {
    asyncDocumentWithIdCacheExpirationAndCallback(documentId, -1, std::move(callback));
}

void ZCDocumentStore::asyncDocumentWithIdCacheExpirationAndCallback(const std::string& documentId, double expiration,
                                                                    DataCallback callback) {
    ZCDocumentStoreOperation::Callback cb;
    // An empty callback must stay empty. Wrapping it regardless would make run() see a callback
    // and call through to nothing.
    if (callback)
        cb = [callback = std::move(callback)](const os::Value& v) {
            callback(v.data() ? std::optional<os::Data>(*v.data()) : std::nullopt);
        };
    scheduleRead(documentId, ZCDocumentStoreOperation::kReadData, expiration, std::move(cb));
}

void ZCDocumentStore::asyncJsonDocumentWithIdAndCallback(const std::string& documentId, JSONCallback callback) {
    asyncJsonDocumentWithIdCacheExpirationAndCallback(documentId, -1, std::move(callback));
}

void ZCDocumentStore::asyncJsonDocumentWithIdCacheExpirationAndCallback(const std::string& documentId,
                                                                        double expiration, JSONCallback callback) {
    ZCDocumentStoreOperation::Callback cb;
    if (callback)
        cb = [callback = std::move(callback)](const os::Value& v) {
            // A null value is the sign for "no document", so stored JSON that is a bare null would
            // also arrive as nothing.
            callback(v.isNull() ? std::nullopt : std::optional<os::Value>(v));
        };
    scheduleRead(documentId, ZCDocumentStoreOperation::kReadJSON, expiration, std::move(cb));
}

void ZCDocumentStore::asyncImageWithIdAndCallback(const std::string& documentId, ImageCallback callback) {
    asyncImageWithIdCacheExpirationAndCallback(documentId, -1, std::move(callback));
}

// The image is made in run() on the write queue, and the callback is called there too, not on the
// thread that asked.
void ZCDocumentStore::asyncImageWithIdCacheExpirationAndCallback(const std::string& documentId, double expiration,
                                                                 ImageCallback callback) {
    ZCDocumentStoreOperation::Callback cb;
    if (callback)
        cb = [callback = std::move(callback)](const os::Value& v) { callback(v.objectAs<os::Image>()); };
    scheduleRead(documentId, ZCDocumentStoreOperation::kReadImage, expiration, std::move(cb));
}
