#pragma once
// The vehicle card carousel: a plain object placed in a host's interface file that feeds a tile
// carousel with one card per vehicle, keeps the current vehicle's card shown and tells the host
// (and the application, by notification) when another vehicle becomes current.
#include <memory>
#include <string>
#include <vector>

#include "app/selection/ZVVehicleCardView.h"
#include "app/selection/ZVVehicleCarouselDelegate.h"
#include "app/widgets/activity/ZCActivityView.h"
#include "app/widgets/carousel/ZCCarouselView.h"
#include "app/widgets/carousel/ZCCarouselViewDataSource.h"
#include "app/widgets/carousel/ZCCarouselViewDelegate.h"
#include "os/ui/Label.h"

class ZVVehicle;

class ZVVehicleCarouselController : public os::Object, public ZCCarouselViewDataSource, public ZCCarouselViewDelegate {
public:
    static constexpr const char* kDefaultCardNib = "ZVMenuVehicleCardView";
    static constexpr const char* kVehicleChangedNotification = "VehicleChanged";
    static constexpr const char* kVehicleChangedPubStateNotification = "VehicleChangedPubState";
    static constexpr const char* kVehicleKey = "VehicleKey";
    static constexpr const char* kIsNewKey = "isNew";

    ZVVehicleCarouselController();
    // What the initialiser does in full: a controller whose card nib is "ZVMenuVehicleCardView"
    // (loaded once for the image size). A controller made plainly takes that name on awakeFromNib.
    static os::Ref<ZVVehicleCarouselController> create();
    // The default card's interface file (once per process; kept when already registered).
    static void registerNibs();

    const std::vector<os::Ref<ZVVehicle>>& vehicles() const { return vehicles_; }
    void setVehicles(std::vector<os::Ref<ZVVehicle>> vehicles);
    const os::Ref<ZVVehicle>& currentVehicle() const { return currentVehicle_; }
    void setCurrentVehicle(const os::Ref<ZVVehicle>& vehicle);
    const std::string& vehicleCardNibName() const { return vehicleCardNibName_; }
    void setVehicleCardNibName(const std::string& name);
    std::shared_ptr<ZVVehicleCarouselDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ZVVehicleCarouselDelegate>& d) { delegate_ = d; }
    bool postNotifications() const { return postNotifications_; }
    void setPostNotifications(bool on) { postNotifications_ = on; }

    // ---- Outlets ----
    const os::Ref<ZCActivityView>& activityView() const { return activityView_; }
    void setActivityView(os::Ref<ZCActivityView> v) { activityView_ = std::move(v); }
    const os::Ref<ZCCarouselView>& vehicleCarousel() const { return vehicleCarousel_; }
    // Also makes this controller the carousel's data source and delegate.
    void setVehicleCarousel(os::Ref<ZCCarouselView> v);
    os::Ref<ZVVehicleCardView> vehicleCard() const { return vehicleCard_.lock(); }
    void setVehicleCard(const os::Ref<ZVVehicleCardView>& v) { vehicleCard_ = v; }
    os::Ref<os::Label> vehicleIndexLabel() const { return vehicleIndexLabel_.lock(); }
    void setVehicleIndexLabel(const os::Ref<os::Label>& v) { vehicleIndexLabel_ = v; }
    const os::Ref<ZVVehicleCardView>& sizingCard() const { return sizingCard_; }
    os::Size imageSize() const { return imageSize_; }

    // ---- Operations ----
    void awakeFromNib();
    void reload();
    void refresh();
    void didChangeStyle();

    unsigned numberOfTilesInCarousel(ZCCarouselView&) override;
    os::Size carouselSizeForTileAtIndex(ZCCarouselView&, unsigned index) override;
    os::Ref<os::View> carouselTileForIndex(ZCCarouselView&, unsigned index) override;
    void carouselDidChangePage(ZCCarouselView&, unsigned page) override;
    void carouselDidSelectIndex(ZCCarouselView&, unsigned index) override;

    std::string className() const override { return "ZVVehicleCarouselController"; }

private:
    os::Ref<ZVVehicleCardView> loadCard();
    long indexOfVehicle(const os::Ref<ZVVehicle>& vehicle) const;

    std::vector<os::Ref<ZVVehicle>> vehicles_;
    os::Ref<ZVVehicle> currentVehicle_;
    std::string vehicleCardNibName_;
    std::weak_ptr<ZVVehicleCarouselDelegate> delegate_;
    bool postNotifications_ = true;
    os::Ref<ZCActivityView> activityView_;
    os::Ref<ZCCarouselView> vehicleCarousel_;
    os::Weak<ZVVehicleCardView> vehicleCard_;
    os::Weak<os::Label> vehicleIndexLabel_;
    os::Ref<ZVVehicleCardView> sizingCard_;
    os::Size imageSize_;
};
