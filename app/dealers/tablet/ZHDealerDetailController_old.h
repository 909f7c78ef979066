#pragma once
// The tablet dealer page in its least form: the dealer's name, address, phone and rating over the
// inventory page it was opened from, whose map it asks to show the dealer with its balloon open.
#include <memory>

#include "app/finder/map/ZHDealerMapPage.h"
#include "app/research/detail/ZHStylePageController.h"

class ZVDealer;
class ZVVehicle;
namespace os {
class Label;
class SegmentedControl;
}  // namespace os

class ZHDealerDetailController_old : public ZHStylePageController {
public:
    static constexpr const char* kSceneIdentifier = "DealerDetailController";
    static void registerScene(const std::string& storyboard);

    const os::Ref<ZVDealer>& dealer() const { return dealer_; }
    void setDealer(os::Ref<ZVDealer> d) { dealer_ = std::move(d); }
    std::shared_ptr<ZHDealerMapPage> parentController() const { return parentController_.lock(); }
    void setParentController(const std::shared_ptr<ZHDealerMapPage>& p) { parentController_ = p; }
    const os::Ref<ZVVehicle>& vehicle() const { return vehicle_; }
    void setVehicle(os::Ref<ZVVehicle> v) { vehicle_ = std::move(v); }
    bool fromSavedInventory() const { return fromSavedInventory_; }
    void setFromSavedInventory(bool v);

    const os::Ref<os::Label>& nameLabel() const { return nameLabel_; }
    const os::Ref<os::SegmentedControl>& segments() const { return segments_; }
    void close();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    std::string pageNameForTracking() const override { return "model_car_inventory_ddp"; }
    std::string className() const override { return "ZHDealerDetailController_old"; }

private:
    void buildView();
    void fill();

    os::Ref<ZVDealer> dealer_;
    std::weak_ptr<ZHDealerMapPage> parentController_;
    os::Ref<ZVVehicle> vehicle_;
    bool fromSavedInventory_ = false;
    os::Ref<os::Label> nameLabel_, addressLabel_, phoneLabel_, ratingLabel_;
    os::Ref<os::SegmentedControl> segments_;
};
