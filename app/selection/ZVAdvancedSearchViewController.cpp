/*
 * Runs the advanced search screen, which offers a keyword search and browsing by brand, type or
 * feature. Typed text goes to the search repository, whose two result lists become the two
 * sections of the results table; choosing a row or pressing Search performs a segue, and
 * prepareForSegue hands the chosen facets to the finder. Two loads decide what is visible: the
 * catalogue of makes, which drives the first loading overlay, and the finder's base facets, whose
 * failure replaces the content with a retry message. The retrying_ flag decides which of the two
 * may remove the overlay.
 */
#include "app/selection/ZVAdvancedSearchViewController.h"

#include "app/core/ZCInjected.h"
#include "app/finder/model/ZHBaseFacetRepository.h"
#include "app/selection/ZVSearchFacetController.h"
#include "app/selection/ZVSearchMakeController.h"
#include "app/selection/ZVSearchRepository.h"
#include "app/selection/ZVSelectedFacetsHolder.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/vehicles/catalogue/ZVMakeModelYearRepository.h"
#include "app/widgets/screens/ZCCodeScene.h"
#include "app/widgets/tables/ZCTitledSectionHeader.h"
#include "app/widgets/views/ZCLoadFailedView.h"
#include "kits/crashreport/CrashReporter.h"
#include "os/runtime/DispatchQueue.h"
#include "os/ui/Label.h"
#include "os/ui/Layer.h"
#include "os/ui/NavigationController.h"
#include "os/ui/Storyboard.h"
#include "os/ui/StoryboardSegue.h"
#include "os/ui/TextField.h"

namespace {

constexpr const char* kFinderScene = "FinderResults";

// The button is 280 wide at x 20, which leaves equal margins of 20 in the 320 wide root.
os::Ref<os::Button> browseButton(const std::string& title, double y) {
    auto b = os::Button::buttonWithType(os::ButtonType::Custom);
    b->setFrame(os::Rect(20, y, 280, 50));
    b->setBackgroundColor(os::Color::white());
    b->layer()->setCornerRadius(6);
    b->layer()->setBorderWidth(1);
    b->layer()->setBorderColor(os::Color::fromHex(0xCCCCCC));
    b->setTitleForState(title, os::ControlStateNormal);
    b->setTitleColorForState(os::Color::fromHex(0x0072BC), os::ControlStateNormal);
    b->titleLabel()->setFont(os::Font::boldSystemFont(16));
    b->setAccessibilityLabel(title);
    return b;
}

}  // namespace

ZVAdvancedSearchViewController::ZVAdvancedSearchViewController() { setTitle("Advanced Search"); }

ZVAdvancedSearchViewController::~ZVAdvancedSearchViewController() {
    // The observers are added in viewDidLoad together with this pointer, so a screen whose view
    // never loaded has none to remove. Both keys registered there must be removed here, because
    // the repository is shared and outlives the screen.
    if (!baseFacetRepository_) return;
    baseFacetRepository_->removeObserver(this, "baseFacets");
    baseFacetRepository_->removeObserver(this, ZHBaseFacetRepository::kDownloadFailedKey);
}

void ZVAdvancedSearchViewController::registerScene() {
    // The segues name their destinations by scene identifier only, so the facet scene may be
    // absent; buildView checks for it and hides the buttons that would lead there.
    zcscene::registerCodeScene<ZVAdvancedSearchViewController>(
        kStoryboard, kSceneIdentifier, [](ZVAdvancedSearchViewController& screen, const os::Rect&) { screen.buildView(); },
        {{.identifier = kMakeSegue, .kind = os::SegueKind::Push, .destination = ZVSearchMakeController::kSceneIdentifier},
         {.identifier = kFacetSegue, .kind = os::SegueKind::Push, .destination = kFacetScene},
         {.identifier = kSearchResultSegue, .kind = os::SegueKind::Push, .destination = kFinderScene}});
}

