// The finder's phone result list, the destination of the search screens' result segues.
#include "app/finder/ZVFinderController_iPhone.h"
#include "app/shell/ZVInstaller.h"

void zvInstallFinder(ZVInstaller& installer) {
    installer.addScenes([] { ZVFinderController_iPhone::registerScene(); });
}
