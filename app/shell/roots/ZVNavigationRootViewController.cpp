/*
 * Keeps one screen per section in viewControllerArray_ and shows a section by making it the whole
 * navigation stack. The title button of the visible screen toggles a drawer that springs down from
 * behind the navigation bar; the drawer's choices come back through the delegate methods. While it
 * is open, the top screen's left bar items are parked in leftBarButtonItems_ and the screen is
 * dimmed, so the drawer must be closed before the stack changes. Start-up also schedules the
 * introduction slides and listens for nearest-dealer changes, which may present a link screen.
 */
#include "app/shell/roots/ZVNavigationRootViewController.h"

#include <cmath>
#include <mutex>

#include "app/tracking/ZCTrackingService.h"
#include "kits/animation/AnimatableProperty.h"
#include "kits/animation/Animator.h"
#include "kits/animation/SpringAnimation.h"
#include "kits/injection/ComponentFactory.h"
#include "os/base/Exception.h"
#include "os/base/Log.h"
#include "os/base/NotificationCenter.h"
#include "os/gfx/Image.h"
#include "os/runtime/DispatchQueue.h"
#include "os/ui/Button.h"
#include "os/device/ImageRegistry.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "app/shell/ZVInstaller.h"
#include "app/shell/services/ZVShellLocation.h"
#include "app/shell/services/ZVShellNearestDealerLink.h"
#include "app/shell/services/ZVShellToolTips.h"
#include "os/ui/NavigationBar.h"
#include "os/ui/NavigationItem.h"
#include "os/ui/Storyboard.h"
#include "os/ui/View.h"

namespace {

constexpr const char* kFramePropertyName = "ZVView.frame";
constexpr double kTitleWidth = 180;
constexpr double kTitleHeight = 44;
constexpr double kArrowBelowCentre = 16;
constexpr double kArrowShift = 3;

// A view's frame as x, y, width, height for the spring engine.
os::Ref<os::kit::AnimatableProperty> frameProperty() {
    static const os::Ref<os::kit::AnimatableProperty> property = [] {
        auto p = os::kit::AnimatableProperty::make<os::View>(
            kFramePropertyName,
            [](os::View& v) {
                auto f = v.frame();
                return os::kit::AnimatableValue{f.origin.x, f.origin.y, f.size.width, f.size.height};
            },
            [](os::View& v, const os::kit::AnimatableValue& x) {
                if (x.size() == 4) v.setFrame(os::Rect(x[0], x[1], x[2], x[3]));
            },
            0.5);
        os::kit::AnimatableProperty::add(p);
        return p;
    }();
    return property;
}

void springFrame(const os::Ref<os::View>& view, const os::Rect& to, double bounciness, double speed) {
    auto spring = os::kit::SpringAnimation::animation();
    spring->setProperty(frameProperty());
    spring->setToValue(os::kit::AnimatableValue{to.origin.x, to.origin.y, to.size.width, to.size.height});
    spring->setSpringBounciness(bounciness);
    spring->setSpringSpeed(speed);
    os::kit::Animator::sharedInstance()->addAnimation(view, spring,
                                                      ZVNavigationRootViewController::kDrawerSpringAnimationKey);
}

// Without a registered "Arrow" image, a grey 12 by 7 placeholder takes its place, so the title
// button still gets an arrow view with a size.
os::Ref<os::Image> arrowImage() {
    if (auto image = os::ImageRegistry::imageNamed("Arrow")) return image;
    return os::ImageRegistry::registerPlaceholder("Arrow", {12, 7}, os::Color::withWhite(0.3));
}

}  // namespace

// The index is shared with the drawer's rowTitles() and with the k...Index constants, so a key
// can't be moved or inserted on its own.
const std::vector<std::string>& ZVNavigationRootViewController::sectionKeys() {
    static const std::vector<std::string> keys = {
        "vehicleSearchViewController", "yardMateViewController",       "dealerSearchViewController",
        "calculatorContainerViewController", "liveHelpViewController", "recentSearchesViewController",
        "advancedSearchViewController", "settingsViewController",
    };
    return keys;
}