// The layers are stacked in the order they are added: the content container, the failure view,
// then the loading overlay. The failure view and the overlay are children of the root, not of the
// container, so they can still show while updateLoadFailed hides the container.
void ZVAdvancedSearchViewController::buildView() {
    auto root = makeRootView(os::Rect(0, 0, 320, 568));
    root->setBackgroundColor(os::Color::fromHex(0xEEEEEE));
    auto container = os::make<os::View>(root->bounds());
    container->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    root->addSubview(container);

    auto bar = os::make<os::SearchBar>(os::Rect(0, 0, 320, 44));
    bar->setPlaceholder("Make, model, year, type...");
    bar->setAccessibilityLabel("Search Bar");
    if (bar->searchField()) bar->searchField()->setAccessibilityLabel("Search");
    // The bar stays hidden until search() shows it, and it is hidden again when the search ends.
    bar->setHidden(true);
    bar->setAutoresizingMask(os::AutoresizingFlexibleWidth);

    auto me = self<ZVAdvancedSearchViewController>();
    // The button handlers hold the screen weakly. The screen owns its view and the view owns the
    // buttons, so a strong handle here would form a cycle and the screen would never be freed.
    os::Weak<ZVAdvancedSearchViewController> weak = me;
    auto keyword = browseButton("Search by Keyword", 60);
    keyword->addTarget(this, [weak](const os::Ref<os::Control>&, const os::Event*) {
        if (auto s = weak.lock()) s->search();
    }, os::ControlEventTouchUpInside);
    auto heading = os::make<os::Label>(os::Rect(20, 130, 280, 20));
    heading->setText("Or browse by");
    heading->setFont(os::Font::boldSystemFont(13));
    heading->setTextColor(os::Color::fromHex(0x555555));
    auto brand = browseButton("Brand", 156);
    brand->addTarget(this, [weak](const os::Ref<os::Control>&, const os::Event*) {
        if (auto s = weak.lock()) s->searchByBrand();
    }, os::ControlEventTouchUpInside);
    auto type = browseButton("Vehicle Type", 216);
    type->addTarget(this, [weak](const os::Ref<os::Control>&, const os::Event*) {
        if (auto s = weak.lock()) s->searchByType();
    }, os::ControlEventTouchUpInside);
    auto feature = browseButton("Feature", 276);
    feature->addTarget(this, [weak](const os::Ref<os::Control>&, const os::Event*) {
        if (auto s = weak.lock()) s->searchByFeature();
    }, os::ControlEventTouchUpInside);
    // The type and feature buttons are offered when the facet list is there.
    bool facetList = os::Storyboard::hasScene(kStoryboard, kFacetScene);
    type->setHidden(!facetList);
    feature->setHidden(!facetList);
    for (os::Ref<os::View> v : {os::Ref<os::View>(keyword), os::Ref<os::View>(heading), os::Ref<os::View>(brand),
                                os::Ref<os::View>(type), os::Ref<os::View>(feature)})
        container->addSubview(v);
    // Added last so that the bar, once shown, lies above the buttons. Being inside the container,
    // it also disappears when the container is hidden.
    container->addSubview(bar);

    auto failed = os::make<ZCLoadFailedView>(os::Rect(0, 120, root->bounds().size.width, 160));
    failed->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    root->addSubview(failed);
    loadFailedView_ = failed;

    auto loading = os::make<os::View>(root->bounds());
    loading->setBackgroundColor(os::Color::withWhite(1, 0.8));
    loading->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    loading->setHidden(true);
    auto spinner = os::make<os::ActivityIndicatorView>(os::ActivityIndicatorViewStyle::Gray);
    spinner->setCenter(os::Point{160, 200});
    spinner->setHidesWhenStopped(true);
    loading->addSubview(spinner);
    root->addSubview(loading);
    setView(root);

    searchBar_ = bar;
    brandButton_ = brand;
    typeButton_ = type;
    featureButton_ = feature;
    containerView_ = container;
    loadingView_ = loading;
    activityIndicator_ = spinner;
}

os::Ref<ZCTrackingService> ZVAdvancedSearchViewController::trackingService() {
    return zcinject::orShared(trackingService_);
}

