#pragma once
// The phone facet tray: the tablet tray's finder state, drawers, queries and tracking, shown as a
// panel that slides down over the screen, with a column of five drawer buttons and a side panel of
// the selected facets that the tray reveals by sliding aside.
#include <string>

#include "app/finder/phone/ZVFacetsEditViewController_iPhone.h"
#include "app/finder/tray/ZHFacetsController.h"

namespace os {
class AlertView;
}

class ZVFacetsController_iPhone : public ZHFacetsController, public ZVFacetsEditViewController_iPhoneDelegate {
public:
    static constexpr int kButtonTagBase = 100;
    static constexpr double kAnimationDuration = 0.5;
    static constexpr double kEditStrip = 45;
    static constexpr const char* kNoResultsTitle = "Search Results";
    static constexpr const char* kNoResultsMessage =
        "No results - Please broaden your search by removing some of your search criteria";

    // "Facets", "FacetsEdit" and the five drawers.
    static void registerScenes(const std::string& storyboard);
    // The restore: the stored facets in order, with New and Used behind them when no Year facet
    // is among them.
    static ZHFacetList restoredSelection(const os::Value* stored);

    bool isEditView() const { return isEditView_; }
    bool shouldReset() const { return shouldReset_; }
    const os::Ref<ZVFacetsEditViewController_iPhone>& facetsEditor() const { return facetsEditor_; }
    const os::Ref<os::Button>& lastSelectedButton() const { return lastSelectedButton_; }
    const os::Ref<os::View>& glassPane() const { return glassPane_; }
    const os::Ref<os::AlertView>& alert() const { return alert_; }

    // Outlets.
    os::Ref<os::Button> facetEditControl, facetYearControl, facetBrandControl, facetTypeControl, facetPriceControl,
        facetFeatureControl;
    os::Ref<os::View> facetsBaseView;

    void awakeFromNib() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override {}
    void updateHeight(double) override {}
    void updateHeightToSelected() override {}
    void trayPanned(const os::Ref<os::GestureRecognizer>&) override {}
    // The buttons carry their own actions.
    void drawerButtonTapped(const os::Ref<os::GestureRecognizer>&) override {}
    bool shouldAutorotateToInterfaceOrientation(os::InterfaceOrientation o) const override {
        return o == os::InterfaceOrientation::Portrait;
    }
    unsigned supportedInterfaceOrientations() const override { return os::InterfaceOrientationMaskPortrait; }
    std::vector<std::string> drawerTypes() const override { return ZHFacetsController::drawerTypes(); }

    void loadSavedSelectedFacets() override;
    void layoutDrawerIndex(const os::Ref<ZHAvailableFacetsController>& drawer, int index) override;
    void layoutBreadcrumbs() override;
    void pullDownFilterIfNecessary() override;
    void setSelectedDrawer(const os::Ref<os::ViewController>& drawer) override;
    void setFinderResult(const os::Ref<ZHFinderResult>& result) override;
    void sortControllerDidSelectSortComparator(ZHSortController& c, const ZHStyle::Comparator& comparator) override;
    void trayTapped() override;
    void reloadFacetEditControllersAnimated(bool animated) override;
    void reload() override;
    void loadDrawerControllers() override;
    void loadBaseFacets() override;
    bool availableFacetsControllerAllFacetsRemoved(ZHAvailableFacetsController& drawer, bool removed) override;
    void allFacetsRemovedFromDrawer(ZHAvailableFacetsController* drawer, bool removed);

    void clearLastSelectedButton();
    void handleFacetButtonSelectWithFacetIndex(const os::Ref<os::Button>& button, int index);
    void drawerTappedAtIndex(int index);
    void onFacetEditTapped();
    void toggleFacetsEditScene();
    os::Ref<os::View> newGlassPaneWithRect(const os::Rect& rect);
    void removeGlassPane();
    void showNoResultsAlert();

    // The editor's delegate.
    void facetRemoved(const os::Ref<ZHFacet>& facet) override;
    void allFacetsRemoved() override;

    std::string className() const override { return "ZVFacetsController_iPhone"; }

private:
    os::Ref<os::Button> buttonWithTag(int tag) const;
    // The make drawer opens with every list reset.
    void selectMakeDrawerWithReset();

    bool isEditView_ = false;
    bool shouldReset_ = false;
    os::Ref<os::Button> lastSelectedButton_;
    os::Ref<os::View> glassPane_;
    os::Ref<ZVFacetsEditViewController_iPhone> facetsEditor_;
    os::Ref<os::AlertView> alert_;
};
