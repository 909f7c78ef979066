/*
 * Puts the dealer map and the embedded saved list side by side and keeps the pins in step with the
 * list. The list screen calls in here: a changed list leads to
 * showSavedInventoryDealersInRangeOnMap, which folds the listings into one dealer per key and
 * hands the pins to showOnMap, and an expanded listing selects its pin by the same key. Photos
 * open in the gallery scene. The two zoom methods move a controller between the window's root,
 * where it is animated, and a modal presentation. Layout and pin changes do nothing until
 * buildView has made the map.
 */
#include "app/finder/saved/ZHSavedInventoryController.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "app/finder/map/MapUtil.h"
#include "app/finder/map/Annotation.h"
#include "app/finder/map/AnnotationViewProtocol.h"
#include "app/finder/map/Content.h"
#include "app/finder/map/MyCalloutView.h"
#include "app/finder/map/MapPinDelegate.h"
#include "app/finder/saved/ZHSavedInventoryDetailController_old.h"
#include "app/research/ZHResearchInterface.h"
#include "app/research/detail/ZHViewController.h"
#include "app/reviews/media/ZVMediaGalleryViewController.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "app/vehicles/listings/ZVVehicleInventoryList.h"
#include "app/vehicles/location/ZVLocation.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/vehicles/media/ZVVehicleMediaList.h"
#include "os/base/Exception.h"
#include "os/base/Log.h"
#include "os/storage/Bundle.h"
#include "os/ui/MapView.h"
#include "os/ui/NavigationController.h"
#include "os/ui/PinAnnotationView.h"
#include "os/ui/Storyboard.h"
#include "os/ui/ViewAnimation.h"
#include "os/ui/Window.h"

namespace {

// The view starts right under the navigation bar: the map and the list sit one margin below it.
constexpr double kListTop = 15;
constexpr double kListRightMargin = 15;
constexpr double kMapLeft = 15;
// A share of the whole view width, margins included: at 944 points the map is floor(377.6) = 377
// wide.
constexpr double kMapWidthShare = 0.4;

// The section's navigation controller. The tablet root tells a section it will appear when the
// section slides in and takes it away without a word; the screen on top hears of both, so that
// its list reloads each time the section comes on screen.
class SavedInventoryNavigationController : public os::NavigationController {
public:
    using os::NavigationController::NavigationController;
    void viewWillAppear(bool animated) override {
        os::NavigationController::viewWillAppear(animated);
        if (auto top = topViewController()) {
            // The two calls form one complete transition, so the top screen goes through
            // will-appear and did-appear without waiting for an animation.
            top->beginAppearanceTransition(true, animated);
            top->endAppearanceTransition();
        }
    }
    void willMoveToParentViewController(os::ViewController* parent) override {
        os::NavigationController::willMoveToParentViewController(parent);
        // A non-null parent means the section is being added, which viewWillAppear covers. Null
        // means it is being taken away, and the top screen has to hear that it disappears.
        if (parent) return;
        if (auto top = topViewController()) {
            top->beginAppearanceTransition(false, false);
            top->endAppearanceTransition();
        }
    }
    std::string className() const override { return "SavedInventoryNavigationController"; }
};

}  // namespace

void ZHSavedInventoryController::registerScene(const std::string& storyboard) {
    // The list scene goes into the same storyboard because viewDidLoad instantiates it from there
    // by identifier.
    ZHSavedInventoryDetailController_old::registerScene(storyboard);
    os::Storyboard::registerScene(storyboard, kSceneIdentifier,
                                  {.controller = [storyboard]() -> os::Ref<os::ViewController> {
                                       // The name is captured by value: the lambda runs whenever
                                       // the scene is instantiated, long after the argument may be
                                       // gone.
                                       auto screen = make(storyboard);
                                       return os::make<SavedInventoryNavigationController>(screen);
                                   },
                                   .view = nullptr,
                                   .segues = {},
                                   .objects = {}});
}

os::Ref<ZHSavedInventoryController> ZHSavedInventoryController::make(const std::string& storyboard) {
    auto screen = os::make<ZHSavedInventoryController>();
    screen->setTitle("Saved Cars");
    // The screen is made in code, so it is told its storyboard by hand; viewDidLoad looks there
    // for the list scene.
    if (auto board = os::Storyboard::named(storyboard)) screen->setStoryboard(board, kSceneIdentifier);
    return screen;
}