os::Ref<ZVMakeModelYearRepository> ZVAdvancedSearchViewController::makeModelYearRepository() {
    return zcinject::orShared(makeModelYearRepository_);
}

os::Ref<ZVSearchRepository> ZVAdvancedSearchViewController::searchRepository() {
    return zcinject::orShared(searchRepository_);
}

void ZVAdvancedSearchViewController::viewDidLoad() {
    os::ViewController::viewDidLoad();
    auto bar = searchBar();
    // Without a search bar nothing below is set up, and baseFacetRepository_ stays null, which
    // updateLoadFailed and the destructor both check for.
    if (!bar) return;
    auto me = self<ZVAdvancedSearchViewController>();
    searchController_ = os::make<os::SearchDisplayController>(bar, me);
    searchController_->setDelegate(me);
    searchController_->setSearchBarDelegate(me);
    bar->setDelegate(me);
    searchController_->setSearchResultsDataSource(me);
    searchController_->setSearchResultsDelegate(me);
    // An empty footer stops the table from drawing separator lines for rows that do not exist
    // below the results.
    if (auto table = searchController_->searchResultsTableView())
        table->setTableFooterView(os::make<os::View>(os::Rect(0, 0, view()->bounds().size.width, 0)));

    // The search and the lists come from the finder's facets (made on first use, which starts
    // their download when none are on file).
    baseFacetRepository_ = ZHBaseFacetRepository::sharedInstance();
    os::Weak<ZVAdvancedSearchViewController> weak = me;
    // One handler serves both keys because updateLoadFailed reads the whole state afresh instead
    // of relying on which key changed. It moves to the main queue since it touches views, and
    // checks the weak handle again there because the screen may be gone by then.
    auto changed = [weak](const std::string&, os::Object&) {
        os::DispatchQueue::main()->async([weak] {
            if (auto s = weak.lock()) s->updateLoadFailed();
        });
    };
    baseFacetRepository_->addObserver(this, "baseFacets", changed);
    baseFacetRepository_->addObserver(this, ZHBaseFacetRepository::kDownloadFailedKey, changed);
    // The facets may have loaded or failed before the observers were added, and no notification
    // would follow, so the current state is applied once by hand.
    updateLoadFailed();

    auto catalogue = makeModelYearRepository();
    // When the makes are on file or already being fetched, the screen starts no request of its own
    // and shows no overlay.
    if (catalogue->hasMakeModelYears() || catalogue->makeModelYearCallPending()) return;
    if (auto spinner = activityIndicator()) spinner->startAnimating();
    if (auto loading = loadingView()) {
        loading->setHidden(false);
        // The overlay is raised above the failure view and whatever else the root holds, so that
        // it covers them while the makes load.
        view()->bringSubviewToFront(loading);
    }
    catalogue->loadAllMakesCancellationKey(
        [weak] {
            auto s = weak.lock();
            if (!s) return;
            if (s->retrying_) return;  // the facets' answer ends the wait
            if (auto spinner = s->activityIndicator()) spinner->stopAnimating();
            if (auto loading = s->loadingView()) loading->setHidden(true);
        },
        me);
}

// Brings the screen in line with the facet repository. During a retry, a change that reports
// neither success nor failure leaves the overlay up. Facets that arrive end the retry, show the
// container and dismiss the message; another failure ends the retry too, but hides the container
// and shows the message again.
void ZVAdvancedSearchViewController::updateLoadFailed() {
    auto failed = loadFailedView();
    auto container = containerView_.lock();
    if (!failed || !container || !baseFacetRepository_) return;
    bool facets = baseFacetRepository_->baseFacetsLoaded();
    bool showFailed = baseFacetRepository_->unavailable();
    if (retrying_ && (facets || showFailed)) {
        retrying_ = false;
        if (auto spinner = activityIndicator()) spinner->stopAnimating();
        if (auto loading = loadingView()) loading->setHidden(true);
    }
    // Still waiting for the retry's answer, so the message and the container stay as they are
    // beneath the overlay.
    if (retrying_) return;
    container->setHidden(showFailed);
    if (!showFailed) {
        failed->dismiss();
        return;
    }
    // The search bar sits in the container that was just hidden, so a search in progress is closed
    // at once, without animation, before the message appears.
    if (searchController_ && searchController_->isActive()) searchController_->setActive(false, false);
    os::Weak<ZVAdvancedSearchViewController> weak = self<ZVAdvancedSearchViewController>();
    // The handler is weak because the failure view that keeps it belongs to this screen's own
    // view.
    failed->showMessage(kLoadFailedText, [weak] {
        if (auto s = weak.lock()) s->retryLoad();
    });
}

