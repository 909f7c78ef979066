/*
 * Declares the view controller that holds the screen's state and answers the widgets around it.
 * The presenter hands in a style, a sub-navigation and perhaps a start index; startPageFor()
 * combines the last two with the remembered page into a page number. Pages live in the carousel's
 * tiles and reach this object as their parent controller: they call it to open photos and
 * articles, to reload after a style link and to refresh the ad. Page jumps without animation go
 * through setPageAnimated(), and the origin and scale of a zoom are read from one shared zoom_
 * object.
 */
#pragma once
// The tablet's research screen for one style: a paging carousel of ten research pages under a top
// bar (Back, model, year and style, change trim), above a page slider and a segmented control.
// It loads the style's detail and its years and trims, opens the year/trim picker, zooms articles
// in over the window, opens the media gallery and shows a one-time help overlay.
#include <optional>
#include <string>
#include <vector>

#include "app/research/grid/ZHStyleHolder.h"
#include "app/research/detail/ZHArticleControllerDelegate.h"
#include "app/research/detail/ZHPhotoFlipperDelegate.h"
#include "app/research/detail/ZHYearTrimControllerDelegate.h"
#include "app/widgets/activity/ZCActivitySpinnerDelegate.h"
#include "app/widgets/carousel/ZCCarouselViewDataSource.h"
#include "app/widgets/carousel/ZCCarouselViewDelegate.h"
#include "app/widgets/screens/ZCZoomPresentation.h"
#include "os/ui/ViewController.h"

// Forward declarations are enough for these types because the class names them only in refs, smart
// pointers and parameters. ZCZoomPresentation is a member by value, so its full header has to be
// included above.
class ZCActivitySpinner;
class ZCAsset;
class ZCCarouselView;
class ZHPageSlider;
class ZHStyle;
class ZHStylePageController;
class ZHYearTrimController;
class ZHYearTrimResult;
class ZVVehicleInventory;
namespace os {
class ImageView;
class Label;
class OperationQueue;
class SegmentedControl;
class URL;
class Button;
}  // namespace os

