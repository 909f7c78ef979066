#pragma once
// Cars for sale near the shopper for one vehicle: owns the inventory query, hands it to the
// embedded results list, shows the vehicle and the count of results within the search radius,
// and opens the filter sheet, whose hand-back it runs. The presenting screen sets the vehicle,
// the title and optionally preset filters and a preset count before the view loads.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/listings/ZVInventoryDelegate.h"
#include "app/listings/ZVInventoryFilterDelegate.h"
#include "app/vehicles/listings/ZVInventoryPresetHolder.h"
#include "app/vehicles/catalogue/ZVVehicleHolder.h"
#include "os/ui/ViewController.h"

namespace os {
class Button;
class Label;
}

class ZVInventoryListViewController;
class ZVInventoryQuery;
class ZVVehicle;

class ZVVehicleInventoryViewController : public os::ViewController,
                                         public ZVInventoryDelegate,
                                         public ZVInventoryFilterDelegate,
                                         public ZVVehicleHolder,
                                         public ZVInventoryPresetHolder {
public:
    using Filters = ZVInventoryPresetHolder::Filters;

    static constexpr const char* kStoryboard = "iPhone_Flexible";
    static constexpr const char* kSceneIdentifier = "VehicleInventoryViewController";
    static constexpr const char* kListSegue = "InventoryListEmbedSegue";
    // The scene: header with headline, count line and filter button, the embedded list, the ad.
    static void registerScene();

    ZVVehicleInventoryViewController();

    const os::Ref<ZVVehicle>& vehicle() const { return vehicle_; }
    void setVehicle(os::Ref<ZVVehicle> v) override { vehicle_ = std::move(v); }
    const os::Ref<ZVInventoryListViewController>& inventoryTableViewController() const { return list_; }
    const std::optional<Filters>& preselectedFilters() const { return preselectedFilters_; }
    void setPreselectedFilters(std::optional<Filters> f) override { preselectedFilters_ = std::move(f); }
    long preselectedCount() const { return preselectedCount_; }
    void setPreselectedCount(long n) override { preselectedCount_ = n; }
    const FilterNames& availableFilters() const { return availableFilters_; }
    const os::Ref<ZVInventoryQuery>& inventoryQuery() const { return inventoryQuery_; }

    os::Ref<os::Label> searchLabel() const { return searchLabel_.lock(); }
    void setSearchLabel(const os::Ref<os::Label>& v) { searchLabel_ = v; }
    os::Ref<os::Label> resultCountLabel() const { return resultCountLabel_.lock(); }
    void setResultCountLabel(const os::Ref<os::Label>& v) { resultCountLabel_ = v; }
    os::Ref<os::View> headerView() const { return headerView_.lock(); }
    void setHeaderView(const os::Ref<os::View>& v) { headerView_ = v; }
    os::Ref<os::Button> filterButton() const { return filterButton_.lock(); }
    void setFilterButton(const os::Ref<os::Button>& v) { filterButton_ = v; }
    // The banner ad at the bottom; only its height is read.
    os::Ref<os::View> adView() const { return adView_.lock(); }
    void setAdView(const os::Ref<os::View>& v) { adView_ = v; }

    void prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender& sender) override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void syncUI();
    void setupInventoryQuery();
    void setupInventoryTableViewController();
    void filterButtonTapped();
    unsigned supportedInterfaceOrientations() const override;
    bool shouldAutorotate() const override { return false; }

    // ZVInventoryDelegate
    std::string pageNameSuffix() const override { return pageNameSuffix_; }
    void setPageNameSuffix(std::string suffix) override { pageNameSuffix_ = std::move(suffix); }
    void updateResultCountLabel(long count) override;
    bool respondsToUpdateFilters() const override { return true; }
    void updateFilters(const FilterNames& filters) override { availableFilters_ = filters; }

    // ZVInventoryFilterDelegate
    void applyFiltersWithInventoryQuery(const os::Ref<ZVInventoryQuery>& query) override;
    void clearFilters() override;

    std::string className() const override { return "ZVVehicleInventoryViewController"; }

private:
    os::Ref<ZVVehicle> vehicle_;
    os::Ref<ZVInventoryListViewController> list_;
    std::string pageNameSuffix_;
    std::optional<Filters> preselectedFilters_;
    long preselectedCount_ = -1;
    FilterNames availableFilters_;
    os::Ref<ZVInventoryQuery> inventoryQuery_;
    os::Weak<os::Label> searchLabel_;
    os::Weak<os::Label> resultCountLabel_;
    os::Weak<os::View> headerView_;
    os::Weak<os::Button> filterButton_;
    os::Weak<os::View> adView_;
};