void ZVAdvancedSearchViewController::retryLoad() {
    // The flag has to be set before the download restarts. It makes updateLoadFailed wait for an
    // answer, and stops a catalogue request that finishes meanwhile from removing the overlay
    // early.
    retrying_ = true;
    if (auto spinner = activityIndicator()) spinner->startAnimating();
    if (auto loading = loadingView()) {
        loading->setHidden(false);
        view()->bringSubviewToFront(loading);
    }
    auto catalogue = makeModelYearRepository();
    // The makes are asked for again only if they are missing and no request is running. No
    // completion is passed, because the facets' answer is what ends the overlay here.
    if (!catalogue->hasMakeModelYears() && !catalogue->makeModelYearCallPending())
        catalogue->loadAllMakesCancellationKey(nullptr, self<ZVAdvancedSearchViewController>());
    baseFacetRepository_->retryDownload();
}

void ZVAdvancedSearchViewController::viewWillAppear(bool animated) {
    os::ViewController::viewWillAppear(animated);
    // Reported on each appearance, so coming back from a pushed screen counts as a new page entry.
    trackScreen();
}

void ZVAdvancedSearchViewController::search() {
    auto bar = searchBar();
    if (!bar) return;
    bar->setHidden(false);
    if (auto nav = navigationController()) {
        // Calling front() on an empty vector is undefined, so the stack is checked first. The
        // background painted is that of the stack's bottom screen, which need not be this one.
        if (!nav->viewControllers().empty())
            if (auto rootView = nav->viewControllers().front()->view())
                rootView->setBackgroundColor(os::Color::withRGBA(0, 0.6666667, 1.0, 1));
    }
    // The bar is made visible before the search is activated and the keyboard is requested, since
    // a hidden bar could not take the input.
    if (searchController_) searchController_->setActive(true, true);
    bar->becomeFirstResponder();
}

void ZVAdvancedSearchViewController::searchByBrand() {
    trackSelectionWithParameters(os::Dictionary{{"cat", "brand"}});
    // The brand segue needs no preparation: prepareForSegue handles only the facet and result
    // segues and leaves this one untouched.
    performSegueWithIdentifier(kMakeSegue, os::SegueSender(os::Ref<os::Object>(searchByBrandButton())));
}

void ZVAdvancedSearchViewController::searchByType() {
    trackSelectionWithParameters(os::Dictionary{{"cat", "type"}});
    // The sender matters here. Type and feature share one segue, and prepareForSegue compares the
    // sending button to tell which list to show.
    performSegueWithIdentifier(kFacetSegue, os::SegueSender(os::Ref<os::Object>(searchByTypeButton())));
}

void ZVAdvancedSearchViewController::searchByFeature() {
    trackSelectionWithParameters(os::Dictionary{{"cat", "feature"}});
    performSegueWithIdentifier(kFacetSegue, os::SegueSender(os::Ref<os::Object>(searchByFeatureButton())));
}

