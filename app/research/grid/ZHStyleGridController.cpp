/*
 * Shows a list of styles as carousel tiles and zooms a child detail screen out of the tapped one.
 * buildView makes the views that viewDidLoad then wires up, and reloadAnimated puts the styles on
 * screen. Changes reported while the grid is covered only set stylesHaveChanged_; the reload waits
 * until the grid appears or the detail screen closes. Page events are held back in a similar way
 * by tracking_, which lets one through per visit. The current subnav decides both the card on each
 * style tile and whether inventory is requested.
 */
#include "app/research/grid/ZHStyleGridController.h"

#include "app/finder/model/ZHStyle.h"
#include "app/research/ZHResearchInterface.h"
#include "app/research/grid/ZHStyleGridTile.h"
#include "app/shell/assembly/ZVSceneRegistry.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/vehicles/images/ZCImageRepository.h"
#include "app/vehicles/listings/ZCInventoryRepository.h"
#include "os/base/NotificationCenter.h"
#include "os/device/Device.h"
#include "os/device/ImageRegistry.h"
#include "os/storage/UserDefaults.h"
#include "os/ui/GestureRecognizer.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/Nib.h"
#include "os/ui/Storyboard.h"
#include "os/ui/ViewAnimation.h"

ZHStyleGridController::ZHStyleGridController() = default;

ZHStyleGridController::~ZHStyleGridController() {
    // Observers are registered under this pointer, so this call also covers those a subclass adds,
    // such as ZHRecentController's.
    os::NotificationCenter::defaultCenter()->removeObserver(this);
    if (scrollTimer_) scrollTimer_->invalidate();
}

void ZHStyleGridController::buildView(ZHStyleGridController& c) {
    auto bounds = os::Device::currentDevice()->screenBounds();
    auto root = c.makeRootView(os::Rect(0, 0, bounds.size.width, bounds.size.height));
    root->setBackgroundColor(os::Color::fromHex(0xE4E6E9));
    root->setClipsToBounds(true);
    c.setView(root);
    const double w = root->bounds().size.width, h = root->bounds().size.height;

    c.contentView_ = os::make<os::View>(root->bounds());
    c.contentView_->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    root->addSubview(c.contentView_);
    c.gridCarousel_ = os::make<ZCCarouselView>(os::Rect(0, 0, w - kSubnavWidth, h));
    c.gridCarousel_->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    c.contentView_->addSubview(c.gridCarousel_);

    // Four slots of 76 points, centred on the height: with h at 768 the bar is 304 tall and starts
    // at 384 - 152 = 232.
    c.subnavView_ = os::make<os::View>(os::Rect(w - kSubnavWidth, h / 2 - 2 * kSubnavWidth, kSubnavWidth, 4 * kSubnavWidth));
    c.subnavView_->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin | os::AutoresizingFlexibleTopMargin |
                                       os::AutoresizingFlexibleBottomMargin);
    c.subnavView_->setAccessibilityLabel("Subnav");
    // A button's place among the subviews is its subnav number. setSubnavAnimated and
    // subnavButtonTapped both count on that, so no other view may come before the buttons in the
    // bar.
    for (int i = 0; i < 4; ++i) {
        auto button = os::make<os::Label>(os::Rect(0, i * kSubnavWidth, kSubnavWidth, kSubnavWidth - 2));
        button->setText(kSubnavTitles[i]);
        button->setFont(os::Font::boldSystemFont(11));
        button->setTextAlignment(os::TextAlignment::Center);
        button->setTextColor(os::Color::fromHex(0x444444));
        button->setHighlightedTextColor(os::Color::white());
        button->setBackgroundColor(os::Color::fromHex(0xC9CDD2));
        button->setUserInteractionEnabled(true);
        button->setIsAccessibilityElement(true);
        button->setAccessibilityLabel(kSubnavTitles[i]);
        c.subnavView_->addSubview(button);
    }
    root->addSubview(c.subnavView_);

    auto noResults = os::make<os::Label>(os::Rect(0, h / 2 - 20, w - kSubnavWidth, 40));
    noResults->setText(c.noResultsText());
    noResults->setTextAlignment(os::TextAlignment::Center);
    noResults->setFont(os::Font::systemFont(18));
    noResults->setTextColor(os::Color::fromHex(0x666666));
    noResults->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleTopMargin |
                                   os::AutoresizingFlexibleBottomMargin);
    // Hidden at first, so the text does not show before setStyles has been given a list.
    noResults->setHidden(true);
    c.contentView_->addSubview(noResults);
    c.noResultsView_ = noResults;

    c.activitySpinner_ = os::make<ZCActivitySpinner>(os::Rect((w - kSubnavWidth) / 2 - 30, h / 2 - 30, 60, 60));
    c.activitySpinner_->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin | os::AutoresizingFlexibleRightMargin |
                                            os::AutoresizingFlexibleTopMargin | os::AutoresizingFlexibleBottomMargin);
    c.activitySpinner_->setHidden(true);
    c.contentView_->addSubview(c.activitySpinner_);
    // Needs a controller already owned by a shared pointer, so this cannot move into the
    // constructor. The spinner's retry comes back through activitySpinnerRetryTapped.
    c.activitySpinner_->setDelegate(std::dynamic_pointer_cast<ZCActivitySpinnerDelegate>(c.shared_from_this()));
}

