/*
 * Shows the dealers of one vehicle style as map pins above an embedded list screen. The scene
 * builds the map and content area, then viewDidLoad resolves the vehicle and installs the child.
 * Requests to show dealers turn those with a position into pins, and showOnMap puts them in place
 * of whatever the map held. Map events come back through the delegate methods and are passed on to
 * MapPinDelegate.
 */
#include "app/finder/inventory/ZHInventoryPage.h"

#include <map>

#include "app/finder/inventory/ZHInventoryDetailController_old.h"
#include "app/finder/map/MapUtil.h"
#include "app/finder/map/Annotation.h"
#include "app/finder/map/AnnotationViewProtocol.h"
#include "app/finder/map/Content.h"
#include "app/finder/map/MyCalloutView.h"
#include "app/finder/map/MapPinDelegate.h"
#include "app/finder/model/ZHStyle.h"
#include "app/research/ZHResearchInterface.h"
#include "app/finder/model/ZHStyleToVehicle.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/dealers/ZVDealerList.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "app/vehicles/listings/ZVVehicleInventoryList.h"
#include "app/vehicles/location/ZVLocation.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/widgets/screens/ZCCodeScene.h"
#include "os/storage/Bundle.h"
#include "os/base/Exception.h"
#include "os/base/Log.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/MapView.h"
#include "os/ui/PinAnnotationView.h"
#include "os/ui/Storyboard.h"

namespace {
constexpr double kMapHeight = 300;
constexpr double kStartSpan = 0.03;

// A rooftop is one pin: its location id, or its name when it has none ("l:" and "n:" keep the two apart).
std::optional<std::string> pinKey(const os::Ref<ZVDealer>& dealer) {
    // Location id 42 gives "l:42" and a dealer merely named 42 gives "n:42", so the two never
    // merge. An empty id counts as missing and falls back to the name; with no name either there
    // is no key, and callers skip the dealer.
    if (!dealer) return std::nullopt;
    if (dealer->locationId() && !dealer->locationId()->text().empty()) return "l:" + dealer->locationId()->text();
    if (dealer->name()) return "n:" + *dealer->name();
    return std::nullopt;
}
}  // namespace

void ZHInventoryPage::registerScene(const std::string& storyboard) {
    // buildView must have run before viewDidLoad, which uses mapView_ and contentView_ without a
    // null check. The rectangle passed in is ignored, since the root brings its own size.
    zcscene::registerCodeScene<ZHInventoryPage>(
        storyboard, kSceneIdentifier, [](ZHInventoryPage& screen, const os::Rect&) { screen.buildView(); });
}

ZHInventoryPage::~ZHInventoryPage() {
    // Both members stay null when the view was never built. The map is shared and can outlive the
    // page, so its delegate, which points into this object, is cleared here.
    if (mapView_) mapView_->setDelegate(nullptr);
    if (inventoryDetailController_) inventoryDetailController_->removeFromParentViewController();
}

void ZHInventoryPage::buildView() {
    auto root = makeRootView(os::Rect(0, 0, 728, 790));
    root->setBackgroundColor(os::Color::fromHex(0xEEEEEE));
    root->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    double W = root->bounds().size.width, H = root->bounds().size.height;
    auto map = os::make<os::MapView>(os::Rect(0, 0, W, kMapHeight));
    map->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    map->setAccessibilityLabel("Dealer Map");
    map->setDelegate(std::shared_ptr<os::MapViewDelegate>(self<ZHInventoryPage>(), static_cast<os::MapViewDelegate*>(this)));
    // With a root 790 high the content starts at 300 and gets the remaining 490. The map only
    // stretches sideways, so a later change in height goes wholly to the content.
    auto content = os::make<os::View>(os::Rect(0, kMapHeight, W, H - kMapHeight));
    content->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    root->addSubview(map);
    root->addSubview(content);
    setTitle("Inventory");
    setView(root);
    mapView_ = map;
    contentView_ = content;
}

