/*
 * Declares a portrait screen that is its own table data source and delegate, text field delegate,
 * alert delegate and style selection delegate, so rows, typing, alert buttons and a new style
 * choice all come back to one object. The state they share is the vehicle, the dealer list with
 * its selected dealer, and the inventory counts by style and by trim. The load methods have
 * matching reply methods that take a run number, which ties an answer to the page load or price
 * run that asked for it. Outlets and state are separate: setting the vehicle does not by itself
 * change what is shown.
 */
#pragma once
// The phone's research hub for one vehicle: photo and name, trim, style and prices, a ZIP field,
// the cars for sale nearby, the nearest dealers, the review tiles and the links to every research
// screen. Scene "VehicleOverviewViewController" of "iPhone_Flexible".

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/inventory/ZVInventoryFacet.h"
#include "app/selection/ZVStyleSelectionDelegate.h"
#include "app/vehicles/listings/ZVInventoryPresetHolder.h"
#include "app/vehicles/catalogue/ZVVehicleHolder.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/dealers/ZVDealerList.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/AlertView.h"
#include "os/ui/Button.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/LayoutConstraint.h"
#include "os/ui/ScrollView.h"
#include "os/ui/TableView.h"
#include "os/ui/TextField.h"
#include "os/ui/TextFieldDelegate.h"
#include "os/ui/ViewController.h"



// There are two table views but one set of table callbacks, so an answer about rows, heights or
// taps depends on the table argument. Test it before using a row number as an index into dealers
// or inventory counts.
class ZVVehicleOverviewViewController : public os::ViewController,
                                        public ZVVehicleHolder,
                                        public ZVStyleSelectionDelegate,
                                        public os::TableViewDataSource,
                                        public os::TableViewDelegate,
                                        public os::TextFieldDelegate,
                                        public os::AlertViewDelegate {
public:
    static constexpr const char* kStoryboard = "iPhone_Flexible";
    // The scene's identifier has no ZV prefix, unlike className(), so the two strings cannot stand
    // in for each other.
    static constexpr const char* kScene = "VehicleOverviewViewController";
    static constexpr const char* kSwipeNotification = "ZV_SWIPE_NOTIFICATION";
    static constexpr const char* kZipAlertTitle = "ZIP Code Required";
    // The scene and the style selection segue; a destination scene no subsystem registered shows
    // a placeholder.
    static void registerScenes();

    ZVVehicleOverviewViewController();

    // Outlets.
    os::Ref<os::ScrollView> scrollView;
    os::Ref<os::View> contentView;
    os::Ref<os::ImageView> vehicleImage;
    os::Ref<os::Label> makeLabel, yearModelLabel;
    os::Ref<os::View> msrpPricingView, usedPricingView, priceLoadingView, estimatePricingView;
    os::Ref<os::ActivityIndicatorView> priceLoadingIndicator;
    os::Ref<os::Label> estimatedDealAnchorPriceLabel, estimatedSavingsOffMSRPLabel, averagePricePaidLabel, msrpLabel;
    os::Ref<os::Label> tradeInPriceLabel, privatePartyPriceLabel, dealerRetailPriceLabel;
    os::Ref<os::Button> trimNameButton;
    os::Ref<os::Label> styleNameLabel;
    os::Ref<os::TableView> inventoryTableView;
    os::Ref<os::Label> inventoryCountLabel;
    os::Ref<os::TextField> zipCodeTextField;
    os::Ref<os::TableView> dealerTableView;
    os::Ref<os::Button> viewInventoryButton;
    os::Ref<os::View> zemvaleReviewView, featuresAndSpecsView, consumerReviewsView, buildWithOptionsView;
    os::Ref<os::ImageView> buildWithOptionsImage;
    os::Ref<os::Label> letterGradeLabel, zemvaleReviewLabel, consumerRatingLabel, consumerReviewsLabel;
    os::Ref<os::ImageView> noConsumerReviewsImage;
    os::Ref<os::Label> cityMPGLabel, highwayMPGLabel, buildWithOptionsLabel, dealerNameLabel;
    os::Ref<os::LayoutConstraint> inventoryTableViewHeightConstraint, dealerTableViewHeightConstraint;
    // The link rows below the tiles, by segue identifier.
    std::vector<os::Ref<os::Button>> linkButtons;

    // State.
    const os::Ref<ZVVehicle>& vehicle() const { return vehicle_; }
    // Just stores the reference: it starts no load and redraws nothing. A caller that changes the
    // vehicle of a page already on screen has to see to the refresh as well.
    void setVehicle(os::Ref<ZVVehicle> vehicle) override { vehicle_ = std::move(vehicle); }
    const os::Ref<ZVDealerList>& dealers() const { return dealers_; }
    const os::Ref<ZVDealer>& selectedDealer() const { return selectedDealer_; }
    // This and the trim counts below are handed out as references to the members, so a caller that
    // needs the figures to outlast a later reload must copy them.
    const std::map<std::string, std::int64_t>& inventoryCountsByStyle() const { return inventoryCountsByStyle_; }
    const std::vector<os::Ref<ZVInventoryFacet>>& inventoryCountsByTrim() const { return inventoryCountsByTrim_; }
    std::int32_t range() const { return range_; }
    // Not const, unlike the getters above, so it cannot be called through a const reference to the
    // screen.
    os::Ref<ZCTrackingService> trackingService();
    void setTrackingService(os::Ref<ZCTrackingService> s) { trackingService_ = std::move(s); }

    // The view loads once, but viewWillAppear runs again when the user comes back from a pushed
    // screen, and viewDidLayoutSubviews can run many times. Work placed in the latter two must
    // bear repeating.
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    // The cars-for-sale screen of the three inventory segues: the vehicle, and a style's or a
    // trim row's preset filter (and the row's count).
    void prepareInventoryScreen(ZVInventoryPresetHolder& inventory, const std::string& segue,
                                const os::SegueSender& sender);
    // Runs before the destination is on screen, which is the moment to hand it the vehicle and any
    // filter.
    void prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender& sender) override;
    // Works together with shouldAutorotate: the mask names the one orientation allowed, and the
    // false below keeps the page from turning with the device.
    unsigned supportedInterfaceOrientations() const override { return os::InterfaceOrientationMaskPortrait; }
    bool shouldAutorotate() const override { return false; }

    void syncUI();
    void syncStyleAndPrices();
    // The callback brings no argument, so the new style has to be read from state and not from the
    // call.
    void styleChanged() override;
    void setupKeyboardAccessoryView();
    void dismissKeyboard();
    void validateAndUpdateRegion(const std::string& text);
    void showInvalidZipAlert();
    void showLocationServiceAccessAlert();
    // A button index has meaning only together with its alert, as the class can show one for the
    // ZIP and one for location access.
    void alertViewClickedButtonAtIndex(os::AlertView& alert, long buttonIndex) override;
    // Asked before the edit is applied: the range is the part of the present text about to be
    // replaced, and an empty replacement means a deletion. The field still holds the old text at
    // this point.
    bool textFieldShouldChangeCharactersInRange(os::TextField&, os::TextRange range, const std::string& replacement) override;
    // Return on the ZIP field confirms it as "Done" does.
    bool textFieldShouldReturn(os::TextField& field) override;
    void textFieldDidBeginEditing(os::TextField& field) override;
    void textFieldDidEndEditing(os::TextField& field) override;
    void buildWithOptionsTapped();
    void trackScreen();
    void trackSelection();
    double getTableViewHeight();
    std::string pageName() const;

    long numberOfSectionsInTableView(os::TableView& table) override;
    long tableViewNumberOfRowsInSection(os::TableView& table, long section) override;
    // The optional results here and in the two height methods let an answer be left out, which is
    // different from an empty title or a height of zero.
    std::optional<std::string> tableViewTitleForHeaderInSection(os::TableView& table, long section) override;
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    std::optional<double> tableViewHeightForHeaderInSection(os::TableView& table, long section) override;
    void tableViewWillDisplayHeaderViewForSection(os::TableView& table, os::View& view, long section) override;
    void tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    // As in UIKit, a table's delegate also hears of its scrolling, so a drag inside a table can
    // arrive here too.
    void scrollViewWillBeginDragging(os::ScrollView&) override;

    std::string className() const override { return "ZVVehicleOverviewViewController"; }

