/*
 * Ties one phone screen to the controllers around it: the class owns references to them and is
 * also the delegate they report to. Vehicles come in through setters that only store them; the
 * views and child controllers come from the interface file. Choices made by the shopper arrive
 * through the overridden delegate calls, and price work waits on a single timer so that quick
 * changes can be grouped. New, used and certified headers are held side by side, with a further
 * reference for the current one. Set the vehicles before the view loads.
 */
#pragma once
// The phone screen that prices one style of the shopper's vehicle: the options build of a new car,
// the appraisal of a used one, or the certified price and benefits. It coordinates the vehicle
// carousel and style picker, the three-price header (pinned while the table scrolls), the ZIP
// strip, the two table controllers and the tooltips, and reprices after a change once the
// shopper has paused for half a second.

#include <string>
#include <vector>

#include "app/pricing/screens/table/ZVNewAndUsedTableDelegate.h"
#include "app/selection/ZVStylePickerDelegate.h"
#include "app/selection/ZVVehicleCarouselDelegate.h"
#include "app/vehicles/catalogue/ZVVehicleContentController.h"
#include "app/pricing/screens/zip/ZVZipViewDelegate.h"
#include "app/widgets/bars/ZCKeyboardToolbarDelegate.h"
#include "os/ui/ScrollViewDelegate.h"
#include "os/ui/ViewController.h"

// Forward declarations are enough for classes held through os::Ref or passed by reference; the
// delegate interfaces are included in full above because a base class must be a complete type.
class ZCCarouselView;
class ZCKeyboardToolbarController;
class ZCTrackingName;
class ZCTrackingService;
class ZVCPOTableController;
class ZVNewAndUsedTableController;
class ZVPriceSummaryController;
class ZVStyle;
class ZVStylePickerController;
class ZVStyleView;
class ZVToolTipController;
class ZVVehicleCarouselController;
class ZVZipView;
class ZVZipViewController;
namespace os {
class ActivityIndicatorView;
class Button;
class ImageView;
class TableView;
class TableViewCell;
class Timer;
class Toolbar;
}  // namespace os

