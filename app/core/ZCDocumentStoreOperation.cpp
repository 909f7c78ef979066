#include "app/core/ZCDocumentStoreOperation.h"

ZCDocumentStoreOperation::ZCDocumentStoreOperation(std::string documentId, os::Data data)
    : documentId_(std::move(documentId)), data_(std::move(data)), type_(kWrite) {}

ZCDocumentStoreOperation::ZCDocumentStoreOperation(std::string documentId)
    : documentId_(std::move(documentId)), type_(kDelete) {}

ZCDocumentStoreOperation::ZCDocumentStoreOperation(std::string documentId, Callback callback, int readType)
    : documentId_(std::move(documentId)), type_(kRead), readType_(readType), callback_(std::move(callback)) {}

os::Ref<ZCDocumentStoreOperation> ZCDocumentStoreOperation::documentStoreOperationWithIdAndData(std::string documentId,
                                                                                               os::Data data) {
    return os::make<ZCDocumentStoreOperation>(std::move(documentId), std::move(data));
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
