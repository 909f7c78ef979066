/*
 * Holds a make's names, its models and facts derived from them. The year span and hasNew() are
 * filled by addModel() and not recomputed later, so a model needs its years before it is added.
 * Sorting is a separate step: addAllModels() keeps the given order until sortModels() is called.
 * The object is itself a row of the catalogue lists, with an empty subtitle.
 */
#pragma once
// A make of the catalogue, with its models.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/vehicles/catalogue/ZVFinderFacet.h"
#include "app/vehicles/catalogue/ZVMakeModelYear.h"
#include "app/vehicles/catalogue/ZVModel.h"
#include "os/base/Object.h"

class ZVMake : public os::Object, public ZVMakeModelYear {
public:
    static os::Ref<ZVMake> make() { return os::make<ZVMake>(); }

    std::optional<std::string> name() const override { return name_; }
    void setName(std::optional<std::string> v) { name_ = std::move(v); }
    const std::optional<std::string>& niceName() const { return niceName_; }
    void setNiceName(std::optional<std::string> v) { niceName_ = std::move(v); }
    const std::vector<os::Ref<ZVModel>>& models() const { return models_; }
    // True once an added model was in production, unlike hasNewModels(), which looks for a model
    // year in state 0 at each call.
    bool hasNew() const { return hasNew_; }
    std::int32_t minYear() const { return minYear_; }
    std::int32_t maxYear() const { return maxYear_; }
    std::optional<std::string> subtitle() const override { return std::string(); }

    void addModel(const os::Ref<ZVModel>& model);
    void addAllModels(const std::vector<os::Ref<ZVModel>>& models);
    void sortModels();
    int compare(const ZVMake& other) const;
    // A model year in state 0 (state 3 does not count).
    bool hasNewModels() const;
    bool hasModelYearForModelYearAndPublicationState(const std::string& modelName, std::int32_t year,
                                                     std::int32_t publicationState) const;
    // The first character of the name.
    std::string nameHeader() const;
    bool matchesYearFacet(const ZVFinderFacet& facet) const;
    std::int32_t closestYearToFacet(const ZVFinderFacet& facet) const;

    std::string className() const override { return "ZVMake"; }

private:
    std::optional<std::string> name_, niceName_;
    std::vector<os::Ref<ZVModel>> models_;
    bool hasNew_ = false;
    // Both are 0 until the first model is added; addModel() takes 0 as unset.
    std::int32_t minYear_ = 0, maxYear_ = 0;
};
