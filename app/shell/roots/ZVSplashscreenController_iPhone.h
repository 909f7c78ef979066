#pragma once
// The phone's launch screen: portrait only. Its image is the interface file's launch image,
// "Default" ("Default-568h" on a 4-inch screen).
#include "app/shell/roots/ZVSplashscreenController.h"

class ZVSplashscreenController_iPhone : public ZVSplashscreenController {
public:
    void viewDidLoad() override;
    unsigned supportedInterfaceOrientations() const override;
    bool shouldAutorotateToInterfaceOrientation(os::InterfaceOrientation orientation) const override;
    std::string className() const override { return "ZVSplashscreenController_iPhone"; }
};
