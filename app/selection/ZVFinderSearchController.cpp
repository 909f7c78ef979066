/*
 * Turns typed text into rows of facet lists, and a chosen row into the facets of the next screen.
 * Typing writes to the shared search repository, whose results notification comes back through the
 * main queue and reloads the table; the rows are read from the repository on each request and not
 * kept here. Whether the search bar holds text switches the table between browsing and searching.
 * Segues depend on the selection: prepareForSegue reads the table's selected row, so a row has to
 * be selected before a segue is performed. Observers are added once in awakeFromNib and removed in
 * the destructor.
 */
#include "app/selection/ZVFinderSearchController.h"

#include <algorithm>

#include "app/finder/model/ZHBaseFacetRepository.h"
#include "app/selection/ZVSearchFacetController.h"
#include "app/selection/ZVSearchListController.h"
#include "app/selection/ZVSearchMakeController.h"
#include "app/selection/ZVSearchRepository.h"
#include "app/selection/ZVSelectedFacetsHolder.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/vehicles/catalogue/ZVMakeModelYearRepository.h"
#include "app/widgets/views/ZCLoadFailedView.h"
#include "os/base/NotificationCenter.h"
#include "os/runtime/DispatchQueue.h"
#include "os/ui/BarButtonItem.h"
#include "os/ui/NavigationController.h"
#include "os/ui/NavigationItem.h"
#include "os/ui/Nib.h"
#include "os/ui/Storyboard.h"
#include "os/ui/StoryboardSegue.h"
#include "os/ui/TableViewCell.h"

namespace {

// Events go out under this screen's page name with null for the vehicle and the inventory, as no
// single vehicle is concerned here. Pass std::nullopt when there is nothing to add.
void track(const ZCTrackingName& eventType, std::optional<os::Dictionary> parameters) {
    ZCTrackingService::sharedInstance()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
        ZCTrackingName(ZVFinderSearchController::kPageName), eventType, nullptr, nullptr, std::move(parameters)));
}

// The exact readings and the suggestions; both empty before any search.
std::pair<std::vector<ZHFacetList>, std::vector<ZHFacetList>> readingsAndSuggestions(const ZVSearchRepository& search) {
    auto results = search.results();
    // Index 0 holds the readings and index 1 the suggestions. With fewer than two lists neither is
    // used, so callers can take both parts of the pair without a size check.
    if (results.size() < 2) return {};
    return {std::move(results[0]), std::move(results[1])};
}

// Builds the prototype for one of the three identifiers. The default cell gets an arrow because it
// leads to another screen; the empty cell is grey and does not highlight, as its row opens
// nothing.
os::Ref<os::TableViewCell> makeCell(const char* identifier) {
    auto cell = os::make<os::TableViewCell>(os::TableViewCellStyle::Default, identifier);
    cell->textLabel()->setFont(os::Font::systemFont(16));
    // Compared as std::string so that the characters decide and not the addresses of the two
    // literals.
    if (std::string(identifier) == ZVFinderSearchController::kDefaultCell)
        cell->setAccessoryType(os::TableViewCellAccessoryType::DisclosureIndicator);
    if (std::string(identifier) == ZVFinderSearchController::kEmptyCell) {
        cell->setSelectionStyle(os::TableViewCellSelectionStyle::None);
        cell->textLabel()->setTextColor(os::Color::fromHex(0x999999));
    }
    return cell;
}

}  // namespace

ZVFinderSearchController::ZVFinderSearchController() { setTitle("Search"); }

ZVFinderSearchController::~ZVFinderSearchController() {
    // The repositories are shared and outlive this screen, and they know it by its raw address, so
    // each registration from awakeFromNib has to be taken back here. The flag skips this for a
    // screen that never registered.
    if (observing_) {
        if (searchRepository_) searchRepository_->removeObserver(this, ZVSearchRepository::kResultsKey);
        if (baseFacetRepository_) {
            baseFacetRepository_->removeObserver(this, "baseFacets");
            baseFacetRepository_->removeObserver(this, ZHBaseFacetRepository::kDownloadFailedKey);
        }
    }
    os::NotificationCenter::defaultCenter()->removeObserver(this);
}

