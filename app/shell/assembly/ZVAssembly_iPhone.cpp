/*
 * Fills the phone's component table: first two storyboards, then screens that tie a component name
 * to a storyboard component and a scene identifier. A screen is therefore found in two steps:
 * "homeViewController" points to "autoLayoutStoryboard", which stands for "iPhone_AutoLayout", and
 * the scene there is "Home". The identifiers have to match the ones used when the scenes are
 * registered, letter for letter, or the lookup finds nothing.
 */
#include "app/shell/assembly/ZVAssembly_iPhone.h"

#include "os/ui/Storyboard.h"
#include "os/ui/ViewController.h"

void ZVAssembly_iPhone::defineComponents() {
    // The base class goes first, so the phone's definitions are added to a table that already
    // holds the shared ones.
    ZVAssembly::defineComponents();
    defineStoryboard("storyboard", "iPhone");
    defineStoryboard("autoLayoutStoryboard", "iPhone_AutoLayout");

    defineScreen("homeViewController", "autoLayoutStoryboard", "Home");
    defineScreen("navigationDrawerViewController", "autoLayoutStoryboard", "NavigationDrawerViewController");
    defineScreen("vehicleSearchViewController", "storyboard", "VehicleSearch");
    defineScreen("yardMateViewController", "flexibleStoryboard", "YardMate");
    defineScreen("dealerSearchViewController", "flexibleStoryboard", "DealerSearch");
    defineScreen("calculatorContainerViewController", "flexibleStoryboard", "CalculatorContainer");
    defineScreen("liveHelpViewController", "flexibleStoryboard", "LiveAdviceViewController");
    defineScreen("recentSearchesViewController", "flexibleStoryboard", "RecentSearches");
    defineScreen("advancedSearchViewController", "flexibleStoryboard", "AdvancedSearch");
    defineScreen("settingsViewController", "flexibleStoryboard", "Settings");
    defineScreen("introductionViewController", "autoLayoutStoryboard", "IntroductionViewController");
    defineScreen("nearestDealerViewController", "autoLayoutStoryboard", "NearestDealerViewController");
    defineScreen("linkToYardMateViewController", "autoLayoutStoryboard", "LinkToYardMateViewController");
    defineScreen("buyViewController", "flexibleStoryboard", "BuyViewController");
    defineScreen("leaseViewController", "flexibleStoryboard", "LeaseViewController");
    defineScreen("vehicleOverviewViewController", "flexibleStoryboard", "VehicleOverviewViewController");

    // Apart from "dealerDetailController", the components in this group lead to scenes that
    // ZVSceneRegistry::placeholderScenes() lists by the same identifiers; renaming one here means
    // renaming it there.
    defineScreen("vehicleDealerController", "autoLayoutStoryboard", "VehicleDealer");
    defineScreen("dealerDetailController", "storyboard", "DealerDetails");
    defineScreen("vehicleInventoryController", "autoLayoutStoryboard", "VehicleInventory");
    defineScreen("vehicleInventoryDetail", "autoLayoutStoryboard", "InventoryDetail");
    defineScreen("filterRootViewController", "autoLayoutStoryboard", "FilterNavigationViewController");

}
