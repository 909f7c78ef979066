/*
 * Fills an empty launch image view through the base class's background lookup and limits the
 * screen to portrait orientations.
 */
#include "app/shell/roots/ZVSplashscreenController_iPhone.h"

#include "os/device/ImageRegistry.h"
#include "os/ui/ImageView.h"

void ZVSplashscreenController_iPhone::viewDidLoad() {
    ZVSplashscreenController::viewDidLoad();
    // An image already in place is kept.
    if (auto imageView = splashImageView(); imageView && !imageView->image())
        showLaunchImage([] { return os::ImageRegistry::imageNamedForDevice("Default"); });
}

unsigned ZVSplashscreenController_iPhone::supportedInterfaceOrientations() const {
    return os::InterfaceOrientationMaskPortrait;
}

// Accepts upside down too, unlike the mask above, and requests no image.
bool ZVSplashscreenController_iPhone::shouldAutorotateToInterfaceOrientation(os::InterfaceOrientation o) const {
    return o == os::InterfaceOrientation::Portrait || o == os::InterfaceOrientation::PortraitUpsideDown;
}
