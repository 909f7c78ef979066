// The finder's phone result list, the destination of the search screens' result segues, and the
// dealer balloon's nib.
#include "app/finder/ZVFinderController_iPhone.h"
#include "app/finder/map/MyCalloutView.h"
#include "app/shell/ZVInstaller.h"

void zvInstallFinder(ZVInstaller& installer) {
    installer.addScenes([] {
        ZVFinderController_iPhone::registerScene();
        MyCalloutView::registerNib();
    });
}
