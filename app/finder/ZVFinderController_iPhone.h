#pragma once
// The phone finder's result list: the styles of the selected facets, from the finder repository,
// under a header naming the selection; sorted by year when the result spans several years, else
// by name. Loads on its first appearance and after a memory warning.
#include "app/finder/ZHFinderInterface.h"
#include "app/finder/model/ZHFinderResult.h"
#include "app/selection/ZVSelectedFacetsHolder.h"
#include "app/selection/ZVStyleListController.h"
#include "os/ui/Label.h"

class ZVFinderController_iPhone : public ZVStyleListController, public ZVSelectedFacetsHolder {
public:
    static constexpr const char* kStoryboard = zhfinder::kPhoneStoryboard;
    static constexpr const char* kSceneIdentifier = zhfinder::kPhoneResultsScene;
    static constexpr const char* kPageName = "cars_srp";
    static constexpr const char* kUsageCountKey = "SRP_COUNT";
    static constexpr const char* kNoResultsText = "No matching vehicles found.";
    static constexpr const char* kSearchHeaderText = "Results for";
    static constexpr double kHeaderHeight = 50;

    static void registerScene();
    // The scene's view: the base's list below the header, the no-results label and the ad strip.
    static void buildView(ZVFinderController_iPhone& controller);

    const ZHFacetList& selectedFacets() const { return selectedFacets_; }
    void setSelectedFacets(const ZHFacetList& facets) override { selectedFacets_ = facets; }
    const os::Ref<ZHFinderResult>& finderResult() const { return finderResult_; }
    bool loadFailed() const { return loadFailed_; }
    bool addedToRecent() const { return addedToRecent_; }
    void setAddedToRecent(bool v) { addedToRecent_ = v; }

    const os::Ref<os::View>& headerView() const { return headerView_; }
    const os::Ref<os::Label>& searchHeaderLabel() const { return searchHeaderLabel_; }
    const os::Ref<os::Label>& facetHeaderLabel() const { return facetHeaderLabel_; }
    os::Ref<os::Label> noResultsLabel() const { return noResultsLabel_.lock(); }
    os::Ref<os::View> adView() const { return adView_.lock(); }

    int usageCount() const;
    void setUsageCount(int count);

    // The current result's styles.
    std::vector<os::Ref<ZHStyle>>& styles() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void didReceiveMemoryWarning() override;
    void reloadAnimated(bool animated) override;
    void updateHeader(const ZHFacetList& facets);
    // The facets' names joined by ", " (a model with its make).
    static std::string headerText(const ZHFacetList& facets);
    void trackScreen();
    os::Dictionary buildTrackingParams() const;
    unsigned supportedInterfaceOrientations() const override;

    std::string className() const override { return "ZVFinderController_iPhone"; }

private:
    void didLoad(const os::Ref<ZHFinderResult>& result, bool failed);

    os::Ref<ZHFinderResult> finderResult_;
    bool addedToRecent_ = false;
    ZHFacetList selectedFacets_;
    os::Ref<os::View> headerView_;
    os::Ref<os::Label> searchHeaderLabel_, facetHeaderLabel_;
    os::Weak<os::Label> noResultsLabel_;
    os::Weak<os::View> adView_;
    std::vector<os::Ref<ZHStyle>> empty_;
    bool loading_ = false;
    bool loadFailed_ = false;
};
