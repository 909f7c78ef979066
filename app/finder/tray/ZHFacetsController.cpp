/*
 * Runs the filter tray: a bar of buttons opens one drawer at a time, and the selection made in
 * drawers and breadcrumbs is queried and shown. A change writes the selected facets into
 * finderResult_, then loadStyles asks the finder repository and applyReply handles the answer on
 * the main queue. A result whose selection is no longer current is dropped; a good one replaces
 * finderResult_, is saved and goes to drawers, breadcrumbs and, unless only facets were asked for,
 * the delegate. Button, drawer and facet type share one index, so their orders must agree.
 */
#include "app/finder/tray/ZHFacetsController.h"

#include <cmath>

#include "app/finder/model/ZHBaseFacetRepository.h"
#include "app/finder/model/ZHFinderRepository.h"
#include "app/finder/tray/ZHAvailableFacetRangeController.h"
#include "app/finder/tray/ZHBaseFacetTile.h"
#include "app/finder/tray/ZHFacetGridController.h"
#include "app/finder/tray/ZHFinderMenu.h"
#include "app/finder/tray/ZHMakeFacetController.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/tracking/ZCTrackingService.h"
#include "os/base/Algorithm.h"
#include "os/base/Log.h"
#include "os/device/Device.h"
#include "os/device/ImageRegistry.h"
#include "os/gfx/Path.h"
#include "os/runtime/DispatchQueue.h"
#include "os/storage/UserDefaults.h"
#include "os/ui/AlertView.h"
#include "os/ui/GestureRecognizer.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/Layer.h"
#include "os/ui/Storyboard.h"
#include "os/ui/ViewAnimation.h"

namespace {

// Compares position by position: the same facets in another order count as different, and so does
// a null entry on either side. applyReply uses this to match a reply to the current selection.
bool sameOrderedSelection(const ZHFacetList& a, const ZHFacetList& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!a[i] || !b[i] || !a[i]->isEqual(*b[i])) return false;
    return true;
}

void buildTrayView(ZHFacetsController& c) {
    double width = os::Device::currentDevice()->screenBounds().size.width;
    const double h = ZHFacetsController::kClosedHeight;
    auto root = c.makeRootView(os::Rect(0, 0, width, h));
    root->setBackgroundColor(os::Color::fromHex(0x2E3A48));
    // With clipping on, the shadow below the tray would be cut off.
    root->setClipsToBounds(false);
    root->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    c.setView(root);

    c.buttonsView = os::make<os::View>(os::Rect(0, 0, width, 40));
    c.buttonsView->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    c.buttonsView->setBackgroundColor(os::Color::fromHex(0x1F2833));
    // The order of the titles is the order of the drawers: button i opens drawer i, and
    // setSelectedDrawer highlights by the same index. The buttons all start at x 0 until
    // viewDidLayoutSubviews spreads them.
    for (const char* title : ZHFacetsController::kButtonTitles) {
        auto button = os::make<ZHFinderMenu>(os::Rect(0, 0, 100, 40));
        button->setText(title);
        button->setFont(os::Font::boldSystemFont(15));
        button->setTextColor(os::Color::fromHex(0xDDE3EA));
        button->setHighlightedTextColor(os::Color::white());
        button->setIsAccessibilityElement(true);
        button->setAccessibilityLabel(title);
        c.buttonsView->addSubview(button);
    }
    root->addSubview(c.buttonsView);

    c.titleView = os::make<os::View>(os::Rect(0, 40, width, 42));
    c.titleView->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    c.titleView->setBackgroundColor(os::Color::fromHex(0xE9ECF0));
    c.totalBadge = os::make<ZCBadgeView>(os::Rect(10, 9, 44, 24));
    c.totalBadge->setAccessibilityLabel("Styles Found");
    c.titleView->addSubview(c.totalBadge);
    auto found = os::make<os::Label>(os::Rect(58, 9, 56, 24));
    found->setText("Styles");
    found->setFont(os::Font::systemFont(13));
    found->setTextColor(os::Color::fromHex(0x444444));
    c.titleView->addSubview(found);
    c.sortButton = os::make<os::Button>(os::Rect(width - 78, 6, 68, 30));
    c.sortButton->setTitleForState(std::string("Sort"), 0);
    c.sortButton->setAccessibilityLabel("Sort");
    c.sortButton->setBackgroundColor(os::Color::fromHex(0x4A78B0));
    c.sortButton->layer()->setCornerRadius(5);
    c.titleView->addSubview(c.sortButton);
    root->addSubview(c.titleView);

    c.trayHandleView = os::make<os::ImageView>(os::ImageRegistry::imageNamed("facet_tray_handle.png"));
    c.trayHandleView->setFrame(os::Rect(0, h - ZHFacetsController::kHandleHeight, width, ZHFacetsController::kHandleHeight));
    // The flexible top margin keeps the handle at the bottom edge while the tray grows.
    c.trayHandleView->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleTopMargin);
    c.trayHandleView->setUserInteractionEnabled(true);
    c.trayHandleView->setIsAccessibilityElement(true);
    c.trayHandleView->setAccessibilityLabel("Close Tray");
    c.trayHandleView->setHidden(true);
    root->addSubview(c.trayHandleView);
}

}  // namespace

