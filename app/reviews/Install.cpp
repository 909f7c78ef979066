// Subsystem 12 gives the overview its editorial review through the reviews repository, and the
// overview's research screens: the editorial review, the owner reviews with their detail, the
// safety ratings (with the rating-view nibs the tablet's safety page loads), and the photos.
#include "app/reviews/ZVReviewsOverviewEditorial.h"
#include "app/reviews/media/ZVMediaCollectionViewCell.h"
#include "app/reviews/media/ZVMediaNavigationViewController.h"
#include "app/reviews/media/ZVPhotosAndVideosViewController.h"
#include "app/reviews/safety/ZVIIHSRatingView.h"
#include "app/reviews/safety/ZVNHTSARatingView.h"
#include "app/reviews/safety/ZVSafetyRatingViewController.h"
#include "app/reviews/screens/ZVConsumerReviewsViewController.h"
#include "app/reviews/screens/ZVEditorialReviewController.h"
#include "app/shell/ZVInstaller.h"

void zvInstallReviews(ZVInstaller& installer) {
    installer.provide<ZVOverviewEditorial>(std::make_shared<ZVReviewsOverviewEditorial>());
    installer.addScenes([] {
        ZVPhotosAndVideosViewController::registerScene();
        ZVMediaNavigationViewController::registerScenes(ZVPhotosAndVideosViewController::kStoryboard);
        ZVMediaCollectionViewCell::registerNib();
        ZVEditorialReviewController::registerScene();
        ZVConsumerReviewsViewController::registerScenes();
        ZVSafetyRatingViewController::registerScene();
        ZVNHTSARatingView::registerNib();
        ZVIIHSRatingView::registerNib();
    });
}