void ZHStyleGridController::setStyles(std::vector<os::Ref<ZHStyle>> styles) {
    styles_ = std::move(styles);
    if (noResultsView_) noResultsView_->setHidden(!styles_.empty());
}

void ZHStyleGridController::viewDidLoad() {
    os::ViewController::viewDidLoad();
    // Cleared so that the first size request measures a tile again.
    tileSize_ = {};
    auto me = shared_from_this();
    if (auto carousel = gridCarousel_) {
        carousel->setIsAccessibilityElement(true);
        carousel->setAccessibilityLabel(kStyleListLabel);
        if (!os::Nib::hasNib(ZHStyleGridTile::kNibName)) ZHStyleGridTile::registerNib();
        // Tiles are dequeued by the item's className(), so the identifier registered here has to
        // equal it.
        carousel->registerNibForIdentifier(std::string(ZHStyleGridTile::kNibName), std::string(kTileIdentifier));
        if (auto tap = carousel->tileTapRecognizer()) tap->setCancelsTouchesInView(false);
        carousel->setStyle(1);
        carousel->setHorizontalContentPadding(11);
        carousel->setShowsVerticalScrollIndicator(true);
        carousel->setCarouselDataSource(std::dynamic_pointer_cast<ZCCarouselViewDataSource>(me));
        carousel->setCarouselDelegate(std::dynamic_pointer_cast<ZCCarouselViewDelegate>(me));
    }
    if (subnavView_) {
        os::Weak<ZHStyleGridController> weak = self<ZHStyleGridController>();
        for (const auto& button : subnavView_->subviews())
            button->addGestureRecognizer(os::make<os::TapGestureRecognizer>(
                [weak](const os::Ref<os::GestureRecognizer>& r) {
                    if (auto grid = weak.lock()) grid->subnavButtonTapped(r);
                },
                this));
    }
    auto stored = os::UserDefaults::standardUserDefaults()->objectForKey(kSubnavKey);
    // A missing value or one that is not a number gives 0, and a negative one is raised to 0.
    unsigned restored = stored && stored->isNumber() ? static_cast<unsigned>(std::max<std::int64_t>(0, stored->integerValue())) : 0;
    // The stored subnav is applied without the "already shown" shortcut.
    subnav_ = restored == 0 ? 1 : 0;
    setSubnav(restored);
    // The subclass hook runs with the carousel and subnav ready and the first reload still to
    // come, so styles set in it need no reload of their own.
    viewSetup();
    // Cleared here too, because an override of reloadAnimated can return before the base version
    // clears it, as ZHRecentController's does while loading. A mark left standing would make
    // viewDidAppear reload again.
    stylesHaveChanged_ = false;
    reload();
    os::Weak<ZHStyleGridController> weak = self<ZHStyleGridController>();
    // This notification refreshes only the inventory of the visible tiles; the list of styles
    // stays.
    os::NotificationCenter::defaultCenter()->addObserver(
        this, [weak](const os::Notification& n) { if (auto grid = weak.lock()) grid->resetVisibleTileResources(n); },
        kZipUpdatedNotification);
}

