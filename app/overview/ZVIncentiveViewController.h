/*
 * Declares the incentives screen, which is its own table's data source and delegate. The vehicle
 * and the two services are set from outside first; then the scene builder fills the public view
 * fields, and viewDidLoad creates the formatters and starts the load. From then on the table
 * methods read the incentives through the vehicle's current style, so no list of incentives is
 * kept here.
 */
#pragma once
// The incentives and rebates on the vehicle's current style at the shopper's ZIP code, one
// section per group. Scene "IncentiveViewController" of "iPhone_Flexible".

#include <memory>

#include "app/pricing/ZVIncentivesRepository.h"
#include "app/pricing/screens/incentives/ZVIncentiveTableViewCell.h"
#include "app/vehicles/catalogue/ZVVehicleHolder.h"
#include "app/tracking/ZCTrackingService.h"
#include "os/text/DateFormatter.h"
#include "os/text/NumberFormatter.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/TableView.h"
#include "os/ui/ViewController.h"

// A forward declaration is enough, since this header uses the type only by reference and through
// Ref; code that reads an incentive's members needs the full header.
class ZVIncentive;

class ZVIncentiveViewController : public os::ViewController,
                                  public ZVVehicleHolder,
                                  public os::TableViewDataSource,
                                  public os::TableViewDelegate {
public:
    static constexpr const char* kPageName = "car_incentives_style_overview";
    static constexpr const char* kCellIdentifier = "IncentiveTableViewCell";
    static void registerScene();

    os::Ref<os::TableView> tableView;
    os::Ref<os::ImageView> vehicleImage;
    os::Ref<os::Label> modelNameLabel, styleNameLabel, noContentLabel;
    os::Ref<os::ActivityIndicatorView> activityIndicator;
    os::Ref<os::View> adView;

    const os::Ref<ZVVehicle>& vehicle() const { return vehicle_; }
    // Call this before the view loads, because viewDidLoad uses the vehicle for the header and for
    // the request. A later call changes what the table methods read but starts no load and no
    // redraw.
    void setVehicle(os::Ref<ZVVehicle> v) override { vehicle_ = std::move(v); }
    os::Ref<ZVIncentivesRepository> incentiveRepository();
    // A replacement repository has an effect only if it is set before viewDidLoad, where the
    // single request is made.
    void setIncentiveRepository(os::Ref<ZVIncentivesRepository> r) { incentiveRepository_ = std::move(r); }
    os::Ref<ZCTrackingService> trackingService();
    void setTrackingService(os::Ref<ZCTrackingService> s) { trackingService_ = std::move(s); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void trackScreen();
    unsigned supportedInterfaceOrientations() const override { return os::InterfaceOrientationMaskPortrait; }
    bool shouldAutorotate() const override { return false; }

    long numberOfSectionsInTableView(os::TableView&) override;
    long tableViewNumberOfRowsInSection(os::TableView&, long section) override;
    std::optional<std::string> tableViewTitleForHeaderInSection(os::TableView&, long section) override;
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    void tableViewWillDisplayHeaderViewForSection(os::TableView&, os::View& view, long section) override;
    void scrollViewWillBeginDragging(os::ScrollView&) override;

    // The detail block of one incentive (lease figures, restrictions, details or comments).
    std::string detailText(const ZVIncentive& incentive);
    // "Expires: <medium date>", or "" when the end date is missing or unreadable.
    std::string expiryText(const ZVIncentive& incentive);
    std::string className() const override { return "ZVIncentiveViewController"; }

private:
    void buildView();
    void fill(ZVIncentiveTableViewCell& cell, const os::IndexPath& path);
    os::Ref<ZVIncentive> incentiveAt(const os::IndexPath& path) const;

    os::Ref<ZVVehicle> vehicle_;
    // Taken from the table on the first height query and kept for measuring only; it is never
    // returned as a row. While it is null, rows fall back to a height of 100.
    os::Ref<ZVIncentiveTableViewCell> sizingCell_;
    // Null until viewDidLoad. dateParser_ reads the service's yyyy-MM-dd text and dateFormatter_
    // writes the date for the user.
    os::Ref<os::DateFormatter> dateFormatter_, dateParser_;
    // Formats the annual mileage as a decimal number, and like the date formatters it is null
    // until viewDidLoad.
    os::Ref<os::NumberFormatter> numberFormatter_;
    os::Ref<ZVIncentivesRepository> incentiveRepository_;
    os::Ref<ZCTrackingService> trackingService_;
};
