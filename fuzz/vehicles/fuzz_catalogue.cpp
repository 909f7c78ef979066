// The catalogue and submodel documents: any JSON builds a tree, or nothing, without failing.
#include "app/vehicles/catalogue/ZVMakeModelYearAssembler.h"
#include "fuzz/vehicles/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto value = fuzzJSON(data, size);
    if (!value) return 0;
    auto assembler = ZVMakeModelYearAssembler::sharedInstance();
    // Having no list at all is a valid outcome; otherwise the walk goes down to each year to build
    // its full name.
    if (auto makes = assembler->createMakeSectionList(*value)) {
        for (const auto& make : *makes)
            for (const auto& model : make->models())
                for (const auto& year : model->years()) (void)year->fullName();
    }
    auto model = ZVModel::model();
    auto year = ZVModelYear::modelYear();
    // The year gets its parent model before the submodels are read into it, and the local model
    // keeps that parent alive until the end.
    model->addModelYears({year});
    assembler->createSubmodelListWithModelYear(*value, *year);
    for (const auto& s : year->submodels()) (void)s->startingFrom();
    return 0;
}
