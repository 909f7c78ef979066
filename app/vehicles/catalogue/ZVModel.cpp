/*
 * Keeps a model's years in two forms, light year/state keys and full year objects, and turns the
 * first into the second when someone needs the objects. Keys pile up in yearKeys_ until years(),
 * an object add or a mixed sort converts them behind the years already made. yearsMutex_ guards
 * both lists, and the atomic keysPending_ lets years() skip the lock once nothing is waiting.
 * Production flag and year bounds are noted as years arrive, so facet matching needs no list.
 */
#include "app/vehicles/catalogue/ZVModel.h"

#include <algorithm>

#include "app/vehicles/catalogue/ZVMake.h"
#include "os/base/Algorithm.h"
#include "app/vehicles/catalogue/ZVCatalogueOrder.h"
#include "os/text/Text.h"

// The flag is read without the lock; if two threads both see it set, the second finds no keys left
// under the lock and returns. The reference is to the member itself, so it must not be iterated
// while years are added or sorted.
const std::vector<os::Ref<ZVModelYear>>& ZVModel::years() const {
    if (keysPending_.load(std::memory_order_acquire)) {
        std::lock_guard lock(yearsMutex_);
        makeYearsLocked();
    }
    return years_;
}

void ZVModel::makeYearsLocked() const {
    if (yearKeys_.empty()) return;
    // setModel takes a non-const reference, hence the cast. shared_from_this needs the model to be
    // owned by a Ref already.
    auto me = std::const_pointer_cast<ZVModel>(std::static_pointer_cast<const ZVModel>(shared_from_this()));
    years_.reserve(years_.size() + yearKeys_.size());
    for (const YearKey& k : yearKeys_) {
        auto year = ZVModelYear::modelYear(k.year, k.publicationState);
        year->setModel(me);
        years_.push_back(std::move(year));
    }
    yearKeys_.clear();
    yearKeys_.shrink_to_fit();
    // Stored last with release order, so a reader that sees false also sees the finished years_.
    keysPending_.store(false, std::memory_order_release);
}

void ZVModel::noteYear(std::int32_t year, std::int32_t state) {
    if (!inProduction_ && (state == 0 || state == 3)) inProduction_ = true;
    // Zero means no bound yet. Years 2012, 2009 and 2015 in turn leave the bounds at 2009 and
    // 2015.
    if (minYear_ == 0 || year < minYear_) minYear_ = year;
    if (maxYear_ == 0 || year > maxYear_) maxYear_ = year;
}

void ZVModel::addModelYearKeys(std::vector<YearKey>&& keys) {
    if (keys.empty()) return;
    std::lock_guard lock(yearsMutex_);
    // Must come before the move below, which empties the list.
    for (const YearKey& k : keys) noteYear(k.year, k.publicationState);
    if (yearKeys_.empty()) yearKeys_ = std::move(keys);
    else yearKeys_.insert(yearKeys_.end(), keys.begin(), keys.end());
    keysPending_.store(true, std::memory_order_release);
}

// The match runs with the mutex held, so it must not call a method of this model that locks.
bool ZVModel::anyYear(const std::function<bool(std::int32_t year, std::int32_t state)>& match) const {
    std::lock_guard lock(yearsMutex_);
    for (const auto& y : years_)
        if (match(y->year(), y->publicationState())) return true;
    for (const YearKey& k : yearKeys_)
        if (match(k.year, k.publicationState)) return true;
    return false;
}

bool ZVModel::hasPublicationState(std::int32_t state) const {
    return anyYear([state](std::int32_t, std::int32_t s) { return s == state; });
}

bool ZVModel::hasModelYear(std::int32_t year, std::int32_t state) const {
    return anyYear([year, state](std::int32_t y, std::int32_t s) { return y == year && s == state; });
}

void ZVModel::addModelYear(const os::Ref<ZVModelYear>& modelYear) {
    auto me = self<ZVModel>();
    std::lock_guard lock(yearsMutex_);
    // Pending keys become objects first, so that the new year lands behind them and the order of
    // adding holds.
    makeYearsLocked();
    addModelYearOf(modelYear, me);
}

void ZVModel::addModelYearOf(const os::Ref<ZVModelYear>& modelYear, const os::Ref<ZVModel>& me) {
    if (!modelYear) return;
    // Whatever enters years_ has gone through setModel, so a year never added anywhere can't be a
    // duplicate and skips the linear search.
    if (modelYear->everAdded() && std::find(years_.begin(), years_.end(), modelYear) != years_.end()) return;
    years_.push_back(modelYear);
    modelYear->setModel(me);
}

void ZVModel::addModelYearOf(os::Ref<ZVModelYear>&& modelYear, const os::Ref<ZVModel>& me) {
    if (!modelYear) return;
    if (modelYear->everAdded() && std::find(years_.begin(), years_.end(), modelYear) != years_.end()) return;
    // The model is set before the move, as the reference is null afterwards.
    modelYear->setModel(me);
    years_.push_back(std::move(modelYear));
}

void ZVModel::addModelYears(const std::vector<os::Ref<ZVModelYear>>& modelYears) {
    addModelYears(std::vector<os::Ref<ZVModelYear>>(modelYears));
}

void ZVModel::addModelYears(std::vector<os::Ref<ZVModelYear>>&& modelYears) {
    auto me = self<ZVModel>();
    std::lock_guard lock(yearsMutex_);
    makeYearsLocked();
    years_.reserve(years_.size() + modelYears.size());
    for (auto& y : modelYears) {
        if (!y) continue;
        // Noted before the reference is moved away. Noting a duplicate again changes nothing.
        noteYear(y->year(), y->publicationState());
        addModelYearOf(std::move(y), me);
    }
}

void ZVModel::sortYears() {
    // ZVModelYear::compare's order (later years first, then the smaller state), stable.
    std::lock_guard lock(yearsMutex_);
    // With no object made yet the keys are sorted in place, and the objects stay unmade.
    if (years_.empty()) {
        std::stable_sort(yearKeys_.begin(), yearKeys_.end(), [](const YearKey& a, const YearKey& b) {
            return ZVModelYear::comesBefore(a.year, a.publicationState, b.year, b.publicationState);
        });
        return;
    }
    makeYearsLocked();
    // Sorted on copied keys so that no comparison reaches a year through its pointer.
    const std::size_t n = years_.size();
    if (n < 2) return;
    struct Key {
        std::int32_t year, state;
        std::size_t at;
    };
    std::vector<Key> keys;
    keys.reserve(n);
    for (std::size_t i = 0; i < n; ++i) keys.push_back({years_[i]->year(), years_[i]->publicationState(), i});
    // The original position breaks ties, which makes the plain sort stable. 2015/0, 2016/1, 2016/0
    // becomes 2016/0, 2016/1, 2015/0.
    auto before = [](const Key& a, const Key& b) {
        if (a.year != b.year || a.state != b.state) return ZVModelYear::comesBefore(a.year, a.state, b.year, b.state);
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

// Only the noted bounds count here: gaps between them don't show, nor does a year added through
// addModelYear.
bool ZVModel::matchesYearFacet(const ZVFinderFacet& facet) const { return facet.matchesYears(minYear_, maxYear_); }
std::int32_t ZVModel::closestYearToFacet(const ZVFinderFacet& facet) const {
    return facet.closestYear(minYear_, maxYear_);
}