void ZHStyleGridController::viewWillLayoutSubviews() {
    auto orientation = interfaceOrientation();
    bool portrait = orientation == os::InterfaceOrientation::Portrait ||
                    orientation == os::InterfaceOrientation::PortraitUpsideDown;
    if (gridCarousel_) {
        gridCarousel_->setContentInset(portrait ? os::EdgeInsets{11, 34, 11, 34} : os::EdgeInsets{11, 20, 11, 20});
        gridCarousel_->setHorizontalContentPadding(portrait ? 40 : 10);
    }
    if (subnavView_ && view()) {
        auto centre = subnavView_->center();
        centre.y = view()->center().y + (portrait ? 0 : 100);
        // The bar stays inside the screen whatever the centre rule gives.
        double half = subnavView_->bounds().size.height / 2;
        // In landscape a view 768 high puts the centre at 384 + 100 = 484, under the limit of 768
        // - 152 = 616. At a height of 500 the rule gives 350 and the limit brings it to 348.
        centre.y = std::min(centre.y, view()->bounds().size.height - half);
        subnavView_->setCenter(centre);
    }
}

unsigned ZHStyleGridController::supportedInterfaceOrientations() const {
    return os::InterfaceOrientationMaskPortrait | os::InterfaceOrientationMaskPortraitUpsideDown |
           os::InterfaceOrientationMaskLandscapeLeft | os::InterfaceOrientationMaskLandscapeRight;
}

void ZHStyleGridController::reloadAnimated(bool animated) {
    if (gridCarousel_) gridCarousel_->reloadWithAnimation(animated ? 1 : 0);
    stylesHaveChanged_ = false;
    // Tiles that have just come on screen need their inventory too, and a reload need not involve
    // any scrolling to trigger it.
    downloadVisibleTilesResources();
}

void ZHStyleGridController::setSubnavAnimated(unsigned subnav, bool animated) {
    // The buttons are coloured even when the number is unchanged; only the saving and the tile
    // changes below depend on a new number.
    if (subnavView_) {
        const auto& buttons = subnavView_->subviews();
        for (std::size_t i = 0; i < buttons.size(); ++i)
            if (auto label = std::dynamic_pointer_cast<os::Label>(buttons[i])) {
                label->setHighlighted(i == subnav);
                label->setBackgroundColor(i == subnav ? os::Color::fromHex(0x2F6DB5) : os::Color::fromHex(0xC9CDD2));
            }
    }
    if (subnav != subnav_) {
        os::UserDefaults::standardUserDefaults()->setIntegerForKey(subnav, kSubnavKey);
        if (gridCarousel_) {
            // The visible tiles change one after another, with delays of 0, 0.2, 0.4 and so on.
            // Tiles that come in later get the subnav from carouselTileForIndex.
            double delay = 0;
            for (const auto& view : gridCarousel_->visibleTiles()) {
                if (auto tile = std::dynamic_pointer_cast<ZHStyleGridTile>(view)) tile->setSubnavAnimatedDelay(subnav, animated, delay);
                delay += 0.2;
            }
        }
    }
    // Stored before the download call, which reads subnav_ to decide whether inventory is wanted.
    subnav_ = subnav;
    downloadVisibleTilesResources();
}

void ZHStyleGridController::subnavButtonTapped(const os::Ref<os::GestureRecognizer>& recognizer) {
    if (!subnavView_ || !recognizer) return;
    auto tapped = recognizer->view();
    const auto& buttons = subnavView_->subviews();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i] == tapped) {
            setSubnavAnimated(static_cast<unsigned>(i), true);
            track();
            return;
        }
}

// Rebuilds a bare style holding just the saved id and submodel identifier, not the full record.
// The result is null unless both are stored and the id is a number.
os::Ref<ZHStyle> ZHStyleGridController::lastStyle() const {
    auto defaults = os::UserDefaults::standardUserDefaults();
    auto id = defaults->objectForKey(perGridKey(kLastStyleIdKey));
    auto submodel = defaults->stringForKey(perGridKey(kLastSubmodelKey));
    if (!id || !id->isNumber() || !submodel) return nullptr;
    auto style = os::make<ZHStyle>();
    style->setStyleId(id->integerValue());
    style->setSubModelIdentifier(*submodel);
    return style;
}

