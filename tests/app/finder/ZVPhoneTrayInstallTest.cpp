// Through the installer: the phone tray's scenes stand in the phone result list's storyboard and
// the photo flipper's tile nibs are registered, as the application registers them.
#include <gtest/gtest.h>

#include "app/InstallList.h"
#include "app/finder/ZVFinderController_iPhone.h"
#include "app/finder/phone/ZVFacetTableViewController.h"
#include "app/finder/phone/ZVFacetsController_iPhone.h"
#include "app/finder/phone/ZVFacetsEditViewController_iPhone.h"
#include "app/finder/phone/ZVPriceDrawer_iPhone.h"
#include "app/finder/phone/ZVYearFacetTableViewController.h"
#include "app/research/photos/ZHPhotoFlipper.h"
#include "app/shell/ZVInstaller.h"
#include "os/base/Singleton.h"
#include "os/ui/Nib.h"
#include "os/ui/Storyboard.h"

namespace {

// Goes the way the application does: zvInstallAll() fills the installer, then registerScenes()
// runs, and the lookups come after both. Asking the storyboard for each identifier and casting the
// result shows that the identifier exists and yields the expected class.
TEST(PhoneTrayInstallTest, TheInstallerRegistersTheTrayScenesAndTheFlipperNibs) {
    os::resetAllSingletons();
    // The installer is shared by the whole process, so it is emptied before use and again at the
    // end; otherwise one test's entries would reach the next.
    ZVInstaller::reset();
    zvInstallAll(ZVInstaller::shared());
    ZVInstaller::shared().registerScenes();
    auto board = os::Storyboard::named(ZVFinderController_iPhone::kStoryboard);
    // Stops here on a missing storyboard, since the lines below call through it.
    ASSERT_TRUE(board);
    EXPECT_TRUE(os::cast<ZVFacetsController_iPhone>(board->instantiateViewControllerWithIdentifier("Facets")));
    EXPECT_TRUE(os::cast<ZVFacetsEditViewController_iPhone>(board->instantiateViewControllerWithIdentifier("FacetsEdit")));
    // Three drawers share one controller class, so the identifier is added to the message to tell
    // which one failed.
    for (const char* id : {"MakeDrawer", "TypeDrawer", "FeaturesDrawer"})
        EXPECT_TRUE(os::cast<ZVFacetTableViewController>(board->instantiateViewControllerWithIdentifier(id))) << id;
    EXPECT_TRUE(os::cast<ZVPriceDrawer_iPhone>(board->instantiateViewControllerWithIdentifier("PriceDrawer")));
    EXPECT_TRUE(os::cast<ZVYearFacetTableViewController>(board->instantiateViewControllerWithIdentifier("YearDrawer")));
    EXPECT_TRUE(os::Nib::hasNib(ZHPhotoFlipper::kEnlargementNib));
    EXPECT_TRUE(os::Nib::hasNib(ZHPhotoFlipper::kThumbNib));
    EXPECT_TRUE(os::Nib::hasNib("ZVFacetTypeCell"));
    ZVInstaller::reset();
}

}  // namespace
