/*
 * Builds and drives a side panel that lists a finder result's selected facets, one table section
 * per header name. parseSelectedFacetsByTypeShouldReload regroups the selection into a header list
 * and a map, and the row and section callbacks read from those, so it has to run after a change to
 * the selection. A tap on a row's remove button goes from the cell through its delegate to the
 * controller, which edits the finder result, regroups, animates the deletion and then tells its
 * own delegate. Clear All does the same for whole sections.
 */
#include "app/finder/phone/ZVFacetsEditViewController_iPhone.h"

#include <algorithm>

#include "app/finder/phone/ZVFacetsController_iPhone.h"
#include "os/device/ImageRegistry.h"
#include "os/gfx/Font.h"
#include "os/runtime/DispatchQueue.h"
#include "os/ui/AlertView.h"
#include "os/ui/GestureRecognizer.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/Storyboard.h"

namespace {

// Sizes the root, the bar and the table, and places the Done button: 275 - 78 = 197, which with
// its width of 70 leaves 8 at the right edge.
constexpr double kPhoneEditorWidth = 275;

// Both flexible masks make the image follow its parent's size. Add it before its siblings, since
// later subviews draw on top.
os::Ref<os::ImageView> patternBackground(const char* image, const os::Rect& frame) {
    auto view = os::make<os::ImageView>(os::ImageRegistry::imageNamed(image));
    view->setFrame(frame);
    view->setContentMode(os::ContentMode::ScaleToFill);
    view->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    return view;
}

}  // namespace

// ---- Cell ----

ZVFacetEditCell::ZVFacetEditCell(const os::Rect& frame) : os::TableViewCell(frame) { setReuseIdentifier(kIdentifier); }

// Has to run once, after os::make has finished: self() needs a shared handle, which a constructor
// does not have yet, and a second call would stack a second set of subviews.
void ZVFacetEditCell::initWithCoder() {
    auto content = contentView();
    content->setBackgroundColor(os::Color::fromHex(0x2B2B2B));
    content->addSubview(patternBackground("GradientBody_wLine.jpg", content->bounds()));
    double w = frame().size.width;
    // In a cell 275 wide the label spans 15 to 220 and the button 225 to 265. A wider cell
    // stretches the label and keeps the button's distance from the right edge.
    auto label = os::make<os::Label>(os::Rect(15, 0, w - 70, 44));
    label->setFont(os::Font::fontWithName("Helvetica-Bold", 14));
    label->setTextColor(os::Color::white());
    label->setBackgroundColor(os::Color::clear());
    label->setLineBreakMode(os::LineBreakMode::TruncateTail);
    label->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    content->addSubview(label);
    facetLabel_ = label;
    auto remove = os::make<os::Button>(os::Rect(w - 50, 2, 40, 40));
    remove->setImageForState(os::ImageRegistry::imageNamed("facet_remove.png"), os::ControlStateNormal);
    remove->setTitleForState(std::string("×"), os::ControlStateNormal);
    remove->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin);
    // The cell holds the button through its content view and the button holds this handler, so a
    // strong capture would form a cycle.
    os::Weak<ZVFacetEditCell> weak = self<ZVFacetEditCell>();
    remove->addTarget(this, [weak](const os::Ref<os::Control>&, const os::Event*) {
        if (auto c = weak.lock()) c->onFacetRemove();
    }, os::ControlEventTouchUpInside);
    content->addSubview(remove);
    facetRemoveButton_ = remove;
}

// Passes the cell, not a row number, because rows shift as others are deleted; the controller
// looks up the position at the time of the tap.
void ZVFacetEditCell::onFacetRemove() {
    if (auto d = delegate()) d->didRemoveFacetCell(*this);
}

// ---- Editor ----

