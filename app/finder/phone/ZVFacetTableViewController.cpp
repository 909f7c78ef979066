/*
 * Runs the drawers that list facets, including the list of models that opens over the list of
 * makes. Rows come from items_ and subItems_, and their look from comparing them with subSet_,
 * detailsSet_ and the facets selected in the finder result. A tap changes the look of the row at
 * once and reports the facet to the delegate; the selection itself is not changed here. The scene
 * builder creates the tables and viewDidLoad() connects them to this object. A null
 * facetDetailTableView marks a drawer without models, and the methods test for it.
 */
#include "app/finder/phone/ZVFacetTableViewController.h"

#include "app/finder/phone/ZVFacetCell.h"
#include "os/ui/Label.h"
#include "os/ui/Nib.h"
#include "os/ui/Storyboard.h"

namespace {

constexpr double kPhoneMakeDrawerWidth = 220;
constexpr double kPhoneDrawerWidth = 264;
constexpr double kPhoneDrawerHeight = 400;

os::Ref<os::TableView> makeFacetList(const os::Rect& frame, const char* label) {
    auto table = os::make<os::TableView>(frame);
    table->setBackgroundColor(os::Color::fromHex(0x222222));
    table->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    table->setAccessibilityLabel(label);
    return table;
}

// The model list starts at x 90 and is 220 - 90 = 130 points wide, leaving a strip of the make
// list visible and tappable. It is added last so that it lies on top.
void buildFacetDrawer(ZVFacetTableViewController& c, bool withModels) {
    double width = withModels ? kPhoneMakeDrawerWidth : kPhoneDrawerWidth;
    auto root = c.makeRootView(os::Rect(0, 0, width, kPhoneDrawerHeight));
    root->setBackgroundColor(os::Color::fromHex(0x222222));
    root->setClipsToBounds(false);
    c.setView(root);
    c.facetTableView = makeFacetList(root->bounds(), "Facet List");
    root->addSubview(c.facetTableView);
    if (!withModels) return;
    c.facetDetailTableView = makeFacetList(os::Rect(90, 0, width - 90, kPhoneDrawerHeight), "Model List");
    // Replaces the mask from makeFacetList(): the height follows the drawer while the width stays
    // fixed.
    c.facetDetailTableView->setAutoresizingMask(os::AutoresizingFlexibleHeight);
    c.facetDetailTableView->setBackgroundColor(os::Color::fromHex(0x2A2A2A));
    // Stays hidden until a make is tapped; a reset hides it again.
    c.facetDetailTableView->setHidden(true);
    root->addSubview(c.facetDetailTableView);
}

}  // namespace

// Three scenes share one controller class and differ in whether they get a model list. The cell
// nibs are registered first so that the tables can create their rows.
void ZVFacetTableViewController::registerScenes(const std::string& storyboard) {
    ZVFacetCell::registerNibs();
    struct Drawer { const char* scene; bool models; };
    for (auto d : {Drawer{"MakeDrawer", true}, Drawer{"TypeDrawer", false}, Drawer{"FeaturesDrawer", false}})
        os::Storyboard::registerScene(storyboard, d.scene,
                                      {.controller = []() -> os::Ref<os::ViewController> { return os::make<ZVFacetTableViewController>(); },
                                       .view = [models = d.models](os::ViewController& c) {
                                           // The cast is unchecked and relies on the controller
                                           // factory above creating this very class. The models
                                           // flag is copied into the lambda because the loop
                                           // variable is gone when the view gets built.
                                           buildFacetDrawer(static_cast<ZVFacetTableViewController&>(c), models);
                                       }});
}

// Facet types not listed here get a height of 0, so their rows take no space.
double ZVFacetTableViewController::rowHeightForFacetType(std::int32_t type) {
    switch (type) {
        case ZHFacetTypeMake:
        case ZHFacetTypeType:
        case ZHFacetTypeFeatures:
        case ZHFacetTypeYear:
        case ZHFacetTypeModel: return kRowHeight;
        default: return 0;
    }
}

// The pointers handed over share ownership with this controller while pointing at its interface
// parts, so the controller must already be held by a reference when this runs.
void ZVFacetTableViewController::connectTable(const os::Ref<os::TableView>& table) {
    if (!table) return;
    auto me = self<ZVFacetTableViewController>();
    table->setDataSource(std::shared_ptr<os::TableViewDataSource>(me, static_cast<os::TableViewDataSource*>(this)));
    table->setDelegate(std::shared_ptr<os::TableViewDelegate>(me, static_cast<os::TableViewDelegate*>(this)));
    table->setSeparatorColor(os::Color::fromHex(0x555555));
}

void ZVFacetTableViewController::viewDidLoad() {
    ZHAvailableFacetsController::viewDidLoad();
    selectedIndex_.reset();
    isTableHighlighted = true;
    isDetailsTableHighlighted = true;
    connectTable(facetTableView);
    connectTable(facetDetailTableView);
}

