#include "app/vehicles/catalogue/ZVMakeModelYearAssembler.h"

#include "app/vehicles/catalogue/PublicationState.h"
#include "app/vehicles/ZVJSONRead.h"
#include "os/base/Algorithm.h"
#include "os/base/Singleton.h"

os::Ref<ZVMakeModelYearAssembler> ZVMakeModelYearAssembler::sharedInstance() {
    return os::sharedSingleton<ZVMakeModelYearAssembler>();
}

std::optional<std::vector<os::Ref<ZVMake>>> ZVMakeModelYearAssembler::createMakeSectionList(
    const os::Value& document) const {
    const os::Array* entries = document.array();
    if (!entries) return std::nullopt;
    std::vector<os::Ref<ZVMake>> makes;
    makes.reserve(entries->size());
    for (const os::Value& entry : *entries)
        if (auto make = createMake(entry)) makes.push_back(make);
    os::stableSort(makes.begin(), makes.end(), [](const auto& a, const auto& b) { return a->compare(*b) < 0; });
    return makes;
}

os::Ref<ZVMake> ZVMakeModelYearAssembler::createMake(const os::Value& entry) const {
    if (!entry.isDictionary()) return nullptr;
    auto make = ZVMake::make();
    make->setName(zvjson::text(entry, "make"));
    make->setNiceName(zvjson::text(entry, "niceName"));
    if (const os::Value* models = zvjson::valueForKey(entry, "models"))
        if (auto list = createModelList(*models)) make->addAllModels(*list);
    make->sortModels();
    return make;
}

std::optional<std::vector<os::Ref<ZVModel>>> ZVMakeModelYearAssembler::createModelList(const os::Value& list) const {
    const os::Array* entries = list.array();
    if (!entries) return std::nullopt;
    std::vector<os::Ref<ZVModel>> models;
    for (const os::Value& entry : *entries)
        if (auto model = createModel(entry)) models.push_back(model);
    os::stableSort(models.begin(), models.end(), [](const auto& a, const auto& b) { return a->compare(*b) < 0; });
    return models;
}

os::Ref<ZVModel> ZVMakeModelYearAssembler::createModel(const os::Value& entry) const {
    if (!entry.isDictionary()) return nullptr;
    auto model = ZVModel::model();
    model->setName(zvjson::text(entry, "model"));
    model->setNiceName(zvjson::text(entry, "niceName"));
    if (const os::Value* pss = zvjson::valueForKey(entry, "pss"))
        if (auto years = createModelYearList(*pss)) model->addModelYears(*years);
    model->sortYears();
    return model;
}

std::optional<std::vector<os::Ref<ZVModelYear>>> ZVMakeModelYearAssembler::createModelYearList(
    const os::Value& list) const {
    const os::Array* entries = list.array();
    if (!entries) return std::nullopt;
    std::vector<os::Ref<ZVModelYear>> years;
    years.reserve(30);
    for (const os::Value& entry : *entries) {
        auto ps = zvjson::text(entry, "ps");
        if (ps == std::optional<std::string>("CPO")) continue;
        const os::Array* y = zvjson::array(entry, "y");
        if (!y) continue;
        std::int32_t state = publicationStateFromString(ps ? std::optional<std::string_view>(*ps) : std::nullopt);
        for (const os::Value& element : *y) {
            if (!element.isNumber() && !element.text()) continue;
            // A number no year can be is left out.
            auto number = element.isNumber() ? ZCJSONUtility::integerFromNumber<std::int32_t>(element) : std::nullopt;
            if (element.isNumber() && !number) continue;
            auto year = ZVModelYear::modelYear();
            year->setPublicationState(state);
            year->setYear(number ? *number : element.intValue());
            years.push_back(year);
        }
    }
    return years;
}

void ZVMakeModelYearAssembler::createSubmodelListWithModelYear(const os::Value& document,
                                                               ZVModelYear& modelYear) const {
    if (!document.isDictionary()) return;
    if (zvjson::integer(document, "resultsCount").value_or(0) == 0) {
        modelYear.setSubmodelsNotAvailable(true);
        return;
    }
    if (const os::Array* entries = zvjson::array(document, "subModels")) {
        for (const os::Value& entry : *entries) {
            if (!entry.isDictionary()) continue;
            auto submodel = ZVSubmodel::submodelWithIdIdentifierName(zvjson::integer(entry, "subModelId"),
                                                                     zvjson::text(entry, "subModel").value_or(""),
                                                                     zvjson::text(entry, "subModelName"));
            auto photo = ZVVehicleMedia::vehicleMedia();
            photo->addPaths(zvjson::texts(entry, "photos").value_or(std::vector<std::string>{}));
            submodel->setPhoto(photo);
            if (const os::Value* base = zvjson::valueForKey(entry, "baseStyleId")) {
                if (base->text()) submodel->setBaseStyleId(*base->text());
                else if (base->isNumber()) submodel->setBaseStyleId(base->stringValue());
            }
            submodel->setLowestMSRP(zvjson::number(entry, "lowestMSRP"));
            submodel->setLowestGRPRetail(zvjson::number(entry, "usedGrpRetail"));
            submodel->setLowestCPO(zvjson::number(entry, "cpo"));
            modelYear.addSubmodel(submodel);
        }
    }
    modelYear.sortSubmodels();
}
