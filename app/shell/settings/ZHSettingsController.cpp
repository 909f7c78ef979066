/*
 * Hosts the settings table's view under a title bar on the tablet. The table controller is made
 * when this screen wakes, is owned here, and gets its view placed in the content area without
 * becoming a child controller. Appearance calls and parent changes therefore have to be passed on
 * by hand, which is what starts and stops the table's location observers. The screen also
 * remembers its place in the tablet root, so that the table can bring the section back after the
 * shopper has left it.
 */
#include "app/shell/settings/ZHSettingsController.h"

#include "app/shell/ScreenSupport.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/shell/settings/ZHDocumentController.h"
#include "app/shell/roots/ZHHomeController.h"
#include "app/shell/settings/ZHSettingsTableViewController.h"
#include "app/widgets/activity/ZCActivityGear.h"
#include "app/widgets/screens/ZCCodeScene.h"
#include "os/device/Device.h"
#include "os/ui/Application.h"
#include "os/ui/GestureRecognizer.h"
#include "os/ui/Label.h"
#include "os/ui/Storyboard.h"
#include "os/ui/Window.h"

// The table controller is made before the view loads and held strongly, since no parent controller
// owns it. It comes from the screen's own storyboard, or from "iPad" when there is none. If the
// scene is missing the pointer stays null and the later methods skip the table.
void ZHSettingsController::awakeFromNib() {
    os::ViewController::awakeFromNib();
    auto board = storyboard() ? storyboard() : os::Storyboard::named("iPad");
    tableViewController_ = board ? os::cast<ZHSettingsTableViewController>(board->instantiateViewControllerWithIdentifier("SettingsTable"))
                                 : nullptr;
    if (!tableViewController_) zvshell::logError("ZHSettingsController: no SettingsTable scene");
}

void ZHSettingsController::viewDidLoad() {
    os::ViewController::viewDidLoad();
    auto content = contentView();
    if (tableViewController_ && content) {
        // Asking for the view loads it, so from here on the isViewLoaded() checks let the
        // appearance calls through.
        auto tableView = tableViewController_->view();
        auto bounds = content->bounds();
        tableView->setFrame(os::Rect(0, 0, bounds.size.width, bounds.size.height));
        tableView->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
        // Index 0 puts the table behind whatever else the content area holds.
        content->insertSubviewAtIndex(tableView, 0);
        tableViewController_->setActivity(activityGear());
        tableViewController_->setParentController(self<ZHSettingsController>());
    }
    // Without a tablet root as parent at this point the index is 0, which navigateToSelf takes as
    // not recorded.
    auto home = os::cast<ZHHomeController>(parent());
    parentController_ = home;
    index_ = home ? home->navIndex() : 0;
    if (auto title = titleView()) {
        os::Weak<ZHSettingsController> weak = self<ZHSettingsController>();
        title->addGestureRecognizer(os::make<os::PinchGestureRecognizer>([weak](const os::Ref<os::GestureRecognizer>& r) {
            if (auto self = weak.lock()) self->navBarPinched(r);
        }));
    }
}

// The loaded check keeps an appearance call from reaching a table whose view was never placed.
// This call is the one that refreshes the table's fields and registers its observers.
void ZHSettingsController::viewWillAppear(bool animated) {
    os::ViewController::viewWillAppear(animated);
    if (tableViewController_ && tableViewController_->isViewLoaded()) tableViewController_->viewWillAppear(animated);
}

void ZHSettingsController::viewDidAppear(bool animated) {
    os::ViewController::viewDidAppear(animated);
    if (tableViewController_ && tableViewController_->isViewLoaded()) tableViewController_->viewDidAppear(animated);
    zvshell::track("other_settings", kEventTypePageEnter);
}

// Passing this on makes the table drop its observers and note that it is off screen.
void ZHSettingsController::viewWillDisappear(bool animated) {
    os::ViewController::viewWillDisappear(animated);
    if (tableViewController_ && tableViewController_->isViewLoaded()) tableViewController_->viewWillDisappear(animated);
}

