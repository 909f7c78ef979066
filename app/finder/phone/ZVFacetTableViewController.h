#pragma once
// The make, type and features drawers of the phone facet tray: the facets of the drawer's type as
// a plain list and, in the make drawer, a second list with "All Models" and the models of the
// make last tapped. A row's look tells whether its facet is selected and still offered; a tap
// adds or removes the facet through the tray.
#include <optional>
#include <string>

#include "app/finder/tray/ZHAvailableFacetsController.h"
#include "os/ui/IndexPath.h"
#include "os/ui/TableView.h"
#include "os/ui/TableViewDataSource.h"

class ZVFacetCell;

class ZVFacetTableViewController : public ZHAvailableFacetsController, public os::TableViewDataSource, public os::TableViewDelegate {
public:
    static constexpr double kRowHeight = 50;
    static constexpr const char* kAllModels = "All Models";
    // "MakeDrawer" (with the model list), "TypeDrawer", "FeaturesDrawer" and the cell nibs.
    static void registerScenes(const std::string& storyboard);
    // The row height by facet type: 50 for Make, Type, Features, Year and Model, 0 for Price.
    static double rowHeightForFacetType(std::int32_t type);

    bool isTableHighlighted = false, isDetailsTableHighlighted = false;
    os::Ref<os::TableView> facetTableView, facetDetailTableView;
    const os::Ref<ZHFacet>& selectedMakeFacet() const { return selectedMakeFacet_; }
    const std::optional<os::IndexPath>& selectedIndex() const { return selectedIndex_; }
    const std::optional<os::IndexPath>& selectedMakeIndex() const { return selectedMakeIndex_; }

    void awakeFromNib() override {}
    void viewDidLoad() override;
    void refreshUIWithReset(bool reset) override;
    void reload() override;
    void reloadDetails() override;

    void selectMakeFacetAtIndexPath(const os::IndexPath& path);
    void selectMakeFacetDetailsAtIndexPath(const os::IndexPath& path);
    void deselectFacetMakeCells();
    void scrollToElementAnimated(const os::IndexPath& path, bool animated);
    void setCellSelectionStyleWithFacet(const os::Ref<ZVFacetCell>& cell, const ZHFacet& facet);

    long tableViewNumberOfRowsInSection(os::TableView& table, long section) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    void tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;

    std::string className() const override { return "ZVFacetTableViewController"; }

protected:
    os::Ref<ZVFacetCell> dequeueCell(os::TableView& table, const char* identifier, const char* nib);
    bool selectionHolds(const ZHFacet& facet) const;
    void connectTable(const os::Ref<os::TableView>& table);

    os::Ref<ZHFacet> selectedMakeFacet_;
    std::optional<os::IndexPath> selectedIndex_, selectedMakeIndex_;
};
