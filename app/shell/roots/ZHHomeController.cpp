/*
 * Swaps one child screen inside a fixed frame by animating view transforms. Tray taps,
 * navigateTo(), the glass pane and the first appearance end in setNavIndexForce(), which takes the
 * section from the cache in controllerForIndexInitNew() and hands it to
 * animateChildControllerPosition(). The outcome depends on navIndex_, the section last chosen, and
 * on the transform of the child's view, which tells in place from peeled. A switch is two
 * animations chained through completions that hold weak references, so it stops quietly if a
 * screen goes away. The tray's items, identifiers_ and controllers_ share one index order.
 */
#include "app/shell/roots/ZHHomeController.h"

#include <cstdio>

#include "app/shell/ads/ZCAdView.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/shell/ZVInstaller.h"
#include "app/shell/services/ZVShellAds.h"
#include "app/shell/services/ZVShellFinder.h"
#include "app/tracking/ZCTrackingService.h"
#include "kits/injection/ComponentFactory.h"
#include "os/base/Log.h"
#include "os/device/Device.h"
#include "os/gfx/Image.h"
#include "os/gfx/Path.h"
#include "os/ui/Button.h"
#include "os/ui/Control.h"
#include "os/ui/GestureRecognizer.h"
#include "os/ui/Label.h"
#include "os/ui/Layer.h"
#include "os/ui/Storyboard.h"
#include "os/ui/View.h"
#include "os/ui/ViewAnimation.h"

namespace {

constexpr double kAdHeight = 90;
constexpr double kTrayTitleFontSize = 10;
const os::Color kTrayCurrentColor = os::Color::fromRGB255(46, 109, 180);

// A pane that also takes touches falling inside a subview lying outside its bounds.
class GlassPaneView : public os::View {
public:
    using os::View::View;
    // Tests visible, enabled subviews by frame as well, because the base test does not cover
    // points outside the pane. The range is half-open: with the strip of newGlassPaneWithRect(), x
    // = -47 counts as inside it and x = 0 is left to the bounds test.
    bool pointInside(os::Point p, const os::Event* event) const override {
        if (os::View::pointInside(p, event)) return true;
        for (const auto& sub : subviews()) {
            if (sub->isHidden() || !sub->isUserInteractionEnabled()) continue;
            auto f = sub->frame();
            if (p.x >= f.origin.x && p.x < f.origin.x + f.size.width && p.y >= f.origin.y &&
                p.y < f.origin.y + f.size.height)
                return true;
        }
        return false;
    }
    // Returns the pane itself, not the subview under the point, so that a touch on the strip
    // reaches the recognizers attached to the pane.
    os::Ref<os::View> hitTest(os::Point p, const os::Event* event) override {
        if (isHidden() || !isUserInteractionEnabled() || alpha() <= 0.01) return nullptr;
        return pointInside(p, event) ? self<os::View>() : nullptr;
    }
};

// Highlights the view and every control inside it.
void setSubviewsHighlighted(const os::Ref<os::View>& view, bool highlighted) {
    if (auto control = os::cast<os::Control>(view)) control->setHighlighted(highlighted);
    for (const auto& sub : view->allSubviews())
        if (auto control = os::cast<os::Control>(sub)) control->setHighlighted(highlighted);
}

}  // namespace

ZHHomeController::ZHHomeController() { prepareControllers(); }

const std::string& ZHHomeController::lastNavIndexKey() const {
    static const std::string key = "ZHHomeControllerLastNav";
    return key;
}

const std::string& ZHHomeController::pageNameForTracking() const {
    static const std::string name = "main_index";
    return name;
}

// Going back to -1 makes the next viewDidAppear() open the finder.
void ZHHomeController::awakeFromNib() {
    os::ViewController::awakeFromNib();
    navIndex_ = -1;
    prepareControllers();
}