// The flat header nib is registered first because viewDidLoad looks it up by name to measure the
// section header.
void ZVFinderSearchController::registerScene() {
    ZVSearchListController::registerFlatHeaderNib();
    os::Storyboard::registerScene(
        kStoryboard, kSceneIdentifier,
        {.controller = []() -> os::Ref<os::ViewController> {
             // The root of the navigation controller is this scene's screen: its view, segues and
             // result list come from here.
             auto search = os::make<ZVFinderSearchController>();
             search->setStoryboard(os::make<os::Storyboard>(kStoryboard), kSceneIdentifier);
             // The result list is made along with the search screen but stays off the navigation
             // stack until tappedCancel pushes it. If the storyboard is not found, finder_ stays
             // null and Cancel does nothing.
             if (auto storyboard = os::Storyboard::named(kStoryboard))
                 search->finder_ = storyboard->instantiateViewControllerWithIdentifier(kFinderScene);
             // Called by hand on the search screen, since the scene hands out the navigation
             // controller around it. It must come after os::make, because awakeFromNib takes a
             // weak reference to the object.
             search->awakeFromNib();
             return os::make<os::NavigationController>(search);
         },
         .view = [](os::ViewController& c) {
             if (auto search = dynamic_cast<ZVFinderSearchController*>(&c)) search->buildView();
         },
         .segues = {{.identifier = kFinderSegue, .kind = os::SegueKind::Push, .destination = kFinderScene},
                    {.identifier = kMakeSegue, .kind = os::SegueKind::Push, .destination = ZVSearchMakeController::kSceneIdentifier},
                    {.identifier = kFacetSegue, .kind = os::SegueKind::Push, .destination = ZVSearchFacetController::kSceneIdentifier}}});
}

// Lays out a 320 by 568 screen: the bar takes the top 44 points and the table the other 524. The
// failure view is added last, so it lies over the table.
void ZVFinderSearchController::buildView() {
    auto root = makeRootView(os::Rect(0, 0, 320, 568));
    root->setBackgroundColor(os::Color::white());
    auto bar = os::make<os::SearchBar>(os::Rect(0, 0, 320, 44));
    bar->setPlaceholder("Make, model, year, type...");
    bar->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    auto table = os::make<os::TableView>(os::Rect(0, 44, 320, 524), os::TableViewStyle::Plain);
    table->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    table->setRowHeight(44);
    // Each identifier needs its prototype before tableViewCellForRowAtIndexPath can dequeue it.
    // The lambda copies the pointer, which stays valid because the names are static constants.
    for (const char* identifier : {kDefaultCell, kSearchCell, kEmptyCell})
        table->registerPrototypeCell(identifier, [identifier] { return makeCell(identifier); });
    table->setTableFooterView(os::make<os::View>(os::Rect(0, 0, 320, 0)));
    root->addSubview(table);
    root->addSubview(bar);
    auto failed = os::make<ZCLoadFailedView>(os::Rect(0, 120, 320, 160));
    failed->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    root->addSubview(failed);
    setView(root);

    auto me = self<ZVFinderSearchController>();
    bar->setDelegate(me);
    table->setDataSource(me);
    table->setDelegate(me);
    // The button belongs to this controller's navigation item, so a strong capture would form a
    // cycle and the screen would never be released.
    os::Weak<ZVFinderSearchController> weak = me;
    navigationItem()->setRightBarButtonItem(
        os::make<os::BarButtonItem>("Cancel", os::BarButtonItemStyle::Plain, [weak](os::BarButtonItem&) {
            if (auto s = weak.lock()) s->tappedCancel();
        }));
    // Stored only as weak references; by now the root view holds all three.
    searchBar_ = bar;
    table_ = table;
    loadFailedView_ = failed;
}

void ZVFinderSearchController::awakeFromNib() {
    os::ViewController::awakeFromNib();
    // A second call would register the same observers again, and every change would then be
    // handled twice.
    if (observing_) return;
    observing_ = true;
    searchRepository_ = ZVSearchRepository::sharedInstance();
    baseFacetRepository_ = ZHBaseFacetRepository::sharedInstance();
    os::Weak<ZVFinderSearchController> weak = self<ZVFinderSearchController>();
    searchRepository_->addObserver(this, ZVSearchRepository::kResultsKey, [weak](const std::string&, os::Object&) {
        auto s = weak.lock();
        if (!s) return;
        // New results make the old error row untrue, so the flag falls at once, while the reload
        // waits its turn on the main queue. The weak reference is locked again there because the
        // screen may be gone by then.
        s->showingError_ = false;
        os::DispatchQueue::main()->async([weak] {
            if (auto s = weak.lock()) s->resultsChanged();
        });
    });
    // The search repository reruns its search on new base facets; the screen hears it through
    // "results", and says when there are none to search.
    auto facetsChanged = [weak](const std::string&, os::Object&) {
        os::DispatchQueue::main()->async([weak] {
            if (auto s = weak.lock()) s->updateLoadFailed();
        });
    };
    baseFacetRepository_->addObserver(this, "baseFacets", facetsChanged);
    baseFacetRepository_->addObserver(this, ZHBaseFacetRepository::kDownloadFailedKey, facetsChanged);
}

