/*
 * Declares a view controller that can serve as data source and delegate of its own table as well
 * as delegate of the alerts, text fields and group headers. The table has one section for each
 * entry of filterGroups_, in the same order. Working choices sit in selectedFilters_ and
 * selectedSorting_, apart from the query in inventoryQuery_. Controls and the delegate are held
 * weakly, while the groups, the query and the services are held by owning references. The inline
 * setters only store their argument, so a new value does not change the screen by itself.
 */
#pragma once
// The filter sheet of the cars-for-sale screen: sort and facet groups that open and close, the
// ZIP code, the search radius, price and mileage ranges and the guaranteed-price switch. It edits
// the presenter's query: choices are written on Apply; ZIP code and radius are stored at once.
// Scenes "NewFilterNavigationController" (new cars: no sort and no ranges) and
// "UsedFilterNavigationController" of "iPhone_Flexible".
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/listings/ZVInventoryDelegate.h"
#include "app/listings/ZVInventoryFilterDelegate.h"
#include "app/listings/filter/ZVFilterGroup.h"
#include "app/listings/filter/ZVInventoryFilterHeaderDelegate.h"
#include "os/ui/AlertView.h"
#include "os/ui/TableView.h"
#include "os/ui/TextFieldDelegate.h"
#include "os/ui/ViewController.h"

namespace os {
// Names are enough here and in the global list below, because this header refers to these types
// only through smart pointers and references. Code that calls into them has to include their own
// headers.
class Button;
class Label;
class RangeSlider;
class Slider;
class Switch;
class TextField;
}  // namespace os

class ZCTrackingName;
class ZCTrackingService;
class ZVInventoryQuery;
class ZVLogSliderService;
class ZVVehicle;

