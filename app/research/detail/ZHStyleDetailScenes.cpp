#include "app/research/detail/ZHStyleDetailScenes.h"

#include "app/research/ZHResearchInterface.h"
#include "app/research/detail/ZHArticleController.h"
#include "app/research/detail/ZHOverviewPage.h"
#include "app/research/detail/ZHStyleController.h"
#include "app/research/detail/ZHYearTrimController.h"

namespace zhresearch {

void registerStyleDetailScenes() {
    ZHStyleController::registerScene(kStyleDetailStoryboard);
    ZHYearTrimController::registerScene(kStyleDetailStoryboard);
    ZHArticleController::registerNib();
    // Pages that later screens build stay plain pages until they register their own scenes.
    for (const char* title : {"Inventory", "Incentives", "Build & Price", "Consumer Ratings", "Safety Ratings",
                              "Zemvale Review", "Technology", "Features & Specs", "Photos", "Color Options"})
        ZHOverviewPage::registerScene(kStyleDetailStoryboard, title);
}

}  // namespace zhresearch