void ZVFinderSearchController::viewDidLoad() {
    os::ViewController::viewDidLoad();
    if (auto t = table()) t->setAccessibilityLabel("Search Suggestions");
    if (auto bar = searchBar()) bar->setAccessibilityLabel("Search Box");

    auto catalogue = ZVMakeModelYearRepository::sharedInstance();
    // Heard, with nothing to refresh: the search repository reads the catalogue when it searches.
    os::NotificationCenter::defaultCenter()->addObserver(this, [](const os::Notification&) {},
                                                         ZVMakeModelYearRepository::kLoadedNotification, catalogue);

    // The header height is measured from a real header, which needs the nib registered before the
    // dequeue. Without a header it stays 0 and the sections get no header space.
    headerHeight_ = 0;
    if (auto t = table()) {
        t->registerNibForHeaderFooterViewReuseIdentifier(os::Nib::nibWithName(ZVSearchListController::kFlatHeaderNib),
                                                         ZVSearchListController::kFlatHeaderIdentifier);
        if (auto header = t->dequeueReusableHeaderFooterViewWithIdentifier(ZVSearchListController::kFlatHeaderIdentifier))
            headerHeight_ = header->bounds().height();
    }

    // The download may have failed before the view existed, when updateLoadFailed had no failure
    // view to show and returned early. This call catches up with that state.
    updateLoadFailed();

    // The search repository needs the catalogue for its years.
    if (!catalogue->hasMakeModelYears() && !catalogue->makeModelYearCallPending())
        catalogue->loadAllMakesCancellationKey(nullptr, self<ZVFinderSearchController>());
}

void ZVFinderSearchController::viewWillAppear(bool animated) {
    os::ViewController::viewWillAppear(animated);
    track(kEventTypePageEnter, std::nullopt);
    auto bar = searchBar();
    if (!bar || !searchRepository_) return;
    // The text lives in the shared repository and may have changed while this screen was away, so
    // the bar is brought in line with it. No stored text counts as empty, which puts the table in
    // browse mode.
    std::string text = searchRepository_->searchText().value_or("");
    if (bar->text() != text) bar->setText(text);
    bar->setSearchResultsButtonSelected(searchRepository_->hasMatches());
}

// Derived from the bar on each call, so there is no separate mode flag to keep in step. Before the
// view exists the text is empty and the screen counts as browsing.
bool ZVFinderSearchController::searching() const { return !searchBarText().empty(); }

std::string ZVFinderSearchController::searchBarText() const {
    auto bar = searchBar();
    return bar ? bar->text() : std::string();
}

void ZVFinderSearchController::tappedCancel() {
    auto nav = navigationController();
    if (!nav || !finder_) return;
    const auto& stack = nav->viewControllers();
    // A controller may stand only once in a navigation stack, so a second Cancel with the result
    // list already there does nothing.
    if (std::find(stack.begin(), stack.end(), finder_) != stack.end()) return;
    nav->pushViewControllerAnimated(finder_, true);
}

// Reached through the main queue, as it touches views. The bar's results button follows the same
// results as the table.
void ZVFinderSearchController::resultsChanged() {
    if (auto t = table()) t->reloadData();
    if (auto bar = searchBar())
        if (searchRepository_) bar->setSearchResultsButtonSelected(searchRepository_->hasMatches());
}

void ZVFinderSearchController::updateLoadFailed() {
    auto failed = loadFailedView();
    if (!failed || !baseFacetRepository_) return;
    bool unavailable = baseFacetRepository_->unavailable();
    // Only the table is hidden; the search bar stays in view. The table returns on the next facet
    // change that makes the facets available.
    if (auto t = table()) t->setHidden(unavailable);
    if (!unavailable) {
        failed->dismiss();
        return;
    }
    // The retry closure holds the repository itself and not the screen, so it neither keeps the
    // screen alive nor needs it.
    auto repository = baseFacetRepository_;
    failed->showMessage(kLoadFailedText, [repository] { repository->retryDownload(); });
}

// ---- Search bar ----

