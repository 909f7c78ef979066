#pragma once
// The first page of the tablet style detail: a map of dealer pins above the listings and
// dealerships tables of the displayed style, which it embeds as a child screen. The child asks it
// to show the dealers of the listings it loaded, the dealers it loaded, or one dealer; a pin's
// balloon leads to driving directions.
#include <string>
#include <vector>

#include "app/finder/map/ZHDealerMapPage.h"
#include "app/research/detail/ZHStylePageController.h"
#include "os/ui/MapViewDelegate.h"

class Annotation;
class Content;
class ZHInventoryDetailController_old;
class ZVDealer;
class ZVVehicle;
namespace os {
class MapView;
}

class ZHInventoryPage : public ZHStylePageController, public os::MapViewDelegate, public ZHDealerMapPage {
public:
    static constexpr const char* kSceneIdentifier = "Inventory";
    static constexpr double kRegionMargin = 0.06;
    static void registerScene(const std::string& storyboard);
    ~ZHInventoryPage() override;

    const os::Ref<os::MapView>& mapView() const { return mapView_; }
    const os::Ref<os::View>& contentView() const { return contentView_; }
    const os::Ref<ZVVehicle>& currentVehicle() const { return currentVehicle_; }
    const os::Ref<ZHInventoryDetailController_old>& inventoryDetailController() const { return inventoryDetailController_; }
    const std::string& pageNameFromChildController() const override { return pageNameFromChildController_; }
    void setPageNameFromChildController(std::string name) override { pageNameFromChildController_ = std::move(name); }
    void presentPhotoFlipperFromPointIndexScaleWithInventory(os::Point point, long index, double scale,
                                                              const os::Ref<ZVVehicleInventory>& inventory) override {
        ZHStylePageController::presentPhotoFlipperFromPointIndexScaleWithInventory(point, index, scale, inventory);
    }

    os::Ref<Content> contentForDealer(const os::Ref<ZVDealer>& dealer) const;
    void showInventoryDealersOnMap();
    void showDealersOnMap();
    void showDealerOnMapCallout(const os::Ref<ZVDealer>& dealer, bool callout) override;
    void showOnMap(const std::vector<os::Ref<Annotation>>& annotations);
    void callOutSelectedDealer(const os::Ref<ZVDealer>& dealer);

    os::Ref<os::AnnotationView> mapViewViewForAnnotation(os::MapView& map, const os::Ref<os::Annotation>& annotation) override;
    void mapViewDidSelectAnnotationView(os::MapView& map, os::AnnotationView& view) override;
    void mapViewDidDeselectAnnotationView(os::MapView& map, os::AnnotationView& view) override;
    void mapViewAnnotationViewCalloutAccessoryControlTapped(os::MapView& map, os::AnnotationView& view,
                                                            os::Control& control) override;

    void trackScreen() override {}
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    // Placed in its carousel tile: the embedded list appears (and loads) with it.
    void didMoveToParentViewController(os::ViewController* parent) override;
    std::string className() const override { return "ZHInventoryPage"; }

private:
    void buildView();
    os::Ref<Annotation> annotationForDealer(const os::Ref<ZVDealer>& dealer) const;

    os::Ref<os::MapView> mapView_;
    os::Ref<os::View> contentView_;
    os::Ref<ZVVehicle> currentVehicle_;
    os::Ref<ZHInventoryDetailController_old> inventoryDetailController_;
    std::string pageNameFromChildController_;
};
