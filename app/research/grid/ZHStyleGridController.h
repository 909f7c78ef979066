/*
 * Declares a view controller that acts as its own carousel data source and as delegate of the
 * carousel, the spinner and the detail screen. Subclasses supply the styles and adapt the screen
 * through virtual methods, and their reloadAnimated calls the base version to bring the carousel
 * up to date. The state is protected and subclasses use it directly, so a change to what a field
 * means reaches them as well.
 */
#pragma once
// The base of the tablet's style grids (finder results, recently viewed): one tile per style in
// a carousel of wrapping rows beside a bar of four subnav buttons that picks every tile's card.
// A tile tap zooms the style-detail screen out of the tile; closing shrinks it back. The subnav
// and the style last opened from each kind of grid live in user defaults; page visits go to
// tracking.
#include <optional>
#include <string>
#include <vector>

#include "app/research/grid/ZHStyleHolder.h"
#include "app/widgets/activity/ZCActivitySpinner.h"
#include "app/widgets/activity/ZCActivitySpinnerDelegate.h"
#include "app/widgets/carousel/ZCCarouselView.h"
#include "app/widgets/carousel/ZCCarouselViewDataSource.h"
#include "app/widgets/carousel/ZCCarouselViewDelegate.h"
#include "os/base/Value.h"
#include "os/gfx/Geometry.h"
#include "os/runtime/Timer.h"
#include "os/ui/ViewController.h"

class ZHStyle;
namespace os {
class Image;
struct Notification;
}

