/*
 * Hosts two tabs, saved cars and the lot screen, and decides when the user is asked which dealer
 * lot they are on. Each appearance makes sure of a ZIP code, prompting if that fails, and then
 * queues syncUI; becoming active while on screen queues it too. syncUI reads the current location
 * from ZVLocationService and either presents the picker or, with no nearest dealer, falls back to
 * the first tab. Tab colours are painted by hand, so code that changes the selection must call
 * styleTabBar afterwards.
 */
#include "app/yardmate/root/ZVYardMateRootViewController.h"

#include <cmath>

#include "app/selection/ZVZipSelectionController.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/vehicles/location/ZVZipController.h"
#include "app/yardmate/ZVYardMateTracking.h"
#include "app/yardmate/lot/ZVOnTheLotViewController.h"
#include "app/yardmate/pickers/ZVNearestDealerViewController.h"
#include "app/yardmate/saved/ZVSavedCarsViewController.h"
#include "kits/injection/ComponentFactory.h"
#include "os/base/Log.h"
#include "os/base/NotificationCenter.h"
#include "os/device/ImageRegistry.h"
#include "os/gfx/Image.h"
#include "os/runtime/DispatchQueue.h"
#include "os/ui/AlertView.h"
#include "os/ui/Button.h"
#include "os/ui/Application.h"
#include "os/ui/NavigationItem.h"
#include "os/ui/Storyboard.h"
#include "os/ui/TabBarItem.h"

void ZVYardMateRootViewController::registerScene() {
    os::SceneDefinition scene;
    scene.controller = [] { return os::make<ZVYardMateRootViewController>(); };
    scene.objects = [](os::ViewController& c) {
        auto& root = static_cast<ZVYardMateRootViewController&>(c);
        auto board = os::Storyboard::named(kStoryboard);
        auto saved = board->instantiateViewControllerWithIdentifier(ZVSavedCarsViewController::kSceneIdentifier);
        auto lot = board->instantiateViewControllerWithIdentifier(ZVOnTheLotViewController::kSceneIdentifier);
        // Saved cars must go in before the lot screen, because viewDidLoad and syncUI select tabs
        // by number: 0 for saved cars, 1 for the lot.
        std::vector<os::Ref<os::ViewController>> tabs;
        if (saved) {
            saved->tabBarItem()->setTitle("Saved Cars");
            saved->tabBarItem()->setImage(os::ImageRegistry::imageNamed("SaveListing"));
            tabs.push_back(saved);
        }
        if (lot) {
            lot->tabBarItem()->setTitle("On the Lot");
            lot->tabBarItem()->setImage(os::ImageRegistry::imageNamed("DealerLocate"));
            tabs.push_back(lot);
        }
        root.setViewControllers(tabs);
        root.setTitle("Yard Mate");
    };
    os::Storyboard::registerScene(kStoryboard, kSceneIdentifier, std::move(scene));
}

ZVYardMateRootViewController::~ZVYardMateRootViewController() { os::NotificationCenter::defaultCenter()->removeObserver(this); }

void ZVYardMateRootViewController::viewDidLoad() {
    os::TabBarController::viewDidLoad();
    setDelegate(std::static_pointer_cast<os::TabBarControllerDelegate>(self<ZVYardMateRootViewController>()));
    setSelectedImageTintColor(os::Color::white());
    setSelectionIndicatorImage(imageFromColor(os::Color::withRGBA(0, 170 / 255.0, 253 / 255.0, 1)));
    // The picker stays null when there is no factory or the component has another type;
    // showNearestDealerSelectionModal then returns without presenting it.
    if (auto factory = os::kit::ComponentFactory::defaultFactory())
        nearestDealerViewController = std::dynamic_pointer_cast<ZVNearestDealerViewController>(
            factory->componentForKey<os::ViewController>("nearestDealerViewController"));
    zipSelectionController = os::make<ZVZipSelectionController>();
    // The controller owns the button, so the handler holds the controller weakly; a strong
    // reference would form a cycle and keep both alive.
    os::Weak<ZVYardMateRootViewController> weak = self<ZVYardMateRootViewController>();
    dealerSelectButton = os::make<os::BarButtonItem>(os::ImageRegistry::imageNamed("DealerLocate"), os::BarButtonItemStyle::Plain,
                                                     [weak](os::BarButtonItem&) {
                                                         if (auto s = weak.lock()) s->showNearestDealerSelectionModal();
                                                     });
    dealerSelectButton->setAccessibilityLabel("Choose Dealer");
    navigationItem()->setLeftBarButtonItem(dealerSelectButton);
    setSelectedIndex(ZVLocationService::sharedInstance()->currentLocation()->nearestDealer() ? 1 : 0);
    // Comes last because it reads the tint and the selected index set above.
    styleTabBar();
}