// The position in this list is the section index. Index 0, the finder, gets special treatment in
// setNavIndexForce(); index 4 has no item in the tray of registerScene(). Both vectors must keep
// the same length, since setNavIndexForce() checks the range of one and
// controllerForIndexInitNew() that of the other. Calling this drops the cached screens.
void ZHHomeController::prepareControllers() {
    identifiers_ = {"finderNavigationController", "recentlyViewedNavigationController",
                    "savedInventoryNavigationController", "settingsNavigationController",
                    "adminSettingsNavigationController"};
    controllers_.assign(identifiers_.size(), nullptr);
}

void ZHHomeController::viewDidLoad() {
    os::ViewController::viewDidLoad();
    os::Weak<ZHHomeController> weak = self<ZHHomeController>();
    if (navTray_) {
        for (const auto& button : navTray_->subviews()) {
            button->setUserInteractionEnabled(true);
            button->addGestureRecognizer(
                os::make<os::TapGestureRecognizer>([weak](const os::Ref<os::GestureRecognizer>& recognizer) {
                    if (auto home = weak.lock()) home->navButtonTapped(recognizer);
                }));
        }
    }
    if (adView_) {
        if (auto ads = zvService<ZVShellAds>()) ads->setAdView(adView_);
    }
    // A child that is already there when the view loads is moved into the new root view, in place
    // rather than peeled.
    if (!childViewControllers().empty()) {
        auto child = childViewControllers().front();
        auto childView = child->view();
        childView->setTransform(os::AffineTransform::identity());
        childView->setFrame(contentFrame());
        view()->addSubview(childView);
    }
    if (adView_) view()->bringSubviewToFront(adView_);
    if (auto bubble = savedInventoryBubbleView()) bubble->setHidden(true);
}

void ZHHomeController::viewDidAppear(bool animated) {
    os::ViewController::viewDidAppear(animated);
    // Only the first appearance opens the finder; later ones keep the section on show.
    if (navIndex_ == -1) setNavIndex(0);
}

void ZHHomeController::didRotateFromInterfaceOrientation(os::InterfaceOrientation from) {
    os::ViewController::didRotateFromInterfaceOrientation(from);
    if (auto ads = zvService<ZVShellAds>()) ads->refreshAd();
}

void ZHHomeController::didReceiveMemoryWarning() {
    os::ViewController::didReceiveMemoryWarning();
    // The shown section keeps its entry, because setNavIndexForce() would otherwise build a second
    // instance of a screen that is still the child. Dropped entries are rebuilt on the next
    // request. While navIndex_ is -1, no entry is spared.
    for (std::size_t i = 0; i < controllers_.size(); ++i)
        if (static_cast<int>(i) != navIndex_) controllers_[i] = nullptr;
}

// Finds the section by the item's position among the tray's subviews, so an extra subview there
// would shift the indexes. The call is forced because a tap on the shown section must reach the
// peel branch instead of returning early.
void ZHHomeController::navButtonTapped(const os::Ref<os::GestureRecognizer>& recognizer) {
    if (!navTray_ || !recognizer) return;
    auto tapped = recognizer->view();
    const auto& buttons = navTray_->subviews();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i] == tapped) return setNavIndexForce(static_cast<int>(i), true);
}

void ZHHomeController::navigateTo(int index) { setNavIndexForce(index, true); }

void ZHHomeController::setNavIndex(int index) { setNavIndexForce(index, false); }