// One object serves as the carousel's data source and delegate, the spinner's delegate and the
// listener for the picker, article and gallery. Their callbacks therefore meet in the same page_,
// style_ and zoom_ state, and a change to one handler has to respect what the others expect of
// those fields.
class ZHStyleController : public os::ViewController,
                          public ZHStyleHolder,
                          public ZCCarouselViewDataSource,
                          public ZCCarouselViewDelegate,
                          public ZCActivitySpinnerDelegate,
                          public ZHYearTrimControllerDelegate,
                          public ZHArticleControllerDelegate,
                          public ZHPhotoFlipperDelegate {
public:
    static constexpr const char* kLastPageKey = "kZHStyleControllerLastPageIdentifier";
    static constexpr const char* kFirstTimeKey = "kZHStyleControllerFirstTime";
    static const std::vector<std::string>& pageTitles();

    ZHStyleController();
    ~ZHStyleController() override;

    // ---- Set by the presenter before the view loads ----
    std::shared_ptr<ZHStyleControllerDelegate> delegate() const { return delegate_.lock(); }
    // Stores a weak reference, so the caller has to keep the presenter alive; delegate() gives
    // null once it is gone.
    void setDelegate(const std::shared_ptr<ZHStyleControllerDelegate>& d) { delegate_ = d; }
    // The ZHStyleHolder route to the same field as setDelegate(); whichever is called last wins.
    void setStyleControllerDelegate(const std::shared_ptr<ZHStyleControllerDelegate>& d) override { delegate_ = d; }
    int subnav() const { return subnav_; }
    void setSubnav(unsigned s) override { subnav_ = static_cast<int>(s); }
    const std::optional<long>& startIndex() const { return startIndex_; }
    // Widens the value without losing the difference between "no start index" and "index 0": an
    // empty argument stays empty, while 0 becomes an optional that holds 0.
    void setStartIndex(std::optional<int> i) override { startIndex_ = i ? std::optional<long>(*i) : std::nullopt; }
    const std::shared_ptr<ZHStyle>& style() const { return style_; }
    // Only swaps the pointer. Nothing is loaded or redrawn here, so a screen that is already
    // showing needs reloadWithTitleAnimation() or reload() afterwards.
    void setStyle(std::shared_ptr<ZHStyle> style) override { style_ = std::move(style); }

    // ---- State ----
    int startPage() const { return startPage_; }
    int page() const { return page_; }
    bool loaded() const { return loaded_; }
    const std::vector<std::string>& pageControllerIdentifiers() const { return identifiers_; }
    const os::Ref<ZHYearTrimResult>& yearTrimResult() const { return yearTrimResult_; }
    const os::Ref<ZHYearTrimController>& openedZHYearTrimController() const { return openedYearTrim_; }
    const os::Ref<os::ImageView>& helpOverlay() const { return helpOverlay_; }
    // Read straight from zoom_, so the origin and the scale below describe whatever zoom that
    // object currently holds.
    os::Point flipperOrigin() const { return zoom_.origin(); }
    double flipperScale() const { return zoom_.scale(); }

    // ---- Outlets ----
    const os::Ref<ZCCarouselView>& carousel() const { return carousel_; }
    const os::Ref<ZHPageSlider>& slider() const { return slider_; }
    const os::Ref<os::SegmentedControl>& pageSegments() const { return pageSegments_; }
    const os::Ref<os::View>& sliderOverlay() const { return sliderOverlay_; }
    const os::Ref<os::Label>& sliderOverlayLabel() const { return sliderOverlayLabel_; }
    const os::Ref<os::Label>& pageSliderLabel() const { return pageSliderLabel_; }
    const os::Ref<ZCActivitySpinner>& activitySpinner() const { return activitySpinner_; }
    const os::Ref<os::View>& yearTrimShadeView() const { return yearTrimShadeView_; }
    const os::Ref<os::View>& styleView() const { return styleView_; }
    const os::Ref<os::Label>& backLabel() const { return backLabel_; }
    const os::Ref<os::Label>& modelLabel() const { return modelLabel_; }
    const os::Ref<os::Label>& styleLabel() const { return styleLabel_; }
    const os::Ref<os::Button>& changeTrimButton() const { return changeTrimButton_; }
    const os::Ref<os::ImageView>& saveImageView() const { return saveImageView_; }
    const os::Ref<os::View>& topNavigationView() const { return topNavigationView_; }

    // ---- Loading ----
    void reload() { reloadWithTitleAnimation(false); }
    // A style link in a page first writes the new id into its style and then calls this with true.
    // That order matters, since the call itself carries no id.
    void reloadWithTitleAnimation(bool animated);
    void didLoadStyleAndAnimation(const os::Ref<ZHStyle>& style, bool animated);
    // A retry takes the same path as a plain reload, without the title animation.
    void activitySpinnerRetryTapped(ZCActivitySpinner&) override { reload(); }

    // ---- Pages ----
    void setPageAnimated(int page, bool animated);
    void setPage(int page) { setPageAnimated(page, false); }
    // Empty means that no page is remembered, which is different from remembering page 0.
    std::optional<long> lastPageNumber() const;
    void setLastPageNumber(std::optional<long> page);
    // The start page for a remembered page, a start index and a sub-navigation.
    static int startPageFor(std::optional<long> remembered, std::optional<long> startIndex, int subnav);
    // The page controller of every visible tile.
    std::vector<os::Ref<ZHStylePageController>> visiblePages() const;

    // ---- Carousel ----
    unsigned numberOfTilesInCarousel(ZCCarouselView&) override;
    os::Size carouselSizeForTileAtIndex(ZCCarouselView& carousel, unsigned index) override;
    os::Ref<os::View> carouselTileForIndex(ZCCarouselView& carousel, unsigned index) override;
    // Left empty because selecting a tile does nothing at this level; the pages handle their own
    // photo taps and links.
    void carouselDidSelectIndex(ZCCarouselView&, unsigned) override {}
    void carouselDidChangePage(ZCCarouselView&, unsigned page) override;
    void carouselDidEndScrolling(ZCCarouselView&) override;

    // ---- Actions ----
    void styleTapped();
    void yearTrimShadePressed();
    void backTapped();
    void pageSegmentsValueChanged();
    void sliderChanged();
    void sliderTouchDown();
    void sliderTouchUp();
    void sliderTapped(double x);
    void updateSliderOverlay();
    void updatePageLabel();

    // ---- Year and trim ----
    void presentYearTrimController();
    void yearTrimControllerWasDismissed(ZHYearTrimController& controller) override;

    // ---- Tracking ----
    void trackPageForceNoSwipe(bool forceNoSwipe);
    // Both wrappers end in trackPageForceNoSwipe() and differ only in the flag, so a change to
    // what is tracked belongs there.
    void trackPageEnter() { trackPageForceNoSwipe(true); }
    void trackPage() { trackPageForceNoSwipe(false); }
    // Pages call this from parentDidEndScrolling(), after scrolling has ended rather than during
    // it.
    void refreshAd();

    // ---- Presentations ----
    void presentPhotoFlipperFromPointIndexScale(os::Point point, long index, double scale);
    void presentPhotoFlipperFromPointIndexScaleWithAssets(os::Point point, long index, double scale,
                                                           const std::vector<os::Ref<ZCAsset>>& assets);
    void presentPhotoFlipperFromPointIndexScaleWithInventory(os::Point point, long index, double scale,
                                                              const os::Ref<ZVVehicleInventory>& inventory);
    // An article link has no picture to grow from, so pages pass the middle of their own view and
    // a fixed scale of 0.1.
    void presentArticleControllerFromPointUrlScale(os::Point point, const os::Ref<os::URL>& url, double scale);
    void presentViewControllerPointScale(const os::Ref<os::ViewController>& controller, os::Point point, double scale);
    void dismissViewController(const os::Ref<os::ViewController>& controller);
    void articleControllerWasDismissed(ZHArticleController& controller) override;
    void photoFlipperWasDismissed(os::ViewController& controller) override;
    bool shownBefore() const;
    void setShownBefore(bool shown);
    void presentHelpOverlay();
    void helpOverlayTapped();
    // The gallery's start index within a roll of `count` photos (0 outside it).
    static long galleryIndex(long index, std::size_t count);

    // ---- View ----
    void buildView();
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void willRotateToInterfaceOrientation(os::InterfaceOrientation o, double duration) override;
    void didRotateFromInterfaceOrientation(os::InterfaceOrientation from) override;
    // This mask and the method below both allow every orientation. Narrow them together, or the
    // screen gives two different answers to the same question.
    unsigned supportedInterfaceOrientations() const override { return os::InterfaceOrientationMaskAll; }
    bool shouldAutorotateToInterfaceOrientation(os::InterfaceOrientation) const override { return true; }
    // Called by registerStyleDetailScenes() with the storyboard name it also gives to the pages
    // and the picker.
    static void registerScene(const std::string& storyboard);
    std::string className() const override { return "ZHStyleController"; }

private:
    void addHelpOverlayWords(os::View& overlay);
    void loadYearTrim(std::function<void()> then);
    void startObserving();
    void stopObserving();
    void queueCountChanged();
    void closeYearTrim(ZHYearTrimController& picker);
    std::string lastPageKey() const;
    os::Ref<os::ViewController> windowRootController() const;
    double thumbWidth() const;
    void fadeBubble();

    // Weak, so that this screen does not keep its presenter alive and the two cannot form an
    // ownership cycle through this field.
    std::weak_ptr<ZHStyleControllerDelegate> delegate_;
    int subnav_ = 0;
    // Stays empty unless the presenter asks for a page; 0 is a real request and must not stand for
    // "none".
    std::optional<long> startIndex_;
    std::shared_ptr<ZHStyle> style_;
    // -1 lies outside the page numbers, which start at 0, so until a page is set no real page
    // compares equal to this field or to page_.
    int startPage_ = -1;
    int page_ = -1;
    bool loaded_ = false;
    std::vector<std::string> identifiers_;
    os::Ref<ZHYearTrimResult> yearTrimResult_;
    os::Ref<ZHYearTrimController> openedYearTrim_;
    os::Ref<os::ImageView> helpOverlay_;
    // Held by value, so there is one zoom state per screen and it lives exactly as long as the
    // screen does.
    ZCZoomPresentation zoom_;
    // Strong references, so a queue stays alive at least as long as it is listed here.
    std::vector<os::Ref<os::OperationQueue>> observedQueues_;
    bool observing_ = false;

    // These references start out null and the getters return them as they are, so code that can
    // run before the view exists has to check them.
    os::Ref<ZCCarouselView> carousel_;
    os::Ref<ZHPageSlider> slider_;
    os::Ref<os::SegmentedControl> pageSegments_;
    os::Ref<os::View> sliderOverlay_;
    os::Ref<os::Label> sliderOverlayLabel_;
    os::Ref<os::Label> pageSliderLabel_;
    os::Ref<ZCActivitySpinner> activitySpinner_;
    os::Ref<os::View> yearTrimShadeView_;
    os::Ref<os::View> styleView_;
    os::Ref<os::Label> backLabel_, modelLabel_, styleLabel_;
    os::Ref<os::Button> changeTrimButton_;
    os::Ref<os::ImageView> saveImageView_;
    os::Ref<os::View> topNavigationView_;
};
