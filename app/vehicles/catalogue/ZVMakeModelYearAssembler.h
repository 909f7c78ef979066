#pragma once
// The catalogue tree from the all-makes document, and a model year's submodels from the
// submodel document.

#include <vector>

#include "app/vehicles/catalogue/ZVMake.h"
#include "os/base/Value.h"
#include "os/json/CompactDocument.h"
#include "os/json/JSONContent.h"

class ZVMakeModelYearAssembler : public os::Object {
public:
    static os::Ref<ZVMakeModelYearAssembler> sharedInstance();

    // nullopt for a value that is no array; entries that are no dictionary are skipped.
    std::optional<std::vector<os::Ref<ZVMake>>> createMakeSectionList(const os::Value& document) const;
    // The same tree from a compact document, or from either form of a reply.
    std::optional<std::vector<os::Ref<ZVMake>>> createMakeSectionList(const os::CompactDocument::Node& document) const;
    std::optional<std::vector<os::Ref<ZVMake>>> createMakeSectionList(const os::JSONContent& document) const;
    os::Ref<ZVMake> createMake(const os::Value& entry) const;
    std::optional<std::vector<os::Ref<ZVModel>>> createModelList(const os::Value& list) const;
    os::Ref<ZVModel> createModel(const os::Value& entry) const;
    std::optional<std::vector<os::Ref<ZVModelYear>>> createModelYearList(const os::Value& list) const;
    // Nothing for a document that is no dictionary.
    void createSubmodelListWithModelYear(const os::Value& document, ZVModelYear& modelYear) const;

    std::string className() const override { return "ZVMakeModelYearAssembler"; }
};