void ZHFacetsController::registerScenes(const std::string& storyboard) {
    // The nibs come first because the scenes' controllers look them up by name when they make
    // tiles.
    zhRegisterFacetTileNibs();
    ZHBreadcrumbsController::registerNib();
    os::Storyboard::registerScene(storyboard, "Facets",
                                  {.controller = []() -> os::Ref<os::ViewController> { return os::make<ZHFacetsController>(); },
                                   .view = [](os::ViewController& c) { buildTrayView(static_cast<ZHFacetsController&>(c)); }});
    ZHMakeFacetController::registerScene(storyboard);
    ZHFacetGridController::registerScenes(storyboard);
    ZHPriceDrawer::registerScene(storyboard);
    ZHYearDrawer::registerScene(storyboard);
    ZHSortController::registerScene(storyboard);
    ZHBreadcrumbsController::registerScene(storyboard);
}

// The frames cover the width without gaps, and the last takes what rounding leaves: 768 over 5
// gives four of 153 and one of 156.
std::vector<os::Rect> ZHFacetsController::buttonFrames(double width, std::size_t count, double height) {
    std::vector<os::Rect> frames;
    if (count == 0) return frames;
    double w = std::floor(width / static_cast<double>(count));
    double x = 0;
    for (std::size_t i = 0; i < count; ++i) {
        double bw = x + w + w / 2 > width ? width - x : w;
        // Needed when the remainder is half a button or more. With width 10 and 6 buttons each is
        // 1 wide, the last starts at 5, and 6.5 does not pass 10, so it is stretched from 1 to 5
        // here.
        if (i + 1 == count && x + bw < width) bw = width - x;
        frames.emplace_back(x, 0, bw, height);
        x += bw;
    }
    return frames;
}

ZHFacetsController::~ZHFacetsController() = default;

unsigned ZHFacetsController::supportedInterfaceOrientations() const {
    return os::InterfaceOrientationMaskPortrait | os::InterfaceOrientationMaskPortraitUpsideDown |
           os::InterfaceOrientationMaskLandscapeLeft | os::InterfaceOrientationMaskLandscapeRight;
}

// ---- Loading ----

void ZHFacetsController::awakeFromNib() {
    os::ViewController::awakeFromNib();
    ZHBaseFacetRepository::sharedInstance()->setDelegate(std::dynamic_pointer_cast<ZHBaseFacetRepositoryDelegate>(shared_from_this()));
    // viewDidLoad hands finderResult_ to the breadcrumbs and queries with it, so the saved
    // selection is read beforehand.
    loadSavedSelectedFacets();
}

void ZHFacetsController::viewDidLoad() {
    os::ViewController::viewDidLoad();
    auto me = shared_from_this();
    auto board = storyboard() ? storyboard() : os::Storyboard::named("iPad");
    // The handlers below hold the tray weakly, because the tray keeps the views that keep the
    // handlers; a strong reference would form a cycle.
    os::Weak<ZHFacetsController> weak = self<ZHFacetsController>();
    if (board) {
        sortController_ = os::cast<ZHSortController>(board->instantiateViewControllerWithIdentifier("Sort"));
        if (sortController_) {
            sortController_->setDelegate(std::dynamic_pointer_cast<ZHSortControllerDelegate>(me));
            sortPopover_ = os::make<os::PopoverController>(sortController_);
            sortPopover_->setPopoverContentSize({240, 44.0 * ZHSortController::kRowCount});
        }
        breadcrumbsController_ = os::cast<ZHBreadcrumbsController>(board->instantiateViewControllerWithIdentifier("FinderBreadcrumbs"));
        if (breadcrumbsController_ && titleView) {
            breadcrumbsController_->setDelegate(std::dynamic_pointer_cast<ZHBreadcrumbsControllerDelegate>(me));
            addChildViewController(breadcrumbsController_);
            layoutBreadcrumbs();
            titleView->addSubview(breadcrumbsController_->view());
            breadcrumbsController_->didMoveToParentViewController(this);
            breadcrumbsController_->setFinderResult(finderResult_);
        }
    }
    if (trayHandleView)
        trayHandleView->addGestureRecognizer(os::make<os::TapGestureRecognizer>(
            [weak](const os::Ref<os::GestureRecognizer>&) { if (auto t = weak.lock()) t->trayTapped(); }, this));
    if (trayHandleView)
        trayHandleView->addGestureRecognizer(os::make<os::PanGestureRecognizer>(
            [weak](const os::Ref<os::GestureRecognizer>& r) { if (auto t = weak.lock()) t->trayPanned(r); }, this));
    if (buttonsView)
        buttonsView->addGestureRecognizer(os::make<os::TapGestureRecognizer>(
            [weak](const os::Ref<os::GestureRecognizer>& r) { if (auto t = weak.lock()) t->drawerButtonTapped(r); }, this));
    if (sortButton)
        sortButton->addTarget(
            this, [weak](const os::Ref<os::Control>&, const os::Event*) { if (auto t = weak.lock()) t->sortTapped(); },
            os::ControlEventTouchUpInside);
    loadDrawerControllers();
    auto saved = os::UserDefaults::standardUserDefaults()->objectForKey(kSelectedDrawerKey);
    if (saved && saved->isNumber()) {
        auto index = saved->integerValue();
        // The stored number may not fit the drawers of this run, so it is checked at both ends; a
        // number outside them leaves the tray closed.
        if (index >= 0 && index < static_cast<std::int64_t>(drawerControllers_.size())) setSelectedDrawer(drawerControllers_[index]);
    }
    // Gives the drawers their facets and sizes the tray again, since the drawer selected above may
    // get its final height only now.
    reload();
    loadStyles();
    setTrayShadow(!selectedDrawer());
}