void ZHInventoryPage::viewDidLoad() {
    ZHStylePageController::viewDidLoad();
    if (style()) currentVehicle_ = ZHStyleToVehicle::sharedInstance()->getVehicleEquivalent(*style());
    // From here on currentVehicle_ is not null: a missing style, or one without an equivalent,
    // gets a blank vehicle.
    if (!currentVehicle_) currentVehicle_ = os::make<ZVVehicle>();
    if (!currentVehicle_->dealers()) currentVehicle_->setDealers(ZVDealerList::dealerList());

    auto me = self<ZHInventoryPage>();
    auto board = storyboard() ? storyboard() : os::Storyboard::named(zhresearch::kStyleDetailStoryboard);
    auto child = board ? std::dynamic_pointer_cast<ZHInventoryDetailController_old>(
                             board->instantiateViewControllerWithIdentifier(ZHInventoryDetailController_old::kSceneIdentifier))
                       : nullptr;
    if (child) {
        // Parent, style and delegate are set before the first child->view(), because asking for
        // the view is what loads it and the child may need them by then.
        child->setParentController(me);
        child->setStyle(style());
        child->setDelegate(std::shared_ptr<os::ScrollViewDelegate>(me, static_cast<os::ScrollViewDelegate*>(this)));
        addChildViewController(child);
        auto childView = child->view();
        if (auto spinner = child->activitySpinner()) spinner->removeFromSuperview();
        child->setActivitySpinner(nullptr);
        contentView_->addSubview(childView);
        inventoryDetailController_ = child;
    }

    auto location = ZVLocationService::sharedInstance()->userLocation();
    if (location && location->latitude() && location->longitude()) {
        os::CoordinateRegion region{os::Coordinate{*location->latitude(), *location->longitude()},
                                    os::CoordinateSpan{kStartSpan, kStartSpan}};
        // A region the map refuses must not stop the setup: the exception is logged, and the child
        // still gets its frame and its didMoveToParentViewController call below.
        try {
            mapView_->setRegion(region);
        } catch (const os::Exception& e) {
            os::log(os::LogLevel::Error, "Error calculating new map region: " + e.reason());
        }
    }
    if (child) {
        // The frame is in the content view's own coordinates, so its origin is 0, 0 and not the 0,
        // 300 that the content view has in the root.
        child->view()->setFrame(os::Rect(os::Point{0, 0}, contentView_->frame().size));
        child->view()->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
        child->didMoveToParentViewController(this);
    }
}

void ZHInventoryPage::viewDidLayoutSubviews() {
    ZHStylePageController::viewDidLayoutSubviews();
    if (inventoryDetailController_ && inventoryDetailController_->isViewLoaded())
        inventoryDetailController_->view()->setFrame(os::Rect(os::Point{0, 0}, contentView_->frame().size));
}

void ZHInventoryPage::didMoveToParentViewController(os::ViewController* parent) {
    ZHStylePageController::didMoveToParentViewController(parent);
    if (!parent || !inventoryDetailController_ || inventoryDetailController_->isAppearedOrAppearing()) return;
    inventoryDetailController_->beginAppearanceTransition(true, false);
    inventoryDetailController_->endAppearanceTransition();
}

os::Ref<Content> ZHInventoryPage::contentForDealer(const os::Ref<ZVDealer>& dealer) const {
    return MapUtil::dealerPinContent(dealer, "pinRed");
}

os::Ref<Annotation> ZHInventoryPage::annotationForDealer(const os::Ref<ZVDealer>& dealer) const {
    // A dealer without a position gets no pin: it would sit at 0, 0 and stretch the region. The
    // dealer list reads a missing position as 0, 0, which is no dealer's place either.
    if (!dealer || !dealer->latitude() || !dealer->longitude()) return nullptr;
    // Both values must be zero: a dealer on the equator at 0, -78.5 keeps its pin.
    if (*dealer->latitude() == 0 && *dealer->longitude() == 0) return nullptr;
    auto annotation = os::make<Annotation>(contentForDealer(dealer));
    annotation->setMapView(mapView_);
    return annotation;
}