void ZVFacetsEditViewController_iPhone::registerScene(const std::string& storyboard) {
    // The downcast holds because the controller closure makes exactly this type. The view closure
    // only creates the controls; viewDidLoad attaches their handlers and the table's data source.
    os::Storyboard::registerScene(storyboard, "FacetsEdit",
        {.controller = []() -> os::Ref<os::ViewController> { return os::make<ZVFacetsEditViewController_iPhone>(); },
         .view = [](os::ViewController& vc) {
             auto& c = static_cast<ZVFacetsEditViewController_iPhone&>(vc);
             auto root = c.makeRootView(os::Rect(0, 0, kPhoneEditorWidth, 460));
             root->setBackgroundColor(os::Color::fromHex(0x1E1E1E));
             root->setAccessibilityLabel("Selected Facets");
             c.setView(root);
             auto bar = os::make<os::View>(os::Rect(0, 0, kPhoneEditorWidth, 44));
             bar->setBackgroundColor(os::Color::fromHex(0xDDDDDD));
             root->addSubview(bar);
             c.clearAllFacetsButton = os::make<os::Button>(os::Rect(8, 7, 100, 30));
             c.clearAllFacetsButton->setTitleForState(std::string("Clear All"), os::ControlStateNormal);
             c.clearAllFacetsButton->setAccessibilityLabel("Clear All");
             bar->addSubview(c.clearAllFacetsButton);
             c.dismissButton = os::make<os::Button>(os::Rect(kPhoneEditorWidth - 78, 7, 70, 30));
             c.dismissButton->setTitleForState(std::string("Done"), os::ControlStateNormal);
             c.dismissButton->setTitleColorForState(os::Color::fromHex(0x004D99), os::ControlStateNormal);
             c.dismissButton->setAccessibilityLabel("Done");
             bar->addSubview(c.dismissButton);
             c.facetsTableView = os::make<ZCTableView>(os::Rect(0, 44, kPhoneEditorWidth, 416));
             // The panel's content keeps its width: the tray covers the panel's right edge.
             c.facetsTableView->setAutoresizingMask(os::AutoresizingFlexibleHeight);
             c.facetsTableView->setBackgroundColor(os::Color::fromHex(0x1E1E1E));
             c.facetsTableView->setAccessibilityLabel("Selected Facet List");
             root->addSubview(c.facetsTableView);
         }});
}

// value_or lets a Model facet without a detail name still yield a text. Detail name "A" and name
// "B" give "A B".
std::string ZVFacetsEditViewController_iPhone::rowText(const ZHFacet& facet) {
    if (facet.facetType() == ZHFacetTypeModel) return facet.detailname().value_or("") + " " + facet.name();
    return facet.extendedName();
}

// The controller holds its buttons, so their handlers capture it weakly to avoid a cycle. Null
// checks let it load with a view that lacks some controls.
void ZVFacetsEditViewController_iPhone::viewDidLoad() {
    os::ViewController::viewDidLoad();
    auto me = self<ZVFacetsEditViewController_iPhone>();
    os::Weak<ZVFacetsEditViewController_iPhone> weak = me;
    if (facetsTableView) {
        // The aliasing constructor shares ownership with me while pointing at the base subobject.
        // A shared_ptr made from this alone would start a second owner count and lead to a double
        // delete.
        facetsTableView->setDataSource(std::shared_ptr<os::TableViewDataSource>(me, static_cast<os::TableViewDataSource*>(this)));
        facetsTableView->setDelegate(std::shared_ptr<os::TableViewDelegate>(me, static_cast<os::TableViewDelegate*>(this)));
    }
    if (clearAllFacetsButton)
        clearAllFacetsButton->addTarget(this, [weak](const os::Ref<os::Control>&, const os::Event*) {
            if (auto s = weak.lock()) s->onClearAllFacetsAction();
        }, os::ControlEventTouchUpInside);
    if (dismissButton)
        dismissButton->addTarget(this, [weak](const os::Ref<os::Control>&, const os::Event*) {
            if (auto s = weak.lock()) s->onDismissFacetEditScreen();
        }, os::ControlEventTouchUpInside);
    auto swipe = os::make<os::SwipeGestureRecognizer>(
        [weak](const os::Ref<os::GestureRecognizer>&) { if (auto s = weak.lock()) s->toolbarHandleSwipeRight(); }, this);
    swipe->setDirection(os::SwipeDirectionRight);
    view()->addGestureRecognizer(swipe);
}

void ZVFacetsEditViewController_iPhone::reloadAnimated(bool) { parseSelectedFacetsByTypeShouldReload(true); }

// Year-only starts as true, so the parse just clears it on a non-year facet, and an empty
// selection counts as year-only.
void ZVFacetsEditViewController_iPhone::initializeSelectedFacetsDictionary() {
    selectedFacetsDictionary_.clear();
    selectedFacetsLookup_.clear();
    isYearOnlySearch_ = true;
}