// Each delegate base is its own subobject, so a pointer to this screen converted to one of them
// can hold a different address; let the compiler convert it and never go through void*.
class ZVPricingController : public os::ViewController,
                            public ZVVehicleContentController,
                            public ZVVehicleCarouselDelegate,
                            public ZVStylePickerDelegate,
                            public ZVZipViewDelegate,
                            public ZCKeyboardToolbarDelegate,
                            public ZVNewAndUsedTableDelegate,
                            public os::ScrollViewDelegate {
public:
    static constexpr const char* kNibName = "ZVPricingController";
    // In seconds. With changes at 0.0 s and 0.3 s, the half-second pause is first complete at 0.8
    // s, so new prices are due then and not at 0.5 s.
    static constexpr double kPricingUpdateDelay = 0.5;
    static constexpr const char* kGRPTitle = "Going Rate Price\u00AE";
    // The pieces of a long text are joined with nothing added, so each one but the last ends in
    // its own space; drop it and the words at the break run together.
    static constexpr const char* kGRPBody =
        "Zemvale analysts look at the market, examine what other cars have sold for, consider the popularity of the "
        "car within your region and set the GRP price. It is the average amount that other buyers in your area are "
        "paying for the car. Usually, GRP is less than sticker price but more than invoice price. Because it's an "
        "average, some people will pay much less than GRP and others will pay more. But by looking at GRP, you can "
        "get a rough idea how popular the car is and what you should expect to pay for it.";
    static constexpr const char* kTradeInTitle = "Trade-In";
    static constexpr const char* kTradeInBody =
        "This price reflects the amount you can expect to receive for your used vehicle from a dealer.";
    static constexpr const char* kPrivatePartyTitle = "Private Party";
    static constexpr const char* kPrivatePartyBody =
        "This price reflects the amount customers are paying a private seller -- or how much you could expect to "
        "receive if you sell this vehicle to a private buyer.";
    static constexpr const char* kDealerRetailTitle = "Dealer Retail";
    static constexpr const char* kDealerRetailBody =
        "This is what other customers have paid for similar cars in your area.  Dealer retail will usually be higher "
        "than private party prices and much higher than trade-in prices.";

    // The screen built from the interface file of that name (registered on first use).
    explicit ZVPricingController(std::string nibName = kNibName);
    // Keep this out of line: the os::Ref members point at classes that are only declared here, and
    // releasing them may need the complete types.
    ~ZVPricingController() override;
    // The interface file "ZVPricingController" (kept when already registered).
    static void registerNib();

    const std::string& nibName() const { return nibName_; }

    // ---- Vehicles, set before the view loads ----
    const os::Ref<ZVVehicle>& currentVehicle() const { return currentVehicle_; }
    // Stores the reference and nothing more: no redraw, no repricing, no check that the vehicle is
    // in vehicles_. On a loaded screen this call alone leaves the display as it was.
    void setCurrentVehicle(const os::Ref<ZVVehicle>& vehicle) override { currentVehicle_ = vehicle; }
    const std::vector<os::Ref<ZVVehicle>>& vehicles() const { return vehicles_; }
    // Taken by value and moved in, so a caller that is done with its list can pass it with
    // std::move and avoid a copy. currentVehicle_ stays as it is, even if the new list does not
    // contain it.
    void setVehicles(std::vector<os::Ref<ZVVehicle>> vehicles) override { vehicles_ = std::move(vehicles); }
    const os::Ref<ZCTrackingService>& trackingService();
    void setTrackingService(os::Ref<ZCTrackingService> service) { trackingService_ = std::move(service); }

    // ---- What the interface file supplies ----
    const os::Ref<os::ActivityIndicatorView>& activityIndicator() const { return activityIndicator_; }
    // The getters in this group return a reference to the member itself: a caller that keeps it
    // sees later reassignments, and it dangles once the screen is gone. Copy the os::Ref to hold
    // on to the object.
    const os::Ref<ZCCarouselView>& vehicleCarousel() const { return vehicleCarousel_; }
    const os::Ref<os::View>& headerView() const { return headerView_; }
    const os::Ref<os::TableView>& table() const { return table_; }
    const os::Ref<ZVZipView>& zipView() const { return zipView_; }
    const os::Ref<ZVStyleView>& styleView() const { return styleView_; }
    const os::Ref<os::ImageView>& styleShadow() const { return styleShadow_; }
    const os::Ref<ZVVehicleCarouselController>& vehicleCarouselController() const { return vehicleCarouselController_; }
    const os::Ref<ZVStylePickerController>& stylePickerController() const { return stylePickerController_; }
    const os::Ref<ZVPriceSummaryController>& priceNewSummaryController() const { return priceNewSummaryController_; }
    const os::Ref<ZVPriceSummaryController>& usedPriceSummaryController() const { return usedPriceSummaryController_; }
    const os::Ref<ZVPriceSummaryController>& cpoPriceSummaryController() const { return cpoPriceSummaryController_; }
    // A stored choice, whereas priceSummaryControllerForCurrentVehicle() works from the vehicle.
    // Since setCurrentVehicle() does not touch this member, the two can disagree until it is
    // reassigned.
    const os::Ref<ZVPriceSummaryController>& currentPriceSummaryController() const { return currentPriceSummaryController_; }
    const os::Ref<ZVCPOTableController>& cpoTableController() const { return cpoTableController_; }
    const os::Ref<ZVNewAndUsedTableController>& usedAndNewTableController() const { return usedAndNewTableController_; }
    const os::Ref<ZCKeyboardToolbarController>& keyboardToolbarController() const { return keyboardToolbarController_; }
    const os::Ref<os::Toolbar>& keyboardToolbar() const { return keyboardToolbar_; }
    const os::Ref<ZVZipViewController>& zipController() const { return zipController_; }
    const os::Ref<ZVToolTipController>& toolTipController() const { return toolTipController_; }
    const os::Ref<os::Timer>& priceUpdateTimer() const { return priceUpdateTimer_; }

    // ---- Lifecycle ----
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    unsigned supportedInterfaceOrientations() const override;
    bool shouldAutorotate() const override { return false; }

    // ---- Carousel, style picker, ZIP strip ----
    void didChangeVehicle(const os::Ref<ZVVehicle>& vehicle) override;
    void willShowPicker() override;
    void didPickStyle(const os::Ref<ZVStyle>& style) override;
    void didUpdateZipCode() override;

    // ---- Keyboard and its toolbar ----
    void willShowKeyboardWithToolbar(const os::Rect& keyboard, const os::Ref<os::Toolbar>& toolbar) override;
    void willHideKeyboardWithToolbar(const os::Rect& keyboard, const os::Ref<os::Toolbar>& toolbar) override;
    void keyboardToolbarDonePressed(const os::Ref<os::Object>& sender = nullptr);
    void keyboardToolbarCancelPressed(const os::Ref<os::Object>& sender = nullptr);

    // ---- The new and used table ----
    void didSelectGRPCondition() override;
    // Comes with the option itself, whereas didSelectGRPCondition() has no argument, so its
    // handler must read the chosen condition from elsewhere.
    void didSelectOption(const os::Ref<ZVStyleOption>& option) override;
    void didSelectUsedOption(const os::Ref<ZVStyleOption>& option) override;
    void didTapInfoCell() override;

    // ---- The header's info buttons ----
    void grpToolTipPressed(const os::Ref<os::Object>& sender = nullptr);
    void tradeInToolTipPressed(const os::Ref<os::Object>& sender = nullptr);
    void privatePartyToolTipPressed(const os::Ref<os::Object>& sender = nullptr);
    void dealerRetailToolTipPressed(const os::Ref<os::Object>& sender = nullptr);

    // Keeps the header pinned under the top edge of the visible table.
    void scrollViewDidScroll(os::ScrollView& scrollView) override;

    // ---- Steps ----
    void updateContent();
    void updatePricing();
    void schedulePricingUpdate();
    void pricingTimerFired(os::Timer& timer);
    // The header variant of the current vehicle's publication state; none for a state other than
    // new (0), used (1) or certified (2).
    os::Ref<ZVPriceSummaryController> priceSummaryControllerForCurrentVehicle() const;
    void startActivityIndicator();
    void stopActivityIndicator();
    void ensureHeaderIsVisible();
    void trackScreen();
    void trackSwipe();
    void trackOptionSelect(const os::Ref<ZVStyleOption>& option);
    void trackStyleSelected(const os::Ref<ZVStyle>& style);
    std::string trackingPageName() const;

    std::string className() const override { return "ZVPricingController"; }

private:
    // Static, so there is no implicit screen to fill: the object to connect arrives as owner,
    // typed as os::Object, and must be cast before its own members can be reached.
    static std::vector<os::Ref<os::Object>> buildNib(const os::Ref<os::Object>& owner);
    os::Ref<ZVStyle> selectedStyle() const;
    // The mileage row of a used style, when it is on screen.
    os::Ref<os::TableViewCell> mileageCell() const;
    // Takes plain C strings, the type of the title and body constants above; those live for the
    // whole program, so their pointers stay valid however long the tip is shown.
    void showToolTip(const char* title, const char* body);
    void track(const ZCTrackingName& eventType, std::optional<os::Dictionary> params = std::nullopt);

    // Members are destroyed in reverse order of declaration: the timer reference goes first, then
    // the controllers, then the views, and the vehicles near the end. Moving a field changes that
    // order.
    std::string nibName_;
    std::vector<os::Ref<ZVVehicle>> vehicles_;
    os::Ref<ZVVehicle> currentVehicle_;
    os::Ref<ZCTrackingService> trackingService_;

    os::Ref<os::ActivityIndicatorView> activityIndicator_;
    os::Ref<ZCCarouselView> vehicleCarousel_;
    os::Ref<os::View> headerView_;
    os::Ref<os::TableView> table_;
    os::Ref<ZVZipView> zipView_;
    os::Ref<ZVStyleView> styleView_;
    os::Ref<os::ImageView> styleShadow_;
    os::Ref<os::Toolbar> keyboardToolbar_;
    std::vector<os::Ref<os::Button>> infoButtons_;
    os::Ref<ZVVehicleCarouselController> vehicleCarouselController_;
    os::Ref<ZVStylePickerController> stylePickerController_;
    os::Ref<ZVPriceSummaryController> priceNewSummaryController_, usedPriceSummaryController_,
        cpoPriceSummaryController_, currentPriceSummaryController_;
    os::Ref<ZVCPOTableController> cpoTableController_;
    os::Ref<ZVNewAndUsedTableController> usedAndNewTableController_;
    os::Ref<ZCKeyboardToolbarController> keyboardToolbarController_;
    os::Ref<ZVZipViewController> zipController_;
    os::Ref<ZVToolTipController> toolTipController_;
    // One slot for one pending wait: an earlier timer that is still running has to be ended before
    // another is stored here, or both could fire.
    os::Ref<os::Timer> priceUpdateTimer_;
    // A plain bool member gets no value by itself, so without the initializer reading it before
    // the first write would be undefined.
    bool observingTable_ = false;
};
