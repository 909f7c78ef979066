#pragma once
// The one source of the make/model/year catalogue: loaded from the cache file
// "MakeModelYearData" in Documents and from the back end (refetched once the file is an hour
// old), an empty catalogue retried after 5 s, every load announced with "MakeModelYearLoaded",
// name lookups, and the submodels of a model year on demand. Changes are applied, announced and
// called back on the main queue.

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/core/ZCDownloadDelegate.h"
#include "app/vehicles/catalogue/ZVMake.h"
#include "os/base/Value.h"
#include "os/json/JSONContent.h"

class ZVMakeModelYearRepository : public os::Object {
public:
    static constexpr const char* kLoadedNotification = "MakeModelYearLoaded";
    static constexpr const char* kCacheFileName = "MakeModelYearData";
    static constexpr double kFreshness = 3600.0;
    static constexpr double kRetryDelay = 5.0;
    static constexpr const char* kAllMakesPath = "/mobilerest/mobile-rest-vd/getallmakemodelsforyears?fromYear=1990";
    static constexpr const char* kSubmodelsPath = "/mobilerest/mobile-rest-vd/getsubmodelsformmy";

    using Callback = std::function<void()>;
    using Key = ZCDownloadDelegate::Key;

    ZVMakeModelYearRepository();
    static os::Ref<ZVMakeModelYearRepository> sharedInstance();

    // The callback runs on the main queue, once for the cache file and once for the answer.
    void loadAllMakesCancellationKey(Callback callback, Key key);
    bool hasMakeModelYears() const;
    std::optional<std::vector<os::Ref<ZVMake>>> makes() const;
    bool makeModelYearCallPending() const;
    bool shouldRefreshMMYData() const;
    os::Ref<ZVMake> makeForMakeName(const std::string& name) const;
    // The key is the make's and the model's display names joined by one space.
    os::Ref<ZVModel> modelForMakeModelName(const std::string& key) const;
    std::optional<std::vector<os::Ref<ZVModelYear>>> modelYearsForMakeModelName(const std::string& key) const;
    // nullptr when the submodels were already there (the callback then runs at once on the main queue).
    os::Ref<ZCDownloadQueueItem> findSubmodelsForModelYearCallbackCancellationKey(const os::Ref<ZVModelYear>& modelYear,
                                                                                  Callback callback, Key key);

    // A processed document: the tree and its lookups, built on the thread the document arrives on.
    struct Catalogue {
        std::optional<std::vector<os::Ref<ZVMake>>> makes;
        std::unordered_map<std::string, os::Ref<ZVMake>> makesByMakeName;
        std::unordered_map<std::string, os::Ref<ZVModel>> modelsByMakeModelName;
    };
    static Catalogue assembleCatalogue(const std::optional<os::Value>& document);
    // The same from a reply read as JSONContent (a large one as a compact document).
    static Catalogue assembleCatalogue(const std::optional<os::JSONContent>& document);

    static std::string cacheFilePath();
    std::string className() const override { return "ZVMakeModelYearRepository"; }

private:
    // Builds the tree from the document (on the calling thread) and applies it on the main queue.
    // The cache file is written from a reply's document; a document read from the file leaves its
    // content alone and sets its modification date.
    void processDocument(std::optional<os::JSONContent> document, Callback callback, bool fromReply);
    void applyCatalogue(Catalogue catalogue, bool unreadable, Callback callback);
    void scheduleRetry();

    os::Ref<ZCDownloadDelegate> downloadDelegate_;
    mutable std::mutex mutex_;
    std::optional<std::vector<os::Ref<ZVMake>>> makes_;
    bool pending_ = false;
    bool shouldRefresh_ = true;
    // The model whose years a key gives: added and overwritten by each load, never removed, so a
    // model a later catalogue left out still answers with its years.
    std::unordered_map<std::string, os::Ref<ZVModel>> modelYearsByMakeModelName_;
    std::unordered_map<std::string, os::Ref<ZVMake>> makesByMakeName_;
    std::unordered_map<std::string, os::Ref<ZVModel>> modelsByMakeModelName_;
};
