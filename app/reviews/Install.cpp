// Subsystem 12 gives the overview its editorial review through the reviews repository.
#include "app/reviews/ZVReviewsOverviewEditorial.h"
#include "app/reviews/media/ZVMediaCollectionViewCell.h"
#include "app/reviews/media/ZVMediaNavigationViewController.h"
#include "app/reviews/media/ZVPhotosAndVideosViewController.h"
#include "app/shell/ZVInstaller.h"

void zvInstallReviews(ZVInstaller& installer) {
    installer.provide<ZVOverviewEditorial>(std::make_shared<ZVReviewsOverviewEditorial>());
    installer.addScenes([] {
        ZVPhotosAndVideosViewController::registerScene();
        ZVMediaNavigationViewController::registerScenes(ZVPhotosAndVideosViewController::kStoryboard);
        ZVMediaCollectionViewCell::registerNib();
    });
}
