/*
 * Gathers the registration of the style-detail screen, its year and trim picker, its article view
 * and its pages into one call, with each class registering itself through a static method.
 */
#include "app/research/detail/ZHStyleDetailScenes.h"

#include "app/research/ZHResearchInterface.h"
#include "app/research/detail/ZHArticleController.h"
#include "app/research/detail/ZHStyleController.h"
#include "app/research/detail/ZHYearTrimController.h"
#include "app/research/incentives/ZHIncentivesPage.h"
#include "app/research/owners/ZHConsumerReviewsPage.h"
#include "app/research/pages/ZHColorsPage.h"
#include "app/research/pages/ZHPhotoPageTile.h"
#include "app/research/pages/ZHPhotosPage.h"
#include "app/research/pages/ZHReviewPage.h"
#include "app/research/pages/ZHSpecsPage.h"
#include "app/research/pages/ZHTechPage.h"
#include "app/research/pricing/ZHPricingPage.h"
#include "app/research/pricing/ZHSelectedOptionsTableController.h"
#include "app/research/safety/ZHSafetyPage.h"

namespace zhresearch {

// Every registerScene() call gets the same storyboard name, so the classes are registered under
// one storyboard. A new page needs its include and its own call here.
void registerStyleDetailScenes() {
    ZHStyleController::registerScene(kStyleDetailStoryboard);
    ZHYearTrimController::registerScene(kStyleDetailStoryboard);
    ZHArticleController::registerNib();
    ZHPhotoPageTile::registerNib();
    // The colours and tech pages are registered in two steps, their nibs here and their scenes
    // further down; dropping one call leaves the other half in place.
    ZHColorsPage::registerNibs();
    ZHTechPage::registerNibs();
    ZHReviewPage::registerScene(kStyleDetailStoryboard);
    ZHSpecsPage::registerScene(kStyleDetailStoryboard);
    ZHTechPage::registerScene(kStyleDetailStoryboard);
    ZHPhotosPage::registerScene(kStyleDetailStoryboard);
    ZHColorsPage::registerScene(kStyleDetailStoryboard);
    ZHSafetyPage::registerScene(kStyleDetailStoryboard);
    ZHIncentivesPage::registerScene(kStyleDetailStoryboard);
    ZHConsumerReviewsPage::registerScene(kStyleDetailStoryboard);
    ZHSelectedOptionsTableController::registerNibs();
    ZHPricingPage::registerScene(kStyleDetailStoryboard);
}

}  // namespace zhresearch
