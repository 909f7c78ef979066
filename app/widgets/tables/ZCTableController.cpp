/*
 * Shows a snapshot of the data source's sections as a table and acts on the selected entry.
 * reload() takes the snapshot into content_, and the table callbacks read from there through
 * sectionAt and entryAt, which turn a bad index into nullptr. Cells come either from an entry's
 * nib, filled in by a subclass hook, or from a plain built-in style. Selection then leads to a
 * presented controller or to the entry's own action.
 */
#include "app/widgets/tables/ZCTableController.h"

#include "app/core/ZCUtil.h"
#include "os/base/Log.h"
#include "os/ui/NavigationController.h"
#include "os/ui/Label.h"
#include "os/ui/Nib.h"

// The controller makes itself both data source and delegate of the table, so it must already be
// held by a shared pointer when this is called.
void ZCTableController::setTable(os::Ref<os::TableView> table) {
    table_ = std::move(table);
    if (!table_) return;
    auto self = this->self<ZCTableController>();
    table_->setDataSource(std::shared_ptr<os::TableViewDataSource>(self));
    table_->setDelegate(std::shared_ptr<os::TableViewDelegate>(self));
}

void ZCTableController::viewWillAppear(bool animated) {
    os::ViewController::viewWillAppear(animated);
    reload();
}

// Later changes in the data source stay unseen until this runs again, which happens on each
// appearance. If the data source is gone, the table becomes empty.
void ZCTableController::reload() {
    auto source = dataSource();
    content_ = source ? source->tableContent() : std::vector<os::Ref<ZCTableSection>>{};
    if (table_) table_->reloadData();
}

const ZCTableSection* ZCTableController::sectionAt(long section) const {
    if (section < 0 || section >= static_cast<long>(content_.size())) return nullptr;
    return content_[static_cast<std::size_t>(section)].get();
}

os::Ref<ZCTableEntry> ZCTableController::entryAt(const os::IndexPath& path) const {
    const auto* section = sectionAt(path.section);
    if (!section) return nullptr;
    const auto& entries = section->entries();
    if (path.row < 0 || path.row >= static_cast<long>(entries.size())) return nullptr;
    return entries[static_cast<std::size_t>(path.row)];
}

long ZCTableController::tableViewNumberOfRowsInSection(os::TableView&, long section) {
    const auto* s = sectionAt(section);
    return s ? static_cast<long>(s->entries().size()) : 0;
}

std::optional<std::string> ZCTableController::tableViewTitleForHeaderInSection(os::TableView&, long section) {
    const auto* s = sectionAt(section);
    if (!s) return std::nullopt;
    return s->name();
}

os::Ref<os::TableViewCell> ZCTableController::tableViewCellForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) {
    auto entry = entryAt(path);
    if (!entry) return os::make<os::TableViewCell>(os::TableViewCellStyle::Default, "");
    // The identifier joins section and entry names, as in "General-Language", so a cell is reused
    // just for entries with that same pair. entryAt has already checked the section index.
    const std::string identifier = content_[static_cast<std::size_t>(path.section)]->name() + "-" + entry->name();
    auto cell = table.dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        if (!entry->cellnibName().empty()) {
            if (auto nib = os::Nib::nibWithName(entry->platformCellNibName())) nib->instantiateWithOwner(self<os::Object>());
            // Loading the nib with this controller as owner is expected to set tableCell_. The
            // local reference takes over the cell, and the reset keeps a later nib that sets
            // nothing from picking up this one.
            cell = tableCell();
            tableCell_.reset();
        } else {
            cell = os::make<os::TableViewCell>(os::TableViewCellStyle::Value1, identifier);
            cell->setSelectionStyle(entry->isSelectable() ? os::TableViewCellSelectionStyle::Blue : os::TableViewCellSelectionStyle::None);
        }
    }
    // A cell nib that fills no cell leaves the row empty.
    if (!cell) return os::make<os::TableViewCell>(os::TableViewCellStyle::Default, identifier);
    cell->setAccessibilityLabel(entry->name());
    if (!entry->cellnibName().empty()) setupCustomCellForIndex(*cell, path);
    else setupPlainCellWithEntry(*cell, *entry);
    return cell;
}

// The base version logs an error and leaves the cell as the nib made it; a subclass whose entries
// name a nib has to override it.
void ZCTableController::setupCustomCellForIndex(os::TableViewCell&, const os::IndexPath&) {
    os::log(os::LogLevel::Error, "ERROR: ZCTableController.setupCustomCell:forIndex: MUST be overriden by subclasses.");
}

// An entry that opens a screen gets the disclosure indicator and no subtitle; other entries show
// their subtitle in the detail label.
void ZCTableController::setupPlainCellWithEntry(os::TableViewCell& cell, const ZCTableEntry& entry) {
    if (entry.shouldBePresented()) cell.setAccessoryType(os::TableViewCellAccessoryType::DisclosureIndicator);
    else cell.detailTextLabel()->setText(entry.subtitle());
    cell.textLabel()->setText(entry.name());
}

void ZCTableController::tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) {
    // Deselection comes first, so the highlight fades even for entries that cannot be selected.
    table.deselectRowAtIndexPath(path, true);
    auto entry = entryAt(path);
    if (!entry || !entry->isSelectable()) return;
    if (entry->shouldBePresented()) presentEntryAtIndexPath(path);
    else entry->run();
}

void ZCTableController::presentEntryAtIndexPath(const os::IndexPath& path) {
    auto entry = entryAt(path);
    if (!entry) return;
    auto controller = entry->controller();
    if (!controller) return;
    // The subclass hook runs before the controller is shown, so it can pass in data first. A
    // non-modal entry needs a navigation controller; without one nothing appears.
    setupControllerForIndexPath(*controller, path);
    if (entry->presentModal()) presentViewController(controller, true);
    else if (auto navigation = navigationController()) navigation->pushViewControllerAnimated(controller, true);
}

bool ZCTableController::shouldAutorotateToInterfaceOrientation(os::InterfaceOrientation o) const {
    return ZCUtil::isiPad() || o == os::InterfaceOrientation::Portrait;
}

// A size from the delegate wins; with no delegate, or when it gives none, the view's current frame
// size is used.
os::Size ZCTableController::contentSizeForViewInPopover() {
    if (auto d = delegate())
        if (auto size = d->contentSizeForViewInPopover()) return *size;
    return view()->frame().size;
}

// At most one dismissal is made: the popover first, then the parent, and the presenting controller
// only when there is no parent.
void ZCTableController::dismissWhenModal() {
    if (auto popover = popoverController()) {
        popover->dismissPopoverAnimated(true);
        return;
    }
    if (auto parent = parentViewController()) parent->dismissViewControllerAnimated(true);
    else if (auto presenting = presentingViewController()) presenting->dismissViewControllerAnimated(true);
}