void ZHFacetsController::viewDidAppear(bool animated) {
    os::ViewController::viewDidAppear(animated);
    if (facetsLoaded_) pullDownFilterIfNecessary();
}

// Each drawer's place in the list becomes its facet type, and reload,
// breadcrumbsControllerDidSelectFacet and the buttons rely on it. The order of drawerTypes() must
// therefore follow the facet type numbers.
void ZHFacetsController::loadDrawerControllers() {
    drawerControllers_.clear();
    auto board = storyboard() ? storyboard() : os::Storyboard::named("iPad");
    auto types = drawerTypes();
    auto me = std::dynamic_pointer_cast<ZHAvailableFacetsControllerDelegate>(shared_from_this());
    for (std::size_t i = 0; i < types.size(); ++i) {
        auto drawer = board ? os::cast<ZHAvailableFacetsController>(board->instantiateViewControllerWithIdentifier(types[i])) : nullptr;
        // A scene that yields no drawer is replaced by an empty one, because leaving it out would
        // shift the index of those after it.
        if (!drawer) drawer = os::make<ZHAvailableFacetsController>();
        drawer->setDelegate(me);
        drawer->setFacetType(static_cast<std::int32_t>(i));
        addChildViewController(drawer);
        // Index 0 puts the drawer behind the buttons, the title bar and the handle, so it slides
        // out from under them.
        view()->insertSubviewAtIndex(drawer->view(), 0);
        layoutDrawerIndex(drawer, static_cast<int>(i));
        drawer->view()->setHidden(true);
        drawer->didMoveToParentViewController(this);
        drawerControllers_.push_back(drawer);
    }
}

// Puts the drawer's bottom edge on the top of the handle. Say the closed tray is 100 high, the
// handle 20 and the drawer 240: y is -160. When updateHeightToSelected grows the tray to 360, the
// flexible top margin moves the drawer by 260 to y 100, just below the closed part.
void ZHFacetsController::layoutDrawerIndex(const os::Ref<ZHAvailableFacetsController>& drawer, int) {
    auto v = drawer->view();
    auto f = v->frame();
    double handle = trayHandleView ? trayHandleView->frame().size.height : kHandleHeight;
    v->setFrame(os::Rect(f.origin.x, view()->bounds().size.height - f.size.height - handle, f.size.width, f.size.height));
    v->setAutoresizingMask(os::AutoresizingFlexibleTopMargin | os::AutoresizingFlexibleWidth);
}

void ZHFacetsController::layoutBreadcrumbs() {
    if (!breadcrumbsController_ || !titleView) return;
    auto v = breadcrumbsController_->view();
    // Leaves 116 on the left for the badge and its label, which ends at 114, and 88 on the right
    // for the sort button with its margin of 10. A title bar of 768 gives a strip of 564.
    v->setFrame(os::Rect(116, 0, titleView->bounds().size.width - 88 - 116, v->frame().size.height));
    v->setAutoresizingMask(os::AutoresizingFlexibleWidth);
}

void ZHFacetsController::viewDidLayoutSubviews() {
    if (buttonsView) {
        auto buttons = buttonsView->subviews();
        // The sort has to be stable. The buttons all start at x 0, and only their insertion order
        // then says which comes first; without it the titles could change places on screen.
        os::stableSort(buttons.begin(), buttons.end(),
                       [](const os::Ref<os::View>& a, const os::Ref<os::View>& b) { return a->frame().origin.x < b->frame().origin.x; });
        auto frames = buttonFrames(buttonsView->bounds().size.width, buttons.size(), buttonsView->bounds().size.height);
        for (std::size_t i = 0; i < buttons.size(); ++i)
            buttons[i]->setFrame(os::Rect(frames[i].origin.x, 0, frames[i].size.width, buttons[i]->frame().size.height));
    }
    if (sortButton && titleView) {
        auto f = sortButton->frame();
        sortButton->setFrame(os::Rect(titleView->bounds().size.width - f.size.width - 10, f.origin.y, f.size.width, f.size.height));
    }
}

// Only drawers that are grids take insets; the cast skips the rest. reload calls this before the
// drawers lay themselves out, so a rotation picks up the insets of the new orientation.
void ZHFacetsController::updateInsets() {
    auto orientation = interfaceOrientation();
    bool portrait = orientation == os::InterfaceOrientation::Portrait ||
                    orientation == os::InterfaceOrientation::PortraitUpsideDown;
    auto setInsets = [](const os::Ref<ZHAvailableFacetsController>& d, os::EdgeInsets grid) {
        if (auto g = std::dynamic_pointer_cast<ZHFacetGridController>(d); g && g->grid) {
            g->grid->setInsets(grid);
            g->grid->setTileInsets(os::EdgeInsets{0, 0, 4, 4});
        }
    };
    if (drawerControllers_.size() > 1)
        setInsets(drawerControllers_[1], portrait ? os::EdgeInsets{14, 46, 10, 30} : os::EdgeInsets{14, 8, 10, 12});
    if (drawerControllers_.size() > 2)
        setInsets(drawerControllers_[2], portrait ? os::EdgeInsets{14, 20, 10, 20} : os::EdgeInsets{14, 34, 10, 44});
}

