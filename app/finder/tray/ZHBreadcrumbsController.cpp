/*
 * Feeds a carousel with one tile per selected facet and turns taps on the tiles into delegate
 * calls. viewDidLoad registers the tile nib, ties the carousel to this controller and reads the
 * font from a sample tile; a reload then takes the count, the sizes and the tiles from
 * finderResult_. The selection can change between calls, so indexes are checked against it. A
 * remove tap first lets the delegate change the selection and then reloads the strip.
 */
#include "app/finder/tray/ZHBreadcrumbsController.h"

#include "app/finder/tray/ZHMakeFacetController.h"
#include "app/widgets/carousel/ZCCarouselViewTile.h"
#include "os/base/NotificationCenter.h"
#include "os/device/ImageRegistry.h"
#include "os/gfx/AttributedString.h"
#include "os/gfx/TextLayout.h"
#include "os/ui/GestureRecognizer.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/Layer.h"
#include "os/ui/Nib.h"
#include "os/ui/Storyboard.h"
#include "os/ui/ViewAnimation.h"

void ZHBreadcrumbsController::registerScene(const std::string& storyboard) {
    os::Storyboard::registerScene(storyboard, "FinderBreadcrumbs",
                                  {.controller = []() -> os::Ref<os::ViewController> { return os::make<ZHBreadcrumbsController>(); },
                                   .view = [](os::ViewController& vc) {
                                       auto& c = static_cast<ZHBreadcrumbsController&>(vc);
                                       auto root = c.makeRootView(os::Rect(0, 0, 700, 42));
                                       c.breadcrumbsCarousel = os::make<ZCCarouselView>(root->bounds());
                                       c.breadcrumbsCarousel->setAutoresizingMask(os::AutoresizingFlexibleWidth);
                                       c.breadcrumbsCarousel->setAccessibilityLabel("Breadcrumbs");
                                       root->addSubview(c.breadcrumbsCarousel);
                                       c.setView(root);
                                   }});
}

void ZHBreadcrumbsController::registerNib() {
    os::Nib::registerNib(kNibName, [](const os::Ref<os::Object>& owner) -> std::vector<os::Ref<os::Object>> {
        // The background, the title and the remove control follow the tile's width: at 160 instead
        // of 120 the background is 156 wide, the title 120, and the control moves from x 86 to
        // 126.
        auto tile = os::make<ZCCarouselViewTile>(os::Rect(0, 0, 120, 44));
        auto background = os::make<os::View>(os::Rect(2, 7, 116, 30));
        background->setBackgroundColor(os::Color::fromHex(0x4A78B0));
        background->layer()->setCornerRadius(15);
        background->setAutoresizingMask(os::AutoresizingFlexibleWidth);
        background->setUserInteractionEnabled(false);
        tile->addSubview(background);
        auto image = os::make<os::ImageView>(os::Rect(0, 0, 0, 0));
        tile->addSubview(image);
        tile->setImageView(image);
        auto title = os::make<os::Label>(os::Rect(14, 7, 80, 30));
        title->setFont(os::Font::boldSystemFont(13));
        title->setTextColor(os::Color::white());
        title->setAutoresizingMask(os::AutoresizingFlexibleWidth);
        tile->addSubview(title);
        tile->setTitleLabel(title);
        auto remove = os::make<os::ImageView>(os::ImageRegistry::imageNamed("breadcrumb_remove.png"));
        remove->setFrame(os::Rect(120 - 34, 11, 22, 22));
        remove->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin);
        remove->setUserInteractionEnabled(true);
        remove->setIsAccessibilityElement(true);
        remove->setAccessibilityLabel("Remove");
        tile->addSubview(remove);
        tile->setAccessoryView(remove);
        if (auto carousel = std::dynamic_pointer_cast<ZCCarouselView>(owner)) carousel->setNibTile(tile);
        return {tile};
    });
}

// The fixed margins of the nib's title take 40 points (14 left, 26 right). A name 60 wide gives a
// tile of 131 with a title 91 wide, which keeps the text clear of the remove control at x 97; a
// Year tile of 106 leaves 66, enough because its control is hidden.
os::Size ZHBreadcrumbsController::tileSizeForFacet(const ZHFacet& facet, const os::Font& font) {
    double width = os::boundingRectWithSize(os::AttributedString(facet.name()), {300, 63}, os::UsesLineFragmentOrigin, font)
                       .size.width;
    return {width + (facet.facetType() == ZHFacetTypeYear ? 46 : 71), 44};
}

void ZHBreadcrumbsController::viewDidLoad() {
    os::ViewController::viewDidLoad();
    // The tray's registerScenes may have registered the nib already; this covers a strip loaded
    // without it.
    if (!os::Nib::hasNib(kNibName)) registerNib();
    if (!breadcrumbsCarousel) return;
    auto me = shared_from_this();
    breadcrumbsCarousel->setCarouselDataSource(std::dynamic_pointer_cast<ZCCarouselViewDataSource>(me));
    breadcrumbsCarousel->setCarouselDelegate(std::dynamic_pointer_cast<ZCCarouselViewDelegate>(me));
    // The same nib serves two identifiers, so that Year tiles, whose remove control is hidden, are
    // asked for under their own.
    breadcrumbsCarousel->registerNibForIdentifier(std::string(kNibName), std::string());
    breadcrumbsCarousel->registerNibForIdentifier(std::string(kNibName), std::string(kYearIdentifier));
    // A tile is borrowed only to read the title's font, which tileSizeForFacet must measure with
    // for the widths to fit, and is then put back for reuse.
    if (auto tile = std::dynamic_pointer_cast<ZCCarouselViewTile>(breadcrumbsCarousel->dequeueReuseableTileWithIdentifier(std::string()))) {
        if (tile->titleLabel()) breadcrumbFont_ = tile->titleLabel()->font();
        breadcrumbsCarousel->queueResuableTile(tile);
    }
}

