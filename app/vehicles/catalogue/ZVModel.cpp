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

void ZVModel::addModelYearOf(os::Ref<ZVModelYear>&& modelYear, const os::Ref<ZVModel>& me) {
    if (!modelYear) return;
    if (modelYear->everAdded() && std::find(years_.begin(), years_.end(), modelYear) != years_.end()) return;
    modelYear->setModel(me);
    years_.push_back(std::move(modelYear));
}

void ZVModel::addModelYears(const std::vector<os::Ref<ZVModelYear>>& modelYears) {
    addModelYears(std::vector<os::Ref<ZVModelYear>>(modelYears));
}

void ZVModel::addModelYears(std::vector<os::Ref<ZVModelYear>>&& modelYears) {
    years_.reserve(years_.size() + modelYears.size());
    auto me = self<ZVModel>();
    for (auto& y : modelYears) {
        if (!y) continue;
        if (!inProduction_ && (y->publicationState() == 0 || y->publicationState() == 3)) inProduction_ = true;
        if (minYear_ == 0 || y->year() < minYear_) minYear_ = y->year();
        if (maxYear_ == 0 || y->year() > maxYear_) maxYear_ = y->year();
        addModelYearOf(std::move(y), me);
    }
}

void ZVModel::sortYears() {
    // ZVModelYear::compare's order, kept stable by each year's position, sorted on copied keys so
    // that no comparison reaches a year through its pointer.
    const std::size_t n = years_.size();
    if (n < 2) return;
    struct Key {
        std::int32_t year, state;
        std::size_t at;
    };
    std::vector<Key> keys;
    keys.reserve(n);
    for (std::size_t i = 0; i < n; ++i) keys.push_back({years_[i]->year(), years_[i]->publicationState(), i});
    auto before = [](const Key& a, const Key& b) {
        if (a.year != b.year) return a.year > b.year;
        if (a.state != b.state) return a.state < b.state;
        return a.at < b.at;
    };
    if (std::is_sorted(keys.begin(), keys.end(), before)) return;
    std::sort(keys.begin(), keys.end(), before);
    std::vector<os::Ref<ZVModelYear>> sorted;
    sorted.reserve(n);
    for (const Key& k : keys) sorted.push_back(std::move(years_[k.at]));
    years_ = std::move(sorted);
}

int ZVModel::compare(const ZVModel& other) const { return zvCompareNamesIgnoringCase(name_, other.name_); }

bool ZVModel::matchesYearFacet(const ZVFinderFacet& facet) const { return facet.matchesYears(minYear_, maxYear_); }
std::int32_t ZVModel::closestYearToFacet(const ZVFinderFacet& facet) const {
    return facet.closestYear(minYear_, maxYear_);
}