void ZHFacetsController::willRotateToInterfaceOrientation(os::InterfaceOrientation o, double duration) {
    os::ViewController::willRotateToInterfaceOrientation(o, duration);
    // The popover is anchored to the sort button's frame, which moves when the width changes.
    if (sortPopover_) sortPopover_->dismissPopoverAnimated(false);
}

void ZHFacetsController::didRotateFromInterfaceOrientation(os::InterfaceOrientation from) {
    os::ViewController::didRotateFromInterfaceOrientation(from);
    reload();
}

// ---- Drawers and height ----

int ZHFacetsController::indexOfDrawer(const os::ViewController* drawer) const {
    for (std::size_t i = 0; i < drawerControllers_.size(); ++i)
        if (drawerControllers_[i].get() == drawer) return static_cast<int>(i);
    return -1;
}

// Two different views cross-fade, and the show/hide option keeps both in the hierarchy. With only
// one view given, it fades in or out by its alpha. The same view twice does nothing.
void ZHFacetsController::showDrawerView(const os::Ref<os::View>& oldView, const os::Ref<os::View>& newView) {
    if (oldView && newView && oldView != newView) {
        os::ViewAnimation::transitionFromViewToView(oldView, newView, kAnimationDuration,
                                                    os::ViewAnimationOptionTransitionCrossDissolve |
                                                        os::ViewAnimationOptionShowHideTransitionViews,
                                                    {});
    } else if (oldView != newView) {
        if (newView) {
            newView->setAlpha(0);
            newView->setHidden(false);
        }
        os::ViewAnimation::animateWithDuration(
            kAnimationDuration, 0, 0,
            [newView, oldView] {
                if (newView) newView->setAlpha(1);
                if (oldView) oldView->setAlpha(0);
            },
            [oldView](bool) {
                if (!oldView) return;
                // The alpha goes back to 1 because a later cross-fade only unhides the view; left
                // at 0 it would stay invisible.
                oldView->setAlpha(1);
                oldView->setHidden(true);
            });
    }
}

void ZHFacetsController::setSelectedDrawer(const os::Ref<os::ViewController>& drawer) {
    auto old = selectedDrawer_.lock();
    // Stored first, since updateHeightToSelected reads the selection. Null closes the tray.
    selectedDrawer_ = drawer;
    if (buttonsView) {
        const auto& buttons = buttonsView->subviews();
        for (std::size_t i = 0; i < buttons.size(); ++i)
            if (auto label = std::dynamic_pointer_cast<os::Label>(buttons[i]))
                label->setHighlighted(drawer && i < drawerControllers_.size() && drawerControllers_[i] == drawer);
    }
    updateHeightToSelected();
    showDrawerView(old ? old->view() : nullptr, drawer ? drawer->view() : nullptr);
    auto defaults = os::UserDefaults::standardUserDefaults();
    if (drawer) {
        int index = indexOfDrawer(drawer.get());
        if (index >= 0) defaults->setIntegerForKey(index, kSelectedDrawerKey);
    } else {
        defaults->removeObjectForKey(kSelectedDrawerKey);
        // Tracked only when a drawer was open, so closing a closed tray sends nothing.
        if (old) trackFacetTrayCollapsed();
    }
}

void ZHFacetsController::updateHeight(double height) {
    auto v = view();
    auto f = v->frame();
    v->setFrame(os::Rect(f.origin.x, f.origin.y, f.size.width, height));
    if (trayHandleView) trayHandleView->setHidden(height == kClosedHeight);
}

void ZHFacetsController::updateHeightToSelected() {
    auto drawer = selectedDrawer();
    if (drawer) setTrayShadow(false);
    // With 240, 20 and 100 for the drawer, the handle and the closed part this is 360, and the
    // delegate below is told 340. When the tray closes, the delegate hears the closed height
    // unchanged.
    double h = drawer ? drawer->view()->frame().size.height + kHandleHeight + kClosedHeight : kClosedHeight;
    os::Weak<ZHFacetsController> weak = self<ZHFacetsController>();
    os::ViewAnimation::animateWithDuration(
        kAnimationDuration, 0, 0,
        [weak, h] {
            auto t = weak.lock();
            if (!t) return;
            t->updateHeight(h);
            // updateHeight hides the handle at the closed height; showing it again keeps it in
            // view while the tray slides shut. The completion hides it.
            if (t->trayHandleView) t->trayHandleView->setHidden(false);
            if (auto d = t->delegate()) d->facetsControllerWillChangeHeightDuration(*t, h == kClosedHeight ? h : h - 20, kAnimationDuration);
        },
        [weak](bool) {
            auto t = weak.lock();
            if (!t) return;
            // Asked afresh, because another drawer may have been chosen while the animation ran.
            bool open = static_cast<bool>(t->selectedDrawer());
            if (t->trayHandleView) t->trayHandleView->setHidden(!open);
            if (!open) t->setTrayShadow(true);
        });
}

