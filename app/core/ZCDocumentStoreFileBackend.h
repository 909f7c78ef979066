#pragma once
// One file per document under "<Documents or Caches>/document-store/<base name>"; an id holding
// "/" names sub-folders of the store folder. An id that would name a path outside the store, or
// the store folder itself (an absolute path, a "." or ".." component, an empty component such as
// a leading, trailing or doubled "/") is refused with a log line: nothing is written, read or
// deleted for it. Files hold exactly the document's bytes and are
// replaced whole: a write goes to a temporary file of the same folder that is then renamed over
// the document, so an interrupted write never leaves part of a file behind.
#include <cstdint>
#include <optional>
#include <string>

#include "app/core/ZCDocumentStoreBackend.h"
#include "os/base/Object.h"

namespace os {
class FileManager;
}

class ZCDocumentStoreFileBackend : public os::Object, public ZCDocumentStoreBackend {
public:
    // A larger document file is not read: it is logged, set aside ("<id>.corrupt-<seconds>") and
    // reads as missing.
    static constexpr std::uint64_t kMaxDocumentSize = 64 * 1024 * 1024;

    // The store folder in Caches (temporary) or Documents; raises "IllegalArgumentException"
    // ("No path found for file storage") when the folder is not there. Does not create it.
    ZCDocumentStoreFileBackend(const std::string& basePath, bool temporary);

    const std::string& storePath() const { return storePath_; }
    const os::Ref<os::FileManager>& fileManager() const { return fileManager_; }

    // Makes the store folder; raises "IllegalArgumentException" when it is a file, cannot be
    // made or is not writable. In an existing folder, removes the temporary files of writes that
    // an earlier run did not finish.
    void createStore() override;
    bool persistDocumentWithId(const std::optional<os::Data>& data, const std::string& documentId) override;
    void deleteDocumentWithId(const std::string& documentId) override;
    std::optional<os::Date> lastUpdateDate(const std::string& documentId) override;
    std::optional<os::Data> documentWithId(const std::string& documentId) override;
    bool supportsConcurrency() const override { return false; }
    // Renamed "<id>.corrupt-<seconds>" beside itself (the newest few such copies are kept).
    std::optional<std::string> setAsideDamagedDocumentWithId(const std::string& documentId) override;

    // Whether the id names a file inside the store folder (see above).
    static bool isSafeDocumentId(const std::string& documentId);

    // Makes the sub-folders an id with "/" names (the write goes on when that fails).
    void createPathForId(const std::string& documentId);
    std::string filePathForId(const std::string& documentId) const;

private:
    std::string storePath_;
    os::Ref<os::FileManager> fileManager_;
};