ZVNavigationRootViewController::ZVNavigationRootViewController() = default;

// The cast to os::Object comes before the one to void because the observer was registered as an
// os::Object. In a class with several bases that part can have another address than this, and the
// removal would then not match.
ZVNavigationRootViewController::~ZVNavigationRootViewController() {
    os::NotificationCenter::defaultCenter()->removeObserver(static_cast<const void*>(static_cast<os::Object*>(this)));
}

os::Ref<os::ViewController> ZVNavigationRootViewController::screenForKey(const std::string& key) const {
    auto factory = os::kit::ComponentFactory::defaultFactory();
    if (!factory) {
        os::log(os::LogLevel::Error, "ZVNavigationRootViewController: no component factory for " + key);
        return nullptr;
    }
    return factory->componentForKey<os::ViewController>(key);
}

void ZVNavigationRootViewController::viewDidLoad() {
    os::NavigationController::viewDidLoad();
    // The delegate is set before the first section goes on the stack, so that
    // navigationControllerWillShowViewController() can give that section its title button too.
    setDelegate(std::static_pointer_cast<ZVNavigationRootViewController>(shared_from_this()));
    setInteractivePopGestureEnabled(false);
    setupViewControllers();
    if (!viewControllerArray_.empty() && viewControllerArray_[kVehicleSearchIndex])
        setViewControllers({viewControllerArray_[kVehicleSearchIndex]}, false);

    dimmedView_ = os::make<os::View>(view()->frame());
    dimmedView_->setBackgroundColor(os::Color::withWhite(0, 0.5));
    dimmedView_->setOpaque(false);

    os::Weak<ZVNavigationRootViewController> weak = self<ZVNavigationRootViewController>();
    os::NotificationCenter::defaultCenter()->addObserver(
        std::static_pointer_cast<os::Object>(shared_from_this()),
        [weak](const os::Notification&) {
            if (auto root = weak.lock()) root->nearestDealerChanged();
        },
        kNearestDealerChangedNotification);
    // Slides that are due come before any section is seen: at once and without a slide-in over
    // the first section; otherwise the usual check after the delay.
    auto toolTips = zvService<ZVShellToolTips>();
    if (toolTips && toolTips->shouldShowWhatIsNewSlides()) {
        // Queued, so that the slides are presented after viewDidLoad() has returned. The return
        // below keeps the delayed check from being scheduled as well.
        os::DispatchQueue::main()->async([weak] {
            if (auto root = weak.lock()) root->showIntroductionAnimated(false);
        });
        return;
    }
    os::DispatchQueue::main()->after(kIntroductionDelay, [weak] {
        if (auto root = weak.lock()) root->showIntroduction();
    });
}

// A screen the factory can't supply is stored as null rather than left out, which keeps the later
// indexes aligned. Users of the array therefore check the entry before showing it.
void ZVNavigationRootViewController::setupViewControllers() {
    viewControllerArray_.clear();
    for (const auto& key : sectionKeys()) viewControllerArray_.push_back(screenForKey(key));
}