void ZVFacetTableViewController::reload() {
    if (facetTableView) facetTableView->reloadData();
    if (facetDetailTableView) facetDetailTableView->reloadData();
}

void ZVFacetTableViewController::reloadDetails() {
    if (facetDetailTableView) facetDetailTableView->reloadData();
}

// With reset false the lists, the browsed make and the scroll positions stay as they are.
void ZVFacetTableViewController::refreshUIWithReset(bool reset) {
    enableBackgroundView();
    if (!reset) return;
    // Cleared before the reload, since a row built while it is set would take its gradient from
    // the browsed make instead of the selection.
    selectedMakeIndex_.reset();
    reload();
    deselectFacetMakeCells();
    if (!items_.empty() && facetTableView) facetTableView->setContentOffset({0, 0});
    if (facetDetailTableView) {
        if (!subItems_.empty()) facetDetailTableView->setContentOffset({0, 0});
        facetDetailTableView->setHidden(true);
    }
}

// Without a finder result nothing counts as selected.
bool ZVFacetTableViewController::selectionHolds(const ZHFacet& facet) const {
    return finderResult_ && ZHFacetListContains(finderResult_->selectedFacets(), facet);
}

// Reaches visible rows only; the others get their look when they are built for display.
void ZVFacetTableViewController::deselectFacetMakeCells() {
    if (!facetTableView) return;
    for (auto& cell : facetTableView->visibleCells())
        if (auto c = os::cast<ZVFacetCell>(cell)) c->setHighlightState(false);
}

// Places the row 100 points, or two rows, below the top: row 5 starts at 250, so the offset
// becomes 150.
void ZVFacetTableViewController::scrollToElementAnimated(const os::IndexPath& path, bool animated) {
    if (facetTableView) facetTableView->setContentOffsetAnimated({0, path.row * kRowHeight - 100}, animated);
}

// Shows the state the facet will have after the tap, the opposite of the present one. It must
// therefore run before the delegate hears of the change, or the look would be inverted.
void ZVFacetTableViewController::setCellSelectionStyleWithFacet(const os::Ref<ZVFacetCell>& cell, const ZHFacet& facet) {
    if (cell) cell->setSelectionState(!selectionHolds(facet));
}

long ZVFacetTableViewController::tableViewNumberOfRowsInSection(os::TableView& table, long) {
    // One extra row at the top stands for the whole make: three models give four rows. Without
    // models there is no such row either.
    if (&table == facetDetailTableView.get()) return subItems_.empty() ? 0 : static_cast<long>(subItems_.size()) + 1;
    return static_cast<long>(items_.size());
}

std::optional<double> ZVFacetTableViewController::tableViewHeightForRowAtIndexPath(os::TableView& table, const os::IndexPath&) {
    return rowHeightForFacetType(&table == facetDetailTableView.get() ? ZHFacetTypeModel : facetType());
}

// Tries a recycled cell, then a new one from the nib, and last a bare cell. The bare cell has no
// label, so code using the result must check facetLabel().
os::Ref<ZVFacetCell> ZVFacetTableViewController::dequeueCell(os::TableView& table, const char* identifier, const char* nib) {
    auto cell = os::cast<ZVFacetCell>(table.dequeueReusableCellWithIdentifier(identifier));
    if (!cell)
        if (auto n = os::Nib::nibWithName(nib)) cell = n->instantiateFirst<ZVFacetCell>(shared_from_this());
    if (!cell) cell = os::make<ZVFacetCell>();
    return cell;
}