// The title keeps its height and the content takes the rest: with bounds of 1024 by 768 and a
// title of 64, the content starts at 64 and is 704 high. The maximum with 0 keeps the height from
// going negative when the bounds are shorter than the title.
void ZHSettingsController::viewDidLayoutSubviews() {
    os::ViewController::viewDidLayoutSubviews();
    auto bounds = view()->bounds();
    auto title = titleView();
    double top = title ? title->frame().size.height : 0;
    if (title) title->setFrame(os::Rect(0, 0, bounds.size.width, top));
    if (auto gear = activityGear()) {
        auto f = gear->frame();
        // Keeps 20 points free at the right: a gear 36 wide in a width of 1024 goes to x = 968,
        // the place the scene gives it with width - 56.
        gear->setFrame(os::Rect(bounds.size.width - f.size.width - 20, f.origin.y, f.size.width, f.size.height));
    }
    auto content = contentView();
    if (!content) return;
    content->setFrame(os::Rect(0, top, bounds.size.width, std::max(0.0, bounds.size.height - top)));
    if (tableViewController_ && tableViewController_->isViewLoaded())
        tableViewController_->view()->setFrame(content->bounds());
}

void ZHSettingsController::navBarPinched(const os::Ref<os::GestureRecognizer>&) {
    if (auto home = os::cast<ZHHomeController>(parent())) home->setNavIndexForce(kAdminIndex, true);
}

void ZHSettingsController::adminDoneTapped() {
    if (presentedViewController()) dismissViewControllerAnimated(true);
}

// A null parent means the section is being taken out of the root. The table then words its ZIP
// alerts for a shopper who is elsewhere, and a real parent clears that mark again.
void ZHSettingsController::willMoveToParentViewController(os::ViewController* parent) {
    os::ViewController::willMoveToParentViewController(parent);
    if (tableViewController_) tableViewController_->setViewDissapeared(parent == nullptr);
}

// Looks for the root in three places, because a section that has been taken out has no parent: the
// root recorded at load, the present parent, then the key window's root screen. If none is a
// ZHHomeController, nothing happens.
void ZHSettingsController::navigateToSelf() {
    auto home = parentController();
    if (!home) home = os::cast<ZHHomeController>(parent());
    if (!home) {
        auto window = os::Application::sharedApplication()->keyWindow();
        home = window ? os::cast<ZHHomeController>(window->rootViewController()) : nullptr;
    }
    if (!home) return;
    // The index recorded at load is empty when the root loaded the view before attaching it.
    home->navigateTo(index_ > 0 ? index_ : kSettingsIndex);
}

// The other two scenes are registered along with this one because awakeFromNib asks for
// "SettingsTable" by name and the table's segues lead to "Document".
void ZHSettingsController::registerScenes() {
    ZHSettingsTableViewController::registerScene();
    ZHDocumentController::registerScene();
    zcscene::registerCodeScene<ZHSettingsController>(
        "iPad", "Settings",
        [](ZHSettingsController& screen, const os::Rect& bounds) {
            auto root = zcscene::installRootView(screen, bounds, os::Color::withWhite(0.94));
            double width = bounds.size.width;
            auto title = os::make<os::View>(os::Rect(0, 0, width, 64));
            title->setAutoresizingMask(os::AutoresizingFlexibleWidth);
            title->setBackgroundColor(os::Color::withWhite(0.2));
            title->setAccessibilityLabel("Settings Title");
            auto label = os::make<os::Label>(os::Rect(20, 14, 300, 36));
            label->setText("Settings");
            label->setFont(os::Font::boldSystemFont(24));
            label->setTextColor(os::Color::white());
            title->addSubview(label);
            auto gear = os::make<ZCActivityGear>(os::Rect(width - 56, 14, 36, 36));
            gear->setGearBackgroundColor(os::Color::white());
            gear->setAccessibilityLabel("Activity Gear");
            gear->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin);
            title->addSubview(gear);
            screen.setActivityGear(gear);
            root->addSubview(title);
            screen.setTitleView(title);
            // The 64 here is the title's height, and viewDidLayoutSubviews later derives the same
            // split from the title's frame.
            auto content = os::make<os::View>(os::Rect(0, 64, width, bounds.size.height - 64));
            content->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
            root->addSubview(content);
            screen.setContentView(content);
        });
}
