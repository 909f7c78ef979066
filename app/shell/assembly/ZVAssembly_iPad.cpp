/*
 * Adds the tablet's storyboards and navigation screens to the shared component definitions.
 */
#include "app/shell/assembly/ZVAssembly_iPad.h"

#include "os/ui/Storyboard.h"
#include "os/ui/ViewController.h"

void ZVAssembly_iPad::defineComponents() {
    // The base goes first because it defines a raising "storyboard"; the tablet's definition of
    // the same key has to come after it.
    ZVAssembly::defineComponents();
    defineStoryboard("storyboard", "iPad");
    defineStoryboard("storyboard_iPhone", "iPhone");

    defineScreen("finderNavigationController", "storyboard", "Finder");
    defineScreen("recentlyViewedNavigationController", "storyboard", "Recent");
    defineScreen("savedInventoryNavigationController", "storyboard", "SavedInventory");
    defineScreen("settingsNavigationController", "storyboard", "Settings");
    defineScreen("adminSettingsNavigationController", "storyboard", "AdminSettingsNavigationController");

}
