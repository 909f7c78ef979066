#pragma once
// The finder's base facets: every make, body type, feature, price band, year and model of a
// make, downloaded once a day and kept in "BaseFacets.json" (Documents). The reply is read into six
// lists by facet type and an index by full name; both are built where the reply arrives and put in
// place on the main queue, where "baseFacets" observers are then told.
#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/core/ZHDownloadScheduler.h"
#include "app/core/ZVDocument.h"
#include "app/finder/model/ZHBaseFacetRepositoryDelegate.h"
#include "app/finder/model/ZHFacet.h"

class ZHBaseFacetRepository : public ZVDocument {
public:
    static constexpr const char* kPath = "/mobilerest/mobile-rest-model/basefacets";
    static constexpr double kStaleInterval = 86400;
    static constexpr double kRetryDelay = 5.0;
    static constexpr int kFirstYear = 1980;
    // Key-value observed: the last download failed with no base facets held (told at every failure).
    static constexpr const char* kDownloadFailedKey = "downloadFailed";

    // One of the six entries: a sorted list, or (models) make name -> sorted list.
    struct Entry {
        bool isDictionary = false;
        ZHFacetList facets;
        std::vector<std::pair<std::string, ZHFacetList>> facetsByKey;
        // Every facet of the entry.
        ZHFacetList all() const;
    };
    using BaseFacets = std::array<Entry, ZHFacet::kTypeCount>;
    using FacetIndex = std::unordered_map<std::string, os::Ref<ZHFacet>>;

    explicit ZHBaseFacetRepository(const std::string& path);
    // Made on first use: moves an older file from Caches, then opens the document (or creates it,
    // which starts the first download).
    static os::Ref<ZHBaseFacetRepository> sharedInstance();

    std::optional<BaseFacets> baseFacets() const;
    FacetIndex baseFacetsByName() const;
    bool baseFacetsLoaded() const;
    std::optional<os::Value> lastJsonDict() const;
    // A reply different from the current one replaces it, with new lists and index (main queue).
    void setLastJsonDict(const os::Value& reply);

    void downloadBaseFacets();
    // YES after a download that failed while no base facets are held, until a download succeeds
    // (the repository keeps retrying meanwhile); changes on the main queue.
    bool downloadFailed() const;
    // No base facets held and their download failed: what a screen built on them says.
    bool unavailable() const { return !baseFacetsLoaded() && downloadFailed(); }
    // Asks again at once, unless a download is under way.
    void retryDownload();
    bool isDownloadNeeded() const;
    void setDownloader(const os::Ref<ZHDownloadScheduler>& downloader);
    std::shared_ptr<ZHBaseFacetRepositoryDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ZHBaseFacetRepositoryDelegate>& d) { delegate_ = d; }

    static BaseFacets baseFacetsFromDictionary(const os::Value& reply);
    static FacetIndex indexFacets(const BaseFacets& facets);

    std::string fileName() const override { return kBaseFacetsFileName; }
    bool loadFromContents(const os::Data& contents, const std::string& typeName, os::Error* error) override;
    std::optional<os::Data> contentsForType(const std::string& typeName, os::Error* error) override;
    std::optional<os::Date> timeLastSaved() const override { return fileModificationDate(); }
    std::string className() const override { return "ZHBaseFacetRepository"; }

private:
    // Builds lists and index aside; the main queue puts them in place.
    void applyReply(os::Value reply);
    bool hasEntries() const;
    void setDownloadFailed(bool failed);
    // No file, no entries (as given) or older than a day.
    bool isDownloadNeededWithEntries(bool entries) const;

    mutable std::mutex mutex_;
    bool baseFacetsLoaded_ = false;
    bool downloading_ = false;
    bool downloadFailed_ = false;
    // Counts the downloads started; a timed retry is dropped when another download started meanwhile.
    unsigned long downloadRun_ = 0;
    std::optional<BaseFacets> baseFacets_;
    FacetIndex baseFacetsByName_;
    std::optional<os::Value> lastJsonDict_;
    os::Ref<ZHDownloadScheduler> downloader_;
    std::weak_ptr<ZHBaseFacetRepositoryDelegate> delegate_;
};
