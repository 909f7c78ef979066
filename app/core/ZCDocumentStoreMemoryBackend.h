#pragma once
// Documents kept in memory for the run: the store's stand-in when its folder cannot be made.
#include <map>
#include <mutex>
#include <utility>

#include "app/core/ZCDocumentStoreBackend.h"
#include "os/base/Object.h"

class ZCDocumentStoreMemoryBackend : public os::Object, public ZCDocumentStoreBackend {
public:
    void createStore() override {}
    bool persistDocumentWithId(const std::optional<os::Data>& data, const std::string& documentId) override;
    void deleteDocumentWithId(const std::string& documentId) override;
    std::optional<os::Date> lastUpdateDate(const std::string& documentId) override;
    std::optional<os::Data> documentWithId(const std::string& documentId) override;
    bool supportsConcurrency() const override { return false; }

private:
    std::mutex mutex_;
    std::map<std::string, std::pair<os::Data, os::Date>> documents_;
};