void ZVFinderSearchController::searchBarTextDidChange(os::SearchBar& bar, const std::string&) {
    // Nothing is reloaded here: the table follows when the repository reports its results.
    if (searchRepository_) searchRepository_->setSearchText(bar.text());
}

// Opens the first reading, or else the first suggestion; with neither it shows one error row. The
// selection is made before the segue because prepareForSegue takes its facets from the selected
// row.
void ZVFinderSearchController::searchBarSearchButtonClicked(os::SearchBar& bar) {
    auto t = table();
    // An empty field lists the categories: there is nothing to open and no error row to show.
    if (!t || !searchRepository_ || !searching()) return;
    auto [readings, suggestions] = readingsAndSuggestions(*searchRepository_);
    if (!readings.empty()) {
        t->selectRowAtIndexPath(os::IndexPath{0, 0}, true, os::TableViewScrollPosition::None);
        performSegueWithIdentifier(kFinderSegue);
    } else if (suggestions.empty()) {
        // With the error row already shown, another insert would leave the row count at 1 and
        // break the table's rule that the count must grow by the rows inserted.
        if (showingError_) return;
        // Set before the insert, because the table then asks for the new row count: section 0 goes
        // from 0 rows to 1, which matches the one row inserted.
        showingError_ = true;
        t->beginUpdates();
        t->insertRowsAtIndexPaths({os::IndexPath{0, 0}}, os::TableViewRowAnimation::Top);
        t->endUpdates();
        track(kEventTypeSubmit, os::Dictionary{{"name", "error"}, {"search_text", bar.text()}});
    } else {
        t->selectRowAtIndexPath(os::IndexPath{1, 0}, true, os::TableViewScrollPosition::None);
        performSegueWithIdentifier(kFinderSegue);
    }
}

void ZVFinderSearchController::scrollViewWillBeginDragging(os::ScrollView&) {
    // Dragging the list puts the keyboard away and leaves the typed text as it is.
    if (auto bar = searchBar(); bar && bar->isFirstResponder()) bar->resignFirstResponder();
}

// ---- Table ----

long ZVFinderSearchController::numberOfSectionsInTableView(os::TableView&) {
    return searching() ? 2 : static_cast<long>(sections_.size());
}

// When searching, two readings and five suggestions give 2 and 5 rows. With no readings, section 0
// has 1 row while the error shows and otherwise 0. These counts must agree with textForRow, which
// reads the same lists.
long ZVFinderSearchController::tableViewNumberOfRowsInSection(os::TableView&, long section) {
    if (!searching())
        return section >= 0 && section < static_cast<long>(sectionRows_.size())
                   ? static_cast<long>(sectionRows_[static_cast<std::size_t>(section)].size())
                   : 0;
    if (!searchRepository_) return 0;
    auto [readings, suggestions] = readingsAndSuggestions(*searchRepository_);
    if (section == 0) return readings.empty() ? (showingError_ ? 1 : 0) : static_cast<long>(readings.size());
    return section == 1 ? static_cast<long>(suggestions.size()) : 0;
}

os::Ref<os::View> ZVFinderSearchController::tableViewViewForHeaderInSection(os::TableView& table, long section) {
    std::string title;
    if (!searching()) {
        if (section < 0 || section >= static_cast<long>(sections_.size())) return nullptr;
        title = sections_[static_cast<std::size_t>(section)];
    } else {
        // Section 0 has no header while searching, in line with the height of 0 given for it
        // below.
        if (section != 1) return nullptr;
        // The header keeps its place without suggestions, only without its text.
        if (searchRepository_ && !readingsAndSuggestions(*searchRepository_).second.empty()) title = "Search Suggestions";
    }
    auto header = table.dequeueReusableHeaderFooterViewWithIdentifier(ZVSearchListController::kFlatHeaderIdentifier);
    if (!header) return nullptr;
    auto label = header->textLabel();
    auto frame = label->frame();
    // Only the left edge moves, to 15 points; the label keeps its other measures from the nib.
    frame.origin.x = 15;
    label->setFrame(frame);
    label->setText(title);
    return header;
}

std::optional<double> ZVFinderSearchController::tableViewHeightForHeaderInSection(os::TableView&, long section) {
    if (searching() && section == 0) return 0.0;
    return headerHeight_;
}

