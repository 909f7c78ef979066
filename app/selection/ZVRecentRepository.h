#pragma once
// The tablet's recently viewed items: the styles opened and the finder searches recorded, at most
// 24, oldest first, kept in "RecentlyViewed.json" (Documents) as {"itemClass", "itemData"} pairs.
// The full records of the recent styles are not stored; they are reloaded through the finder
// repository when the list is dirty (after opening and after a memory warning).
//
// Used from the main thread; the items are guarded so that other threads may ask isRecent.
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/core/ZVDocument.h"
#include "app/finder/model/ZHFinderResult.h"
#include "app/finder/model/ZHStyle.h"

class ZVRecentRepository : public ZVDocument {
public:
    static constexpr const char* kChangedNotification = "ZVRecentRepositoryChanged";
    static constexpr std::size_t kMaxItems = 24;
    static constexpr const char* kItemClassKey = "itemClass";
    static constexpr const char* kItemDataKey = "itemData";
    static constexpr const char* kStyleClass = "style";
    static constexpr const char* kFinderResultClass = "finderResult";

    using StylesCallback = std::function<void(std::vector<os::Ref<ZHStyle>> styles, std::optional<os::Error> error)>;

    explicit ZVRecentRepository(const std::string& path);
    // Opened (read at once) or created on first use.
    static os::Ref<ZVRecentRepository> sharedInstance();
    static std::string fileNameOfClass() { return kRecentlyViewedFileName; }

    // Records a ZHStyle or a ZHFinderResult as the newest item; any other object records
    // nothing. Every call marks the document changed and posts kChangedNotification.
    void pushRecentItem(const os::Ref<os::Object>& item);
    // The recent styles, newest first: at once while not dirty, else after a reload (on the main
    // queue). A later request cancels an earlier reload, which then never calls back.
    void recentStylesWithCallback(StylesCallback callback);
    bool isRecent(const os::Object& item) const;

    // Oldest first.
    std::vector<os::Ref<os::Object>> recentItems() const;
    // Newest first, as last reloaded.
    std::vector<os::Ref<ZHStyle>> recentStyles() const;
    std::size_t count() const;
    bool dirty() const;
    // Drops the styles list; the next request reloads it.
    void didReceiveMemoryWarning();

    std::string fileName() const override { return kRecentlyViewedFileName; }
    bool loadFromContents(const os::Data& contents, const std::string& typeName, os::Error* error) override;
    std::optional<os::Data> contentsForType(const std::string& typeName, os::Error* error) override;
    std::string className() const override { return "ZVRecentRepository"; }

private:
    static long indexOf(const std::vector<os::Ref<os::Object>>& list, const os::Object& item);
    void removeStyle(const os::Object& item);

    mutable std::mutex mutex_;
    bool dirty_ = true;
    std::vector<os::Ref<os::Object>> items_;
    std::vector<os::Ref<ZHStyle>> styles_;
    // Counts reload requests: only the reply of the latest one is taken.
    std::uint64_t loadGeneration_ = 0;
};
