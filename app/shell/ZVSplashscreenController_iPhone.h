/*
 * Narrows the common splash screen for the phone by overriding its orientation answers and class
 * name; all other behaviour is inherited.
 */
#pragma once
// The phone's launch screen: portrait only.
#include "app/shell/ZVSplashscreenController.h"

class ZVSplashscreenController_iPhone : public ZVSplashscreenController {
public:
    unsigned supportedInterfaceOrientations() const override;
    bool shouldAutorotateToInterfaceOrientation(os::InterfaceOrientation orientation) const override;
    std::string className() const override { return "ZVSplashscreenController_iPhone"; }
};
