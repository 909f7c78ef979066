/*
 * Registers the page, gallery and navigation scenes under one storyboard name, and builds the
 * navigation controller with the gallery as its root.
 */
#include "app/reviews/media/ZVMediaNavigationViewController.h"

#include "app/reviews/media/ZVMediaGalleryViewController.h"
#include "app/reviews/media/ZVMediaViewController.h"
#include "os/ui/Storyboard.h"

void ZVMediaNavigationViewController::registerScenes(const std::string& storyboard) {
    ZVMediaViewController::registerScene(storyboard);
    ZVMediaGalleryViewController::registerScene(storyboard);
    os::SceneDefinition scene;
    // Captures the name by value because the closure outlives this call. If the gallery can't be
    // created, the navigation controller comes up empty.
    scene.controller = [storyboard]() -> os::Ref<os::ViewController> {
        auto board = os::Storyboard::named(storyboard);
        auto gallery = board ? board->instantiateViewControllerWithIdentifier(ZVMediaGalleryViewController::kSceneIdentifier)
                             : nullptr;
        return gallery ? os::make<ZVMediaNavigationViewController>(gallery) : os::make<ZVMediaNavigationViewController>();
    };
    os::Storyboard::registerScene(storyboard, kSceneIdentifier, std::move(scene));
}