// Null forgets the saved pair, so lastStyle returns null afterwards; dismissStyleController uses
// it that way.
void ZHStyleGridController::setLastStyle(const os::Ref<ZHStyle>& style) {
    auto defaults = os::UserDefaults::standardUserDefaults();
    if (!style) {
        defaults->removeObjectForKey(perGridKey(kLastStyleIdKey));
        defaults->removeObjectForKey(perGridKey(kLastSubmodelKey));
        return;
    }
    if (style->styleId()) defaults->setIntegerForKey(*style->styleId(), perGridKey(kLastStyleIdKey));
    defaults->setObjectForKey(os::Value(style->subModelIdentifier().value_or("")), perGridKey(kLastSubmodelKey));
}

// The detail view gets its full-size frame first and is then transformed down onto rect, so
// zooming in is just an animation back to the identity transform. Nothing is shown without a
// style, a loaded view or a controller from the storyboard.
void ZHStyleGridController::presentStyleFromRectAnimated(const os::Ref<ZHStyle>& style, const os::Rect& rect,
                                                        bool animated) {
    auto root = view();
    if (!style || !root) return;
    if (!styleController_) {
        // The style-detail scene; the registry's placeholder stands in only where no subsystem
        // registered it.
        ZVSceneRegistry::registerPlaceholder(zhresearch::kStyleDetailStoryboard, zhresearch::kStyleScene, "Style Detail");
        auto storyboard = os::Storyboard::named(zhresearch::kStyleDetailStoryboard);
        auto controller = storyboard ? storyboard->instantiateViewControllerWithIdentifier(zhresearch::kStyleScene) : nullptr;
        if (!controller) return;
        // A controller that is not a ZHStyleHolder is still shown, but receives no style, subnav
        // or delegate.
        if (auto holder = std::dynamic_pointer_cast<ZHStyleHolder>(controller)) {
            holder->setStyleControllerDelegate(std::dynamic_pointer_cast<ZHStyleControllerDelegate>(shared_from_this()));
            holder->setSubnav(subnav_);
            holder->setStyle(style);
            if (gridCarousel_ && !gridCarousel_->visibleTiles().empty())
                if (auto tile = std::dynamic_pointer_cast<ZHStyleGridTile>(gridCarousel_->visibleTiles().front()))
                    holder->setStartIndex(tile->startIndexForPoint(gridCarousel_->tapLocationInSelectedTile()));
        }
        addChildViewController(controller);
        styleController_ = controller;
    }
    auto detail = styleController_->view();
    detail->setFrame(root->bounds());
    os::Point middle{rect.midX(), rect.midY()};
    os::Point centre = detail->center();
    // Only the width sets the scale. A tile 200 wide with its middle at (200, 500), under a detail
    // view 1000 wide centred at (500, 350), gives scale 0.2 and a shift of (-300, 150). A detail
    // view without width keeps scale 1.
    double scale = detail->bounds().size.width > 0 ? rect.size.width / detail->bounds().size.width : 1;
    // Kept in a field so that dismissStyleController can shrink the view back to the same place.
    tileTransform_ = os::AffineTransform::makeTranslation(middle.x - centre.x, middle.y - centre.y).scaled(scale, scale);
    detail->setTransform(tileTransform_);
    detail->setAlpha(0.2);
    root->addSubview(detail);
    // Completes the containment begun by addChildViewController, once the view is in the
    // hierarchy.
    styleController_->didMoveToParentViewController(this);
    auto subnav = subnavView_;
    // Without animation the same block runs with duration 0, so both cases end in the same state:
    // detail at full size and the bar pushed right by its own width, off the screen.
    os::ViewAnimation::animateWithDuration(animated ? kZoomDuration : 0, 0, 0, [detail, subnav] {
        detail->setTransform(os::AffineTransform::identity());
        detail->setAlpha(1);
        if (subnav) subnav->setTransform(os::AffineTransform::makeTranslation(subnav->bounds().size.width, 0));
    });
}

