#pragma once
// The tablet's admin section: a navigation controller whose only screen is the admin screen,
// with "Close" back to the settings section.
#include "os/ui/NavigationController.h"

class ZVAdminNavigationViewController : public os::NavigationController {
public:
    void viewDidLoad() override;
    void dismissAdminViewController();

    // The scene "AdminSettingsNavigationController" of "iPad".
    static void registerScene();

    std::string className() const override { return "ZVAdminNavigationViewController"; }
};
