#pragma once
// The tablet screen of the shopper's saved listings: a map with one pin per dealer of the saved
// listings on the left, the saved list on the right (embedded as a child screen). The list tells
// it when its listings change or one is expanded and asks it to show a listing's photos; a pin's
// balloon leads to driving directions. A full-screen child (the photo flipper) zooms in from a
// point and back.
#include <string>
#include <vector>

#include "app/research/detail/ZHPhotoFlipperDelegate.h"
#include "app/widgets/screens/ZCZoomPresentation.h"
#include "os/ui/MapViewDelegate.h"
#include "os/ui/ViewController.h"

class Annotation;
class Content;
class ZCAsset;
class ZHSavedInventoryDetailController_old;
class ZVDealer;
class ZVVehicleInventory;
namespace os {
class AnnotationView;
class MapView;
}  // namespace os

class ZHSavedInventoryController : public os::ViewController, public os::MapViewDelegate, public ZHPhotoFlipperDelegate {
public:
    static constexpr const char* kSceneIdentifier = "SavedInventory";
    static constexpr const char* kPageName = "saved_inventory";
    static constexpr double kRegionMargin = 0.05;
    static constexpr double kStartSpan = 0.03;
    // The navigation controller of the saved-listings section holding this screen.
    static void registerScene(const std::string& storyboard);
    // The screen itself, built from the storyboard; the list scene must be registered there too.
    static os::Ref<ZHSavedInventoryController> make(const std::string& storyboard);
    ~ZHSavedInventoryController() override;

    const os::Ref<ZHSavedInventoryDetailController_old>& inventoryDetailController() const { return inventoryDetailController_; }
    const os::Ref<os::MapView>& mapView() const { return mapView_; }
    const os::Ref<os::AnnotationView>& selectedAnnotationView() const { return selectedAnnotationView_; }
    float flipperScale() const { return static_cast<float>(zoom_.scale()); }
    os::Point flipperOrigin() const { return zoom_.origin(); }

    // The key that makes one pin of a dealer: its location id, else its name.
    static std::string pinKey(const ZVDealer& dealer);
    os::Ref<Content> contentForDealer(const os::Ref<ZVDealer>& dealer) const;
    void showSavedInventoryDealersInRangeOnMap();
    void showOnMap(const std::vector<os::Ref<Annotation>>& annotations);
    void moveMapToSelectedDealer(const os::Ref<ZVDealer>& dealer);
    void presentPhotoFlipperFromPointIndexScaleWithAssetsForInventory(os::Point point, unsigned index, float scale,
                                                                      const std::vector<os::Ref<ZCAsset>>& assets,
                                                                      const os::Ref<ZVVehicleInventory>& inventory);

    // Zoom presentation of a full-screen child.
    void presentViewControllerPointScale(const os::Ref<os::ViewController>& controller, os::Point point, float scale);
    void dismissViewController(const os::Ref<os::ViewController>& controller);
    void photoFlipperWasDismissed(os::ViewController& controller) override;

    os::Ref<os::AnnotationView> mapViewViewForAnnotation(os::MapView& map, const os::Ref<os::Annotation>& annotation) override;
    void mapViewDidSelectAnnotationView(os::MapView& map, os::AnnotationView& view) override;
    void mapViewDidDeselectAnnotationView(os::MapView& map, os::AnnotationView& view) override;
    void mapViewAnnotationViewCalloutAccessoryControlTapped(os::MapView& map, os::AnnotationView& view,
                                                            os::Control& control) override;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    std::string className() const override { return "ZHSavedInventoryController"; }

private:
    void buildView();
    void layoutList();
    os::Ref<os::ViewController> windowRootController() const;

    os::Ref<ZHSavedInventoryDetailController_old> inventoryDetailController_;
    os::Ref<os::MapView> mapView_;
    os::Ref<os::AnnotationView> selectedAnnotationView_;
    ZCZoomPresentation zoom_;
};
