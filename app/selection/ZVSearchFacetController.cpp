/*
 * Shows search facets in one of two modes, decided by whether a facet was chosen before the view
 * loads. With none chosen, viewDidLoad fills one section from the base facets, and a tap pushes
 * another instance of this screen with that facet chosen. With one chosen, section 0 holds fixed
 * rows and further sections come from a finder request made on appearance. footerView_ doubles as
 * the marker that this request is still wanted, and sections_ and typeTitles_ grow together so
 * that one index fits both.
 */
#include "app/selection/ZVSearchFacetController.h"

#include "app/finder/model/ZHBaseFacetRepository.h"
#include "app/finder/model/ZHFinderRepository.h"
#include "app/selection/ZVSelectedFacetsHolder.h"
#include "os/base/Algorithm.h"
#include "os/runtime/DispatchQueue.h"
#include "os/ui/NavigationController.h"
#include "os/ui/Storyboard.h"
#include "os/ui/StoryboardSegue.h"

void ZVSearchFacetController::registerScene() {
    os::Storyboard::registerScene(
        kStoryboard, kSceneIdentifier,
        {.controller = []() -> os::Ref<os::ViewController> { return os::make<ZVSearchFacetController>(); },
         .view = [](os::ViewController& c) {
             auto& list = static_cast<ZVSearchFacetController&>(c);
             buildView(list, "Search Filter Suggestions");
             list.footerView_ = os::make<os::View>(os::Rect(0, 0, 320, 60));
             auto spinner = os::make<os::ActivityIndicatorView>(os::ActivityIndicatorViewStyle::Gray);
             spinner->setCenter(os::Point{160, 30});
             spinner->setHidesWhenStopped(true);
             list.footerView_->addSubview(spinner);
             // The spinner is held weakly: the footer owns it as a subview, so it goes away with
             // the footer and footerSpinner() then gives null.
             list.footerSpinner_ = spinner;
             list.tableView()->setTableFooterView(list.footerView_);
         },
         .segues = {{.identifier = kFinderSegue, .kind = os::SegueKind::Push, .destination = "FinderResults"}}});
}

// Types outside 0 to 6 give an empty title: 2 is "Feature", while -1 and 7 are "".
std::string ZVSearchFacetController::facetTypeTitle(long type) {
    static const char* titles[] = {"Brand", "Type", "Feature", "Price", "Year", "Model", "New/Used"};
    return type >= 0 && type < 7 ? titles[type] : "";
}

void ZVSearchFacetController::setSelectedFacets(ZHFacetList facets) {
    selectedFacets_ = std::move(facets);
    updateTitle();
}

void ZVSearchFacetController::setFilterByFacetTypes(std::vector<long> types) {
    filterByFacetTypes_ = std::move(types);
    updateTitle();
}

// The chosen facet wins over the filter types, whichever setter ran last; with both empty the
// title is left as it was.
void ZVSearchFacetController::updateTitle() {
    if (!selectedFacets_.empty())
        setTitle(selectedFacets_.front()->name());
    else if (!filterByFacetTypes_.empty())
        setTitle(facetTypeTitle(filterByFacetTypes_.front()));
}

void ZVSearchFacetController::viewDidLoad() {
    ZVSearchListController::viewDidLoad();
    updateTitle();
    sections_.clear();
    // Entry 0 is a placeholder for section 0, which has no type, so that typeTitles_[i] describes
    // sections_[i].
    typeTitles_ = {""};
    if (selectedFacets_.empty()) {
        // -1 stands for no type and fails the range check below, which leaves the list without
        // sections.
        long type = filterByFacetTypes_.empty() ? -1 : filterByFacetTypes_.front();
        auto facets = ZHBaseFacetRepository::sharedInstance()->baseFacets();
        if (facets && type >= 0 && type < ZHFacet::kTypeCount) sections_.push_back((*facets)[type].all());
        // This list is complete already; dropping the footer also keeps viewDidAppear from
        // starting a request.
        footerView_ = nullptr;
        if (auto t = tableView()) t->setTableFooterView(nullptr);
    } else if (!filterByFacetTypes_.empty()) {
        sections_.push_back({nullptr, ZHFacet::newCarOnlyFacet()});
    }
}

void ZVSearchFacetController::viewDidAppear(bool animated) {
    ZVSearchListController::viewDidAppear(animated);
    if (footerView_) loadFacetSections();
}