ZHSavedInventoryController::~ZHSavedInventoryController() {
    if (inventoryDetailController_) inventoryDetailController_->removeFromParentViewController();
    inventoryDetailController_ = nullptr;
    // The map can be held elsewhere too, so it must not keep pointing at a delegate that is being
    // destroyed.
    if (mapView_) mapView_->setDelegate(nullptr);
}

void ZHSavedInventoryController::buildView() {
    auto root = makeRootView(os::Rect(0, 0, 944, 660));
    root->setBackgroundColor(os::Color::fromHex(0xEEEEEE));
    root->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    double W = root->bounds().size.width, H = root->bounds().size.height;
    // With the 944 by 660 root this gives a map of 377 by 630 at 15, 15. The height then follows
    // the view by autoresizing, while layoutList looks after the width.
    auto map = os::make<os::MapView>(os::Rect(kMapLeft, kListTop, std::floor(W * kMapWidthShare), H - kListTop - 15));
    map->setAutoresizingMask(os::AutoresizingFlexibleHeight);
    map->setAccessibilityLabel("Saved Dealer Map");
    // This pointer shares the controller's reference count but points at its MapViewDelegate base,
    // so no second owner with a count of its own comes into being.
    map->setDelegate(std::shared_ptr<os::MapViewDelegate>(self<ZHSavedInventoryController>(), static_cast<os::MapViewDelegate*>(this)));
    root->addSubview(map);
    setView(root);
    mapView_ = map;
}

void ZHSavedInventoryController::loadView() { buildView(); }

void ZHSavedInventoryController::viewDidLoad() {
    os::ViewController::viewDidLoad();
    auto board = storyboard() ? storyboard() : os::Storyboard::named("iPad");
    auto child = board ? os::cast<ZHSavedInventoryDetailController_old>(
                             board->instantiateViewControllerWithIdentifier(ZHSavedInventoryDetailController_old::kSceneIdentifier))
                       : nullptr;
    // Without the list scene the map still works alone. The parent link is set before
    // child->view() is first asked for, as that call loads the list's view and may already need
    // the parent.
    if (child) {
        inventoryDetailController_ = child;
        child->setParentController(self<ZHSavedInventoryController>());
        addChildViewController(child);
        view()->addSubview(child->view());
        layoutList();
    }
    auto location = ZVLocationService::sharedInstance()->userLocation();
    // The map opens around the shopper only if both coordinates are known; otherwise it keeps its
    // own region until pins are shown.
    if (mapView_ && location && location->latitude() && location->longitude()) {
        try {
            mapView_->setRegion(os::CoordinateRegion{os::Coordinate{*location->latitude(), *location->longitude()},
                                                     os::CoordinateSpan{kStartSpan, kStartSpan}});
        } catch (const os::Exception& e) {
            os::log(os::LogLevel::Error, "Error calculating new map region: " + e.reason());
        }
    }
    if (child) child->didMoveToParentViewController(this);
}

void ZHSavedInventoryController::layoutList() {
    if (!mapView_) return;
    auto b = view()->bounds();
    // The map takes a share of the width in either orientation; the list the rest.
    auto m = mapView_->frame();
    double mapWidth = std::floor(b.size.width * kMapWidthShare);
    // The frame is set only when the width really changes, since this runs on each layout pass.
    if (m.size.width != mapWidth) mapView_->setFrame(os::Rect(m.origin.x, m.origin.y, mapWidth, m.size.height));
    // Asking an unloaded screen for its view would load it in the middle of a layout pass, so the
    // list is placed only once its view exists.
    if (!inventoryDetailController_ || !inventoryDetailController_->isViewLoaded()) return;
    // At 944 by 660 the map ends at 15 + 377 = 392, so the list starts at 393 and gets 944 - 393 -
    // 15 = 536 points of width and 645 of height.
    double x = mapView_->frame().origin.x + mapView_->frame().size.width + 1;
    inventoryDetailController_->view()->setFrame(
        os::Rect(x, kListTop, std::max(0.0, b.size.width - x - kListRightMargin), std::max(0.0, b.size.height - kListTop)));
}