void ZHStyleGridController::dismissStyleController(const os::Ref<os::ViewController>&) {
    // Runs even when no detail screen is open, so the saved style is forgotten in either case.
    setLastStyle(nullptr);
    auto controller = styleController_;
    if (!controller) return;
    auto detail = controller->view();
    auto subnav = subnavView_;
    // Copied into the closure, so the shrinking animation does not depend on the grid still being
    // alive.
    auto back = tileTransform_;
    os::Weak<ZHStyleGridController> weak = self<ZHStyleGridController>();
    os::ViewAnimation::animateWithDuration(
        kZoomDuration, 0, 0,
        [detail, subnav, back] {
            detail->setTransform(back);
            detail->setAlpha(0);
            if (subnav) subnav->setTransform(os::AffineTransform::identity());
        },
        [weak, controller](bool) {
            // The closure owns the detail controller until the animation is over but holds the
            // grid weakly. The child is detached even if the grid has gone; the steps after the
            // check need the grid.
            auto grid = weak.lock();
            controller->willMoveToParentViewController(nullptr);
            if (auto v = controller->viewIfLoaded()) v->removeFromSuperview();
            controller->removeFromParentViewController();
            if (!grid) return;
            // Until this point styleController_ stays set, so tile taps during the shrinking
            // animation are ignored.
            if (grid->styleController_ == controller) grid->styleController_ = nullptr;
            // Catches up on a change reported while the detail screen covered the grid.
            if (grid->stylesHaveChanged_) grid->reload();
            // Coming back from the detail screen counts as a new visit. This must follow the
            // clearing of styleController_, since shouldTrack refuses while a detail screen is
            // set.
            grid->tracking_ = 0;
            grid->track();
        });
}

void ZHStyleGridController::stylesChanged(const os::Notification&) { stylesHaveChanged_ = true; }

void ZHStyleGridController::resetVisibleTileResources(const os::Notification&) { downloadVisibleTilesResources(); }

void ZHStyleGridController::downloadVisibleTilesResources() {
    // Inventory belongs to the overview card, subnav 0, so the other cards start no requests here.
    if (subnav_ != 0 || !gridCarousel_) return;
    for (const auto& view : gridCarousel_->visibleTiles())
        if (auto tile = std::dynamic_pointer_cast<ZHStyleGridTile>(view)) tile->startDownloadInventoryResource();
}

bool ZHStyleGridController::shouldTrack() const { return !styleController_ && tracking_ != 3; }

void ZHStyleGridController::track() {
    if (!shouldTrack()) return;
    trackScreen();
    // Marked even when the grid has no page name and trackScreen sent nothing.
    tracking_ = 3;
}

void ZHStyleGridController::trackScreen() {
    auto page = pageNameForTracking();
    if (!page) return;
    ZCTrackingService::sharedInstance()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
        ZCTrackingName(*page), kEventTypePageEnter, nullptr, nullptr, extraTrackingParams()));
}

os::Dictionary ZHStyleGridController::extraTrackingParams() const {
    static const char* const kContent[] = {"price", "review", "tech", "specs"};
    os::Dictionary params;
    // Subnav 1 sends "review"; a number above 3 leaves "content" out rather than reading past the
    // table.
    if (subnav_ < 4) params["content"] = kContent[subnav_];
    params["title"] = title();
    return params;
}

void ZHStyleGridController::viewDidAppear(bool animated) {
    os::ViewController::viewDidAppear(animated);
    track();
    // With a detail screen open the reload is left to dismissStyleController, and
    // stylesHaveChanged_ stays set until then.
    if (stylesHaveChanged_ && !styleController_) reload();
}

void ZHStyleGridController::viewDidDisappear(bool animated) {
    os::ViewController::viewDidDisappear(animated);
    // Lets the next appearance send its page event again.
    tracking_ = 0;
}

void ZHStyleGridController::activitySpinnerRetryTapped(ZCActivitySpinner&) { reloadAnimated(true); }

unsigned ZHStyleGridController::numberOfTilesInCarousel(ZCCarouselView&) { return static_cast<unsigned>(styles_.size()); }

