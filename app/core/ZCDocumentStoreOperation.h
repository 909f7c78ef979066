#pragma once
// One scheduled operation of ZCDocumentStore: a write (with the bytes), a delete, or a read (with
// its read type and the block that receives the result).
#include <functional>
#include <optional>
#include <string>

#include "os/base/Object.h"
#include "os/base/Value.h"

class ZCDocumentStoreOperation : public os::Object {
public:
    enum Type : unsigned { kWrite = 0, kDelete = 1, kRead = 2 };
    enum ReadType : int { kReadData = 0, kReadJSON = 1, kReadImage = 2 };
    // Receives the result of a read: data (read type 0), the parsed JSON (1), an image object
    // (2), or null when there is nothing.
    using Callback = std::function<void(const os::Value& result)>;

    // A write of `data`.
    ZCDocumentStoreOperation(std::string documentId, os::Data data);
    // A delete.
    explicit ZCDocumentStoreOperation(std::string documentId);
    // A read of `readType`.
    ZCDocumentStoreOperation(std::string documentId, Callback callback, int readType);

    static os::Ref<ZCDocumentStoreOperation> documentStoreOperationWithIdAndData(std::string documentId, os::Data data);
    static os::Ref<ZCDocumentStoreOperation> documentStoreOperationWithId(std::string documentId);
    static os::Ref<ZCDocumentStoreOperation> documentStoreOperationWithIdReadTypeAndCallback(std::string documentId,
                                                                                            int readType,
                                                                                            Callback callback);

    const std::string& documentId() const { return documentId_; }
    const os::Data& data() const { return data_; }
    unsigned type() const { return type_; }
    int readType() const { return readType_; }
    const Callback& callback() const { return callback_; }
    bool isRead() const { return type_ == kRead; }

    // Reads only: the maximum age of the document in seconds (none, or negative: never expires).
    std::optional<double> cacheExpiration() const { return cacheExpiration_; }
    void setCacheExpiration(std::optional<double> seconds) { cacheExpiration_ = seconds; }

    // The same document, whatever the two types.
    bool equals(const ZCDocumentStoreOperation& other) const { return documentId_ == other.documentId_; }

    std::string description() const override;

private:
    std::string documentId_;
    os::Data data_;
    unsigned type_ = kWrite;
    int readType_ = kReadData;
    Callback callback_;
    std::optional<double> cacheExpiration_;
};
