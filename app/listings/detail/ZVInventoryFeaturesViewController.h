/*
 * Keeps a list of section titles and a map from title to feature names, and serves a table from
 * the two. Appearing is the trigger: viewWillAppear picks between loading and updating, and
 * updating rebuilds the rows and reloads the table. The listing must therefore be set before the
 * screen appears. The repository may be replaced up to the moment loading starts.
 */
#pragma once
// The standard features and specs of one listing's style: the thirteen fixed sections
// first, then the style's other categories in the order met. The features load once per listing
// object through the features repository and are kept in the listing.
#include <map>
#include <string>
#include <vector>

#include "app/vehicles/styles/ZVFeaturesRepository.h"
#include "os/ui/TableView.h"
#include "os/ui/ViewController.h"

namespace os {
class ActivityIndicatorView;
}

class ZVVehicleInventory;

class ZVInventoryFeaturesViewController : public os::ViewController,
                                          public os::TableViewDataSource,
                                          public os::TableViewDelegate {
public:
    static constexpr const char* kStoryboard = "iPhone_Flexible";
    static constexpr const char* kSceneIdentifier = "InventoryFeaturesViewController";
    static void registerScene();
    static const std::vector<std::string>& fixedTitles();
    static const std::vector<std::string>& fixedExcludedSections();

    ZVInventoryFeaturesViewController();

    // Gives null once the view tree that owns the table is gone, so callers test the result.
    os::Ref<os::TableView> tableView() const { return tableView_.lock(); }
    void setTableView(const os::Ref<os::TableView>& v) { tableView_ = v; }
    os::Ref<os::ActivityIndicatorView> activityIndicator() const { return activityIndicator_.lock(); }
    void setActivityIndicator(const os::Ref<os::ActivityIndicatorView>& v) { activityIndicator_ = v; }

    const os::Ref<ZVVehicleInventory>& inventory() const { return inventory_; }
    // Neither loads nor redraws; the new listing is looked at on the next appearance or explicit
    // load or update.
    void setInventory(os::Ref<ZVVehicleInventory> v) { inventory_ = std::move(v); }
    const std::map<std::string, std::vector<std::string>>& inventoryFeatures() const { return inventoryFeatures_; }
    void setInventoryFeatures(std::map<std::string, std::vector<std::string>> v) { inventoryFeatures_ = std::move(v); }
    const std::vector<std::string>& titles() const { return titles_; }
    // Order here is section order, and the section count is read straight from this list, so the
    // table needs a reload after a change.
    void setTitles(std::vector<std::string> v) { titles_ = std::move(v); }
    const std::vector<std::string>& excludedSections() const { return excludedSections_; }
    // Consulted only while updating. A name added later does not take away a section that already
    // has its title in the list.
    void setExcludedSections(std::vector<std::string> v) { excludedSections_ = std::move(v); }
    os::Ref<ZVFeaturesRepository> featuresRepository();
    void setFeaturesRepository(os::Ref<ZVFeaturesRepository> r) { featuresRepository_ = std::move(r); }
    // The prototype is registered and cells are dequeued under this one text, so both sides must
    // keep getting it from here.
    std::string cellIdentifier() const { return "FeatureTableViewCell"; }

    void viewWillAppear(bool animated) override;
    void loadInventoryFeatures();
    void updateInventoryFeatures();

    long numberOfSectionsInTableView(os::TableView&) override { return static_cast<long>(titles_.size()); }
    long tableViewNumberOfRowsInSection(os::TableView&, long section) override;
    std::optional<std::string> tableViewTitleForHeaderInSection(os::TableView&, long section) override;
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    std::optional<double> tableViewHeightForHeaderInSection(os::TableView&, long) override { return 28.0; }
    os::Ref<os::View> tableViewViewForHeaderInSection(os::TableView& table, long section) override;

    std::string className() const override { return "ZVInventoryFeaturesViewController"; }

private:
    const std::vector<std::string>* entryForSection(long section) const;

    os::Weak<os::TableView> tableView_;
    os::Weak<os::ActivityIndicatorView> activityIndicator_;
    os::Ref<ZVVehicleInventory> inventory_;
    std::map<std::string, std::vector<std::string>> inventoryFeatures_;
    // The screen's own copy, which grows with the categories met; its entries are the keys used to
    // look into inventoryFeatures_.
    std::vector<std::string> titles_;
    std::vector<std::string> excludedSections_;
    os::Ref<ZVFeaturesRepository> featuresRepository_;
};