os::Ref<os::Button> ZVNavigationRootViewController::createNavigationTitleViewWithTitle(const std::string& title) {
    os::Rect frame(0, 0, kTitleWidth, kTitleHeight);
    auto button = os::make<os::Button>(frame);
    button->setShowsTouchWhenHighlighted(true);

    auto label = os::make<os::Label>(frame);
    label->setText(title);
    label->setTextAlignment(os::TextAlignment::Center);
    label->setTextColor(os::Color::withWhite(0.1));
    label->setBackgroundColor(std::nullopt);
    label->setOpaque(false);
    label->setUserInteractionEnabled(false);

    auto arrow = os::make<os::ImageView>(arrowImage());
    arrow->sizeToFit();
    // In the 180 by 44 title view the arrow's centre lands at x 90, y 22 + 16 = 38, below the
    // text.
    arrow->setCenter({frame.size.width / 2, frame.size.height / 2 + kArrowBelowCentre});
    arrow->setUserInteractionEnabled(false);

    os::Weak<ZVNavigationRootViewController> weak = self<ZVNavigationRootViewController>();
    button->addTarget(
        this,
        [weak](const os::Ref<os::Control>&, const os::Event*) {
            if (auto root = weak.lock()) root->toggleNavigationDrawer();
        },
        os::ControlEventTouchUpInside);
    // The arrow must be added last: navigationControllerWillShowViewController() finds it again as
    // the last subview of a reused button.
    button->addSubview(label);
    button->addSubview(arrow);
    button->setAccessibilityLabel("Navigation Drawer Toggle");

    arrow_ = arrow;
    navigationDrawerButton_ = button;
    return button;
}

void ZVNavigationRootViewController::toggleNavigationDrawer() {
    toggleNavigationDrawerWithClosingStyle(kDrawerClosingStyleNavigationBar);
}

// Opens or closes the drawer depending on navigationDrawerOpen_; the style matters just for
// closing. The drawer is created on first use and kept. If it can't be created, the method returns
// before touching the flag or the visible screen, and the next tap tries again.
void ZVNavigationRootViewController::toggleNavigationDrawerWithClosingStyle(const std::string& style) {
    if (!drawer_) {
        drawer_ = os::cast<ZVNavigationDrawerViewController>(screenForKey("navigationDrawerViewController"));
        if (!drawer_) {
            os::log(os::LogLevel::Error, "ZVNavigationRootViewController: no navigation drawer");
            return;
        }
        drawer_->setDelegate(std::static_pointer_cast<ZVNavigationRootViewController>(shared_from_this()));
        auto drawerView = drawer_->view();
        drawerView->setAccessibilityLabel("Navigation Drawer");
        auto f = drawerView->frame();
        // Parks the drawer one full height above its place: a 568-point view starts at y -568 and
        // slides to 0. Below the navigation bar in the view order, it comes out from behind the
        // bar.
        drawerView->setFrame(os::Rect(f.origin.x, -f.size.height, f.size.width, f.size.height));
        view()->insertSubviewBelow(drawerView, navigationBar());
    }

    auto drawerView = drawer_->view();
    auto size = drawerView->frame().size;
    auto visible = topViewController();
    bool hasBackItem = navigationBar()->backItem() != nullptr;

    if (navigationDrawerOpen_) {
        drawer_->toggleDrawerOpenCloseStyle(false, style);
        drawerView->setUserInteractionEnabled(false);
        springFrame(drawerView, os::Rect(0, -size.height, size.width, size.height), 0, 20);
        // Undoes the shift made on opening. The arrow's centre goes from 38 to 41 and back to 38,
        // so the two shifts must stay equal or the arrow would drift with each toggle.
        if (arrow_) {
            auto c = arrow_->center();
            arrow_->setCenter({c.x, c.y - kArrowShift});
            arrow_->setTransform(os::AffineTransform::makeRotation(2 * M_PI));
        }
        // Gives the parked items back to the screen on top now. That has to be the screen they
        // were taken from, so callers close the drawer before they replace the stack.
        if (visible) {
            visible->navigationItem()->setLeftBarButtonItems(leftBarButtonItems_, false);
            if (hasBackItem) visible->navigationItem()->setHidesBackButton(false, true);
        }
        dimmedView_->removeFromSuperview();
    } else {
        drawer_->toggleDrawerOpenCloseStyle(true, std::string());
        drawerView->setUserInteractionEnabled(true);
        springFrame(drawerView, os::Rect(0, 0, size.width, size.height), 10, 20);
        if (arrow_) {
            auto c = arrow_->center();
            arrow_->setCenter({c.x, c.y + kArrowShift});
            arrow_->setTransform(os::AffineTransform::makeRotation(M_PI));
        }
        if (visible) {
            // The items are saved before they are cleared, since this copy is what the closing
            // branch restores.
            leftBarButtonItems_ = visible->navigationItem()->leftBarButtonItems();
            visible->navigationItem()->setLeftBarButtonItems({}, false);
            if (hasBackItem) visible->navigationItem()->setHidesBackButton(true, true);
            auto screenView = visible->view();
            // The one dimming view is reused, so its frame is fitted to the current screen on each
            // opening.
            dimmedView_->setFrame(screenView->bounds());
            screenView->addSubview(dimmedView_);
        }
    }
    navigationDrawerOpen_ = !navigationDrawerOpen_;
    navigationBar()->setNeedsLayout();
}