class ZVInventoryFilterViewController : public os::ViewController,
                                        public os::TableViewDataSource,
                                        public os::TableViewDelegate,
                                        public os::AlertViewDelegate,
                                        public os::TextFieldDelegate,
                                        public ZVInventoryFilterHeaderDelegate {
public:
    using Filters = std::map<std::string, std::vector<std::string>>;
    // The facets of the results, keys in the order the reply gave them.
    using AvailableFilters = ZVInventoryDelegate::FilterNames;

    // The sheet is found by these strings, so registerScenes() and the code that opens a scene
    // have to agree on them.
    static constexpr const char* kStoryboard = "iPhone_Flexible";
    static constexpr const char* kNewScene = "NewFilterNavigationController";
    static constexpr const char* kUsedScene = "UsedFilterNavigationController";
    static constexpr const char* kDealAnchorOnlyKey = "showDealAnchorOnly";
    // The sort codes of the sort group's rows, in row order: mileage, price, distance.
    static constexpr std::uint32_t kSortCodes[3] = {8, 2, 7};
    // Both scenes and the header nibs.
    static void registerScenes();

    ZVInventoryFilterViewController();
    ~ZVInventoryFilterViewController() override;

    // ---- Outlets ----
    os::Ref<os::TableView> tableView() const { return tableView_.lock(); }
    // The outlets are stored weakly, so a setter does not keep its control alive: the control
    // needs another owner, normally its superview. A getter gives null before the outlet is set
    // and again once the control is gone, so lock once, test the result and use that.
    void setTableView(const os::Ref<os::TableView>& v) { tableView_ = v; }
    os::Ref<os::TextField> zipCodeTextField() const { return zipCodeTextField_.lock(); }
    void setZipCodeTextField(const os::Ref<os::TextField>& v) { zipCodeTextField_ = v; }
    os::Ref<os::Label> cityStateLabel() const { return cityStateLabel_.lock(); }
    void setCityStateLabel(const os::Ref<os::Label>& v) { cityStateLabel_ = v; }
    os::Ref<os::Label> rangeLabel() const { return rangeLabel_.lock(); }
    void setRangeLabel(const os::Ref<os::Label>& v) { rangeLabel_ = v; }
    os::Ref<os::Slider> rangeSlider() const { return rangeSlider_.lock(); }
    void setRangeSlider(const os::Ref<os::Slider>& v) { rangeSlider_ = v; }
    os::Ref<os::Label> priceRangeLabel() const { return priceRangeLabel_.lock(); }
    void setPriceRangeLabel(const os::Ref<os::Label>& v) { priceRangeLabel_ = v; }
    os::Ref<os::RangeSlider> priceRangeSlider() const { return priceRangeSlider_.lock(); }
    void setPriceRangeSlider(const os::Ref<os::RangeSlider>& v) { priceRangeSlider_ = v; }
    os::Ref<os::Label> minimumPriceLabel() const { return minimumPriceLabel_.lock(); }
    void setMinimumPriceLabel(const os::Ref<os::Label>& v) { minimumPriceLabel_ = v; }
    os::Ref<os::Label> maximumPriceLabel() const { return maximumPriceLabel_.lock(); }
    void setMaximumPriceLabel(const os::Ref<os::Label>& v) { maximumPriceLabel_ = v; }
    os::Ref<os::Label> mileageRangeLabel() const { return mileageRangeLabel_.lock(); }
    void setMileageRangeLabel(const os::Ref<os::Label>& v) { mileageRangeLabel_ = v; }
    os::Ref<os::RangeSlider> mileageRangeSlider() const { return mileageRangeSlider_.lock(); }
    void setMileageRangeSlider(const os::Ref<os::RangeSlider>& v) { mileageRangeSlider_ = v; }
    os::Ref<os::Label> minimumMileageLabel() const { return minimumMileageLabel_.lock(); }
    void setMinimumMileageLabel(const os::Ref<os::Label>& v) { minimumMileageLabel_ = v; }
    os::Ref<os::Label> maximumMileageLabel() const { return maximumMileageLabel_.lock(); }
    void setMaximumMileageLabel(const os::Ref<os::Label>& v) { maximumMileageLabel_ = v; }
    os::Ref<os::Switch> dealAnchorSwitch() const { return dealAnchorSwitch_.lock(); }
    void setDealAnchorSwitch(const os::Ref<os::Switch>& v) { dealAnchorSwitch_ = v; }
    os::Ref<os::Button> applyFiltersButton() const { return applyFiltersButton_.lock(); }
    void setApplyFiltersButton(const os::Ref<os::Button>& v) { applyFiltersButton_ = v; }
    os::Ref<os::View> footerView() const { return footerView_.lock(); }
    void setFooterView(const os::Ref<os::View>& v) { footerView_ = v; }

    // ---- State ----
    std::string pageName() const;
    // Gives the live list, not a copy. An index into it is a section number of the table, and
    // iterators taken from it do not survive a rebuild of the groups.
    const std::vector<os::Ref<ZVFilterGroup>>& filterGroups() const { return filterGroups_; }
    bool showSort() const;
    const AvailableFilters& availableFilters() const { return availableFilters_; }
    // Only stores the facets: no groups are built and no table is reloaded here, so facets that
    // arrive once the groups exist need a rebuild to be seen.
    void setAvailableFilters(AvailableFilters f) { availableFilters_ = std::move(f); }
    const os::Ref<ZVInventoryQuery>& inventoryQuery() const { return inventoryQuery_; }
    // Shares the query with the caller and does not copy it, so a change made through either
    // reference is seen by both.
    void setInventoryQuery(os::Ref<ZVInventoryQuery> q) { inventoryQuery_ = std::move(q); }
    // This is a std::map, so walking it gives the keys sorted, not in the order of the reply: keys
    // stored as "b", then "a" come back as "a", "b". Take the display order from
    // availableFilters().
    const Filters& selectedFilters() const { return selectedFilters_; }
    std::uint32_t selectedSorting() const { return selectedSorting_; }
    const std::vector<std::string>& excludedFilters() const { return excludedFilters_; }
    std::vector<std::string> filtersAllowingMultipleSelection() const;
    std::shared_ptr<ZVInventoryFilterDelegate> delegate() const { return delegate_.lock(); }
    // Held weakly, so the caller has to keep the delegate alive. Once it is gone, delegate()
    // returns null.
    void setDelegate(const std::shared_ptr<ZVInventoryFilterDelegate>& d) { delegate_ = d; }
    const std::string& zipCodeErrorTitle() const { return zipCodeErrorTitle_; }
    const std::string& zipCodeErrorMessage() const { return zipCodeErrorMessage_; }
    const os::Ref<ZVLogSliderService>& rangeSliderService() const { return rangeSliderService_; }
    os::Ref<ZCTrackingService> trackingService();

    // Reuse identifiers have to match the names under which the headers and cells are registered,
    // since a dequeue by any other name finds no prototype.
    static constexpr const char* kFilterHeaderIdentifier = "FilterHeaderView";
    static constexpr const char* kFilterExpandedHeaderIdentifier = "FilterExpandedHeaderView";
    static constexpr const char* kFilterCellIdentifier = "FilterTableViewCell";
    static constexpr const char* kColorCellIdentifier = "ColorTableViewCell";

    // ---- View life cycle ----
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // As in UIKit, this can run many times while the screen is up, so work done here has to give
    // the same result when repeated.
    void viewDidLayoutSubviews() override;

    // ---- Table ----
    long numberOfSectionsInTableView(os::TableView&) override { return static_cast<long>(filterGroups_.size()); }
    // The section counts from 0 to filterGroups_.size() - 1; four groups, for instance, give
    // sections 0 to 3.
    long tableViewNumberOfRowsInSection(os::TableView&, long section) override;
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    os::Ref<os::View> tableViewViewForHeaderInSection(os::TableView& table, long section) override;
    // Both arguments are ignored, so a header keeps its height whether its group is open or
    // closed. Five groups take 5 * 48 = 240 points for their headers alone.
    std::optional<double> tableViewHeightForHeaderInSection(os::TableView&, long) override { return 48.0; }
    // The table reports deselection and selection as separate calls, so a change to how choices
    // are kept has to cover both methods.
    void tableViewDidDeselectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    void tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    void changeExpansionAtSection(long section) override;

    // ---- Location ----
    void setupKeyboardAccessoryView();
    void dismissKeyboard();
    void validateAndUpdateRegion(const std::string& text);
    void showInvalidZipAlert();
    void showLocationServiceAccessAlert();
    // As in UIKit, this is asked before the edit, while the field still holds the old text. The
    // text to judge has to be put together from the range and the replacement: "9021" with an
    // empty range at position 4 and the replacement "0" would become "90210". The result says
    // whether the edit goes through.
    bool textFieldShouldChangeCharactersInRange(os::TextField&, os::TextRange range, const std::string& replacement) override;
    void textFieldDidBeginEditing(os::TextField& field) override;
    // Return ends ZIP entry as the bar's "Done" does.
    bool textFieldShouldReturn(os::TextField& field) override;

    // ---- Actions ----
    void resetFilters();
    void cancel();
    void applyFilters();
    void rangeSliderChanged();
    void priceRangeSliderChanged();
    void mileageSliderChanged();
    void dealAnchorOnlySwitchChanged();

    unsigned supportedInterfaceOrientations() const override;
    // Keeps the sheet from turning with the device; supportedInterfaceOrientations() still tells
    // which orientations it may be shown in.
    bool shouldAutorotate() const override { return false; }

    // ---- Tracking ----
    os::Ref<ZVVehicle> vehicleFromQuery() const;
    void trackScreen();
    void trackAppliedFilters();
    void trackClearFilters();
    void trackCancelFilters();

    std::string className() const override { return "ZVInventoryFilterViewController"; }

private:
    void takeChoicesFromQuery();
    void buildGroups();
    void fillControls();
    void appendFacetGroup(const std::string& key, const std::vector<std::string>& values);
    void writePriceLabel();
    void writeMileageLabel();
    // The comparison form of a facet value: a colour's name, else the value itself.
    static std::string comparisonForm(const std::string& key, const std::string& value);
    // A section number alone does not tell whether it is the sort group, because the new-car scene
    // has none. Ask here before reading a row as an index into kSortCodes.
    bool isSortGroup(long section) const;
    // Returns an owning reference, so the group stays valid for the caller even if filterGroups_
    // is rebuilt in the meantime.
    os::Ref<ZVFilterGroup> groupAt(long section) const;
    // An empty optional means that there are no extra parameters at all, which callers can tell
    // apart from an empty dictionary.
    void track(const ZCTrackingName& eventType, std::optional<os::Dictionary> extra, const os::Ref<ZVVehicle>& vehicle);

    std::weak_ptr<os::TableView> tableView_;
    std::weak_ptr<os::TextField> zipCodeTextField_;
    std::weak_ptr<os::Label> cityStateLabel_;
    std::weak_ptr<os::Label> rangeLabel_;
    std::weak_ptr<os::Slider> rangeSlider_;
    std::weak_ptr<os::Label> priceRangeLabel_;
    std::weak_ptr<os::RangeSlider> priceRangeSlider_;
    std::weak_ptr<os::Label> minimumPriceLabel_, maximumPriceLabel_;
    std::weak_ptr<os::Label> mileageRangeLabel_;
    std::weak_ptr<os::RangeSlider> mileageRangeSlider_;
    std::weak_ptr<os::Label> minimumMileageLabel_, maximumMileageLabel_;
    std::weak_ptr<os::Switch> dealAnchorSwitch_;
    std::weak_ptr<os::Button> applyFiltersButton_;
    std::weak_ptr<os::View> footerView_;

    // The table's section count is read straight from this vector, so after a group is added or
    // removed the table has to be reloaded before it works with section numbers again.
    std::vector<os::Ref<ZVFilterGroup>> filterGroups_;
    AvailableFilters availableFilters_;
    os::Ref<ZVInventoryQuery> inventoryQuery_;
    Filters selectedFilters_;
    // Zero is none of the codes in kSortCodes (8, 2, 7), so with this starting value no sort row
    // matches.
    std::uint32_t selectedSorting_ = 0;
    // There is no setter, and both scenes start with the same two keys.
    std::vector<std::string> excludedFilters_{"styleId", "submodel"};
    std::weak_ptr<ZVInventoryFilterDelegate> delegate_;
    // Title and message are kept together here; the message names five digits, so it has to change
    // along with the ZIP check if that rule ever does.
    std::string zipCodeErrorTitle_ = "ZIP Code Required";
    std::string zipCodeErrorMessage_ = "Please enter a valid 5-digit ZIP code.";
    os::Ref<ZVLogSliderService> rangeSliderService_;
    os::Ref<ZCTrackingService> trackingService_;
};