void ZHSavedInventoryController::viewDidLayoutSubviews() {
    os::ViewController::viewDidLayoutSubviews();
    layoutList();
}

// ---- Pins ----

std::string ZHSavedInventoryController::pinKey(const ZVDealer& dealer) {
    // The prefixes keep an id and a name with the same text apart: id 42 gives "loc:42", a dealer
    // named 42 gives "name:42". With neither an id nor a name the key is empty, which callers take
    // as no pin.
    if (dealer.locationId() && !dealer.locationId()->text().empty()) return "loc:" + dealer.locationId()->text();
    return dealer.name() ? "name:" + *dealer.name() : std::string();
}

os::Ref<Content> ZHSavedInventoryController::contentForDealer(const os::Ref<ZVDealer>& dealer) const {
    return MapUtil::dealerPinContent(dealer, "pinRed");
}

void ZHSavedInventoryController::showSavedInventoryDealersInRangeOnMap() {
    std::vector<os::Ref<ZVVehicleInventory>> listings;
    if (inventoryDetailController_ && inventoryDetailController_->inventoryList())
        listings = inventoryDetailController_->inventoryList()->listings();
    // The map sorts by key, so the order in which dealers first turn up in the list is kept
    // separately.
    std::vector<std::string> order;
    std::map<std::string, os::Ref<ZVDealer>> byKey;
    for (const auto& listing : listings) {
        auto dealer = listing ? listing->dealer() : nullptr;
        if (!dealer) continue;
        auto key = pinKey(*dealer);
        if (key.empty()) continue;
        // This test must come before the assignment below, which creates the key. For dealers A,
        // B, A the order becomes A, B, and A's entry holds the dealer of the third listing.
        if (!byKey.count(key)) order.push_back(key);
        byKey[key] = dealer;  // a later listing's dealer stands
    }
    std::vector<os::Ref<Annotation>> annotations;
    for (const auto& key : order) {
        const auto& dealer = byKey[key];
        // A dealer without a position gets no pin: it would sit at 0, 0 and stretch the region.
        if (!dealer->latitude() || !dealer->longitude()) continue;
        auto annotation = os::make<Annotation>(contentForDealer(dealer));
        annotation->setMapView(mapView_);
        annotations.push_back(annotation);
    }
    showOnMap(annotations);
}

void ZHSavedInventoryController::showOnMap(const std::vector<os::Ref<Annotation>>& annotations) {
    if (!mapView_) return;
    for (const auto& a : mapView_->annotations()) {
        // The shopper's own position is an annotation as well and has to survive the change of
        // pins.
        if (os::MapView::isUserLocationAnnotation(a)) continue;
        try {
            mapView_->removeAnnotation(a);
        } catch (const os::Exception& e) {
            os::log(os::LogLevel::Error, "Error removing annotations: " + e.reason());
        }
    }
    MapPinDelegate::addPinsFitting(*mapView_, annotations, kRegionMargin);
}

// Finds the pin by comparing keys and not pointers, because two listings of one dealer can carry
// different dealer objects while the pin holds just one of them. A dealer that got no pin matches
// nothing, and the selection stays as it was.
void ZHSavedInventoryController::moveMapToSelectedDealer(const os::Ref<ZVDealer>& dealer) {
    if (!mapView_ || !dealer) return;
    auto key = pinKey(*dealer);
    if (key.empty()) return;
    for (const auto& a : mapView_->annotations()) {
        auto pin = std::dynamic_pointer_cast<Annotation>(a);
        if (!pin || !pin->content()) continue;
        auto pinDealer = pin->content()->values.get("dealer").objectAs<ZVDealer>();
        if (pinDealer && pinKey(*pinDealer) == key) mapView_->selectAnnotation(pin, true);
    }
}

// ---- Photos ----

