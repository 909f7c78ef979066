// Subsystem 10 gives the phone its dealer screens: the drawer's dealer search, the dealer list,
// the dealer page and its sales reviews, the older dealer page, and the dealer address map's nib.
#include "app/dealers/old/ZVDealerDetailViewController_old.h"
#include "app/dealers/tablet/ZHDealerDetailController_old.h"
#include "app/dealers/tablet/ZVDealerListTableController.h"
#include "app/research/ZHResearchInterface.h"
#include "app/dealers/screens/ZVDealerDetailViewController.h"
#include "app/dealers/screens/ZVDealerListViewController.h"
#include "app/dealers/screens/ZVDealerReviewsViewController.h"
#include "app/dealers/screens/ZVDealerSearchViewController.h"
#include "app/dealers/screens/ZVMapAnAddress.h"
#include "app/shell/ZVInstaller.h"

void zvInstallDealers(ZVInstaller& installer) {
    installer.addScenes([] {
        ZVDealerSearchViewController::registerScene();
        ZVDealerListViewController::registerScene();
        ZVDealerDetailViewController::registerScene();
        ZVDealerReviewsViewController::registerScene();
        ZVMapAnAddress::registerNib();
        ZVDealerDetailViewController_old::registerScene();
        ZHDealerDetailController_old::registerScene(zhresearch::kStyleDetailStoryboard);
        ZVDealerListTableController::registerNib();
    });
}