// Groups facets by header in selection order, putting year headers in front: headers M, Y (year),
// P build up as M, then Y M, then Y M P. Pass false when the caller animates the deletion itself,
// since a reload would already bring the table to the new counts and the deletion would no longer
// match.
void ZVFacetsEditViewController_iPhone::parseSelectedFacetsByTypeShouldReload(bool reload) {
    initializeSelectedFacetsDictionary();
    if (finderResult_ && !finderResult_->selectedFacets().empty()) {
        for (const auto& facet : finderResult_->selectedFacets()) {
            if (!facet) continue;
            bool year = facet->facetType() == ZHFacetTypeYear;
            if (!year) isYearOnlySearch_ = false;
            auto header = facet->headerName();
            selectedFacetsDictionary_[header].push_back(facet);
            // The map sorts by key, so this list carries the display order, with each header once.
            // The first facet that brings a header settles its place.
            if (std::find(selectedFacetsLookup_.begin(), selectedFacetsLookup_.end(), header) == selectedFacetsLookup_.end()) {
                if (year) selectedFacetsLookup_.insert(selectedFacetsLookup_.begin(), header);
                else selectedFacetsLookup_.push_back(header);
            }
        }
        if (reload && facetsTableView) facetsTableView->reloadData();
    }
    setNewSearchButtonEnabledState(!isYearOnlySearch_);
}

// Acts on the Clear All button, despite the name. The grey is set as the normal state's title
// colour, so it has to be switched back here on enabling.
void ZVFacetsEditViewController_iPhone::setNewSearchButtonEnabledState(bool enabled) {
    if (!clearAllFacetsButton) return;
    clearAllFacetsButton->setEnabled(enabled);
    clearAllFacetsButton->setTitleColorForState(os::Color::fromHex(enabled ? 0x004D99 : 0x777777), os::ControlStateNormal);
}

// Compares with isEqual, not by pointer, and drops null entries on the way. The grouping keeps the
// old selection until the next parse.
void ZVFacetsEditViewController_iPhone::removedSelectedFacet(const os::Ref<ZHFacet>& facet) {
    if (!finderResult_ || !facet) return;
    ZHFacetList kept;
    for (const auto& f : finderResult_->selectedFacets())
        if (f && !f->isEqual(*facet)) kept.push_back(f);
    finderResult_->setSelectedFacets(kept);
}

void ZVFacetsEditViewController_iPhone::resetSelectedFacets() {
    if (finderResult_) finderResult_->resetSelected();
}

// Gives null for a position outside the current grouping. The map is read with find because
// operator[] would insert an empty group and is not available in a const method.
os::Ref<ZHFacet> ZVFacetsEditViewController_iPhone::facetForRowAtIndexPath(const os::IndexPath& path) const {
    if (path.section < 0 || path.section >= static_cast<long>(selectedFacetsLookup_.size())) return nullptr;
    auto it = selectedFacetsDictionary_.find(selectedFacetsLookup_[path.section]);
    if (it == selectedFacetsDictionary_.end() || path.row < 0 || path.row >= static_cast<long>(it->second.size())) return nullptr;
    return it->second[path.row];
}

long ZVFacetsEditViewController_iPhone::tableViewNumberOfRowsInSection(os::TableView&, long section) {
    if (section < 0 || section >= static_cast<long>(selectedFacetsLookup_.size())) return 0;
    auto it = selectedFacetsDictionary_.find(selectedFacetsLookup_[section]);
    return it == selectedFacetsDictionary_.end() ? 0 : static_cast<long>(it->second.size());
}

// The height of 25 matches tableViewHeightForHeaderInSection; change them together. A section
// outside the list gets a header without text.
os::Ref<os::View> ZVFacetsEditViewController_iPhone::tableViewViewForHeaderInSection(os::TableView& table, long section) {
    double w = table.bounds().size.width;
    auto header = os::make<os::View>(os::Rect(0, 0, w, 25));
    header->setBackgroundColor(os::Color::fromHex(0xCCCCCC));
    header->addSubview(patternBackground("GradientSubhead.jpg", header->bounds()));
    auto label = os::make<os::Label>(os::Rect(15, 0, w - 15, 25));
    label->setFont(os::Font::fontWithName("Helvetica", 12));
    label->setTextColor(os::Color::fromHex(0x666666));
    label->setBackgroundColor(os::Color::clear());
    if (section >= 0 && section < static_cast<long>(selectedFacetsLookup_.size())) label->setText(selectedFacetsLookup_[section]);
    header->addSubview(label);
    return header;
}

