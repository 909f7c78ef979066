#pragma once
// A model of a make, with its model years.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/vehicles/catalogue/ZVFinderFacet.h"
#include "app/vehicles/catalogue/ZVMakeModelYear.h"
#include "app/vehicles/catalogue/ZVModelYear.h"
#include "os/base/Object.h"

class ZVMake;

class ZVModel : public os::Object, public ZVMakeModelYear {
public:
    static os::Ref<ZVModel> model() { return os::make<ZVModel>(); }

    std::optional<std::string> name() const override { return name_; }
    void setName(std::optional<std::string> v) { name_ = std::move(v); }
    const std::optional<std::string>& niceName() const { return niceName_; }
    void setNiceName(std::optional<std::string> v) { niceName_ = std::move(v); }
    // The model years; those added as keys are made into objects on the first call.
    const std::vector<os::Ref<ZVModelYear>>& years() const;
    os::Ref<ZVMake> make() const { return make_.lock(); }
    void setMake(const os::Ref<ZVMake>& v) { make_ = v; }
    bool inProduction() const { return inProduction_; }
    std::int32_t minYear() const { return minYear_; }
    std::int32_t maxYear() const { return maxYear_; }
    std::optional<std::string> subtitle() const override { return std::string(); }

    // Appends unless this very object is there; sets its model. No bookkeeping.
    void addModelYear(const os::Ref<ZVModelYear>& modelYear);
    // With the bookkeeping of in-production and the year bounds.
    void addModelYears(const std::vector<os::Ref<ZVModelYear>>& modelYears);
    // The same, taking the list's references over.
    void addModelYears(std::vector<os::Ref<ZVModelYear>>&& modelYears);
    // A model year by its year and publication state, with the same bookkeeping; its object is
    // made only when the years are first asked for (a catalogue holds tens of thousands).
    struct YearKey {
        std::int32_t year = 0, publicationState = 0;
    };
    void addModelYearKeys(std::vector<YearKey>&& keys);
    // Whether a model year of that state (and year) is there, without making the objects.
    bool hasPublicationState(std::int32_t publicationState) const;
    bool hasModelYear(std::int32_t year, std::int32_t publicationState) const;
    void sortYears();
    int compare(const ZVModel& other) const;
    bool matchesYearFacet(const ZVFinderFacet& facet) const;
    std::int32_t closestYearToFacet(const ZVFinderFacet& facet) const;

    std::string className() const override { return "ZVModel"; }

private:
    void addModelYearOf(const os::Ref<ZVModelYear>& modelYear, const os::Ref<ZVModel>& me);
    void addModelYearOf(os::Ref<ZVModelYear>&& modelYear, const os::Ref<ZVModel>& me);
    void noteYear(std::int32_t year, std::int32_t publicationState);
    // Whether a year made or still a key matches, under the lock.
    bool anyYear(const std::function<bool(std::int32_t year, std::int32_t state)>& match) const;
    // Makes the objects of the keys, after those already made; the lock is held.
    void makeYearsLocked() const;

    std::optional<std::string> name_, niceName_;
    // Keys come after the years already made, in the order they were added.
    mutable std::mutex yearsMutex_;
    mutable std::atomic<bool> keysPending_{false};
    mutable std::vector<YearKey> yearKeys_;
    mutable std::vector<os::Ref<ZVModelYear>> years_;
    os::Weak<ZVMake> make_;
    bool inProduction_ = false;
    std::int32_t minYear_ = 0, maxYear_ = 0;
};
