/*
 * Declares a drawer that is its own table's data source and delegate. The rows are constant, so
 * the table methods need no stored list; only the selected state varies, and it comes from the
 * finder result inherited from the base controller.
 */
#pragma once
// The phone's year drawer: the three publication states as a fixed list of rows that switch on
// and off, one of them always staying on.
#include <string>

#include "app/finder/tray/ZHAvailableFacetsController.h"
#include "os/ui/TableView.h"
#include "os/ui/TableViewDataSource.h"

namespace os {
class AlertView;
}

class ZVYearFacetTableViewController : public ZHAvailableFacetsController,
                                       public os::TableViewDataSource,
                                       public os::TableViewDelegate {
public:
    // Shown when a tap would switch off a state that the finder result does not allow to be
    // removed.
    static constexpr const char* kYearRequiredTitle = "Year Required";
    static constexpr const char* kYearRequiredMessage = "You must select at least one of New, Used, or Certified.";
    static void registerScene(const std::string& storyboard);
    // Row r's text and facet: New Vehicles, Certified Pre-Owned, Used Vehicles.
    static std::string rowText(long row);
    // Any row other than 0 or 1 yields the used-car facet, so callers must stay within the table's
    // three rows.
    static os::Ref<ZHFacet> rowFacet(long row);

    os::Ref<os::TableView> facetTableView;
    const os::Ref<os::AlertView>& alert() const { return alert_; }

    std::int32_t facetType() const override { return ZHFacetTypeYear; }
    void viewDidLoad() override;
    bool shouldAutorotateToInterfaceOrientation(os::InterfaceOrientation o) const override {
        return o == os::InterfaceOrientation::Portrait;
    }
    void reload() override;
    void refreshUIWithReset(bool) override { enableBackgroundView(); }

    long numberOfSectionsInTableView(os::TableView&) override { return 1; }
    // Tied to the switches in rowText and rowFacet: a fourth row would repeat the used-car entry
    // unless both gain a case.
    long tableViewNumberOfRowsInSection(os::TableView&, long) override { return 3; }
    std::optional<double> tableViewHeightForRowAtIndexPath(os::TableView&, const os::IndexPath&) override { return 50; }
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    void tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;

    std::string className() const override { return "ZVYearFacetTableViewController"; }

private:
    // Keeps the latest refusal alert alive after the tap handler returns; null before the first
    // one.
    os::Ref<os::AlertView> alert_;
};
