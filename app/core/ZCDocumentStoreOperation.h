#pragma once
// One scheduled operation of ZCDocumentStore: a write (with the bytes, or with a dictionary or
// array written as JSON when first needed), a delete, or a read (with its read type and the block
// that receives the result).
#include <functional>
#include <memory>
#include <mutex>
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
    // A write of a dictionary or array as JSON; the text is made on the first bytes() call.
    ZCDocumentStoreOperation(std::string documentId, std::unique_ptr<const os::Value> json);
    // A delete.
    explicit ZCDocumentStoreOperation(std::string documentId);
    // A read of `readType`.
    ZCDocumentStoreOperation(std::string documentId, Callback callback, int readType);

    static os::Ref<ZCDocumentStoreOperation> documentStoreOperationWithIdAndData(std::string documentId, os::Data data);
    static os::Ref<ZCDocumentStoreOperation> documentStoreOperationWithIdAndJSON(std::string documentId,
                                                                               std::unique_ptr<const os::Value> json);
    static os::Ref<ZCDocumentStoreOperation> documentStoreOperationWithId(std::string documentId);
    static os::Ref<ZCDocumentStoreOperation> documentStoreOperationWithIdReadTypeAndCallback(std::string documentId,
                                                                                            int readType,
                                                                                            Callback callback);

    const std::string& documentId() const { return documentId_; }
    // The bytes of a write; for a JSON write, written once by the first caller (any thread, the
    // failure logged), and nullptr when the value cannot be written as JSON.
    const os::Data* bytes() const;
    const std::optional<os::Data>& storedBytes() const;  // bytes(), as the back-end takes them
    const os::Data& data() const;                         // bytes(), or empty data

    // A JSON write that cannot be written stands for nothing: the document keeps the write or
    // delete that this one replaced while it waited (set when scheduled, before any thread runs
    // it). The write or delete to carry out: this one, the replaced one, or nullptr for none.
    void setReplaced(os::Ref<ZCDocumentStoreOperation> replaced) { replaced_ = std::move(replaced); }
    const ZCDocumentStoreOperation* effective() const;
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
    mutable std::optional<os::Data> data_;
    mutable std::unique_ptr<const os::Value> json_;  // until data() writes it
    mutable std::once_flag written_;
    mutable os::Ref<ZCDocumentStoreOperation> replaced_;  // let go of once the JSON is written
    unsigned type_ = kWrite;
    int readType_ = kReadData;
    Callback callback_;
    std::optional<double> cacheExpiration_;
};
