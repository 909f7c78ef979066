#pragma once
// The option and colour ids the shopper selected per style, new and used apart, kept in
// "SelectedOptionsRepository.json" (Caches). Written after a change is marked; an entry stays only
// while its style has a selected id.
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/core/ZVDocument.h"
#include "os/base/Value.h"

class ZHStyle;
class ZVStyleOptions;

class ZVSelectedOptionsRepository : public ZVDocument {
public:
    static constexpr const char* kFileName = "SelectedOptionsRepository.json";
    static constexpr const char* kNewKey = "kZVSelectedOptionsRepositoryNew";
    static constexpr const char* kUsedKey = "kZVSelectedOptionsRepositoryUsed";

    explicit ZVSelectedOptionsRepository(const std::string& path);
    // Opened (or created) on first use, in Caches.
    static os::Ref<ZVSelectedOptionsRepository> sharedInstance();

    void saveOptions(const ZHStyle& style);
    // Also marks a change for a style without an entry or without an id.
    void removeOptions(const ZHStyle& style);
    static std::vector<std::string> selectedOptionIds(const os::Ref<ZVStyleOptions>& options);
    os::Dictionary styleIdForOptionsDict() const;

    std::string fileName() const override { return kFileName; }
    bool loadFromContents(const os::Data& contents, const std::string& typeName, os::Error* error) override;
    std::optional<os::Data> contentsForType(const std::string& typeName, os::Error* error) override;
    std::string className() const override { return "ZVSelectedOptionsRepository"; }

private:
    mutable std::mutex mutex_;
    std::optional<os::Dictionary> styleIdForOptionsDict_;
};
