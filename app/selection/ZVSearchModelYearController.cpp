/*
 * Lists the model years of one make and model, grouped as new, certified pre-owned and used, below
 * a row for all years. setMakeModelFacet sorts the years into sections_ once, and the table
 * methods read them through yearsInSection, which shifts the table's section number by one because
 * section 0 has no years. A tap passes its index path to prepareForSegue, which hands the facets
 * from facetsForRow to the result list.
 */
#include "app/selection/ZVSearchModelYearController.h"

#include "app/finder/model/ZHBaseFacetRepository.h"
#include "app/selection/ZVSelectedFacetsHolder.h"
#include "app/vehicles/catalogue/ZVMakeModelYearRepository.h"
#include "app/vehicles/catalogue/ZVModelYear.h"
#include "os/ui/Storyboard.h"
#include "os/ui/StoryboardSegue.h"

void ZVSearchModelYearController::registerScene() {
    os::Storyboard::registerScene(
        kStoryboard, kSceneIdentifier,
        {.controller = []() -> os::Ref<os::ViewController> { return os::make<ZVSearchModelYearController>(); },
         .view = [](os::ViewController& c) { buildView(static_cast<ZVSearchListController&>(c), "Model Year Suggestions"); },
         .segues = {{.identifier = kFinderSegue, .kind = os::SegueKind::Push, .destination = "FinderResults"}}});
}

void ZVSearchModelYearController::setMakeModelFacet(const os::Ref<ZHFacet>& facet) {
    makeModelFacet_ = facet;
    // Runs before the null check, so a null facet also removes the old years.
    for (auto& s : sections_) s.clear();
    if (!facet) return;
    setTitle(facet->name());
    allYears_ = "All " + facet->name() + " Years";
    // The catalogue is searched by fullName(), while the titles use name(). If it knows no years,
    // only the "All" row remains.
    if (auto years = ZVMakeModelYearRepository::sharedInstance()->modelYearsForMakeModelName(facet->fullName()))
        for (const auto& y : *years) switch (y->publicationState()) {
                case 0: sections_[0].push_back(y); break;
                case 2: sections_[1].push_back(y); break;
                case 1: sections_[2].push_back(y); break;
                // State 3 puts the same year in two places, under new (table section 1) and under
                // used (table section 3). States outside 0 to 3 are not listed.
                case 3: sections_[0].push_back(y), sections_[2].push_back(y); break;
                default: break;
            }
    sectionTitles_ = {"", "New " + facet->name(), "Certified Pre-Owned " + facet->name(), "Used " + facet->name()};
    if (auto t = tableView()) t->reloadData();
}

const std::vector<os::Ref<ZVModelYear>>& ZVSearchModelYearController::yearsInSection(long section) const {
    // A shared empty list allows a reference to be returned for section 0 and unknown sections.
    static const std::vector<os::Ref<ZVModelYear>> none;
    return section >= 1 && section <= 3 ? sections_[section - 1] : none;
}

long ZVSearchModelYearController::tableViewNumberOfRowsInSection(os::TableView&, long section) {
    if (section == 0) return makeModelFacet_ ? 1 : 0;
    return static_cast<long>(yearsInSection(section).size());
}

os::Ref<os::TableViewCell> ZVSearchModelYearController::tableViewCellForRowAtIndexPath(os::TableView& table,
                                                                                     const os::IndexPath& path) {
    auto cell = dequeueCell(table);
    const auto& years = yearsInSection(path.section);
    std::string text = path.section == 0 ? allYears_
                       : path.row < static_cast<long>(years.size())
                           ? std::to_string(years[static_cast<std::size_t>(path.row)]->year())
                           : std::string();
    cell->textLabel()->setText(text);
    return cell;
}

ZHFacetList ZVSearchModelYearController::facetsForRow(const os::IndexPath& path) const {
    if (!makeModelFacet_) return {};
    ZHFacetList facets{makeModelFacet_};
    const auto& years = yearsInSection(path.section);
    // Section 0 and rows past the end get the make-model facet alone.
    if (path.section == 0 || path.row >= static_cast<long>(years.size())) return facets;
    auto index = ZHBaseFacetRepository::sharedInstance()->baseFacetsByName();
    // The year is looked up as text, such as "2015"; if no such facet is registered, the year is
    // left out but the state below still applies.
    auto it = index.find(std::to_string(years[static_cast<std::size_t>(path.row)]->year()));
    if (it != index.end()) facets.insert(facets.begin(), it->second);
    auto state = path.section == 1 ? ZHFacet::newCarOnlyFacet()
                 : path.section == 2 ? ZHFacet::cpoCarOnlyFacet()
                                     : ZHFacet::usedCarOnlyFacet();
    // Each insert goes to the front, so a 2015 row under new gives the new-car facet, the year,
    // then the make-model facet.
    facets.insert(facets.begin(), state);
    return facets;
}

void ZVSearchModelYearController::tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) {
    if (auto cell = table.cellForRowAtIndexPath(path)) setTid(cell->textLabel()->text());
    performSegueWithIdentifier(kFinderSegue, os::SegueSender(path));
    table.deselectRowAtIndexPath(path, true);
}

void ZVSearchModelYearController::prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender& sender) {
    auto path = std::any_cast<os::IndexPath>(&sender);
    auto finder = std::dynamic_pointer_cast<ZVSelectedFacetsHolder>(segue.destinationViewController());
    if (!path || !finder || !makeModelFacet_) return;
    finder->setSelectedFacets(facetsForRow(*path));
}

os::Dictionary ZVSearchModelYearController::trackingParameters() const {
    // The facet's detail name is reported as the make, which is how ZVSearchModelController fills
    // it in the facets it creates; either value falls back to "nil".
    return os::Dictionary{{"make", makeModelFacet_ && makeModelFacet_->detailname() ? *makeModelFacet_->detailname() : std::string("nil")},
                          {"model", makeModelFacet_ ? makeModelFacet_->name() : std::string("nil")}};
}