// With no child, the section slides in; with the same index, the child toggles between peeled and
// in place; with another index, the child peels aside and the new section slides in. The range
// check comes before the cast to unsigned, which would turn -1 into a huge index.
void ZHHomeController::setNavIndexForce(int index, bool force) {
    if (animating_) return;
    if (index == navIndex_ && !force) return;
    if (index < 0 || index >= static_cast<int>(identifiers_.size())) return;
    auto next = controllerForIndexInitNew(static_cast<unsigned>(index), false);
    if (!next) return;
    animating_ = true;
    removeGlassPane();
    highlightTray(index);

    os::Weak<ZHHomeController> weak = self<ZHHomeController>();
    if (childViewControllers().empty()) {
        animateChildControllerPosition(next, kPositionInPlace, [weak] {
            if (auto home = weak.lock()) home->animating_ = false;
        });
    } else {
        auto current = childViewControllers().front();
        if (index == navIndex_) {
            // The view's transform is the record of the peeled state. Identity means in place, so
            // the target becomes peeled; position, the opposite of target, is where the view is
            // now.
            int target = current->view()->transform().isIdentity() ? kPositionPeeled : kPositionInPlace;
            int position = target == kPositionPeeled ? kPositionInPlace : kPositionPeeled;
            // A finder that reports a dismissed style detail ends in place. If it was there
            // already, target and position become equal and the slide is skipped; if it was
            // peeled, target was in place anyway.
            if (index == 0) {
                if (auto finder = zvService<ZVShellFinder>(); finder && finder->dismissStyleDetail(next))
                    target = kPositionInPlace;
            }
            if (target != position) {
                animateChildControllerPosition(current, target, [weak, target] {
                    auto home = weak.lock();
                    if (!home) return;
                    home->animating_ = false;
                    if (target == kPositionPeeled) home->trackScreen();
                });
            }
            animating_ = false;
        } else {
            os::Weak<os::ViewController> weakCurrent = current;
            os::Weak<os::ViewController> weakNext = next;
            // The old section leaves the hierarchy after the second slide, so the content area is
            // not empty in between. It has to leave then, because later calls take the front child
            // as the shown section. If the next screen is gone after the first step, the old child
            // stays.
            animateChildControllerPosition(current, kPositionPeeled, [weak, weakCurrent, weakNext] {
                auto home = weak.lock();
                auto n = weakNext.lock();
                if (!home || !n) {
                    if (home) home->animating_ = false;
                    return;
                }
                home->animateChildControllerPosition(n, kPositionInPlace, [weak, weakCurrent] {
                    auto home = weak.lock();
                    if (!home) return;
                    if (auto c = weakCurrent.lock()) {
                        c->willMoveToParentViewController(nullptr);
                        if (auto v = c->viewIfLoaded()) v->removeFromSuperview();
                        c->removeFromParentViewController();
                    }
                    home->animating_ = false;
                });
            });
        }
    }
    // The branches above compare with the previous section, so the index changes last. It already
    // names the new section while the slide is still running.
    navIndex_ = index;
}

// Returns the cached screen, or asks the factory for one and caches it; initNew skips the cache
// and replaces the entry. A missing factory or component gives null and leaves the cache as it
// was, so a later call tries again.
os::Ref<os::ViewController> ZHHomeController::controllerForIndexInitNew(unsigned index, bool initNew) {
    char line[96];
    std::snprintf(line, sizeof line, "ZHHomeController: controllerForIndex: index=%u initNew=%i", index, initNew ? 1 : 0);
    os::log(os::LogLevel::Info, line);
    if (index >= controllers_.size()) return nullptr;
    if (!initNew && controllers_[index]) return controllers_[index];
    auto factory = os::kit::ComponentFactory::defaultFactory();
    if (!factory) {
        os::log(os::LogLevel::Error, "ZHHomeController: no component factory for " + identifiers_[index]);
        return nullptr;
    }
    auto controller = factory->componentForKey<os::ViewController>(identifiers_[index]);
    if (!controller) return nullptr;
    controllers_[index] = controller;
    auto v = controller->view();
    auto layer = v->layer();
    layer->setShadowColor(os::Color::black());
    layer->setShadowOpacity(0.5);
    layer->setShadowOffset({-3, 0});
    layer->setShadowPath(os::Path::rect(v->bounds()));
    return controller;
}

// The result is handed over first, so the finder has it before it slides in. The call is unforced
// because a forced one would peel aside a finder that is already on show.
void ZHHomeController::transitionFromToFinderControllerWithData(const os::Ref<os::ViewController>&,
                                                                const os::Ref<os::Object>& result) {
    auto finder = controllerForIndexInitNew(0, false);
    if (auto service = zvService<ZVShellFinder>(); service && finder) service->setFinderResult(finder, result);
    setNavIndex(0);
}

