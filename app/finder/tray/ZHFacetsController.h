#pragma once
// The tablet finder's facet tray across the top of the finder screen: it owns the finder state,
// shows five drawer buttons, the breadcrumbs of the selection with the sort button, and the count
// of styles found; a button slides its drawer open below the row. Every change of the selection
// sends one styles-and-facets query; only the reply for the current selection is applied.
#include <memory>
#include <optional>
#include <vector>

#include "app/finder/model/ZHBaseFacetRepositoryDelegate.h"
#include "app/finder/model/ZHFinderResult.h"
#include "app/finder/model/ZHStyle.h"
#include "app/finder/tray/ZHAvailableFacetsController.h"
#include "app/finder/tray/ZHBreadcrumbsController.h"
#include "app/finder/tray/ZHSortController.h"
#include "app/widgets/activity/ZCActivitySpinner.h"
#include "app/widgets/activity/ZCActivitySpinnerDelegate.h"
#include "app/widgets/views/ZCBadgeView.h"
#include "os/base/Value.h"
#include "os/ui/Button.h"
#include "os/ui/PopoverController.h"

class ZHFacetsController;

class ZHFacetsControllerDelegate {
public:
    virtual ~ZHFacetsControllerDelegate() = default;
    // Where the content below the tray should begin; 0.3 s animated, 0 while dragging.
    virtual void facetsControllerWillChangeHeightDuration(ZHFacetsController& tray, double height, double duration) = 0;
    virtual void facetsControllerStylesDidChange(ZHFacetsController& tray, const os::Ref<ZHFinderResult>& result) = 0;
    // The styles could not be loaded and none are on show.
    virtual void facetsControllerStylesFailed(ZHFacetsController&) {}
};