os::Ref<os::TableViewCell> ZVFacetTableViewController::tableViewCellForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) {
    // In a drawer without models the pointer is null and no table matches it, so the code below
    // handles the rows.
    if (&table == facetDetailTableView.get()) {
        // Model rows are shifted by one because row 0 holds the make: row 3 shows subItems_[2].
        os::Ref<ZHFacet> facet = path.row == 0 ? selectedMakeFacet_
                                 : path.row - 1 < static_cast<long>(subItems_.size()) ? subItems_[path.row - 1] : nullptr;
        auto cell = dequeueCell(table, ZVFacetModelCell::kIdentifier, ZVFacetModelCell::kNibName);
        cell->setSelectionStyle(os::TableViewCellSelectionStyle::None);
        cell->setCellType(1);
        if (path.row == 0) {
            cell->configure();
            if (cell->facetLabel()) cell->facetLabel()->setText(kAllModels);
            cell->setAccessibilityLabel(kAllModels);
            // Set explicitly because a recycled cell may have been locked by the facet it showed
            // before.
            cell->setUserInteractionEnabled(true);
        } else {
            cell->configureWithFacetAvailableFacetsSelectedFacets(facet, detailsSet_,
                                                                   finderResult_ ? finderResult_->selectedFacets() : ZHFacetList{});
        }
        // Row 0 depends on this call, as configure() leaves the gradient untouched; it looks
        // selected when the make as a whole is.
        cell->setSelectionState(facet && selectionHolds(*facet));
        return cell;
    }
    // A row beyond the current items gets an empty cell instead of an invalid access.
    if (path.row < 0 || path.row >= static_cast<long>(items_.size())) return os::make<ZVFacetCell>();
    auto facet = items_[path.row];
    os::Ref<ZVFacetCell> cell;
    switch (facet->facetType()) {
        case ZHFacetTypeMake: cell = dequeueCell(table, ZVFacetMakeCell::kIdentifier, ZVFacetMakeCell::kNibName); break;
        case ZHFacetTypeType: cell = dequeueCell(table, ZVFacetTypeCell::kIdentifier, ZVFacetTypeCell::kNibName); break;
        default: cell = dequeueCell(table, ZVFacetFeatureCell::kIdentifier, ZVFacetFeatureCell::kNibName); break;
    }
    cell->setCellType(1);
    cell->configureWithFacetAvailableFacetsSelectedFacets(facet, subSet_, finderResult_ ? finderResult_->selectedFacets() : ZHFacetList{});
    // In the make drawer the gradient follows the make being browsed once there is one, overriding
    // what the selection gave. With row 2 browsed, row 4 shows no gradient even if its make is
    // selected.
    if (facetDetailTableView && selectedMakeIndex_) cell->setSelectionState(selectedMakeIndex_->row == path.row);
    return cell;
}

void ZVFacetTableViewController::tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) {
    if (&table == facetDetailTableView.get()) {
        selectedIndex_ = path;
        selectMakeFacetDetailsAtIndexPath(path);
        return;
    }
    selectedIndex_ = path;
    // Stored before the delegate is called below, so rows built during that call already mark this
    // make as the browsed one.
    selectedMakeIndex_ = path;
    selectMakeFacetAtIndexPath(path);
    enableBackgroundView();
    table.setSeparatorColor(os::Color::fromHex(0x555555));
}

// Types and features are switched on or off directly. A make is not added to the selection here:
// the delegate is told that it is being browsed, and the model list opens.
void ZVFacetTableViewController::selectMakeFacetAtIndexPath(const os::IndexPath& path) {
    if (path.row < 0 || path.row >= static_cast<long>(items_.size())) return;
    auto facet = items_[path.row];
    selectedMakeFacet_ = facet;
    auto cell = facetTableView ? os::cast<ZVFacetCell>(facetTableView->cellForRowAtIndexPath(path)) : nullptr;
    auto d = delegate();
    if (facet->facetType() != ZHFacetTypeMake) {
        // Read once before the delegate is called, since the callback may change the selection. A
        // held facet is reported as removed, another one as added.
        bool held = selectionHolds(*facet);
        setCellSelectionStyleWithFacet(cell, *facet);
        if (d) d->availableFacetsControllerFacetAddedRemoved(*this, held ? nullptr : facet, held ? facet : nullptr);
        return;
    }
    // Takes the gradient off the visible rows, including the tapped one, so the tapped row has to
    // be marked after this.
    deselectFacetMakeCells();
    scrollToElementAnimated(path, true);
    if (d) d->availableFacetsControllerFacedBrowsed(*this, facet);
    if (facetDetailTableView) {
        facetDetailTableView->setHidden(false);
        facetDetailTableView->setContentOffset({0, 0});
    }
    if (cell) cell->setSelectionState(true);
}

// Row 0 toggles the whole make, checked against subSet_; the rows below toggle single models,
// checked against detailsSet_.
void ZVFacetTableViewController::selectMakeFacetDetailsAtIndexPath(const os::IndexPath& path) {
    auto cell = facetDetailTableView ? os::cast<ZVFacetCell>(facetDetailTableView->cellForRowAtIndexPath(path)) : nullptr;
    auto d = delegate();
    os::Ref<ZHFacet> facet;
    const ZHFacetList* offered = nullptr;
    if (path.row > 0) {
        if (path.row - 1 >= static_cast<long>(subItems_.size())) return;
        facet = subItems_[path.row - 1];
        offered = &detailsSet_;
    } else {
        facet = selectedMakeFacet_;
        offered = &subSet_;
    }
    if (!facet) return;
    // Tested before availability, so a selected facet can be removed even after it has stopped
    // being offered. One that is neither selected nor offered is ignored.
    if (selectionHolds(*facet)) {
        setCellSelectionStyleWithFacet(cell, *facet);
        if (d) d->availableFacetsControllerFacetAddedRemoved(*this, nullptr, facet);
    } else if (ZHFacetListContains(*offered, *facet)) {
        setCellSelectionStyleWithFacet(cell, *facet);
        if (d) d->availableFacetsControllerFacetAddedRemoved(*this, facet, nullptr);
    }
}