os::Ref<os::TableViewCell> ZVFacetsEditViewController_iPhone::tableViewCellForRowAtIndexPath(os::TableView& table,
                                                                                            const os::IndexPath& path) {
    auto cell = os::cast<ZVFacetEditCell>(table.dequeueReusableCellWithIdentifier(ZVFacetEditCell::kIdentifier));
    if (!cell) {
        cell = os::make<ZVFacetEditCell>(os::Rect(0, 0, table.bounds().size.width, 44));
        cell->initWithCoder();
    }
    cell->setDelegate(std::shared_ptr<ZVFacetEditCellDelegate>(self<ZVFacetsEditViewController_iPhone>(),
                                                                static_cast<ZVFacetEditCellDelegate*>(this)));
    // The text is set even when no facet is found, so a reused cell does not keep its former row's
    // text.
    auto facet = facetForRowAtIndexPath(path);
    auto text = facet ? rowText(*facet) : std::string();
    if (auto label = cell->facetLabel()) label->setText(text);
    cell->setAccessibilityLabel(text);
    return cell;
}

// Position, group count and facet are taken before the selection changes, because regrouping
// clears the lists they come from. A missing finder result ends in the same alert as a facet that
// may not be removed.
void ZVFacetsEditViewController_iPhone::didRemoveFacetCell(ZVFacetEditCell& cell) {
    if (!facetsTableView) return;
    auto path = facetsTableView->indexPathForCell(os::cast<os::TableViewCell>(cell.shared_from_this()));
    if (!path) return;
    auto groups = selectedFacetsLookup_.size();
    auto facet = facetForRowAtIndexPath(*path);
    if (!facet) return;
    if (!finderResult_ || !finderResult_->canRemoveFacet(*facet)) {
        alert_ = os::make<os::AlertView>(std::string("Year Required"),
                                         std::string("You must select at least one of New, Used, or Certified."), nullptr,
                                         std::string("OK"), std::vector<std::string>{});
        alert_->show();
        return;
    }
    removedSelectedFacet(facet);
    parseSelectedFacetsByTypeShouldReload(false);
    facetsTableView->beginUpdates();
    // An unchanged group count means the header still has facets, so only the row goes. With
    // groups of 1 and 2 facets, removing one from the second keeps 2 groups and deletes a row;
    // removing its other facet leaves 1 group and deletes the section.
    if (selectedFacetsLookup_.size() == groups)
        facetsTableView->deleteRowsAtIndexPaths({*path}, os::TableViewRowAnimation::Right);
    else
        facetsTableView->deleteSections({path->section}, os::TableViewRowAnimation::Right);
    facetsTableView->endUpdates();
    // The block holds the facet strongly, as the selection no longer does, and the controller
    // weakly, so a pending call does not prolong its life.
    os::Weak<ZVFacetsEditViewController_iPhone> weak = self<ZVFacetsEditViewController_iPhone>();
    os::DispatchQueue::main()->after(0.2, [weak, facet] {
        if (auto s = weak.lock()) s->notifyDidRemoveFacet(facet);
    });
}

void ZVFacetsEditViewController_iPhone::notifyDidRemoveFacet(const os::Ref<ZHFacet>& facet) {
    if (auto d = delegate()) d->facetRemoved(facet);
}

void ZVFacetsEditViewController_iPhone::onClearAllFacetsAction() {
    // The sections whose header group is gone after the reset, wherever they stand.
    auto before = selectedFacetsLookup_;
    resetSelectedFacets();
    parseSelectedFacetsByTypeShouldReload(false);
    // Indexes refer to the copied old list, the numbering the table still has when the batch
    // starts: Y M P before and Y after gives 1 and 2.
    std::vector<long> gone;
    for (std::size_t i = 0; i < before.size(); ++i)
        if (std::find(selectedFacetsLookup_.begin(), selectedFacetsLookup_.end(), before[i]) == selectedFacetsLookup_.end())
            gone.push_back(static_cast<long>(i));
    if (facetsTableView && !gone.empty()) {
        facetsTableView->beginUpdates();
        facetsTableView->deleteSections(gone, os::TableViewRowAnimation::Right);
        facetsTableView->endUpdates();
    }
    if (auto d = delegate()) d->allFacetsRemoved();
    os::Weak<ZVFacetsEditViewController_iPhone> weak = self<ZVFacetsEditViewController_iPhone>();
    os::DispatchQueue::main()->after(0.5, [weak] {
        if (auto s = weak.lock()) s->dismissFacetsEditScene();
    });
}

// Done, a right swipe and Clear All end here. The panel asks the tray to act, and nothing happens
// once the tray is gone.
void ZVFacetsEditViewController_iPhone::dismissFacetsEditScene() {
    if (auto tray = facetsController()) tray->toggleFacetsEditScene();
}

void ZVFacetsEditViewController_iPhone::toolbarHandleSwipeRight() { dismissFacetsEditScene(); }