// With a view of 1024 by 768 and a banner 90 high, this gives x 52, y 20, width 972 and height
// 658; without a banner the height is 748.
os::Rect ZHHomeController::contentFrame() {
    auto bounds = view()->bounds();
    double adHeight = adView_ ? adView_->bounds().size.height : 0;
    return os::Rect(kLeftMargin, kTopMargin, bounds.size.width - kLeftMargin,
                    bounds.size.height - adHeight - kTopMargin);
}

// A controller without a parent is first made a child and parked to the right, so that the slide
// has a starting point. A null controller returns without running completion, so callers that wait
// for it must rule null out, as setNavIndexForce() does.
void ZHHomeController::animateChildControllerPosition(const os::Ref<os::ViewController>& controller, int position,
                                                      std::function<void()> completion) {
    if (!controller) return;
    if (!controller->parentViewController()) {
        addChildViewController(controller);
        auto v = controller->view();
        v->setTransform(os::AffineTransform::identity());
        v->setFrame(contentFrame());
        setTransformForPositionController(kPositionRight, controller);
        view()->addSubview(v);
        controller->didMoveToParentViewController(this);
        controller->viewWillAppear(true);
        if (adView_) view()->bringSubviewToFront(adView_);
    }
    double duration = position == kPositionPeeled ? kPeelDuration : kSlideDuration;
    os::Weak<ZHHomeController> weak = self<ZHHomeController>();
    os::Weak<os::ViewController> weakController = controller;
    os::ViewAnimation::animateWithDuration(
        duration, [this, position, controller] { setTransformForPositionController(position, controller); },
        [weak, weakController, position, completion](bool) {
            auto home = weak.lock();
            auto c = weakController.lock();
            // The pane goes up when the slide has ended, and only if the view is still in a
            // hierarchy. It lies directly above the section and so takes the touches meant for it.
            if (home && c && position == kPositionPeeled) {
                if (auto v = c->viewIfLoaded(); v && v->superview()) {
                    auto pane = home->newGlassPaneWithRect(v->frame());
                    v->superview()->insertSubviewAbove(pane, v);
                }
            }
            if (completion) completion();
        });
}

// Positions are shifts from contentFrame(), so identity means in place. With a width of 972, the
// right position starts at 52 + 972 = 1024, just past the edge of a 1024-point view; peeled starts
// at 52 + 210 = 262.
void ZHHomeController::setTransformForPositionController(int position, const os::Ref<os::ViewController>& controller) {
    if (!controller) return;
    auto v = controller->view();
    switch (position) {
        case kPositionRight:
            v->setTransform(os::AffineTransform::makeTranslation(v->bounds().size.width, 0));
            break;
        case kPositionPeeled:
            v->setTransform(os::AffineTransform::makeTranslation(kPeeledMargin, 0));
            break;
        default:
            v->setTransform(os::AffineTransform::identity());
            break;
    }
}

// Also stores the pane in glassPane_ for removeGlassPane(); the caller inserts it into the
// hierarchy. The pointer is overwritten, so an earlier pane has to be removed first.
os::Ref<os::View> ZHHomeController::newGlassPaneWithRect(const os::Rect& rect) {
    auto pane = os::make<GlassPaneView>(rect);
    pane->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    pane->setBackgroundColor(os::Color::withWhite(0, 0));
    pane->setOpaque(false);
    pane->setAccessibilityLabel("Glass Pane");
    // Extends the touch area 47 points beyond the pane's left edge, from y 279 to 635. It needs no
    // recognizer of its own, as GlassPaneView answers for it.
    auto strip = os::make<os::View>(os::Rect(-47, 279, 47, 356));
    strip->setAutoresizingMask(os::AutoresizingFlexibleRightMargin | os::AutoresizingFlexibleBottomMargin);
    pane->addSubview(strip);
    os::Weak<ZHHomeController> weak = self<ZHHomeController>();
    auto action = [weak](const os::Ref<os::GestureRecognizer>& recognizer) {
        if (auto home = weak.lock()) home->glassPaneTapped(recognizer);
    };
    pane->addGestureRecognizer(os::make<os::TapGestureRecognizer>(action));
    pane->addGestureRecognizer(os::make<os::PanGestureRecognizer>(action));
    pane->addGestureRecognizer(os::make<os::SwipeGestureRecognizer>(action));
    glassPane_ = pane;
    return pane;
}