void ZHSavedInventoryController::presentPhotoFlipperFromPointIndexScaleWithAssetsForInventory(
    os::Point, unsigned index, float, const std::vector<os::Ref<ZCAsset>>&, const os::Ref<ZVVehicleInventory>& inventory) {
    if (!inventory) return;
    auto board = os::Storyboard::named("iPhone_Flexible");
    auto nav = board ? os::cast<os::NavigationController>(board->instantiateViewControllerWithIdentifier(zhresearch::kMediaGalleryScene))
                     : nullptr;
    // The scene is a navigation controller with the gallery on top: the gallery is filled here,
    // but the navigation controller is what gets presented.
    auto gallery = nav ? os::cast<ZVMediaGalleryViewController>(nav->topViewController()) : nullptr;
    if (!gallery) {
        os::log(os::LogLevel::Error, "The media gallery is not available");
        return;
    }
    auto roll = inventory->photos ? inventory->photos->photoRoll() : std::vector<os::Ref<ZVVehicleMedia>>{};
    // An index past the roll starts at the first photo: with three photos 2 stays 2 and 5 becomes
    // 0. A listing without photos also gives 0.
    gallery->setStartingIndex(index < roll.size() ? static_cast<long>(index) : 0);
    gallery->setInventory(inventory);
    gallery->setMediaList(roll);
    presentViewController(nav, true);
}

// ---- Zoom presentation ----

os::Ref<os::ViewController> ZHSavedInventoryController::windowRootController() const {
    return ZCZoomPresentation::windowRootController(*this);
}

// Zooms the controller in on the window's root and, when that ends, swaps it for a modal
// presentation without animation so that the change does not show. The callback holds the
// controller strongly to keep it alive through the zoom, but this screen weakly; the controller is
// detached from the root even if this screen has gone by then.
void ZHSavedInventoryController::presentViewControllerPointScale(const os::Ref<os::ViewController>& controller,
                                                                os::Point point, float scale) {
    auto root = windowRootController();
    if (!root || !controller) return;
    os::Weak<ZHSavedInventoryController> weak = self<ZHSavedInventoryController>();
    zoom_.present(root, controller, point, scale, [weak, controller] {
        ZCZoomPresentation::detach(controller);
        auto s = weak.lock();
        if (!s) return;
        s->setModalPresentationStyle(os::ModalPresentationStyle::FullScreen);
        s->presentViewController(controller, false);
        if (auto tracked = os::cast<ZHViewController>(controller)) tracked->trackScreen();
    });
}

// The reverse of the zoom in: the modal presentation ends without animation, the view is put back
// at the centre of the window's root as a child, and the zoom out starts from there. With no root
// to animate on, the view is simply taken off.
void ZHSavedInventoryController::dismissViewController(const os::Ref<os::ViewController>& controller) {
    if (!controller) return;
    dismissViewControllerAnimated(false);
    auto root = windowRootController();
    auto v = controller->view();
    if (!root) {
        if (v) v->removeFromSuperview();
        return;
    }
    auto rootView = root->view();
    v->removeFromSuperview();
    os::Rect b = rootView->bounds();
    v->setCenter(os::Point{b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2});
    root->addChildViewController(controller);
    rootView->addSubview(v);
    // Containment is completed only after the view is in the root's hierarchy, and before the zoom
    // out starts.
    controller->didMoveToParentViewController(root.get());
    zoom_.dismiss(controller);
}

void ZHSavedInventoryController::photoFlipperWasDismissed(os::ViewController& controller) {
    dismissViewController(controller.self<os::ViewController>());
}

// ---- Map ----

os::Ref<os::AnnotationView> ZHSavedInventoryController::mapViewViewForAnnotation(os::MapView& map,
                                                                                 const os::Ref<os::Annotation>& annotation) {
    // Pin views, selection and balloons are left to MapPinDelegate; this screen adds just its page
    // name for directions.
    return MapPinDelegate::viewForAnnotation(map, annotation);
}

void ZHSavedInventoryController::mapViewDidSelectAnnotationView(os::MapView& map, os::AnnotationView& view) {
    MapPinDelegate::didSelect(map, view, os::LogLevel::Debug);
}

void ZHSavedInventoryController::mapViewDidDeselectAnnotationView(os::MapView& map, os::AnnotationView& view) {
    MapPinDelegate::didDeselect(map, view);
}

void ZHSavedInventoryController::mapViewAnnotationViewCalloutAccessoryControlTapped(os::MapView&, os::AnnotationView& view,
                                                                                    os::Control&) {
    MapPinDelegate::openDirections(view, kPageName, nullptr);
}
