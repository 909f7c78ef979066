#pragma once
// The phone finder's result list: the styles of the selected facets, from the finder repository,
// sorted by year when the result spans several years, else by name.
#include "app/finder/model/ZHFinderResult.h"
#include "app/selection/ZVSelectedFacetsHolder.h"
#include "app/selection/ZVStyleListController.h"

class ZVFinderController_iPhone : public ZVStyleListController, public ZVSelectedFacetsHolder {
public:
    static constexpr const char* kStoryboard = "iPhone_Flexible";
    static constexpr const char* kSceneIdentifier = "FinderResults";
    static constexpr const char* kPageName = "cars_srp";

    static void registerScene();

    const ZHFacetList& selectedFacets() const { return selectedFacets_; }
    void setSelectedFacets(const ZHFacetList& facets) override { selectedFacets_ = facets; }
    const os::Ref<ZHFinderResult>& finderResult() const { return finderResult_; }
    bool loadFailed() const { return loadFailed_; }

    void viewWillAppear(bool animated) override;
    void didReceiveMemoryWarning() override;
    void trackScreen();

    std::string className() const override { return "ZVFinderController_iPhone"; }

private:
    void load();
    void didLoad(const os::Ref<ZHFinderResult>& result, bool failed);

    ZHFacetList selectedFacets_;
    os::Ref<ZHFinderResult> finderResult_;
    bool loading_ = false;
    bool loadFailed_ = false;
};
