#pragma once
// The navigation controller around the media gallery: it turns to every orientation.

#include "os/ui/NavigationController.h"

class ZVMediaNavigationViewController : public os::NavigationController {
public:
    static constexpr const char* kSceneIdentifier = "MediaGalleryNavigationController";

    using os::NavigationController::NavigationController;

    bool shouldAutorotate() const override { return true; }
    unsigned supportedInterfaceOrientations() const override { return os::InterfaceOrientationMaskAll; }

    // The gallery's navigation scene, its gallery scene and the page scene.
    static void registerScenes(const std::string& storyboard);
    std::string className() const override { return "ZVMediaNavigationViewController"; }
};
