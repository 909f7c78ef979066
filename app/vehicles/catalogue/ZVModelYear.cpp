/*
 * Gives a model year its display texts, its order among years and its list of submodels. Make and
 * model names are fetched through the weak link to the model at each call, so they follow the
 * model and vanish with it. Submodels are linked back to the year as they are added.
 */
#include "app/vehicles/catalogue/ZVModelYear.h"

#include "app/vehicles/catalogue/PublicationState.h"
#include "app/vehicles/catalogue/ZVMake.h"
#include "os/base/Algorithm.h"
#include "os/text/Text.h"

namespace {
std::string orNull(const std::optional<std::string>& s) { return s.value_or("(null)"); }
}  // namespace

void ZVModelYear::setPublicationState(std::int32_t state) {
    publicationState_ = state;
    if (auto name = publicationStateDisplayName(state)) publicationStateName_ = std::move(name);
}

std::optional<std::string> ZVModelYear::makeName() const {
    auto m = model();
    auto make = m ? m->make() : nullptr;
    return make ? make->name() : std::nullopt;
}

std::optional<std::string> ZVModelYear::modelName() const {
    auto m = model();
    return m ? m->name() : std::nullopt;
}

// A missing part prints as "(null)", so the number of parts stays the same. For make A, model B,
// 2015 and state 0 this gives "2015 New A B", and stringValue gives "A-B-2015-New".
std::string ZVModelYear::fullName() const {
    return std::to_string(year_) + " " + orNull(publicationStateName_) + " " + orNull(makeName()) + " " +
           orNull(modelName());
}

std::string ZVModelYear::stringValue() const {
    return orNull(makeName()) + "-" + orNull(modelName()) + "-" + std::to_string(year_) + "-" +
           orNull(publicationStateName_);
}

void ZVModelYear::addSubmodel(const os::Ref<ZVSubmodel>& submodel) {
    if (!submodel) return;
    // A submodel without a name compares as an empty one, so at most one such entry is kept. A
    // rejected submodel keeps its old model year link.
    for (const auto& s : submodels_)
        if (os::text::equalsIgnoringCase(s->name().value_or(""), submodel->name().value_or(""))) return;
    submodel->setModelYear(self<ZVModelYear>());
    submodels_.push_back(submodel);
}

void ZVModelYear::sortSubmodels() {
    os::stableSort(submodels_.begin(), submodels_.end(), [](const auto& a, const auto& b) { return a->compare(*b) < 0; });
}

// Negative means this year goes first: 2016 against 2015 gives -1.
int ZVModelYear::compare(const ZVModelYear& other) const {
    if (year_ != other.year_) return year_ > other.year_ ? -1 : 1;
    if (publicationState_ != other.publicationState_) return publicationState_ < other.publicationState_ ? -1 : 1;
    return 0;
}