std::string ZVFinderSearchController::textForRow(const os::IndexPath& path) const {
    if (!searching()) {
        if (path.section < 0 || path.section >= static_cast<long>(sectionRows_.size())) return {};
        const auto& rows = sectionRows_[static_cast<std::size_t>(path.section)];
        return path.row >= 0 && path.row < static_cast<long>(rows.size()) ? rows[static_cast<std::size_t>(path.row)] : std::string();
    }
    if (!searchRepository_) return {};
    auto [readings, suggestions] = readingsAndSuggestions(*searchRepository_);
    // Has to come before the list lookup: the error row has no entry in the empty readings list,
    // so its text is made from the bar.
    if (path.section == 0 && readings.empty()) return showingError_ ? "No results for '" + searchBarText() + "'" : std::string();
    const auto& list = path.section == 0 ? readings : suggestions;
    if (path.section > 1 || path.row < 0 || path.row >= static_cast<long>(list.size())) return {};
    std::string text;
    // The space goes in only once there is text before it, so names "A" and "B" give "A B" with no
    // space at either end.
    for (const auto& facet : list[static_cast<std::size_t>(path.row)]) text += (text.empty() ? "" : " ") + facet->fullName();
    return text;
}

os::Ref<os::TableViewCell> ZVFinderSearchController::tableViewCellForRowAtIndexPath(os::TableView& table,
                                                                                   const os::IndexPath& path) {
    const char* identifier = kDefaultCell;
    if (searching()) {
        // A cell asked for in section 0 while there are no readings can only be the error row, so
        // the flag need not be looked at here.
        bool errorRow = path.section == 0 && searchRepository_ && readingsAndSuggestions(*searchRepository_).first.empty();
        identifier = errorRow ? kEmptyCell : kSearchCell;
    }
    auto cell = table.dequeueReusableCellWithIdentifierForIndexPath(identifier, path);
    cell->textLabel()->setText(textForRow(path));
    return cell;
}

void ZVFinderSearchController::tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) {
    if (searching()) {
        // The error row only deselects.
        if (path.section == 0 && searchRepository_ && readingsAndSuggestions(*searchRepository_).first.empty()) {
            table.deselectRowAtIndexPath(path, false);
            return;
        }
        performSegueWithIdentifier(kFinderSegue);
        return;
    }
    // The order must match sectionRows_ and categoryFacetTypes_. Row 2, for instance, reports
    // "feature", takes the facet segue and filters by categoryFacetTypes_[2], which is 2. The
    // check below keeps the row within these three entries.
    static const char* categories[] = {"brand", "type", "feature"};
    if (path.section != 0 || path.row < 0 || path.row > 2) return;
    track(kEventTypeUserSelection, os::Dictionary{{"cat", categories[path.row]}});
    performSegueWithIdentifier(path.row == 0 ? kMakeSegue : kFacetSegue);
}

void ZVFinderSearchController::prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender&) {
    auto t = table();
    auto path = t ? t->indexPathForSelectedRow() : std::nullopt;
    // Without a selected row the next screen opens with nothing handed over.
    if (!path) return;
    // The row's text goes to tracking for all three segues, and is read while the selection still
    // stands.
    ZCTrackingService::sharedInstance()->setTid(textForRow(*path));
    if (segue.identifier() == kFinderSegue) {
        auto holder = std::dynamic_pointer_cast<ZVSelectedFacetsHolder>(segue.destinationViewController());
        auto [readings, suggestions] = searchRepository_ ? readingsAndSuggestions(*searchRepository_)
                                                         : std::pair<std::vector<ZHFacetList>, std::vector<ZHFacetList>>{};
        const auto& list = path->section == 0 ? readings : suggestions;
        // The lists are read afresh here and may be shorter than when the row was drawn, so the
        // row is checked against the present size. A destination that is no ZVSelectedFacetsHolder
        // is left alone.
        if (holder && path->section <= 1 && path->row >= 0 && path->row < static_cast<long>(list.size())) {
            ZHFacetList facets;
            for (const auto& f : list[static_cast<std::size_t>(path->row)]) ZHFacetListAdd(facets, f);
            holder->setSelectedFacets(facets);
        }
    } else if (segue.identifier() == kFacetSegue) {
        auto facets = os::cast<ZVSearchFacetController>(segue.destinationViewController());
        if (facets && path->row >= 0 && path->row < static_cast<long>(categoryFacetTypes_.size()))
            facets->setFilterByFacetTypes({categoryFacetTypes_[static_cast<std::size_t>(path->row)]});
    }
    // Comes last because the selection was the input to everything above; clearing it means no row
    // is still marked on return.
    t->deselectRowAtIndexPath(*path, false);
}