// Passes the choice to the next screen, reading it from the sender, whose form depends on the
// caller: a button for the facet lists, an index path for a tapped result, or a facet list for the
// keyboard's Search key. The any_cast calls match exact types, so a new caller has to send one of
// these or the finder opens with no facets set.
void ZVAdvancedSearchViewController::prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender& sender) {
    if (segue.identifier() == kFacetSegue) {
        auto facets = os::cast<ZVSearchFacetController>(segue.destinationViewController());
        auto button = os::senderAs<os::Button>(sender);
        // The type button selects facet type 1 and any other button selects 2, so a third browse
        // button using this segue would need its own case.
        if (facets && button)
            facets->setFilterByFacetTypes({button == searchByTypeButton() ? 1L : 2L});
        return;
    }
    if (segue.identifier() != kSearchResultSegue) return;
    // The finder is reached only through the holder interface, which keeps this screen independent
    // of its concrete class. Any other destination is left alone.
    auto finder = std::dynamic_pointer_cast<ZVSelectedFacetsHolder>(segue.destinationViewController());
    if (!finder || !sender.has_value()) return;
    if (auto path = std::any_cast<os::IndexPath>(&sender)) {
        auto results = searchRepository()->results();
        // The results are read again here and may differ from those the table showed when the row
        // was tapped, so both section and row are checked before indexing.
        if (path->section < 0 || path->section >= static_cast<long>(results.size())) return;
        const auto& list = results[static_cast<std::size_t>(path->section)];
        if (path->row < 0 || path->row >= static_cast<long>(list.size())) return;
        // Only a tapped row is tracked as a manual search; the Search key's facet list takes the
        // other branch and is not reported.
        trackManualSearch();
        finder->setSelectedFacets(list[static_cast<std::size_t>(path->row)]);
    } else if (auto facets = std::any_cast<ZHFacetList>(&sender)) {
        finder->setSelectedFacets(*facets);
    }
}

void ZVAdvancedSearchViewController::searchBarTextDidChange(os::SearchBar&, const std::string& text) {
    // The new text must reach the repository before the table reloads, because the table callbacks
    // read their rows from results() each time.
    searchRepository()->setSearchText(text);
    if (searchController_)
        if (auto table = searchController_->searchResultsTableView()) table->reloadData();
}

void ZVAdvancedSearchViewController::searchBarSearchButtonClicked(os::SearchBar&) {
    auto results = searchRepository()->results();
    // The first entry of the first list wins, and the suggestions are used only when that list is
    // empty. With no match and suggestions A and B, Search opens A; with both lists empty it just
    // reloads the table.
    if (results.size() == 2 && !results[0].empty()) {
        performSegueWithIdentifier(kSearchResultSegue, os::SegueSender(results[0].front()));
    } else if (results.size() == 2 && !results[1].empty()) {
        performSegueWithIdentifier(kSearchResultSegue, os::SegueSender(results[1].front()));
    } else if (searchController_) {
        if (auto table = searchController_->searchResultsTableView()) table->reloadData();
    }
}

void ZVAdvancedSearchViewController::searchBarCancelButtonClicked(os::SearchBar& bar) { bar.setHidden(true); }

void ZVAdvancedSearchViewController::searchDisplayControllerWillShowSearchResultsTableView(os::SearchDisplayController&,
                                                                                          os::TableView& table) {
    // The insets are cleared so that the results start at the table's top edge and the scroll bar
    // matches them.
    table.setContentInset(os::EdgeInsets{});
    table.setScrollIndicatorInsets(os::EdgeInsets{});
}

void ZVAdvancedSearchViewController::searchDisplayControllerWillEndSearch(os::SearchDisplayController&) {
    // Hides the bar for endings that do not come through the Cancel button, such as the one
    // updateLoadFailed causes.
    if (auto bar = searchBar()) bar->setHidden(true);
}

long ZVAdvancedSearchViewController::tableViewNumberOfRowsInSection(os::TableView&, long section) {
    auto results = searchRepository()->results();
    // Both lists are needed before any row is shown, which also keeps the indexing below within
    // range.
    if (results.size() < 2) return 0;
    return static_cast<long>(results[section == 0 ? 0 : 1].size());
}

std::optional<std::string> ZVAdvancedSearchViewController::tableViewTitleForHeaderInSection(os::TableView&, long section) {
    auto results = searchRepository()->results();
    // Only the suggestions get a heading, and only when there are some; the direct matches in
    // section 0 have none.
    if (section == 1 && results.size() == 2 && !results[1].empty()) return std::string("Search Suggestions");
    return std::nullopt;
}

