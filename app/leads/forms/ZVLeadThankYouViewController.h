#pragma once
// The page after a price-quote lead: the dealer's name, address and distance and a button that
// calls the dealer; a page view with the lead's banner code at each appearance, a "dial" event
// after each call. Close ends the lead flow. Destination of "LeadFormThankYouSegue".
#include <string>

#include "app/core/ZVOutlet.h"
#include "os/ui/ViewController.h"

namespace os {
class Button;
class Label;
}  // namespace os

class ZCTrackingService;
class ZVVehicleInventory;

class ZVLeadThankYouViewController : public os::ViewController {
public:
    static constexpr const char* kSceneIdentifier = "LeadThankYouViewController";
    static constexpr const char* kPageName = "new_model_car_inventory_form_thank_you_vin";
    static void registerScene();

    ZVLeadThankYouViewController();

    ZV_OUTLET(os::Label, dealerNameLabel, DealerNameLabel)
    ZV_OUTLET(os::Label, addressLabel, AddressLabel)
    ZV_OUTLET(os::Label, cityStateLabel, CityStateLabel)
    ZV_OUTLET(os::Label, distanceLabel, DistanceLabel)
    ZV_OUTLET(os::Button, phoneNumberButton, PhoneNumberButton)

    const os::Ref<ZVVehicleInventory>& inventory() const { return inventory_; }
    void setInventory(os::Ref<ZVVehicleInventory> v);
    const std::string& bannerCode() const { return bannerCode_; }
    void setBannerCode(std::string v) { bannerCode_ = std::move(v); }
    os::Ref<ZCTrackingService> trackingService();
    void setTrackingService(os::Ref<ZCTrackingService> s) { trackingService_ = std::move(s); }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void callDealer();
    void close();
    virtual void trackScreen();
    virtual void trackCallDealer();
    unsigned supportedInterfaceOrientations() const override { return os::InterfaceOrientationMaskPortrait; }
    bool shouldAutorotate() const override { return false; }

    std::string className() const override { return "ZVLeadThankYouViewController"; }

private:
    void buildView();

    os::Weak<os::Label> dealerNameLabel_, addressLabel_, cityStateLabel_, distanceLabel_;
    os::Weak<os::Button> phoneNumberButton_;
    os::Ref<ZVVehicleInventory> inventory_;
    std::string bannerCode_;
    os::Ref<ZCTrackingService> trackingService_;
};