void ZVYardMateRootViewController::styleTabBar() {
    if (auto bar = tabBar()) bar->setBackgroundColor(os::Color::fromHex(0x2B2B2B));
    const auto& buttons = tabButtons();
    // Both states are written on every pass, so the tab just left loses its highlight.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const bool selected = static_cast<long>(i) == selectedIndex();
        buttons[i]->setTitleColorForState(selected ? selectedImageTintColor().value_or(os::Color::white())
                                                   : os::Color::fromHex(0xAAAAAA),
                                          os::ControlStateNormal);
        buttons[i]->setBackgroundColor(selected ? os::Color::withRGBA(0, 170 / 255.0, 253 / 255.0, 1) : os::Color::clear());
    }
}

os::Ref<os::Image> ZVYardMateRootViewController::imageFromColor(const os::Color& color) {
    const os::Rect bar = tabBarFrame();
    // Counting at least one tab avoids a division by zero. Rounding up and adding one keeps the
    // image from being narrower than its tab: a bar 375 wide with two tabs gives 187.5, then 188,
    // then 189.
    const double count = std::max<double>(1, static_cast<double>(viewControllers().size()));
    return os::Image::filled(os::Size{std::ceil(bar.size.width / count) + 1, bar.size.height}, color);
}

void ZVYardMateRootViewController::viewWillAppear(bool animated) {
    os::TabBarController::viewWillAppear(animated);
    // The flag keeps a second viewWillAppear, with no viewWillDisappear in between, from
    // registering the observer twice.
    if (!observing_) {
        observing_ = true;
        os::Weak<ZVYardMateRootViewController> weak = self<ZVYardMateRootViewController>();
        os::NotificationCenter::defaultCenter()->addObserver(
            this, [weak](const os::Notification&) { if (auto s = weak.lock()) s->applicationDidBecomeActive(); },
            os::kApplicationDidBecomeActiveNotification, os::Application::sharedApplication());
    }
    os::Weak<ZVYardMateRootViewController> weak = self<ZVYardMateRootViewController>();
    ZVZipController::sharedInstance()->ensureZipWithCallback(
        [weak](std::optional<std::string>, os::Ref<ZVRegion>, std::optional<os::Error> error) {
            os::log(os::LogLevel::Info, "viewWillAppear: ensureZip1WithCallback: callback");
            // The answer moves to the main queue before any view is touched, and the controller
            // may be gone by then. On an error syncUI waits until the ZIP prompt calls back;
            // otherwise it is queued at once.
            os::DispatchQueue::main()->async([weak, error] {
                auto s = weak.lock();
                if (!s) return;
                if (error && s->zipSelectionController) {
                    s->zipSelectionController->promptForZipIfNeeded([weak] {
                        if (auto r = weak.lock()) r->queueSyncUI();
                    });
                } else {
                    s->queueSyncUI();
                }
            });
        });
}

void ZVYardMateRootViewController::viewWillDisappear(bool animated) {
    os::TabBarController::viewWillDisappear(animated);
    os::NotificationCenter::defaultCenter()->removeObserver(this);
    observing_ = false;
}

void ZVYardMateRootViewController::queueSyncUI() {
    os::Weak<ZVYardMateRootViewController> weak = self<ZVYardMateRootViewController>();
    os::DispatchQueue::main()->async([weak] {
        if (auto s = weak.lock()) s->syncUI();
    });
}

void ZVYardMateRootViewController::applicationDidBecomeActive() { queueSyncUI(); }

void ZVYardMateRootViewController::syncUI() {
    auto service = ZVLocationService::sharedInstance();
    auto location = service->currentLocation();
    // The picker opens unasked only when there is a real choice, at least two dealers, and the
    // service says the choice is due. The early return leaves the selected tab alone while the
    // question is open.
    if (location->nearestDealers().size() >= 2 && service->shouldSetNearestDealer()) {
        showNearestDealerSelectionModal();
        return;
    }
    if (!location->nearestDealer()) {
        setSelectedIndex(0);
        styleTabBar();
    }
}

void ZVYardMateRootViewController::showNearestDealerSelectionModal() {
    auto dealers = ZVLocationService::sharedInstance()->currentLocation()->nearestDealers();
    if (!dealers.empty()) {
        // One picker instance is reused, so its list is replaced before each presentation, and
        // nothing happens while another controller is presented. Unlike syncUI, the bar button
        // opens it for a single dealer too.
        if (presentedViewController() || !nearestDealerViewController) return;
        nearestDealerViewController->nearestDealers = dealers;
        presentViewController(nearestDealerViewController, true);
        return;
    }
    auto alert = os::make<os::AlertView>(std::string("No Dealerships Found"), std::nullopt, nullptr, std::string("OK"));
    alert->show();
}

// Never refuses a switch; the hook serves to set the tid for the chosen tab before the selection
// changes.
bool ZVYardMateRootViewController::tabBarControllerShouldSelectViewController(os::TabBarController&,
                                                                             os::ViewController& controller) {
    if (dynamic_cast<ZVSavedCarsViewController*>(&controller)) zvYardMateSetTid("saved_cars_tab");
    else if (dynamic_cast<ZVOnTheLotViewController*>(&controller)) zvYardMateSetTid("on_the_lot_tab");
    return true;
}