// Has to be owned by a shared pointer, because its delegates and weak callbacks are made from
// shared_from_this() and self().
class ZHStyleGridController : public os::ViewController,
                              public ZCCarouselViewDataSource,
                              public ZCCarouselViewDelegate,
                              public ZCActivitySpinnerDelegate,
                              public ZHStyleControllerDelegate {
public:
    // Used without the class name, so all grids share one saved subnav.
    static constexpr const char* kSubnavKey = "kZHModelsControllerSubnav";
    // This key and the next are stored through perGridKey, one pair for each class name.
    static constexpr const char* kLastStyleIdKey = "kZHModelsControllerLastStyleId";
    static constexpr const char* kLastSubmodelKey = "kZHModelsControllerLastSubmodel";
    static constexpr const char* kTileIdentifier = "ZHStyle";
    static constexpr const char* kStyleListLabel = "Style List";
    // Matched by its exact text, so it has to equal the name used by the poster.
    static constexpr const char* kZipUpdatedNotification = "ZVLocationNotificationTypeZipUdated";
    static constexpr double kScrollGuard = 0.3;
    static constexpr double kZoomDuration = 0.5;
    static constexpr double kSubnavWidth = 76;
    // The order fixes the subnav numbers and has to agree with kContent in extraTrackingParams;
    // buildView loops over exactly four.
    static constexpr const char* kSubnavTitles[] = {"Overview", "Reviews", "Technology", "Specs"};
    static constexpr const char* kNoResultsText = "No styles match.";

    ZHStyleGridController();
    ~ZHStyleGridController() override;

    // The view of every grid scene: content view with the carousel, subnav bar, no-results view
    // and spinner.
    static void buildView(ZHStyleGridController& controller);

    // Changes made through this reference skip the no-results update in setStyles.
    std::vector<os::Ref<ZHStyle>>& styles() { return styles_; }
    // Hides the no-results view exactly when there are styles; does not reload.
    void setStyles(std::vector<os::Ref<ZHStyle>> styles);
    unsigned subnav() const { return subnav_; }
    void setSubnav(unsigned subnav) { setSubnavAnimated(subnav, false); }
    void setSubnavAnimated(unsigned subnav, bool animated);
    bool showStyleName() const { return showStyleName_; }
    // Takes effect when carouselTileForIndex next fills a tile; tiles already on screen keep their
    // titles until then.
    void setShowStyleName(bool on) { showStyleName_ = on; }
    os::Ref<ZHStyle> lastStyle() const;
    void setLastStyle(const os::Ref<ZHStyle>& style) override;
    const os::Ref<os::ViewController>& styleController() const { return styleController_; }
    bool isScrolling() const { return scrolling_; }
    bool stylesHaveChanged() const { return stylesHaveChanged_; }
    unsigned tracking() const { return tracking_; }
    const os::AffineTransform& tileTransform() const { return tileTransform_; }

    os::Ref<ZCCarouselView> gridCarousel() const { return gridCarousel_; }
    os::Ref<os::View> subnavView() const { return subnavView_; }
    os::Ref<os::View> contentView() const { return contentView_; }
    os::Ref<os::View> noResultsView() const { return noResultsView_; }
    os::Ref<ZCActivitySpinner> activitySpinner() const { return activitySpinner_; }

    // ---- Overridden by the grids ----
    virtual std::optional<std::string> pageNameForTracking() const { return std::nullopt; }
    // Read once, in buildView, so a text that changes later does not reach the label.
    virtual std::string noResultsText() const { return kNoResultsText; }
    // Goes through the virtual method, so a subclass's own loading runs.
    void reload() { reloadAnimated(false); }
    virtual void reloadAnimated(bool animated);
    virtual void viewSetup() {}
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    unsigned supportedInterfaceOrientations() const override;

    void subnavButtonTapped(const os::Ref<os::GestureRecognizer>& recognizer);
    void presentStyleFromRectAnimated(const os::Ref<ZHStyle>& style, const os::Rect& rect, bool animated);
    void dismissStyleController(const os::Ref<os::ViewController>& styleController) override;
    void stylesChanged(const os::Notification& notification);
    void resetVisibleTileResources(const os::Notification& notification);
    void downloadVisibleTilesResources();
    void track();
    bool shouldTrack() const;
    void trackScreen();
    os::Dictionary extraTrackingParams() const;
    void activitySpinnerRetryTapped(ZCActivitySpinner& spinner) override;

    // ---- Carousel ----
    unsigned numberOfTilesInCarousel(ZCCarouselView& carousel) override;
    os::Size carouselSizeForTileAtIndex(ZCCarouselView& carousel, unsigned index) override;
    os::Ref<os::View> carouselTileForIndex(ZCCarouselView& carousel, unsigned index) override;
    void carouselDidSelectIndex(ZCCarouselView& carousel, unsigned index) override;
    void carouselIsScrolling(ZCCarouselView& carousel) override;
    void carouselDidEndScrolling(ZCCarouselView& carousel) override;

    std::string className() const override { return "ZHStyleGridController"; }

protected:
    void setNoScrolling() { scrolling_ = false; }

    std::vector<os::Ref<ZHStyle>> styles_;
    unsigned subnav_ = 0;
    bool showStyleName_ = false;
    // Set from the opening of the detail screen until its closing animation ends. Meanwhile it
    // blocks tile taps, page events and the reload in viewDidAppear.
    os::Ref<os::ViewController> styleController_;
    os::Ref<ZCCarouselView> gridCarousel_;
    os::Ref<os::View> subnavView_, contentView_, noResultsView_;
    os::Ref<ZCActivitySpinner> activitySpinner_;
    // 0 lets the next track() send; 3 means this visit has been handled.
    unsigned tracking_ = 0;
    bool scrolling_ = false;
    // Set by stylesChanged and cleared by the base reloadAnimated, so a load that fails in a
    // subclass leaves it set.
    bool stylesHaveChanged_ = false;
    os::Ref<os::Image> placeholderImage_;
    os::AffineTransform tileTransform_;
    // Stays zero until the first size request, then serves every tile.
    os::Size tileSize_;
    os::Ref<os::Timer> scrollTimer_;

private:
    // className() is virtual, so a ZHRecentController stores under
    // "kZHModelsControllerLastStyleId-ZHRecentController". Changing a class name therefore loses
    // sight of the values saved under the old one.
    std::string perGridKey(const char* key) const { return std::string(key) + "-" + className(); }
};
