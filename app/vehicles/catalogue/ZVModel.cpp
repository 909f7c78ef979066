#include "app/vehicles/catalogue/ZVModel.h"

#include <algorithm>

#include "app/vehicles/catalogue/ZVMake.h"
#include "os/base/Algorithm.h"
#include "app/vehicles/catalogue/ZVCatalogueOrder.h"
#include "os/text/Text.h"

void ZVModel::addModelYear(const os::Ref<ZVModelYear>& modelYear) { addModelYearOf(modelYear, self<ZVModel>()); }

void ZVModel::addModelYearOf(const os::Ref<ZVModelYear>& modelYear, const os::Ref<ZVModel>& me) {
    if (!modelYear) return;
    if (modelYear->everAdded() && std::find(years_.begin(), years_.end(), modelYear) != years_.end()) return;
    years_.push_back(modelYear);
    modelYear->setModel(me);
}

void ZVModel::addModelYears(const std::vector<os::Ref<ZVModelYear>>& modelYears) {
    years_.reserve(years_.size() + modelYears.size());
    auto me = self<ZVModel>();
    for (const auto& y : modelYears) {
        if (!y) continue;
        if (!inProduction_ && (y->publicationState() == 0 || y->publicationState() == 3)) inProduction_ = true;
        if (minYear_ == 0 || y->year() < minYear_) minYear_ = y->year();
        if (maxYear_ == 0 || y->year() > maxYear_) maxYear_ = y->year();
        addModelYearOf(y, me);
    }
}

void ZVModel::sortYears() {
    os::stableSort(years_.begin(), years_.end(), [](const auto& a, const auto& b) { return a->compare(*b) < 0; });
}

int ZVModel::compare(const ZVModel& other) const { return zvCompareNamesIgnoringCase(name_, other.name_); }

bool ZVModel::matchesYearFacet(const ZVFinderFacet& facet) const { return facet.matchesYears(minYear_, maxYear_); }
std::int32_t ZVModel::closestYearToFacet(const ZVFinderFacet& facet) const {
    return facet.closestYear(minYear_, maxYear_);
}