// Closing comes before the stack changes, so that the bar items return to the screen they belong
// to. The tracking id, for example "home_index_4" for row 4, is set and the drawer closed even
// when the index turns out to be out of range.
void ZVNavigationRootViewController::navigateToViewControllerFromNavigationDrawerViewControllerAtIndex(long index) {
    ZCTrackingService::sharedInstance()->setTid("home_index_" + std::to_string(index));
    if (navigationDrawerOpen_) toggleNavigationDrawerWithClosingStyle(kDrawerClosingStyleSelectedIndex);
    if (index < 0 || index >= static_cast<long>(viewControllerArray_.size())) return;
    auto i = static_cast<std::size_t>(index);
    // This section is presented over the current one and leaves the navigation stack as it was.
    if (index == kLiveHelpIndex) {
        if (auto live = viewControllerArray_[i]) presentViewController(live, true);
        return;
    }
    // The factory is asked again on each visit to this section, while the others reuse their
    // stored screen. If it returns null, the previous screen stays in use.
    if (index == kVehicleSearchIndex) {
        if (auto fresh = screenForKey(sectionKeys()[i])) viewControllerArray_[i] = fresh;
    }
    if (auto section = viewControllerArray_[i]) setViewControllers({section}, false);
}

// This toggles rather than closes, so it relies on being called while the drawer is open;
// otherwise it would open it.
void ZVNavigationRootViewController::closeNavigationDrawerWithClosingStyle(const std::string& style) {
    toggleNavigationDrawerWithClosingStyle(style);
}

os::Ref<os::ViewController> ZVNavigationRootViewController::popViewControllerAnimated(bool animated) {
    ZCTrackingService::sharedInstance()->setTid("back");
    return os::NavigationController::popViewControllerAnimated(animated);
}

// On the first showing, the screen's title moves into a title button and the item's own title is
// emptied. Later showings find that button as the title view and reuse it, so the lost text is not
// needed again. The item's title takes precedence over the controller's. A screen that brings its
// own button as title view is treated the same way, with its last subview taken as the arrow.
void ZVNavigationRootViewController::navigationControllerWillShowViewController(os::NavigationController&,
                                                                               os::ViewController& controller, bool) {
    auto item = controller.navigationItem();
    auto button = os::cast<os::Button>(item->titleView());
    if (!button) button = createNavigationTitleViewWithTitle(item->title().empty() ? controller.title() : item->title());
    navigationDrawerButton_ = button;
    item->setTitleView(button);
    item->setTitle(std::string());
    if (!button->subviews().empty()) arrow_ = button->subviews().back();
    button->setEnabled(true);
    if (arrow_) arrow_->setHidden(false);
}

// As with a drawer choice, the drawer is closed before the stack is replaced. A missing screen
// leaves the current section in place.
void ZVNavigationRootViewController::launchYardMate() {
    if (navigationDrawerOpen_) toggleNavigationDrawerWithClosingStyle(kDrawerClosingStyleNavigationBar);
    if (static_cast<long>(viewControllerArray_.size()) > kYardMateIndex && viewControllerArray_[kYardMateIndex])
        setViewControllers({viewControllerArray_[kYardMateIndex]}, true);
}

