/*
 * Keeps the strip's state, a finder result and a weakly held delegate, and answers the carousel's
 * questions about it. The owner sets a result and calls reloadAnimated; the carousel then asks for
 * the count, the sizes and the tiles, and reports taps that go on to the delegate.
 */
#pragma once
// The selected facets as a horizontally scrolling strip of breadcrumbs in the tray's title bar:
// a tap opens the facet's drawer (a make's also moves the make drawer), the remove control drops
// the facet. Year breadcrumbs cannot be removed.
#include <memory>

#include "app/finder/model/ZHFinderResult.h"
#include "app/widgets/carousel/ZCCarouselView.h"
#include "app/widgets/carousel/ZCCarouselViewDataSource.h"
#include "app/widgets/carousel/ZCCarouselViewDelegate.h"
#include "os/gfx/Font.h"
#include "os/ui/ViewController.h"

class ZHBreadcrumbsController;

class ZHBreadcrumbsControllerDelegate {
public:
    virtual ~ZHBreadcrumbsControllerDelegate() = default;
    // Called before the strip reloads, so the receiver has to take the facet out of the shared
    // selection here for its breadcrumb to vanish.
    virtual void breadcrumbsControllerWillRemoveBreadcrumb(ZHBreadcrumbsController& c, const os::Ref<ZHFacet>& facet) = 0;
    // The facet is null when the selection holds a null entry at the tapped index.
    virtual void breadcrumbsControllerDidSelectFacet(ZHBreadcrumbsController& c, const os::Ref<ZHFacet>& facet) = 0;
};

class ZHBreadcrumbsController : public os::ViewController, public ZCCarouselViewDataSource, public ZCCarouselViewDelegate {
public:
    static constexpr const char* kNibName = "ZHBreadcrumb";
    static constexpr const char* kYearIdentifier = "year";
    static void registerScene(const std::string& storyboard);
    static void registerNib();
    // Name width + 71, or + 46 for a Year facet; height 44.
    static os::Size tileSizeForFacet(const ZHFacet& facet, const os::Font& font);

    const os::Ref<ZHFinderResult>& finderResult() const { return finderResult_; }
    // Does not redraw; reloadAnimated or the next appearance shows the new result.
    void setFinderResult(const os::Ref<ZHFinderResult>& r) { finderResult_ = r; }
    std::shared_ptr<ZHBreadcrumbsControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ZHBreadcrumbsControllerDelegate>& d) { delegate_ = d; }
    os::Ref<ZCCarouselView> breadcrumbsCarousel;
    const os::Font& breadcrumbFont() const { return breadcrumbFont_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // Reloads and scrolls to the end, where the last selected facets are; the flag adds a
    // cross-fade of 0.2 seconds.
    void reloadAnimated(bool animated);
    void shiftCarouselToEnd();
    void breadCrumbRemoveTapped(const os::Ref<os::GestureRecognizer>& recognizer);
    unsigned numberOfTilesInCarousel(ZCCarouselView& carousel) override;
    os::Size carouselSizeForTileAtIndex(ZCCarouselView& carousel, unsigned index) override;
    os::Ref<os::View> carouselTileForIndex(ZCCarouselView& carousel, unsigned index) override;
    void carouselDidSelectIndex(ZCCarouselView& carousel, unsigned index) override;

    std::string className() const override { return "ZHBreadcrumbsController"; }

private:
    os::Ref<ZHFinderResult> finderResult_;
    std::weak_ptr<ZHBreadcrumbsControllerDelegate> delegate_;
    // Used for measuring until viewDidLoad takes the font of the nib's title.
    os::Font breadcrumbFont_ = os::Font::boldSystemFont(13);
};
