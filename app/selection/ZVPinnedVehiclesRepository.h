#pragma once
// The pinned styles, kept from one launch to the next in "PinnedVehicles.json" (Documents) as
// their id, submodel identifier and publication state; on opening the full styles are asked of
// the finder repository, retried every 10 s until they come. Observable under "pinnedStyles".
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/core/ZVDocument.h"
#include "os/base/Object.h"

class ZHStyle;

// Whether the recently viewed items still hold a style (answered by the recent repository), and
// the removal of a style's saved option choices, asked by both lists when they let a style go:
// services of the registry; while nobody provides the removal no options are removed.
class ZVRecentStyleQuery {
public:
    static constexpr const char* kName = "ZVRecentStyleQuery";
    virtual ~ZVRecentStyleQuery() = default;
    virtual bool isStyleRecentlyViewed(const ZHStyle& style) = 0;
};

class ZVStyleOptionsRemoval {
public:
    static constexpr const char* kName = "ZVStyleOptionsRemoval";
    virtual ~ZVStyleOptionsRemoval() = default;
    virtual void removeOptionsOfStyle(const ZHStyle& style) = 0;
};

class ZVPinnedVehiclesRepository : public ZVDocument {
public:
    static constexpr const char* kPinnedStylesKey = "pinnedStyles";
    static constexpr double kRetryDelay = 10.0;

    explicit ZVPinnedVehiclesRepository(const std::string& path);
    // Opened (or created) on first use.
    static os::Ref<ZVPinnedVehiclesRepository> sharedInstance();
    static std::string fileNameOfClass() { return kPinnedVehiclesFileName; }

    std::vector<os::Ref<ZHStyle>> pinnedStyles() const;
    // The stored entries, as the file holds them.
    std::vector<os::Ref<ZHStyle>> storedEntries() const;
    void pin(const os::Ref<ZHStyle>& style);
    void unpin(const os::Ref<ZHStyle>& style);
    bool isPinned(const ZHStyle& style) const;
    bool isSubmodelPinned(const ZHStyle& style) const;
    void reload();
    void indexStyles();
    static std::string submodelKey(const ZHStyle& style);
    // A style carrying only the id, the submodel identifier and the publication state.
    static os::Ref<ZHStyle> unpopulatedStyle(const ZHStyle& style);

    std::string fileName() const override { return kPinnedVehiclesFileName; }
    bool loadFromContents(const os::Data& contents, const std::string& typeName, os::Error* error) override;
    std::optional<os::Data> contentsForType(const std::string& typeName, os::Error* error) override;
    std::string className() const override { return "ZVPinnedVehiclesRepository"; }

private:
    static long indexOf(const std::vector<os::Ref<ZHStyle>>& list, const ZHStyle& style);

    mutable std::recursive_mutex mutex_;
    std::vector<os::Ref<ZHStyle>> stored_, loaded_;
    std::unordered_map<std::string, os::Ref<ZHStyle>> bySubmodel_;
};