void ZHHomeController::removeGlassPane() {
    if (glassPane_) glassPane_->removeFromSuperview();
    glassPane_ = nullptr;
}

// Forcing the current index leads into the same-section branch, where the peeled view's transform
// is not identity and the target is therefore in place.
void ZHHomeController::glassPaneTapped(const os::Ref<os::GestureRecognizer>&) {
    if (animating_) return;
    setNavIndexForce(navIndex_, true);
}

void ZHHomeController::trackScreen() {
    ZCTrackingService::sharedInstance()->trackEvent(
        os::make<ZCTrackingEvent>(ZCTrackingName(pageNameForTracking()), kEventTypePageEnter, nullptr, std::nullopt));
}

// An index without an item, such as 4 with the four-item tray, clears the highlight everywhere.
void ZHHomeController::highlightTray(int index) {
    if (!navTray_) return;
    const auto& buttons = navTray_->subviews();
    for (std::size_t j = 0; j < buttons.size(); ++j) setSubviewsHighlighted(buttons[j], static_cast<int>(j) == index);
}

void ZHHomeController::registerScene() {
    os::Storyboard::registerScene(
        "iPad", "Home",
        {.controller = []() -> os::Ref<os::ViewController> { return os::make<ZHHomeController>(); },
         .view = [](os::ViewController& c) {
             auto& home = static_cast<ZHHomeController&>(c);
             auto bounds = os::Device::currentDevice()->screenBounds();
             auto root = home.makeRootView(bounds);
             root->setBackgroundColor(os::Color::withWhite(0.1));
             home.setView(root);
             double height = bounds.size.height;
             auto tray = os::make<os::View>(os::Rect(0, kTopMargin, kLeftMargin, height - kTopMargin - kAdHeight));
             tray->setAutoresizingMask(os::AutoresizingFlexibleHeight);
             const char* titles[] = {"Find", "Recent", "Saved", "Settings"};
             // The order of the items gives the indexes 0 to 3 that navButtonTapped() derives.
             // Items are 50 high at a step of 60, so the last one spans y 190 to 240 inside the
             // tray.
             for (int i = 0; i < 4; ++i) {
                 // The item takes the tap; the button inside only shows the highlight.
                 auto item = os::make<os::View>(os::Rect(0, 10 + i * 60.0, kLeftMargin, 50));
                 item->setAccessibilityLabel(std::string("Tray ") + titles[i]);
                 auto button = os::make<os::Button>(os::Rect(0, 0, kLeftMargin, 50));
                 button->setTitleForState(std::string(titles[i]), os::ControlStateNormal);
                 // Small enough that the longest title reads in full across the 52-point strip.
                 button->titleLabel()->setFont(os::Font::systemFont(kTrayTitleFontSize));
                 button->setUserInteractionEnabled(false);
                 // The current section's button stands out from the strip.
                 button->setBackgroundImageForState(os::Image::filled(os::Size{kLeftMargin, 50}, kTrayCurrentColor),
                                                    os::ControlStateHighlighted);
                 item->addSubview(button);
                 tray->addSubview(item);
             }
             root->addSubview(tray);
             home.setNavTray(tray);
             auto bubble = os::make<os::View>(os::Rect(30, 2 * 60.0 + 10, 20, 20));
             root->addSubview(bubble);
             // The controller holds the bubble weakly; the root view it was added to keeps it
             // alive.
             home.setSavedInventoryBubbleView(bubble);
             auto ad = os::make<ZCAdView>(os::Rect(0, height - kAdHeight, bounds.size.width, kAdHeight));
             ad->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleTopMargin);
             root->addSubview(ad);
             ad->setViewController(home.self<ZHHomeController>());
             ad->awakeFromNib();
             home.setAdView(ad);
         },
         .segues = {},
         .objects = {}});
}