void ZHInventoryPage::showInventoryDealersOnMap() {
    std::vector<os::Ref<ZVVehicleInventory>> listings;
    if (currentVehicle_ && currentVehicle_->inventory()) listings = currentVehicle_->inventory()->listings();
    std::vector<std::string> order;
    std::map<std::string, os::Ref<ZVDealer>> byKey;
    for (const auto& listing : listings) {
        auto dealer = listing ? listing->dealer() : nullptr;
        auto key = pinKey(dealer);
        if (!key) continue;
        // order keeps the first sighting of each key, while byKey keeps the last dealer seen for
        // it. Listings from A, B and A again give two pins in the order A, B, with A's made from
        // the third listing.
        if (!byKey.count(*key)) order.push_back(*key);
        byKey[*key] = dealer;
    }
    std::vector<os::Ref<Annotation>> annotations;
    for (const auto& key : order)
        if (auto a = annotationForDealer(byKey[key])) annotations.push_back(a);
    showOnMap(annotations);
}

// Nothing is merged here, unlike for the listings: two dealers with the same pinKey get two pins.
void ZHInventoryPage::showDealersOnMap() {
    std::vector<os::Ref<Annotation>> annotations;
    if (currentVehicle_ && currentVehicle_->dealers())
        for (const auto& dealer : currentVehicle_->dealers()->dealers())
            if (auto a = annotationForDealer(dealer)) annotations.push_back(a);
    showOnMap(annotations);
}

void ZHInventoryPage::showDealerOnMapCallout(const os::Ref<ZVDealer>& dealer, bool callout) {
    auto annotation = annotationForDealer(dealer);
    // A null dealer, or one without a position, still goes through as an empty list and so clears
    // the map. The selection comes afterwards because the pin has to be on the map first.
    showOnMap(annotation ? std::vector<os::Ref<Annotation>>{annotation} : std::vector<os::Ref<Annotation>>{});
    if (callout && annotation && mapView_) mapView_->selectAnnotation(annotation, true);
}

void ZHInventoryPage::showOnMap(const std::vector<os::Ref<Annotation>>& annotations) {
    if (!mapView_) return;
    // Open balloons are annotations too, so they go along with the pins.
    mapView_->removeAllAnnotations();
    MapPinDelegate::addPinsFitting(*mapView_, annotations, kRegionMargin);
}

void ZHInventoryPage::callOutSelectedDealer(const os::Ref<ZVDealer>& dealer) {
    auto key = pinKey(dealer);
    if (!mapView_ || !key) return;
    // Pins already on the map are kept; the first one with the same key is selected, and without a
    // match nothing changes.
    for (const auto& a : mapView_->annotations()) {
        auto pin = std::dynamic_pointer_cast<Annotation>(a);
        if (!pin || !pin->content()) continue;
        if (pinKey(pin->content()->values.get("dealer").objectAs<ZVDealer>()) == key) {
            mapView_->selectAnnotation(pin, true);
            return;
        }
    }
}

os::Ref<os::AnnotationView> ZHInventoryPage::mapViewViewForAnnotation(os::MapView& map,
                                                                       const os::Ref<os::Annotation>& annotation) {
    return MapPinDelegate::viewForAnnotation(map, annotation);
}

void ZHInventoryPage::mapViewDidSelectAnnotationView(os::MapView& map, os::AnnotationView& view) {
    MapPinDelegate::didSelect(map, view, os::LogLevel::Error);
}

void ZHInventoryPage::mapViewDidDeselectAnnotationView(os::MapView& map, os::AnnotationView& view) {
    MapPinDelegate::didDeselect(map, view);
}

void ZHInventoryPage::mapViewAnnotationViewCalloutAccessoryControlTapped(os::MapView&, os::AnnotationView& view,
                                                                         os::Control&) {
    // For a tap in a balloon the view received is the pin's, because the balloon passes its parent
    // view on. Without a style the tracked style is null.
    MapPinDelegate::openDirections(view, "inventory_page_ipad", style() ? style()->trackedStyle() : nullptr);
}
