#pragma once
// The tablet finder screen: a style grid of the finder's results with the facet tray laid across
// its top. The grid's content follows the tray's height; while a drawer is open the subnav bar
// slides away and a tap on the grid only closes the drawer.
#include "app/finder/tray/ZHFacetsController.h"
#include "app/research/grid/ZHStyleGridController.h"

class ZCLoadFailedView;

class ZHFinderController : public ZHStyleGridController, public ZHFacetsControllerDelegate {
public:
    static constexpr const char* kPageName = "cars_srp";
    static constexpr const char* kTitle = "Find";
    static constexpr const char* kLoadFailedText = "Styles could not be loaded.";

    static void registerScene(const std::string& storyboard);

    const os::Ref<ZHFacetsController>& facetsController() const { return facetsController_; }
    // Made at the first failed load with nothing on show.
    const os::Ref<ZCLoadFailedView>& loadFailedView() const { return loadFailedView_; }
    bool addedToRecent() const { return addedToRecent_; }

    void viewSetup() override;
    std::optional<std::string> pageNameForTracking() const override { return std::string(kPageName); }
    void carouselDidSelectIndex(ZCCarouselView& carousel, unsigned index) override;
    void carouselDidScroll(ZCCarouselView& carousel) override;
    void facetsControllerStylesDidChange(ZHFacetsController& tray, const os::Ref<ZHFinderResult>& result) override;
    void facetsControllerWillChangeHeightDuration(ZHFacetsController& tray, double height, double duration) override;
    void facetsControllerStylesFailed(ZHFacetsController& tray) override;
    void updateHeight(double height);

    std::string className() const override { return "ZHFinderController"; }

private:
    os::Ref<ZHFacetsController> facetsController_;
    os::Ref<ZCLoadFailedView> loadFailedView_;
    bool addedToRecent_ = false;
};
