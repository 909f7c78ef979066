/*
 * Shows three fixed rows for the publication states and turns taps into add or remove requests.
 * Row numbers are mapped to texts and facets by two parallel switches, and a row's selected look
 * is computed from the finder result each time its cell is built. A tap does not change the result
 * here: it flips the cell and passes the facet to the delegate.
 */
#include "app/finder/phone/ZVYearFacetTableViewController.h"

#include "app/finder/phone/ZVFacetCell.h"
#include "os/ui/AlertView.h"
#include "os/ui/Label.h"
#include "os/ui/Nib.h"
#include "os/ui/Storyboard.h"

void ZVYearFacetTableViewController::registerScene(const std::string& storyboard) {
    os::Storyboard::registerScene(storyboard, "YearDrawer",
        {.controller = []() -> os::Ref<os::ViewController> { return os::make<ZVYearFacetTableViewController>(); },
         .view = [](os::ViewController& vc) {
             auto& c = static_cast<ZVYearFacetTableViewController&>(vc);
             auto root = c.makeRootView(os::Rect(0, 0, 264, 400));
             root->setBackgroundColor(os::Color::fromHex(0x222222));
             c.setView(root);
             c.facetTableView = os::make<os::TableView>(root->bounds());
             c.facetTableView->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
             c.facetTableView->setBackgroundColor(os::Color::fromHex(0x222222));
             c.facetTableView->setAccessibilityLabel("Year List");
             root->addSubview(c.facetTableView);
         }});
}

// Has to list the rows in the same order as rowFacet, or a row would show one state and switch
// another. Row 2 falls to the default case.
std::string ZVYearFacetTableViewController::rowText(long row) {
    switch (row) {
        case 0: return "New Vehicles";
        case 1: return "Certified Pre-Owned";
        default: return "Used Vehicles";
    }
}

os::Ref<ZHFacet> ZVYearFacetTableViewController::rowFacet(long row) {
    switch (row) {
        case 0: return ZHFacet::newCarOnlyFacet();
        case 1: return ZHFacet::cpoCarOnlyFacet();
        default: return ZHFacet::usedCarOnlyFacet();
    }
}

// The aliasing pointers share ownership with me while pointing at the base subobjects, so no
// second owner count arises.
void ZVYearFacetTableViewController::viewDidLoad() {
    ZHAvailableFacetsController::viewDidLoad();
    if (!facetTableView) return;
    auto me = self<ZVYearFacetTableViewController>();
    facetTableView->setDataSource(std::shared_ptr<os::TableViewDataSource>(me, static_cast<os::TableViewDataSource*>(this)));
    facetTableView->setDelegate(std::shared_ptr<os::TableViewDelegate>(me, static_cast<os::TableViewDelegate*>(this)));
    facetTableView->setSeparatorColor(os::Color::fromHex(0x555555));
}

void ZVYearFacetTableViewController::reload() {
    if (facetTableView) facetTableView->reloadData();
}

os::Ref<os::TableViewCell> ZVYearFacetTableViewController::tableViewCellForRowAtIndexPath(os::TableView& table,
                                                                                         const os::IndexPath& path) {
    auto cell = os::cast<ZVFacetCell>(table.dequeueReusableCellWithIdentifier(ZVFacetFeatureCell::kIdentifier));
    // Tries three sources in turn: a reused cell, the nib, then a cell built in code, so the code
    // below always has a cell to fill.
    if (!cell)
        if (auto nib = os::Nib::nibWithName(ZVFacetFeatureCell::kNibName)) cell = nib->instantiateFirst<ZVFacetCell>(shared_from_this());
    if (!cell) cell = os::make<ZVFacetFeatureCell>();
    auto facet = rowFacet(path.row);
    cell->setCellType(1);
    cell->configure();
    cell->setUserInteractionEnabled(true);
    if (cell->facetLabel()) {
        cell->facetLabel()->setTextColor(os::Color::white());
        cell->facetLabel()->setText(rowText(path.row));
        cell->facetLabel()->setHidden(false);
    }
    cell->setAccessibilityLabel(rowText(path.row));
    // Set on each pass, since a reused cell may carry another row's state. Without a finder result
    // the row shows as unselected.
    cell->setSelectionState(finderResult_ && ZHFacetListContains(finderResult_->selectedFacets(), *facet));
    return cell;
}

// A tap on a held facet asks for its removal, on another for its addition. When removal is
// refused, the alert is shown and neither the cell nor the delegate is touched.
void ZVYearFacetTableViewController::tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) {
    auto facet = rowFacet(path.row);
    bool held = finderResult_ && ZHFacetListContains(finderResult_->selectedFacets(), *facet);
    if (held && !finderResult_->canRemoveFacet(*facet)) {
        alert_ = os::make<os::AlertView>(std::string(kYearRequiredTitle), std::string(kYearRequiredMessage), nullptr,
                                         std::string("OK"), std::vector<std::string>{});
        alert_->show();
        return;
    }
    // The table may have no cell for this row, hence the check; the delegate is told either way.
    if (auto cell = os::cast<ZVFacetCell>(table.cellForRowAtIndexPath(path))) cell->setSelectionState(!held);
    // Exactly one of the last two arguments is non-null: the facet to add when it was not held, or
    // the one to remove when it was.
    if (auto d = delegate()) d->availableFacetsControllerFacetAddedRemoved(*this, held ? nullptr : facet, held ? facet : nullptr);
}
