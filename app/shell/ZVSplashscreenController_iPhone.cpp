/*
 * Answers the two orientation queries for the phone: the mask holds upright portrait alone, while
 * the per-orientation query also accepts upside-down portrait.
 */
#include "app/shell/ZVSplashscreenController_iPhone.h"

unsigned ZVSplashscreenController_iPhone::supportedInterfaceOrientations() const {
    return os::InterfaceOrientationMaskPortrait;
}

bool ZVSplashscreenController_iPhone::shouldAutorotateToInterfaceOrientation(os::InterfaceOrientation o) const {
    return o == os::InterfaceOrientation::Portrait || o == os::InterfaceOrientation::PortraitUpsideDown;
}