void ZHFacetsController::setTrayShadow(bool on) {
    auto layer = view()->layer();
    if (!on) {
        layer->setShadowOffset({0, 0});
        return;
    }
    layer->setShadowColor(os::Color::black());
    layer->setShadowOffset({0, 10});
    layer->setShadowOpacity(0.5);
    // The path is an outline of the bounds at this moment and does not follow later height
    // changes, so updateHeightToSelected turns the shadow on only once the tray has closed.
    layer->setShadowPath(os::Path::rect(view()->bounds()));
}

// One recognizer serves the whole bar, so the button is found by the tap's position. A tap on the
// button of the open drawer closes it.
void ZHFacetsController::drawerButtonTapped(const os::Ref<os::GestureRecognizer>& recognizer) {
    if (!buttonsView || !recognizer) return;
    auto point = recognizer->locationInView(buttonsView);
    const auto& buttons = buttonsView->subviews();
    for (std::size_t i = 0; i < buttons.size() && i < drawerControllers_.size(); ++i) {
        if (!buttons[i]->frame().contains(point)) continue;
        auto drawer = drawerControllers_[i];
        setSelectedDrawer(selectedDrawer() == drawer ? nullptr : os::Ref<os::ViewController>(drawer));
        return;
    }
}

void ZHFacetsController::trayTapped() { setSelectedDrawer(nullptr); }

void ZHFacetsController::trayPanned(const os::Ref<os::GestureRecognizer>& recognizer) {
    auto pan = std::dynamic_pointer_cast<os::PanGestureRecognizer>(recognizer);
    if (!pan || !trayHandleView) return;
    double t = pan->translationInView(trayHandleView).y;
    auto velocity = pan->velocityInView(trayHandleView);
    auto state = pan->state();
    if (state == os::GestureRecognizerState::Began) {
        // Later translations count from the start of the drag, so each height is worked out from
        // this one and not from the current height, which would add the same movement again.
        panStartHeight_ = view()->frame().size.height;
        closingTray_ = t < 0;
    } else if (velocity.y * panVelocity_.y <= 0 && (velocity.y != 0 || panVelocity_.y != 0)) {
        closingTray_ = !closingTray_;
    }
    panVelocity_ = velocity;
    if (state == os::GestureRecognizerState::Ended || state == os::GestureRecognizerState::Cancelled) {
        // Letting go while closing shuts the tray; otherwise it springs back to the full height of
        // its drawer.
        if (closingTray_)
            setSelectedDrawer(nullptr);
        else
            updateHeightToSelected();
        return;
    }
    // Only an upward drag resizes, and the height stays above the closed one. From 360 a movement
    // of -100 gives 260 and the delegate is told 240, with duration 0 because the view follows the
    // finger.
    if (t < 0 && panStartHeight_ + t > kClosedHeight) {
        updateHeight(panStartHeight_ + t);
        if (auto d = delegate()) d->facetsControllerWillChangeHeightDuration(*this, panStartHeight_ + t - 20, 0);
    }
}

void ZHFacetsController::sortTapped() {
    if (!sortPopover_ || !sortButton || !titleView) return;
    sortPopover_->presentPopoverFromRect(sortButton->frame(), titleView, os::PopoverArrowDirectionUp, true);
}

// ---- Selection ----

void ZHFacetsController::loadSavedSelectedFacets() {
    ZHFacetList selected;
    bool hasYear = false;
    auto saved = os::UserDefaults::standardUserDefaults()->objectForKey(kLastFacetsKey);
    if (saved && saved->isArray()) {
        for (const auto& entry : *saved->array()) {
            if (!entry.isDictionary()) continue;
            auto facet = ZHFacet::initWithDictionary(entry);
            // An entry that reads as nothing is dropped.
            if (!facet || (facet->name().empty() && !facet->isRange())) continue;
            // The type is used as an index into facet lists and drawers, so a saved value outside
            // the range must not get through.
            if (facet->facetType() < 0 || facet->facetType() >= ZHFacet::kTypeCount) continue;
            if (ZHFacetListAdd(selected, facet) && facet->facetType() == ZHFacetTypeYear) hasYear = true;
        }
    }
    // Without a saved year facet the new-car facet is added, so a first start queries with that
    // one facet and not with an empty selection.
    if (!hasYear) ZHFacetListAdd(selected, ZHFacet::newCarOnlyFacet());
    finderResult_ = os::make<ZHFinderResult>(selected);
}

// applyReply calls this after a successful reply, so what it stores for the next start is a
// selection that could be loaded.
void ZHFacetsController::saveSelectedFacets() {
    os::Array list;
    if (finderResult_)
        for (const auto& f : finderResult_->selectedFacets())
            if (f) list.push_back(f->dictionaryValue());
    os::UserDefaults::standardUserDefaults()->setObjectForKey(os::Value(std::move(list)), kLastFacetsKey);
}