private:
    void buildView();
    void layoutPage();
    void loadPhoto();
    void loadInventoryCounts();
    // Success and facets are separate: the types allow a successful reply without facets, so test
    // the optional before reading it.
    void inventoryCountsArrived(long run, bool success, std::optional<ZVFacetDictionary> facets, std::int64_t total);
    void loadEditorialReview();
    void loadNearestDealers();
    void dealersArrived(long run, os::Ref<ZVDealerList> list);
    void fillConsumerStars();
    // The three price replies are given just the run number, not the prices. That number is what
    // tells a late reply from a current one, so it must be the value held when the request began.
    void usedPriceReply(long run);
    void estimateReply(long run);
    void grpFallbackReply(long run);
    void fadeOutPriceLoadingView();
    // The table's new height and the page below it, animated.
    void animateTableResize(const os::Ref<os::TableView>& table);
    // The inventory rows again, the table sized to them.
    void reloadInventoryTable();
    std::string cityOrZip() const;
    // Needs the screen to be owned by a shared pointer already, so it cannot be used in the
    // constructor. The result shares that ownership: a callback that captures it keeps the screen
    // alive until the callback is released.
    std::shared_ptr<ZVVehicleOverviewViewController> self() {
        return std::static_pointer_cast<ZVVehicleOverviewViewController>(shared_from_this());
    }

    os::Ref<ZVVehicle> vehicle_;
    os::Ref<ZVDealerList> dealers_;
    os::Ref<ZVDealer> selectedDealer_;
    std::map<std::string, std::int64_t> inventoryCountsByStyle_;
    std::vector<os::Ref<ZVInventoryFacet>> inventoryCountsByTrim_;
    std::int32_t range_ = 0;
    os::Ref<ZCTrackingService> trackingService_;
    // Run numbers: a reply of an older page load or price run is dropped.
    long pageRun_ = 0;
    // The last count request failed: the inventory button asks again instead of opening the list.
    bool inventoryCountFailed_ = false;
    void showInventoryCountFailed(bool failed);
    // Counted apart from pageRun_, so that a new price run does not void page replies still on
    // their way. With both at 1 and priceRun_ moved to 2, a price reply carrying 1 is stale while
    // a page reply carrying 1 still counts.
    long priceRun_ = 0;
};