// The notification can arrive on another thread, but the check reads and presents screens, so it
// is moved to the main queue. The weak reference lets the controller go away in the meantime.
void ZVNavigationRootViewController::nearestDealerChanged() {
    if (!os::DispatchQueue::isMainThread()) {
        os::Weak<ZVNavigationRootViewController> weak = self<ZVNavigationRootViewController>();
        os::DispatchQueue::main()->async([weak] {
            if (auto root = weak.lock()) root->nearestDealerChangedOnMain();
        });
        return;
    }
    nearestDealerChangedOnMain();
}

// Presents the link screen when there are dealers, the location service wants one set and nothing
// else is presented. It stays away while the yard mate section itself is on top. Without a
// location service the dealer list is empty, which ends the check as well.
void ZVNavigationRootViewController::nearestDealerChangedOnMain() {
    os::log(os::LogLevel::Info, "Checking if we should show yardmate alert");
    auto top = topViewController();
    auto yardMate = static_cast<long>(viewControllerArray_.size()) > kYardMateIndex ? viewControllerArray_[kYardMateIndex]
                                                                                     : nullptr;
    // Exactly the section's class: a screen of a subclass does not count.
    if (top && yardMate && typeid(*top) == typeid(*yardMate)) return;

    auto location = zvService<ZVShellLocation>();
    std::vector<os::Ref<os::Object>> dealers = location ? location->nearestDealers() : std::vector<os::Ref<os::Object>>{};
    bool shouldSet = location && location->shouldSetNearestDealer();
    bool presented = presentedViewController() != nullptr;
    std::string list = "(";
    // Two dealers are logged as "(A, B)"; a null entry adds an empty text.
    for (std::size_t i = 0; i < dealers.size(); ++i) list += (i ? ", " : "") + (dealers[i] ? dealers[i]->description() : "");
    list += ")";
    os::log(os::LogLevel::Info, "Nearest dealers " + list + " and shouldSet " + std::to_string(shouldSet ? 1 : 0) +
                                    " and presented " + std::to_string(presented ? 1 : 0));
    if (dealers.empty() || !shouldSet || presented) return;

    auto link = screenForKey("linkToYardMateViewController");
    if (!link) return;
    // The dealers are handed over before the screen is presented.
    if (auto linkService = zvService<ZVShellNearestDealerLink>()) linkService->setNearestDealers(link, dealers);
    presentViewController(link, true);
}

void ZVNavigationRootViewController::showIntroduction() { showIntroductionAnimated(true); }

// The condition is tested again here because the call comes later than the decision to schedule
// it. The version is recorded after the slides have been presented, so a missing introduction
// screen leaves them due for the next attempt.
void ZVNavigationRootViewController::showIntroductionAnimated(bool animated) {
    auto toolTips = zvService<ZVShellToolTips>();
    if (!toolTips || !toolTips->shouldShowWhatIsNewSlides()) return;
    auto introduction = screenForKey("introductionViewController");
    if (!introduction) return;
    presentViewController(introduction, animated);
    toolTips->updateLastVersionIntroduced();
}

// The screen on top decides; the base class answers while the stack is empty.
unsigned ZVNavigationRootViewController::supportedInterfaceOrientations() const {
    auto top = topViewController();
    return top ? top->supportedInterfaceOrientations() : os::NavigationController::supportedInterfaceOrientations();
}

bool ZVNavigationRootViewController::shouldAutorotate() const {
    auto top = topViewController();
    return top ? top->shouldAutorotate() : os::NavigationController::shouldAutorotate();
}

void ZVNavigationRootViewController::registerScenes() {
    // No view builder is given, as viewDidLoad() sets up the content. The drawer's scene is
    // registered along with this one because the root asks for the drawer on its first toggle.
    os::Storyboard::registerScene("iPhone_AutoLayout", "Home", {.controller = []() -> os::Ref<os::ViewController> {
                                      return os::make<ZVNavigationRootViewController>();
                                  },
                                                                        .view = {},
                                                                        .segues = {},
                                                                        .objects = {}});
    ZVNavigationDrawerViewController::registerScene();
}