void ZHFacetsController::pullDownFilterIfNecessary() {
    auto defaults = os::UserDefaults::standardUserDefaults();
    if (defaults->boolForKey(kFirstTimeKey)) return;
    // Set before the drawer opens, so the automatic opening is tried once, even if the index finds
    // no drawer.
    defaults->setBoolForKey(true, kFirstTimeKey);
    std::size_t index = selectedDrawerIndex_ && *selectedDrawerIndex_ >= 0 ? static_cast<std::size_t>(*selectedDrawerIndex_) : 0;
    if (index < drawerControllers_.size()) setSelectedDrawer(drawerControllers_[index]);
}

void ZHFacetsController::setFinderResult(const os::Ref<ZHFinderResult>& result) {
    if (!result) return;
    finderResult_ = result;
    // Before viewDidLoad has made the breadcrumbs there is nothing to refresh; the stored result
    // is picked up there.
    if (!breadcrumbsController_) return;
    breadcrumbsController_->setFinderResult(result);
    breadcrumbsController_->reloadAnimated(false);
    reload();
    loadStyles();
}

void ZHFacetsController::reload() {
    if (!isViewLoaded()) return;
    updateInsets();
    auto base = ZHBaseFacetRepository::sharedInstance()->baseFacets();
    for (std::size_t i = 0; i < drawerControllers_.size(); ++i) {
        const auto& drawer = drawerControllers_[i];
        drawer->setFinderResult(finderResult_);
        if (base && i < base->size()) {
            auto items = (*base)[i].all();
            drawer->setItems(items);
            // An empty subset would leave the drawer with nothing to choose, so the full list
            // takes its place, as before the first reply.
            if (drawer->subSet().empty()) drawer->setSubSet(items);
        }
        drawer->reload();
    }
    // Runs last because a drawer's reload can change its height.
    updateHeightToSelected();
}

void ZHFacetsController::reloadFacetEditControllersAnimated(bool animated) {
    if (breadcrumbsController_) breadcrumbsController_->reloadAnimated(animated);
}

// Gives the make drawer two lists: every model filed under the make's name, and the models the
// current result makes available. Without available facets in the result the second equals the
// first, so all models of the make can be chosen. Nothing happens until the base facets have
// arrived.
void ZHFacetsController::loadFacetDetails(const os::Ref<ZHFacet>& make) {
    auto base = ZHBaseFacetRepository::sharedInstance()->baseFacets();
    if (!make || !base) return;
    const auto& models = (*base)[ZHFacetTypeModel];
    ZHFacetList ofMake;
    for (const auto& [key, list] : models.facetsByKey)
        if (key == make->name()) ofMake = list;
    ZHFacetList details = ofMake;
    if (finderResult_ && finderResult_->availableFacetsByType()) details = (*finderResult_->availableFacetsByType())[ZHFacetTypeModel];
    for (const auto& drawer : drawerControllers_)
        if (drawer->facetType() == ZHFacetTypeMake) {
            drawer->setSubItems(ofMake);
            drawer->setDetailsSet(details);
            drawer->reloadDetails();
        }
}

// Builds the new selection from the old one: the removed facet is left out and the added one goes
// through ZHFacetListAdd. A replacement passes both facets and so causes a single query.
// finderResult_ must be set.
void ZHFacetsController::availableFacetsControllerFacetAddedRemoved(ZHAvailableFacetsController& drawer,
                                                                   const os::Ref<ZHFacet>& added, const os::Ref<ZHFacet>& removed) {
    ZHFacetList selected;
    for (const auto& f : finderResult_->selectedFacets())
        if (f && !(removed && f->isEqual(*removed))) selected.push_back(f);
    if (added) {
        ZHFacetList kept;
        for (const auto& f : selected) {
            bool drop = false;
            // A make and its own models exclude each other. Adding make M drops the selected
            // models whose detailname is M, and adding a model of M drops M itself; other makes
            // and their models stay.
            if (added->facetType() == ZHFacetTypeMake && f->facetType() == ZHFacetTypeModel) drop = f->detailname() == added->name();
            if (added->facetType() == ZHFacetTypeModel && f->facetType() == ZHFacetTypeMake) drop = added->detailname() == f->name();
            if (!drop) kept.push_back(f);
        }
        selected = std::move(kept);
        ZHFacetListAdd(selected, added);
    }
    availableFacetsControllerAllFacetsChanged(drawer, selected);
    loadStyles();
}

// Does not query; availableFacetsControllerFacetAddedRemoved calls loadStyles itself after this.
void ZHFacetsController::availableFacetsControllerAllFacetsChanged(ZHAvailableFacetsController&, const ZHFacetList& facets) {
    facetsChanged_ = true;
    // Changes the current result in place, which also makes replies still under way for the former
    // selection count as dated in applyReply.
    finderResult_->setSelectedFacets(facets);
    reloadFacetEditControllersAnimated(true);
    if (!finderResult_->browsedFacets().empty()) finderResult_->browsedFacets().clear();
}

void ZHFacetsController::availableFacetsControllerFacedBrowsed(ZHAvailableFacetsController&, const os::Ref<ZHFacet>& facet) {
    // Holds at most one make at a time, and the next selection change from a drawer empties it.
    finderResult_->browsedFacets() = facet ? ZHFacetList{facet} : ZHFacetList{};
    loadFacetDetails(facet);
}

