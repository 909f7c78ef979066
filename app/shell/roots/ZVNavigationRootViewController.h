#pragma once
// The phone's root: a navigation controller holding one of eight top-level sections at a time.
// The title of every shown screen is a button with a small arrow that drops the section drawer
// down from under the navigation bar; while the drawer is open the screen is veiled and loses its
// left items and back button. It also offers the Yard Mate link when the nearest dealers change
// and opens the Yard Mate section on request. Nearest dealers, the link screen's dealers and the
// what's-new slides come from the installer's ZVShellLocation, ZVShellNearestDealerLink and
// ZVShellToolTips providers; without them the root offers no link and shows no slides.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/roots/ZVNavigationDrawerViewController.h"
#include "os/ui/NavigationController.h"

namespace os {
class Button;
}

class ZVNavigationRootViewController : public os::NavigationController,
                                       public os::NavigationControllerDelegate,
                                       public ZVNavigationDrawerViewControllerDelegate {
public:
    // The component keys of the eight sections, in drawer order.
    static const std::vector<std::string>& sectionKeys();
    static constexpr long kVehicleSearchIndex = 0;
    static constexpr long kYardMateIndex = 1;
    static constexpr long kLiveHelpIndex = 4;

    static constexpr const char* kNearestDealerChangedNotification = "ZVNearestDealerChangedNotification";
    static constexpr const char* kDrawerSpringAnimationKey = "DrawerSpringAnimation";
    static constexpr double kIntroductionDelay = 0.5;

    ZVNavigationRootViewController();
    ~ZVNavigationRootViewController() override;

    const std::vector<os::Ref<os::ViewController>>& viewControllerArray() const { return viewControllerArray_; }
    os::Ref<ZVNavigationDrawerViewController> navigationDrawerViewController() const { return drawer_; }
    bool isNavigationDrawerOpen() const { return navigationDrawerOpen_; }
    os::Ref<os::View> dimmedView() const { return dimmedView_; }
    os::Ref<os::Button> navigationDrawerButton() const { return navigationDrawerButton_; }
    os::Ref<os::View> arrow() const { return arrow_; }
    const std::vector<os::Ref<os::BarButtonItem>>& leftBarButtonItems() const { return leftBarButtonItems_; }

    void viewDidLoad() override;
    void setupViewControllers();
    os::Ref<os::Button> createNavigationTitleViewWithTitle(const std::string& title);

    void toggleNavigationDrawer();
    void toggleNavigationDrawerWithClosingStyle(const std::string& style);

    // Drawer delegate.
    void navigateToViewControllerFromNavigationDrawerViewControllerAtIndex(long index) override;
    void closeNavigationDrawerWithClosingStyle(const std::string& style) override;

    // Records the tid "back" first.
    os::Ref<os::ViewController> popViewControllerAnimated(bool animated) override;

    // Navigation delegate: installs the title button.
    void navigationControllerWillShowViewController(os::NavigationController&, os::ViewController& controller,
                                                    bool animated) override;

    void launchYardMate();
    void nearestDealerChanged();
    void showIntroduction();
    void showIntroductionAnimated(bool animated);

    unsigned supportedInterfaceOrientations() const override;
    bool shouldAutorotate() const override;

    // The scene "Home" of "iPhone_AutoLayout" (and the drawer's scene beside it).
    static void registerScenes();

    std::string className() const override { return "ZVNavigationRootViewController"; }

private:
    os::Ref<os::ViewController> screenForKey(const std::string& key) const;
    void nearestDealerChangedOnMain();

    std::vector<os::Ref<os::ViewController>> viewControllerArray_;
    os::Ref<ZVNavigationDrawerViewController> drawer_;
    bool navigationDrawerOpen_ = false;
    os::Ref<os::View> dimmedView_;
    os::Ref<os::Button> navigationDrawerButton_;
    os::Ref<os::View> arrow_;
    std::vector<os::Ref<os::BarButtonItem>> leftBarButtonItems_;
};
