/*
 * Collects a make's models and answers questions about them. addModel() keeps the year span and
 * the new flag up to date as models arrive, and the facet methods use that span, while
 * hasNewModels() and the model-year search walk the models at each call.
 */
#include "app/vehicles/catalogue/ZVMake.h"

#include <algorithm>

#include "os/base/Algorithm.h"
#include "app/vehicles/catalogue/ZVCatalogueOrder.h"
#include "os/text/Text.h"

void ZVMake::addModel(const os::Ref<ZVModel>& model) {
    if (!model) return;
    // Runs before the duplicate check, so adding a model again after it came into production still
    // sets the flag.
    if (!hasNew_ && model->inProduction()) hasNew_ = true;
    if (std::find(models_.begin(), models_.end(), model) != models_.end()) return;
    // 0 means not yet set, so the first model gives both bounds: 2010 to 2014, then a model of
    // 2008 to 2012, makes 2008 to 2014. The model's years are read only now; years it gets later
    // do not widen the span.
    if (minYear_ == 0 || model->minYear() < minYear_) minYear_ = model->minYear();
    if (maxYear_ == 0 || model->maxYear() > maxYear_) maxYear_ = model->maxYear();
    models_.push_back(model);
    model->setMake(self<ZVMake>());
}

void ZVMake::addAllModels(const std::vector<os::Ref<ZVModel>>& models) {
    for (const auto& m : models) addModel(m);
}

void ZVMake::sortModels() {
    os::stableSort(models_.begin(), models_.end(), [](const auto& a, const auto& b) { return a->compare(*b) < 0; });
}

int ZVMake::compare(const ZVMake& other) const { return zvCompareNamesIgnoringCase(name_, other.name_); }

bool ZVMake::hasNewModels() const {
    for (const auto& m : models_)
        if (m->hasPublicationState(0)) return true;
    return false;
}

bool ZVMake::hasModelYearForModelYearAndPublicationState(const std::string& modelName, std::int32_t year,
                                                         std::int32_t publicationState) const {
    for (const auto& m : models_) {
        if (m->name() == modelName && m->hasModelYear(year, publicationState)) return true;
    }
    return false;
}

std::string ZVMake::nameHeader() const {
    if (!name_ || name_->empty()) return std::string();
    return os::text::substring(*name_, os::Range{0, 1}).value_or(std::string());
}

bool ZVMake::matchesYearFacet(const ZVFinderFacet& facet) const { return facet.matchesYears(minYear_, maxYear_); }
std::int32_t ZVMake::closestYearToFacet(const ZVFinderFacet& facet) const {
    return facet.closestYear(minYear_, maxYear_);
}