class ZHFacetsController : public os::ViewController,
                           public ZHAvailableFacetsControllerDelegate,
                           public ZHBreadcrumbsControllerDelegate,
                           public ZHSortControllerDelegate,
                           public ZCActivitySpinnerDelegate,
                           public ZHBaseFacetRepositoryDelegate {
public:
    static constexpr const char* kLastFacetsKey = "kZHFinderControllerLastFacets";
    static constexpr const char* kSelectedDrawerKey = "kZHZHFacetsControllerSelectedDrawer";
    static constexpr const char* kFirstTimeKey = "kZHLaunchHelperFirstTime";
    static constexpr const char* kPageName = "cars_srp";
    static constexpr const char* kSelectionFailedText = "The new selection could not be loaded.";
    static constexpr double kClosedHeight = 82;
    static constexpr double kHandleHeight = 40;
    static constexpr double kAnimationDuration = 0.3;
    // Cross-fades from the view of the drawer shown before to the one of the drawer chosen; either may be absent.
    static void showDrawerView(const os::Ref<os::View>& oldView, const os::Ref<os::View>& newView);
    static constexpr const char* kButtonTitles[] = {"Make", "Type", "Features", "Price", "Year"};
    static constexpr const char* kDrawerScenes[] = {"MakeDrawer", "TypeDrawer", "FeaturesDrawer", "PriceDrawer", "YearDrawer"};

    // "Facets" and the scenes it instantiates: drawers, "Sort", "FinderBreadcrumbs".
    static void registerScenes(const std::string& storyboard);
    // Button i's frame in a row of `count` buttons `width` wide.
    static std::vector<os::Rect> buttonFrames(double width, std::size_t count, double height);
    // The tracking parameters of a selection.
    static os::Dictionary trackingParamsForFacets(const ZHFacetList& facets);

    ~ZHFacetsController() override;

    // ---- State ----
    os::Ref<os::ViewController> selectedDrawer() const { return selectedDrawer_.lock(); }
    virtual void setSelectedDrawer(const os::Ref<os::ViewController>& drawer);
    bool facetsChanged() const { return facetsChanged_; }
    bool facetsLoaded() const { return facetsLoaded_; }
    const os::Ref<ZHFinderResult>& finderResult() const { return finderResult_; }
    virtual void setFinderResult(const os::Ref<ZHFinderResult>& result);
    const std::vector<os::Ref<ZHAvailableFacetsController>>& drawerControllers() const { return drawerControllers_; }
    const os::Ref<ZHBreadcrumbsController>& breadcrumbsController() const { return breadcrumbsController_; }
    const os::Ref<ZHSortController>& sortController() const { return sortController_; }
    const os::Ref<os::PopoverController>& sortPopover() const { return sortPopover_; }
    std::shared_ptr<ZHFacetsControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ZHFacetsControllerDelegate>& d) { delegate_ = d; }
    os::Ref<ZCActivitySpinner> activitySpinner() const { return activitySpinner_.lock(); }
    void setActivitySpinner(const os::Ref<ZCActivitySpinner>& s) { activitySpinner_ = s; }
    std::optional<int> selectedDrawerIndex() const { return selectedDrawerIndex_; }
    const std::vector<std::string>& suggestions() const { return suggestions_; }

    // Outlets.
    os::Ref<os::View> buttonsView, searchView, titleView, trayHandleView;
    os::Ref<os::Button> sortButton;
    os::Ref<ZCBadgeView> totalBadge;

    // ---- View ----
    void awakeFromNib() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void willRotateToInterfaceOrientation(os::InterfaceOrientation o, double duration) override;
    void didRotateFromInterfaceOrientation(os::InterfaceOrientation from) override;
    unsigned supportedInterfaceOrientations() const override;
    virtual std::vector<std::string> drawerTypes() const { return {std::begin(kDrawerScenes), std::end(kDrawerScenes)}; }
    virtual void loadDrawerControllers();
    virtual void layoutDrawerIndex(const os::Ref<ZHAvailableFacetsController>& drawer, int index);
    virtual void layoutBreadcrumbs();
    void updateInsets();
    virtual void updateHeight(double height);
    virtual void updateHeightToSelected();
    void setTrayShadow(bool on);
    virtual void drawerButtonTapped(const os::Ref<os::GestureRecognizer>& recognizer);
    virtual void trayTapped();
    virtual void trayPanned(const os::Ref<os::GestureRecognizer>& recognizer);
    void sortTapped();

    // ---- Selection and query ----
    virtual void loadSavedSelectedFacets();
    void saveSelectedFacets();
    virtual void pullDownFilterIfNecessary();
    virtual void loadBaseFacets() {}
    void loadStyles();
    virtual void reload();
    virtual void reloadFacetEditControllersAnimated(bool animated);
    void loadFacetDetails(const os::Ref<ZHFacet>& make);
    void tappedReset();
    void facetDownloadErrorFireMethod() { loadStyles(); }
    // Applies a reply on the main queue; a reply for another selection is dropped.
    void applyReply(const os::Ref<ZHFinderResult>& result, std::optional<os::Error> error, bool facetsOnly);

    void availableFacetsControllerFacetAddedRemoved(ZHAvailableFacetsController& drawer, const os::Ref<ZHFacet>& added,
                                                   const os::Ref<ZHFacet>& removed) override;
    void availableFacetsControllerAllFacetsChanged(ZHAvailableFacetsController& drawer, const ZHFacetList& facets) override;
    void availableFacetsControllerFacedBrowsed(ZHAvailableFacetsController& drawer, const os::Ref<ZHFacet>& facet) override;
    void breadcrumbsControllerWillRemoveBreadcrumb(ZHBreadcrumbsController& c, const os::Ref<ZHFacet>& facet) override;
    void breadcrumbsControllerDidSelectFacet(ZHBreadcrumbsController& c, const os::Ref<ZHFacet>& facet) override;
    void sortControllerDidSelectSortComparator(ZHSortController& c, const ZHStyle::Comparator& comparator) override;
    void baseFacetsRepositoryBaseFacetsUpdated(ZHBaseFacetRepository& repository) override;
    void activitySpinnerRetryTapped(ZCActivitySpinner&) override { loadStyles(); }

    // ---- Tracking ----
    void trackScreen();
    void trackFacetDeleted(const os::Ref<ZHFacet>& facet);
    void trackFacetTrayCollapsed();
    virtual std::string pageNameForTracking() const { return kPageName; }
    os::Dictionary buildTrackingParams() const;
    void filterContentForSearchTextScope(const std::string&, const std::string&) { suggestions_.clear(); }

    std::string className() const override { return "ZHFacetsController"; }

protected:
    int indexOfDrawer(const os::ViewController* drawer) const;

    os::Weak<os::ViewController> selectedDrawer_;
    bool facetsChanged_ = false;
    bool closingTray_ = false;
    bool facetsLoaded_ = false;
    double panStartHeight_ = 0;
    os::Ref<ZHFinderResult> finderResult_;
    std::vector<os::Ref<ZHAvailableFacetsController>> drawerControllers_;
    os::Ref<ZHBreadcrumbsController> breadcrumbsController_;
    std::weak_ptr<ZHFacetsControllerDelegate> delegate_;
    std::optional<int> selectedDrawerIndex_;
    os::Ref<ZHSortController> sortController_;
    os::Ref<os::PopoverController> sortPopover_;
    os::Weak<ZCActivitySpinner> activitySpinner_;
    std::vector<std::string> suggestions_;
    os::Point panVelocity_;
    // The selection of the styles on show, once a reply was applied: a new selection whose
    // styles could not be loaded gives way to it again.
    ZHFacetList shownSelection_;
    bool hasShownSelection_ = false;
    void restoreShownSelection();
};