// Measures one tile and uses its size for every index. The tile is borrowed from the reuse queue
// and goes straight back; if none can be had, ZHStyleGridTile::kTileSize is used.
os::Size ZHStyleGridController::carouselSizeForTileAtIndex(ZCCarouselView& carousel, unsigned index) {
    if (tileSize_.width <= 0 || tileSize_.height <= 0) {
        if (index < styles_.size() && styles_[index]) {
            auto tile = carousel.dequeueReuseableTileWithIdentifier(styles_[index]->className());
            if (tile) {
                tileSize_ = tile->frame().size;
                carousel.queueResuableTile(tile);
            }
        }
        if (tileSize_.width <= 0) tileSize_ = ZHStyleGridTile::kTileSize;
    }
    return tileSize_;
}

// Fills a reused tile in a fixed order: placeholder picture, cancelled downloads, title mode,
// item, subnav. A missing style gives null, and a view that is not a ZHResultTile is returned
// untouched.
os::Ref<os::View> ZHStyleGridController::carouselTileForIndex(ZCCarouselView& carousel, unsigned index) {
    if (index >= styles_.size() || !styles_[index]) return nullptr;
    const auto& item = styles_[index];
    auto view = carousel.dequeueReuseableTileWithIdentifier(item->className());
    auto tile = std::dynamic_pointer_cast<ZHResultTile>(view);
    if (!tile) return view;
    tile->setIsAccessibilityElement(true);
    tile->setAccessibilityLabel(item->description());
    if (auto image = tile->imageView()) {
        // Made once, at the size of the first image view seen, and shared by the tiles after it.
        if (!placeholderImage_) placeholderImage_ = ZCImageRepository::sharedInstance()->placeholderForSize(image->bounds().size);
        // A tile that already shows this style keeps its picture, which avoids a flash of the
        // placeholder on reload.
        if (tile->userObject() != item) image->setImage(placeholderImage_);
    }
    // Downloads are keyed by tile, not by style. They are cancelled before the new item goes in,
    // so that a late answer for the old style does not land on the new one.
    if (tile->userObject() && tile->userObject() != item) {
        ZCImageRepository::sharedInstance()->cancelDownloadsForKey(tile);
        ZCInventoryRepository::sharedInstance()->cancelDownloadsForKey(tile);
    }
    // Set ahead of setUserObject, so the title mode is already in place when the item arrives.
    tile->showNameInsteadOfYear = showStyleName_;
    tile->setUserObject(item);
    if (auto grid = std::dynamic_pointer_cast<ZHStyleGridTile>(tile)) grid->setSubnav(subnav_);
    return tile;
}

void ZHStyleGridController::carouselDidSelectIndex(ZCCarouselView& carousel, unsigned index) {
    // Ignores a tap that comes during scrolling or its guard time, while a detail screen is set,
    // or with an index beyond the list.
    if (scrolling_ || styleController_ || index >= styles_.size()) return;
    auto tile = carousel.visibleTileWithIndex(static_cast<int>(index));
    auto root = view();
    if (!tile || !root) return;
    // The tile's frame is in its superview's coordinates, while the zoom starts in the root
    // view's, so the origin has to be converted.
    auto origin = tile->superview() ? tile->superview()->convertPointToView(tile->frame().origin, root) : tile->frame().origin;
    presentStyleFromRectAnimated(styles_[index], os::Rect(origin, tile->bounds().size), true);
}

void ZHStyleGridController::carouselIsScrolling(ZCCarouselView&) {
    scrolling_ = true;
    // Each call restarts the guard, so scrolling_ falls back to false 0.3 s after the last one:
    // calls at 0, 0.1 and 0.2 s clear it at 0.5 s.
    if (scrollTimer_) scrollTimer_->invalidate();
    os::Weak<ZHStyleGridController> weak = self<ZHStyleGridController>();
    scrollTimer_ = os::Timer::scheduledTimer(kScrollGuard, false, [weak](os::Timer&) {
        if (auto grid = weak.lock()) grid->setNoScrolling();
    });
}

// Waiting for the end of the scroll means tiles that only pass by cause no request from here.
void ZHStyleGridController::carouselDidEndScrolling(ZCCarouselView&) { downloadVisibleTilesResources(); }
