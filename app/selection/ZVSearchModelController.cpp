/*
 * Shows one make's models, split by the catalogue into current and past ones, below one or two
 * rows for the whole make. setMakeFacet does the work up front and stores the rows, and the table
 * methods only read them. A tap sends its index path through a segue; facetForRow turns that path
 * into a facet, which goes to the result list for section 0 and to the model-year list for the
 * other sections.
 */
#include "app/selection/ZVSearchModelController.h"

#include "app/finder/model/ZHBaseFacetRepository.h"
#include "app/selection/ZVSearchModelYearController.h"
#include "app/selection/ZVSelectedFacetsHolder.h"
#include "app/vehicles/catalogue/ZVMake.h"
#include "app/vehicles/catalogue/ZVMakeModelYearRepository.h"
#include "app/vehicles/catalogue/ZVModel.h"
#include "os/ui/Storyboard.h"
#include "os/ui/StoryboardSegue.h"

namespace {
constexpr const char* kFinderScene = "FinderResults";
}

void ZVSearchModelController::registerScene() {
    os::Storyboard::registerScene(
        kStoryboard, kSceneIdentifier,
        {.controller = []() -> os::Ref<os::ViewController> { return os::make<ZVSearchModelController>(); },
         .view = [](os::ViewController& c) { buildView(static_cast<ZVSearchListController&>(c), "Model Suggestions"); },
         .segues = {{.identifier = kFinderSegue, .kind = os::SegueKind::Push, .destination = kFinderScene},
                    {.identifier = kModelYearSegue, .kind = os::SegueKind::Push,
                     .destination = ZVSearchModelYearController::kSceneIdentifier}}});
}

void ZVSearchModelController::setMakeFacet(const os::Ref<ZHFacet>& facet) {
    // Clearing first means a null facet leaves a list without rows rather than the previous
    // make's.
    makeFacet_ = facet;
    topRows_.clear();
    current_.clear();
    past_.clear();
    if (!facet) return;
    setTitle(facet->name());
    auto make = ZVMakeModelYearRepository::sharedInstance()->makeForMakeName(facet->name());
    // Without the catalogue the chosen make's own name stands in.
    std::string name = make && make->name() ? *make->name() : facet->name();
    // Without a catalogue entry only the "All" row appears and the two model sections stay empty.
    if (make)
        for (const auto& model : make->models()) {
            // A model in production is current whatever its years. One out of production is kept
            // only if its last year is 1980 or later; one that ended in 1979 is left out.
            if (model->inProduction())
                current_.push_back(model);
            else if (model->maxYear() > 1979)
                past_.push_back(model);
        }
    topRows_.push_back("All " + name + " Models");
    // Has to stay second: prepareForSegue takes row 1 to mean new cars.
    if (make && make->hasNew()) topRows_.push_back("All New " + name + " Models");
    sectionTitles_ = {"", "Current " + name + " Models", "Out of Production " + name + " Models"};
    // There is no table yet when the make is set before the view is built; the stored rows are
    // then read at the first load.
    if (auto t = tableView()) t->reloadData();
}

long ZVSearchModelController::tableViewNumberOfRowsInSection(os::TableView&, long section) {
    switch (section) {
        case 0: return static_cast<long>(topRows_.size());
        case 1: return static_cast<long>(current_.size());
        case 2: return static_cast<long>(past_.size());
        default: return 0;
    }
}

os::Ref<os::TableViewCell> ZVSearchModelController::tableViewCellForRowAtIndexPath(os::TableView& table,
                                                                                 const os::IndexPath& path) {
    std::string text, detail;
    if (path.section == 0 && path.row < static_cast<long>(topRows_.size())) {
        text = topRows_[static_cast<std::size_t>(path.row)];
    } else {
        const auto& list = path.section == 1 ? current_ : past_;
        if (path.row < static_cast<long>(list.size())) {
            const auto& model = list[static_cast<std::size_t>(path.row)];
            text = model->name().value_or("");
            // A model with the years 2012 to 2020 reads "2020 - 2012", newest first; one with 2015
            // at both ends reads "2015 only".
            detail = model->minYear() == model->maxYear()
                         ? std::to_string(model->maxYear()) + " only"
                         : std::to_string(model->maxYear()) + " - " + std::to_string(model->minYear());
        }
    }
    auto cell = dequeueCell(table, path.section != 0);
    cell->textLabel()->setText(text);
    if (path.section != 0) cell->detailTextLabel()->setText(detail);
    return cell;
}

os::Ref<ZHFacet> ZVSearchModelController::facetForRow(const os::IndexPath& path) const {
    // Both top rows map to the make; prepareForSegue adds the difference between them.
    if (path.section == 0) return makeFacet_;
    const auto& list = path.section == 1 ? current_ : past_;
    if (path.row >= static_cast<long>(list.size())) return nullptr;
    const auto& model = list[static_cast<std::size_t>(path.row)];
    auto make = model->make();
    std::string makeName = make && make->name() ? *make->name() : (makeFacet_ ? makeFacet_->name() : "");
    std::string modelName = model->name().value_or("");
    auto index = ZHBaseFacetRepository::sharedInstance()->baseFacetsByName();
    // The key is make name, a space and model name, so both have to match the base facets exactly.
    // On a miss, the new facet carries the make as its detail name.
    auto it = index.find(makeName + " " + modelName);
    if (it != index.end()) return it->second;
    return ZHFacet::initWithFacetTypeNameDetailName(ZHFacetTypeModel, modelName, makeName);
}

void ZVSearchModelController::tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) {
    // The tid is the text on screen, so it is left unchanged when the table has no cell for the
    // row.
    if (auto cell = table.cellForRowAtIndexPath(path)) setTid(cell->textLabel()->text());
    performSegueWithIdentifier(path.section == 0 ? kFinderSegue : kModelYearSegue, os::SegueSender(path));
    table.deselectRowAtIndexPath(path, true);
}

void ZVSearchModelController::prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender& sender) {
    auto path = std::any_cast<os::IndexPath>(&sender);
    if (!path) return;
    auto facet = facetForRow(*path);
    if (!facet) return;
    if (segue.identifier() == kFinderSegue) {
        if (auto finder = std::dynamic_pointer_cast<ZVSelectedFacetsHolder>(segue.destinationViewController())) {
            ZHFacetList facets;
            // Row 1 gives the new-car facet followed by the make, row 0 the make alone.
            if (path->row == 1) facets.push_back(ZHFacet::newCarOnlyFacet());
            facets.push_back(facet);
            finder->setSelectedFacets(facets);
        }
    } else if (auto years = os::cast<ZVSearchModelYearController>(segue.destinationViewController())) {
        years->setMakeModelFacet(facet);
    }
}

os::Dictionary ZVSearchModelController::trackingParameters() const {
    // The text "nil" keeps the key present when no make is set.
    return os::Dictionary{{"make", makeFacet_ ? makeFacet_->name() : std::string("nil")}};
}