std::optional<double> ZVAdvancedSearchViewController::tableViewHeightForHeaderInSection(os::TableView& table, long section) {
    // The height follows the title, so a section without a heading takes no space. The 28 must
    // match the height given to the header view below.
    return tableViewTitleForHeaderInSection(table, section) ? 28.0 : 0.0;
}

os::Ref<os::View> ZVAdvancedSearchViewController::tableViewViewForHeaderInSection(os::TableView& table, long section) {
    auto title = tableViewTitleForHeaderInSection(table, section);
    if (!title) return nullptr;
    return ZCTitledSectionHeader::make(table.bounds().size.width, 28, 4, os::Color::fromRGB255(247, 247, 247),
                                       os::Font::boldSystemFont(14), os::Color::fromHex(0x555555), *title)
        .view;
}

os::Ref<os::TableViewCell> ZVAdvancedSearchViewController::tableViewCellForRowAtIndexPath(os::TableView& table,
                                                                                        const os::IndexPath& path) {
    auto cell = table.dequeueReusableCellWithIdentifier(cellIdentifier_);
    if (!cell) {
        cell = os::make<os::TableViewCell>(os::TableViewCellStyle::Default, cellIdentifier_);
        cell->setAccessoryType(os::TableViewCellAccessoryType::DisclosureIndicator);
    }
    auto results = searchRepository()->results();
    std::string text;
    if (results.size() == 2) {
        const auto& list = results[path.section == 0 ? 0 : 1];
        // The list may have changed since the table counted its rows. A row beyond it gets blank
        // text, and setting the text in either case keeps a reused cell from showing its previous
        // row.
        if (path.row >= 0 && path.row < static_cast<long>(list.size()))
            text = stringForSearchSuggestion(list[static_cast<std::size_t>(path.row)]);
    }
    cell->textLabel()->setText(text);
    return cell;
}

void ZVAdvancedSearchViewController::tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) {
    auto results = searchRepository()->results();
    bool hasRow = results.size() == 2 && path.row < static_cast<long>(results[path.section == 0 ? 0 : 1].size());
    // The index path itself is sent, not the facets, so that prepareForSegue looks up the row and
    // records the search. A row that is no longer in the results is merely deselected.
    if (hasRow) performSegueWithIdentifier(kSearchResultSegue, os::SegueSender(path));
    table.deselectRowAtIndexPath(path, true);
}

std::string ZVAdvancedSearchViewController::stringForSearchSuggestion(const ZHFacetList& facets) {
    std::string text;
    // Each name is followed by a space, so "Red" and "Coupe" give "Red Coupe " with one left at
    // the end; an empty list gives an empty string. The entries are used without a check and must
    // not be null.
    for (const auto& f : facets) text += f->fullName() + " ";
    return text;
}

void ZVAdvancedSearchViewController::trackScreen() {
    // A page entry carries no vehicle, inventory or extra parameters, unlike the selection events
    // below, which say what was chosen.
    trackingService()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
        ZCTrackingName(pageName_), kEventTypePageEnter, nullptr, nullptr, std::nullopt));
}

void ZVAdvancedSearchViewController::trackSelectionWithParameters(const os::Dictionary& parameters) {
    trackingService()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
        ZCTrackingName(pageName_), kEventTypeUserSelection, nullptr, nullptr, parameters));
}

void ZVAdvancedSearchViewController::trackManualSearch() {
    auto bar = searchBar();
    // The text is read from the bar at the moment of the tap, so this must run before the bar is
    // cleared; without a bar an empty text is reported.
    std::string text = bar ? bar->text() : std::string();
    trackingService()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
        ZCTrackingName(pageName_), kEventTypeUserSelection, nullptr, nullptr, os::Dictionary{{"searchText", text}}));
    // The same text also goes to the crash reporter's search log, so what the user typed leaves
    // through two channels.
    os::kit::CrashReporter::sharedInstance()->logSearch(text, os::Dictionary{});
}
