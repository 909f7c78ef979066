#pragma once
// One model year of a model in one publication state, with the submodels loaded for it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/vehicles/catalogue/ZVMakeModelYear.h"
#include "app/vehicles/catalogue/ZVSubmodel.h"
#include "os/base/Object.h"

class ZVModel;

class ZVModelYear : public os::Object, public ZVMakeModelYear {
public:
    static os::Ref<ZVModelYear> modelYear() { return os::make<ZVModelYear>(); }
    // One of `year` in publication state `state` (its name set as setPublicationState does).
    static os::Ref<ZVModelYear> modelYear(std::int32_t year, std::int32_t state) {
        auto y = modelYear();
        y->setPublicationState(state);
        y->setYear(year);
        return y;
    }
    // ZVModelYear::compare's order on a year and state: later years first, then the smaller state.
    static bool comesBefore(std::int32_t year, std::int32_t state, std::int32_t otherYear, std::int32_t otherState) {
        return year != otherYear ? year > otherYear : state < otherState;
    }

    std::int32_t year() const { return year_; }
    void setYear(std::int32_t v) { year_ = v; }
    std::int32_t publicationState() const { return publicationState_; }
    // Also sets the name: "New" for 0 and 3, "Used" for 1, "Cert. Pre-Owned" for 2; other values keep it.
    void setPublicationState(std::int32_t state);
    const std::optional<std::string>& publicationStateName() const { return publicationStateName_; }
    const std::vector<os::Ref<ZVSubmodel>>& submodels() const { return submodels_; }
    bool submodelsNotAvailable() const { return submodelsNotAvailable_; }
    void setSubmodelsNotAvailable(bool v) { submodelsNotAvailable_ = v; }
    os::Ref<ZVModel> model() const { return model_.lock(); }
    void setModel(const os::Ref<ZVModel>& v) {
        model_ = v;
        everAdded_ = true;
    }
    // Whether a model ever took this model year (a new one needs no search of a model's years).
    bool everAdded() const { return everAdded_; }

    std::optional<std::string> name() const override { return std::to_string(year_); }
    std::optional<std::string> subtitle() const override { return publicationStateName_; }
    std::optional<std::string> makeName() const;
    std::optional<std::string> modelName() const;
    std::string fullName() const;
    std::string description() const override { return fullName(); }
    std::string stringValue() const;

    bool hasSubmodels() const { return !submodels_.empty(); }
    // Appends unless a submodel of the same name (ignoring case) is there.
    void addSubmodel(const os::Ref<ZVSubmodel>& submodel);
    void sortSubmodels();
    // Later years first; for one year the smaller state first.
    int compare(const ZVModelYear& other) const;

    std::string className() const override { return "ZVModelYear"; }

private:
    std::int32_t year_ = 0;
    std::int32_t publicationState_ = 0;
    std::optional<std::string> publicationStateName_;
    std::vector<os::Ref<ZVSubmodel>> submodels_;
    bool submodelsNotAvailable_ = false;
    os::Weak<ZVModel> model_;
    bool everAdded_ = false;
};
