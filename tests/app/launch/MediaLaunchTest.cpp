// The photos grid and the media gallery as the launched application installs them: each scene is
// its own screen, and the gallery's navigation scene holds the gallery.
#include <gtest/gtest.h>

#include "LaunchTestSupport.h"
#include "app/reviews/media/ZVMediaGalleryViewController.h"
#include "app/reviews/media/ZVMediaNavigationViewController.h"
#include "app/reviews/media/ZVMediaViewController.h"
#include "app/reviews/media/ZVPhotosAndVideosViewController.h"
#include "app/shell/roots/ZVPlaceholderViewController.h"
#include "app/vehicles/media/ZVMediaGalleryHolder.h"
#include "os/ui/Nib.h"
#include "os/ui/Storyboard.h"

namespace {

class MediaLaunchTest : public LaunchTest {};

TEST_F(MediaLaunchTest, EveryMediaSceneIsItsScreen) {
    auto host = launch();
    os::testing::advance(ZVAppDelegate::kGateDelay + 0.01);
    host->runUntilIdle();
    auto board = os::Storyboard::named("iPhone_Flexible");
    ASSERT_TRUE(board);
    for (const char* scene : {"PhotosAndVideosViewController", "MediaGalleryNavigationController", "MediaViewController"})
        EXPECT_FALSE(os::cast<ZVPlaceholderViewController>(board->instantiateViewControllerWithIdentifier(scene))) << scene;
    EXPECT_TRUE(os::cast<ZVPhotosAndVideosViewController>(board->instantiateViewControllerWithIdentifier("PhotosAndVideosViewController")));
    EXPECT_TRUE(os::cast<ZVMediaViewController>(board->instantiateViewControllerWithIdentifier("MediaViewController")));
    auto nav = os::cast<ZVMediaNavigationViewController>(board->instantiateViewControllerWithIdentifier("MediaGalleryNavigationController"));
    ASSERT_TRUE(nav);
    EXPECT_TRUE(os::cast<ZVMediaGalleryViewController>(nav->topViewController()));
    // The listing detail's gallery segue hands the photo roll over through this interface.
    EXPECT_TRUE(std::dynamic_pointer_cast<ZVMediaGalleryHolder>(nav->topViewController()));
    EXPECT_TRUE(os::Nib::hasNib("ZVMediaCollectionViewCell"));
}

}  // namespace