void ZHBreadcrumbsController::viewWillAppear(bool animated) {
    os::ViewController::viewWillAppear(animated);
    if (breadcrumbsCarousel) breadcrumbsCarousel->reload();
}

void ZHBreadcrumbsController::reloadAnimated(bool animated) {
    if (!breadcrumbsCarousel) return;
    breadcrumbsCarousel->reload();
    // Works on the content size, so it has to follow the reload.
    shiftCarouselToEnd();
    if (animated)
        os::ViewAnimation::transitionWithView(breadcrumbsCarousel, 0.2, os::ViewAnimationOptionTransitionCrossDissolve, [] {});
}

void ZHBreadcrumbsController::shiftCarouselToEnd() {
    auto c = breadcrumbsCarousel;
    if (!c) return;
    auto inset = c->contentInset();
    double contentWidth = c->contentSize().width, width = c->bounds().size.width;
    // With content 900 wide, a strip of 500 and no insets the offset is 400; content that fits
    // starts at the left inset instead.
    double x = contentWidth > width ? contentWidth + inset.right - width : -inset.left;
    c->setContentOffset({x, -inset.top});
}

unsigned ZHBreadcrumbsController::numberOfTilesInCarousel(ZCCarouselView&) {
    return finderResult_ ? static_cast<unsigned>(finderResult_->selectedFacets().size()) : 0;
}

os::Size ZHBreadcrumbsController::carouselSizeForTileAtIndex(ZCCarouselView&, unsigned index) {
    if (!finderResult_ || index >= finderResult_->selectedFacets().size() || !finderResult_->selectedFacets()[index]) return {0, 44};
    return tileSizeForFacet(*finderResult_->selectedFacets()[index], breadcrumbFont_);
}

os::Ref<os::View> ZHBreadcrumbsController::carouselTileForIndex(ZCCarouselView& c, unsigned index) {
    if (!finderResult_ || index >= finderResult_->selectedFacets().size()) return nullptr;
    const auto& facet = finderResult_->selectedFacets()[index];
    if (!facet) return nullptr;
    bool year = facet->facetType() == ZHFacetTypeYear;
    auto tile = std::dynamic_pointer_cast<ZCCarouselViewTile>(
        c.dequeueReuseableTileWithIdentifier(std::string(year ? kYearIdentifier : "")));
    if (!tile) return nullptr;
    if (auto image = tile->imageView()) image->setImage(nullptr);
    if (auto remove = tile->accessoryView()) {
        remove->setHidden(year);
        // A reused tile may already have its recognizer. Adding another would make one tap remove
        // more than one facet.
        if (!year && remove->gestureRecognizers().empty()) {
            // Weak, because the recognizer belongs to a view this controller holds; a strong
            // capture would keep both alive.
            os::Weak<ZHBreadcrumbsController> weak = self<ZHBreadcrumbsController>();
            remove->addGestureRecognizer(os::make<os::TapGestureRecognizer>(
                [weak](const os::Ref<os::GestureRecognizer>& r) { if (auto b = weak.lock()) b->breadCrumbRemoveTapped(r); }, this));
        }
    }
    if (auto title = tile->titleLabel()) title->setText(facet->name());
    tile->setIsAccessibilityElement(true);
    tile->setAccessibilityLabel(facet->name());
    return tile;
}

void ZHBreadcrumbsController::carouselDidSelectIndex(ZCCarouselView&, unsigned index) {
    if (!finderResult_ || index >= finderResult_->selectedFacets().size()) return;
    // Copied so that the facet stays alive while observers and the delegate react, which may
    // replace the selection.
    auto facet = finderResult_->selectedFacets()[index];
    if (facet && facet->facetType() == ZHFacetTypeMake)
        os::NotificationCenter::defaultCenter()->post(ZHMakeFacetController::kBreadcrumbFacetSelectedNotification, facet);
    if (auto d = delegate()) d->breadcrumbsControllerDidSelectFacet(*this, facet);
}

// The recognizer is attached once per tile, not per facet, so the facet is found by position: the
// control's superview is the tile, and its place among the visible tiles plus the first visible
// index gives the facet. Position 2 with a first visible index of 3 means facet 5.
void ZHBreadcrumbsController::breadCrumbRemoveTapped(const os::Ref<os::GestureRecognizer>& recognizer) {
    auto c = breadcrumbsCarousel;
    if (!c || !recognizer || !finderResult_) return;
    auto control = recognizer->view();
    auto crumb = control ? control->superview() : nullptr;
    const auto& visible = c->visibleTiles();
    long position = -1;
    for (std::size_t i = 0; i < visible.size(); ++i)
        if (visible[i] == crumb) position = static_cast<long>(i);
    if (position < 0) return;
    std::size_t index = static_cast<std::size_t>(c->firstVisibleIndex() + position);
    if (index >= finderResult_->selectedFacets().size()) return;
    if (auto d = delegate()) d->breadcrumbsControllerWillRemoveBreadcrumb(*this, finderResult_->selectedFacets()[index]);
    // The scroll position is kept when the shorter strip still fills it. At offset 300 with a
    // width of 500, content of 900 stays put, while content of 700 ends before 800 and the strip
    // moves to its end at 200.
    auto offset = c->contentOffset();
    // The tray changes the selection but leaves the strip's redraw to this call.
    c->reload();
    if (c->contentSize().width < offset.x + c->bounds().size.width)
        shiftCarouselToEnd();
    else
        c->setContentOffset(offset);
    os::ViewAnimation::transitionWithView(c, 0.2, os::ViewAnimationOptionTransitionCrossDissolve, [] {});
}
