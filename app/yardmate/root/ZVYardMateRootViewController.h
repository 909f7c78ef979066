#pragma once
// The Yard Mate section: two tabs (saved cars, on the lot), a ZIP code ensured on every appearance,
// the nearest-dealer picker from the bar button and on its own when the choice is due, and the
// on-the-lot tab first when a nearest dealer is set. Scene "YardMate" of "iPhone_Flexible".
#include "os/ui/BarButtonItem.h"
#include "os/ui/TabBarController.h"

class ZVNearestDealerViewController;
class ZVZipSelectionController;

class ZVYardMateRootViewController : public os::TabBarController, public os::TabBarControllerDelegate {
public:
    static constexpr const char* kStoryboard = "iPhone_Flexible";
    static constexpr const char* kSceneIdentifier = "YardMate";
    static void registerScene();

    os::Ref<os::BarButtonItem> dealerSelectButton;
    os::Ref<ZVNearestDealerViewController> nearestDealerViewController;
    os::Ref<ZVZipSelectionController> zipSelectionController;

    ~ZVYardMateRootViewController() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    unsigned supportedInterfaceOrientations() const override { return os::InterfaceOrientationMaskPortrait; }
    bool shouldAutorotate() const override { return false; }

    void applicationDidBecomeActive();
    void syncUI();
    void showNearestDealerSelectionModal();
    bool tabBarControllerShouldSelectViewController(os::TabBarController&, os::ViewController& controller) override;
    void tabBarControllerDidSelectViewController(os::TabBarController&, os::ViewController&) override { styleTabBar(); }
    os::Ref<os::Image> imageFromColor(const os::Color& color);
    // The selected tab drawn over the indicator colour, its title and image in the selected tint.
    void styleTabBar();
    std::string className() const override { return "ZVYardMateRootViewController"; }

private:
    void queueSyncUI();
    bool observing_ = false;
};
