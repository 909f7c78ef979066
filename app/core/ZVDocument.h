#pragma once
// The base of the single-file JSON documents (recently viewed vehicles, pinned vehicles, the
// finder's base facets): names the file after the class unless a subclass says otherwise, knows
// where an older version kept that file, and records when the contents were last taken for
// saving.
#include <mutex>
#include <optional>
#include <string>

#include "os/base/Value.h"
#include "os/storage/Document.h"

class ZVDocument : public os::Document {
public:
    // The file names of the subclasses.
    static constexpr const char* kRecentlyViewedFileName = "RecentlyViewed.json";
    static constexpr const char* kPinnedVehiclesFileName = "PinnedVehicles.json";
    static constexpr const char* kBaseFacetsFileName = "BaseFacets.json";

    explicit ZVDocument(const std::string& fileURLOrPath);

    // The document's file name; the base gives the class name.
    virtual std::string fileName() const;
    // Caches joined with fileName(): where an older version kept the file.
    std::string legacyPath() const;
    static std::string legacyPathForFileName(const std::string& fileName);
    // Documents joined with `fileName`: where the shared document of a subclass lives.
    static std::string documentsPathForFileName(const std::string& fileName);

    // Reads the file at `path` when it is there, logging `openFailed` when that fails; otherwise
    // saves the document there for creating, logging `createFailed` when that fails.
    void openOrCreateAtPath(const std::string& path, const std::string& openFailed, const std::string& createFailed);
    // A new `Document` of the file at `path`, opened or created there (see openOrCreateAtPath).
    template <class Document>
    static os::Ref<Document> openedOrCreated(const std::string& path, const std::string& openFailed,
                                             const std::string& createFailed) {
        auto document = os::make<Document>(path);
        document->openOrCreateAtPath(path, openFailed, createFailed);
        return document;
    }
    // `value` as pretty JSON; nullopt, with `error` set, when it cannot be written.
    static std::optional<os::Data> prettyJSONContents(const os::Value& value, os::Error* error);

    // Records the time of the save and gives no contents (subclasses give theirs).
    std::optional<os::Data> contentsForType(const std::string& typeName, os::Error* error) override;
    // The base keeps nothing of what it reads.
    bool loadFromContents(const os::Data& contents, const std::string& typeName, os::Error* error) override;

    // The stored time; unset, the file's modification date (read once), or nullopt when the file
    // has none.
    virtual std::optional<os::Date> timeLastSaved() const;
    void setTimeLastSaved(std::optional<os::Date> date);

private:
    mutable std::mutex mutex_;
    mutable std::optional<os::Date> timeLastSaved_;
};