void ZHFacetsController::tappedReset() {
    // A reset is a selection change: marked, shown and queried.
    finderResult_->resetSelected();
    facetsChanged_ = true;
    reloadFacetEditControllersAnimated(true);
    reload();
    loadStyles();
}

void ZHFacetsController::breadcrumbsControllerWillRemoveBreadcrumb(ZHBreadcrumbsController&, const os::Ref<ZHFacet>& facet) {
    if (!facet) return;
    ZHFacetList selected;
    for (const auto& f : finderResult_->selectedFacets())
        if (f && !f->isEqual(*facet)) selected.push_back(f);
    // The strip is not reloaded here, as it reloads itself after this call and looks after its
    // scroll position.
    finderResult_->setSelectedFacets(selected);
    facetsChanged_ = true;
    reload();
    loadStyles();
    trackFacetDeleted(facet);
}

void ZHFacetsController::breadcrumbsControllerDidSelectFacet(ZHBreadcrumbsController&, const os::Ref<ZHFacet>& facet) {
    if (!facet) return;
    auto type = facet->facetType();
    // A facet type doubles as the drawer's index; one that has no drawer leaves the tray as it is.
    if (type < 0 || static_cast<std::size_t>(type) >= drawerControllers_.size()) return;
    if (selectedDrawer() != drawerControllers_[type]) setSelectedDrawer(drawerControllers_[type]);
}

void ZHFacetsController::sortControllerDidSelectSortComparator(ZHSortController&, const ZHStyle::Comparator& comparator) {
    if (sortPopover_) sortPopover_->dismissPopoverAnimated(true);
    if (!finderResult_ || !comparator) return;
    auto& styles = finderResult_->styles();
    // Stable, so styles the comparator calls equal keep their former order, and sorting by one key
    // and then another leaves the first as a tie-breaker.
    os::stableSort(styles.begin(), styles.end(),
                   [&](const os::Ref<ZHStyle>& a, const os::Ref<ZHStyle>& b) { return comparator(a, b) < 0; });
    if (auto d = delegate()) d->facetsControllerStylesDidChange(*this, finderResult_);
}

void ZHFacetsController::baseFacetsRepositoryBaseFacetsUpdated(ZHBaseFacetRepository&) {
    // The reload has to come first: the drawer opened next takes its facets and height from it.
    reload();
    pullDownFilterIfNecessary();
    // Styles that could not be loaded yet (the back end was away at start) are asked for again
    // once it answers.
    if (!hasShownSelection_ && finderResult_) loadStyles();
}

// ---- Query ----

void ZHFacetsController::loadStyles() {
    if (!finderResult_) return;
    // A tray moved off its place (the phone's pulled-down tray) asks for the facets only.
    const bool facetsOnly = isViewLoaded() && !view()->transform().isIdentity();
    if (auto spinner = activitySpinner(); spinner && !facetsOnly) spinner->startAnimating();
    os::log(os::LogLevel::Debug, "loadStyles - START");
    // Requests are not cancelled here, so several can be under way. facetsOnly is captured as it
    // was when asked, so the reply is handled to match even if the tray has moved since.
    os::Weak<ZHFacetsController> weak = self<ZHFacetsController>();
    ZHFinderRepository::sharedInstance()->finderResultWithResultFacetsOnlyCompletion(
        finderResult_, facetsOnly, [weak, facetsOnly](os::Ref<ZHFinderResult> result, std::optional<os::Error> error) {
            // The selection is compared on the main queue, where it changes.
            os::DispatchQueue::main()->async([weak, result, error, facetsOnly] {
                if (auto tray = weak.lock()) tray->applyReply(result, error, facetsOnly);
            });
        });
}

void ZHFacetsController::restoreShownSelection() {
    // Copied before the selection is overwritten, because Try Again puts it back.
    ZHFacetList wanted = finderResult_->selectedFacets();
    finderResult_->setSelectedFacets(shownSelection_);
    if (breadcrumbsController_) {
        breadcrumbsController_->setFinderResult(finderResult_);
        breadcrumbsController_->reloadAnimated(false);
    }
    reload();
    auto alert = os::make<os::AlertView>(std::string(kSelectionFailedText), std::string("The styles shown are those of the earlier selection."),
                                         std::shared_ptr<os::AlertViewDelegate>(), std::string("OK"),
                                         std::vector<std::string>{"Try Again"});
    os::Weak<ZHFacetsController> weak = self<ZHFacetsController>();
    alert->setDismissHandler([weak, wanted](os::AlertView&, long index) {
        auto s = weak.lock();
        if (!s || index != 1 || !s->finderResult_) return;
        s->finderResult_->setSelectedFacets(wanted);
        s->facetsChanged_ = true;
        s->reloadFacetEditControllersAnimated(true);
        s->reload();
        s->loadStyles();
    });
    alert->show();
}