// Each appearance asks again: the finder repository cancels an earlier request (its completion
// never runs), so a load cut short by another screen's query is retried here.
void ZVSearchFacetController::loadFacetSections() {
    if (auto s = footerSpinner()) s->startAnimating();
    auto query = os::make<ZHFinderResult>(selectedFacets_);
    // A weak reference lets the screen be released while the request is still running.
    os::Weak<ZVSearchFacetController> weak = self<ZVSearchFacetController>();
    ZHFinderRepository::sharedInstance()->finderResultWithResultFacetsOnlyCompletion(
        query, true, [weak](os::Ref<ZHFinderResult> result, std::optional<os::Error> error) {
            // The completion moves to the main queue before it touches the list or the table. The
            // footer is tested there, so if two requests both finish, the second finds it gone and
            // adds no duplicate sections.
            os::DispatchQueue::main()->async([weak, result, error] {
                auto s = weak.lock();
                if (!s || !s->footerView_) return;  // gone, or loaded already
                if (error || !result || !result->availableFacetsByType()) {
                    // A failed load stops the spinner; the next appearance tries again.
                    if (auto spinner = s->footerSpinner()) spinner->stopAnimating();
                    return;
                }
                const auto& available = *result->availableFacetsByType();
                for (long type : s->filterByFacetTypes_) {
                    // An unknown type still adds an empty section, which keeps sections and titles
                    // in step.
                    ZHFacetList list = type >= 0 && type < ZHFacet::kTypeCount ? available[type] : ZHFacetList{};
                    os::stableSort(list, [](const os::Ref<ZHFacet>& a, const os::Ref<ZHFacet>& b) { return a->name() < b->name(); });
                    s->sections_.push_back(std::move(list));
                    s->typeTitles_.push_back(facetTypeTitle(type));
                }
                if (auto spinner = s->footerSpinner()) spinner->stopAnimating();
                s->footerView_ = nullptr;
                if (auto t = s->tableView()) {
                    t->setTableFooterView(nullptr);
                    t->reloadData();
                }
            });
        });
}

std::vector<std::string> ZVSearchFacetController::sectionTitles() const {
    std::vector<std::string> titles{""};
    std::string name = selectedFacets_.empty() ? std::string() : selectedFacets_.front()->name();
    // With "SUV" chosen and the types 1 and 0 this gives "", "SUV Models by Type" and "SUV Models
    // by Brand"; before the load only the empty title exists.
    for (std::size_t i = 1; i < typeTitles_.size(); ++i) titles.push_back(name + " Models by " + typeTitles_[i]);
    return titles;
}

long ZVSearchFacetController::tableViewNumberOfRowsInSection(os::TableView&, long section) {
    return section >= 0 && section < static_cast<long>(sections_.size()) ? static_cast<long>(sections_[section].size()) : 0;
}

os::Ref<os::TableViewCell> ZVSearchFacetController::tableViewCellForRowAtIndexPath(os::TableView& table,
                                                                                 const os::IndexPath& path) {
    auto cell = dequeueCell(table);
    std::string text;
    if (path.section < static_cast<long>(sections_.size()) && path.row < static_cast<long>(sections_[path.section].size())) {
        const auto& facet = sections_[path.section][path.row];
        std::string name = selectedFacets_.empty() ? std::string() : selectedFacets_.front()->name();
        // Section 0 is special only once a facet is chosen: for "SUV" the null row reads "All SUV
        // Models" and the other "All New SUV Models". Without a choice, section 0 is an ordinary
        // list of names.
        if (!selectedFacets_.empty() && path.section == 0)
            text = facet ? "All New " + name + " Models" : "All " + name + " Models";
        else if (facet)
            text = facet->name();
    }
    cell->textLabel()->setText(text);
    return cell;
}

// The row's facet goes in front of the chosen ones. The null row adds none, so it passes on just
// the choice itself, as does a path outside the sections.
ZHFacetList ZVSearchFacetController::facetsForRow(const os::IndexPath& path) const {
    ZHFacetList facets = selectedFacets_;
    if (path.section < static_cast<long>(sections_.size()) && path.row < static_cast<long>(sections_[path.section].size()))
        if (const auto& facet = sections_[path.section][path.row]) facets.insert(facets.begin(), facet);
    ZHFacetList unique;
    for (const auto& f : facets) ZHFacetListAdd(unique, f);
    return unique;
}

void ZVSearchFacetController::tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) {
    if (path.section >= static_cast<long>(sections_.size()) || path.row >= static_cast<long>(sections_[path.section].size()))
        return;
    const auto& facet = sections_[path.section][path.row];
    if (!selectedFacets_.empty()) {
        setTid(facet ? facet->name() : std::string());
        // The index path travels as the sender, and prepareForSegue turns it into facets.
        performSegueWithIdentifier(kFinderSegue, os::SegueSender(path));
    } else if (facet) {
        auto storyboard = os::Storyboard::named(kStoryboard);
        auto next = storyboard ? os::cast<ZVSearchFacetController>(storyboard->instantiateViewControllerWithIdentifier(kSceneIdentifier)) : nullptr;
        if (next) {
            next->setSelectedFacets({facet});
            // A Type facet is broken down by brand and feature (0, 2), any other by type and brand
            // (1, 0), so a Type facet is not split by type again. Both setters run before the push
            // because viewDidLoad reads them to pick the mode.
            next->setFilterByFacetTypes(facet->facetType() == ZHFacetTypeType ? std::vector<long>{0, 2} : std::vector<long>{1, 0});
            setTid(facet->name());
            if (auto nav = navigationController()) nav->pushViewControllerAnimated(next, true);
        }
    }
    table.deselectRowAtIndexPath(path, true);
}

void ZVSearchFacetController::prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender& sender) {
    auto path = std::any_cast<os::IndexPath>(&sender);
    auto finder = std::dynamic_pointer_cast<ZVSelectedFacetsHolder>(segue.destinationViewController());
    if (path && finder) finder->setSelectedFacets(facetsForRow(*path));
}
