/*
 * Collects the years of a model and keeps the first and last year and the production flag up to
 * date as lists are added. The finder's year facet is then answered from that range alone, without
 * looking at the single years.
 */
#include "app/vehicles/ZVModel.h"

#include <algorithm>

#include "app/vehicles/ZVMake.h"
#include "os/base/Algorithm.h"
#include "os/text/Text.h"

void ZVModel::addModelYear(const os::Ref<ZVModelYear>& modelYear) {
    // Duplicates are recognised by object identity, not by year number.
    if (!modelYear || std::find(years_.begin(), years_.end(), modelYear) != years_.end()) return;
    years_.push_back(modelYear);
    modelYear->setModel(self<ZVModel>());
}

void ZVModel::addModelYears(const std::vector<os::Ref<ZVModelYear>>& modelYears) {
    for (const auto& y : modelYears) {
        if (!y) continue;
        if (!inProduction_ && (y->publicationState() == 0 || y->publicationState() == 3)) inProduction_ = true;
        // Zero stands for "no year yet": adding 2012, 2009 and 2015 leads to a range of 2009 to
        // 2015.
        if (minYear_ == 0 || y->year() < minYear_) minYear_ = y->year();
        if (maxYear_ == 0 || y->year() > maxYear_) maxYear_ = y->year();
        addModelYear(y);
    }
}

void ZVModel::sortYears() {
    os::stableSort(years_.begin(), years_.end(), [](const auto& a, const auto& b) { return a->compare(*b) < 0; });
}

int ZVModel::compare(const ZVModel& other) const {
    // A missing name compares as empty text.
    int r = os::text::compareCaseInsensitive(name_.value_or(""), other.name_.value_or(""));
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

bool ZVModel::matchesYearFacet(const ZVFinderFacet& facet) const { return facet.matchesYears(minYear_, maxYear_); }
std::int32_t ZVModel::closestYearToFacet(const ZVFinderFacet& facet) const {
    return facet.closestYear(minYear_, maxYear_);
}