void ZHFacetsController::applyReply(const os::Ref<ZHFinderResult>& result, std::optional<os::Error> error, bool facetsOnly) {
    // Say A is selected and then B is added before the answer for A arrives. That answer carries A
    // alone, differs from A and B, and is dropped; the reply for both is the one used.
    if (result && finderResult_ && !sameOrderedSelection(result->selectedFacets(), finderResult_->selectedFacets())) {
        os::log(os::LogLevel::Debug, "ignoring dated finder results");
        return;
    }
    os::log(os::LogLevel::Debug, "loadStyles - PARSED");
    bool failed = error.has_value() || !result;
    // A failure ends in one of three ways. With nothing shown yet, the spinner offers a retry and
    // the delegate is told; with the shown selection queried again, only the spinner offers a
    // retry; with a new selection, the earlier one is restored. A failed facets-only request
    // changes nothing and stays silent.
    if (!facetsOnly) {
        facetsChanged_ = false;
        // A new selection that could not be loaded gives way to the one on show, which needs no retry.
        bool restores = failed && hasShownSelection_ && finderResult_ &&
                        !sameOrderedSelection(shownSelection_, finderResult_->selectedFacets());
        if (auto spinner = activitySpinner()) spinner->stopAnimatingWithRetry(failed && !restores);
        if (restores) restoreShownSelection();
        if (failed && !hasShownSelection_)
            if (auto d = delegate()) d->facetsControllerStylesFailed(*this);
    }
    if (failed) return;
    finderResult_ = result;
    // The fallback that restoreShownSelection returns to if a later query fails.
    shownSelection_ = result->selectedFacets();
    hasShownSelection_ = true;
    os::Ref<ZHFacet> price;
    bool newOnly = false;
    auto newFacet = ZHFacet::newCarOnlyFacet();
    for (const auto& f : result->selectedFacets()) {
        if (!f) continue;
        if (f->facetType() == ZHFacetTypePrice) price = f;
        if (f->hash() == newFacet->hash()) newOnly = true;
    }
    if (price || newOnly)
        for (const auto& style : result->styles()) {
            if (!style) continue;
            style->setInventoryNewOnly(newOnly);
            if (price) {
                auto min = static_cast<unsigned long>(std::max(0.0, price->min().value_or(0)));
                // The range is a start and a length: 20000 to 30000 becomes 20000 and 10000. A
                // missing or smaller maximum gives length 0, which keeps the unsigned subtraction
                // from wrapping, and negative prices are raised to 0 before the conversion.
                auto max = static_cast<unsigned long>(std::max(0.0, price->max().value_or(0)));
                style->setInventoryPriceRange(ZHStyle::Range{min, max > min ? max - min : 0});
            }
        }
    // Done before the delegate is told, so a new result shows up in the order chosen in the sort
    // popover.
    if (sortController_) {
        auto comparator = sortController_->selectedComparator();
        auto& styles = result->styles();
        if (comparator)
            os::stableSort(styles.begin(), styles.end(),
                           [&](const os::Ref<ZHStyle>& a, const os::Ref<ZHStyle>& b) { return comparator(a, b) < 0; });
    }
    if (totalBadge) totalBadge->setText(std::to_string(result->styles().size()));
    if (breadcrumbsController_) {
        breadcrumbsController_->setFinderResult(result);
        breadcrumbsController_->reloadAnimated(false);
    }
    reload();
    saveSelectedFacets();
    if (!facetsOnly)
        if (auto d = delegate()) d->facetsControllerStylesDidChange(*this, result);
}

// ---- Tracking ----

os::Dictionary ZHFacetsController::trackingParamsForFacets(const ZHFacetList& facets) {
    os::Dictionary params;
    for (const auto& f : facets) {
        if (!f) continue;
        std::string key = f->trackingName();
        if (key == "Unknown") continue;
        // Facets with the same tracking name share one key and are joined in selection order: the
        // values A and B become "A,B".
        if (auto existing = params.find(key); existing && existing->isText())
            params[key] = existing->stringValue() + "," + f->trackingValue();
        else
            params[key] = f->trackingValue();
    }
    return params;
}

os::Dictionary ZHFacetsController::buildTrackingParams() const {
    return finderResult_ ? finderResult_->trackingParams() : os::Dictionary{};
}

void ZHFacetsController::trackScreen() {
    ZCTrackingService::sharedInstance()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
        ZCTrackingName(pageNameForTracking()), kEventTypePageEnter, nullptr, nullptr, os::Dictionary{}));
}

void ZHFacetsController::trackFacetDeleted(const os::Ref<ZHFacet>&) {
    // breadcrumbsControllerWillRemoveBreadcrumb has already changed the selection at this point,
    // so the event lists the facets that remain.
    auto params = trackingParamsForFacets(finderResult_ ? finderResult_->selectedFacets() : ZHFacetList{});
    ZCTrackingService::sharedInstance()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
        ZCTrackingName(pageNameForTracking()), kEventTypeCheckUncheck, nullptr, nullptr, params));
    trackScreen();
}

void ZHFacetsController::trackFacetTrayCollapsed() {
    auto params = trackingParamsForFacets(finderResult_ ? finderResult_->selectedFacets() : ZHFacetList{});
    ZCTrackingService::sharedInstance()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
        ZCTrackingName(pageNameForTracking()), kEventTypeUserSelection, nullptr, nullptr, params));
    trackScreen();
}
