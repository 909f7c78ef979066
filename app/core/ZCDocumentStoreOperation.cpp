/*
 * Describes one scheduled write, delete or read of a document. A write carries either finished
 * bytes or a JSON value, which is turned into bytes once, on the first demand. Until that has
 * worked, the write keeps hold of the operation it replaced, so that effective can fall back on
 * it.
 */
#include "app/core/ZCDocumentStoreOperation.h"

#include "os/base/Log.h"
#include "os/json/JSONWriter.h"

ZCDocumentStoreOperation::ZCDocumentStoreOperation(std::string documentId, os::Data data)
    : documentId_(std::move(documentId)), data_(std::move(data)), type_(kWrite) {}

ZCDocumentStoreOperation::ZCDocumentStoreOperation(std::string documentId, std::unique_ptr<const os::Value> json)
    : documentId_(std::move(documentId)), json_(std::move(json)), type_(kWrite) {}

ZCDocumentStoreOperation::ZCDocumentStoreOperation(std::string documentId)
    : documentId_(std::move(documentId)), type_(kDelete) {}

ZCDocumentStoreOperation::ZCDocumentStoreOperation(std::string documentId, Callback callback, int readType)
    : documentId_(std::move(documentId)), type_(kRead), readType_(readType), callback_(std::move(callback)) {}

os::Ref<ZCDocumentStoreOperation> ZCDocumentStoreOperation::documentStoreOperationWithIdAndData(std::string documentId,
                                                                                               os::Data data) {
    return os::make<ZCDocumentStoreOperation>(std::move(documentId), std::move(data));
}

os::Ref<ZCDocumentStoreOperation> ZCDocumentStoreOperation::documentStoreOperationWithIdAndJSON(
    std::string documentId, std::unique_ptr<const os::Value> json) {
    return os::make<ZCDocumentStoreOperation>(std::move(documentId), std::move(json));
}

// Null for a delete, a read, or a write whose JSON could not be written. Threads that ask at the
// same time wait in call_once, so all of them see the same finished result.
const os::Data* ZCDocumentStoreOperation::bytes() const {
    std::call_once(written_, [this] {
        if (!json_) return;
        auto json = os::JSONWriter::writeData(*json_);
        if (json) {
            data_.emplace(std::move(json).value());
            // Only a success lets go of the older operation; after a failure it is still needed as
            // the document's content.
            replaced_.reset();
        } else {
            os::log(os::LogLevel::Error, "ZCDocumentStore: parseJSON: Error deserializing json " +
                                             json.error().description());
        }
        // Freed after a failure too: the conversion is not tried again.
        json_.reset();
    });
    return data_ ? &*data_ : nullptr;
}

const std::optional<os::Data>& ZCDocumentStoreOperation::storedBytes() const {
    bytes();
    return data_;
}

const ZCDocumentStoreOperation* ZCDocumentStoreOperation::effective() const {
    // If this write fails to convert and the one it replaced has bytes, that older one is
    // returned. A delete or a read ends the walk at once, and null means that no operation in the
    // chain has anything to apply.
    const ZCDocumentStoreOperation* op = this;
    // replaced_ is only changed inside bytes()'s once-call, which has finished here.
    while (op && op->type_ == kWrite && !op->bytes()) op = op->replaced_.get();
    return op;
}

// Empty also stands for a failed conversion; bytes tells the two apart.
const os::Data& ZCDocumentStoreOperation::data() const {
    static const os::Data empty;
    const os::Data* b = bytes();
    return b ? *b : empty;
}

os::Ref<ZCDocumentStoreOperation> ZCDocumentStoreOperation::documentStoreOperationWithId(std::string documentId) {
    return os::make<ZCDocumentStoreOperation>(std::move(documentId));
}

os::Ref<ZCDocumentStoreOperation> ZCDocumentStoreOperation::documentStoreOperationWithIdReadTypeAndCallback(
    std::string documentId, int readType, Callback callback) {
    return os::make<ZCDocumentStoreOperation>(std::move(documentId), std::move(callback), readType);
}

std::string ZCDocumentStoreOperation::description() const {
    return "<ZCDocumentStoreOperation documentId=" + documentId_ + " type=" + std::to_string(type_) + ">";
}
