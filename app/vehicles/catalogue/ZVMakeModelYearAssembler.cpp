/*
 * Turns the all-makes document into sorted makes, models and model years, and a submodel document
 * into the submodels of one model year. The tree is read by templates that call one another
 * downwards, from catalogueMakes() through catalogueMake(), catalogueModels() and catalogueModel()
 * to catalogueYearKeys(), and that work on either JSON form through small overloaded readers. Each
 * level is filled before it is handed to the one above, because ZVMake::addModel() reads a model's
 * years as it takes the model.
 */
#include "app/vehicles/catalogue/ZVMakeModelYearAssembler.h"

#include "app/vehicles/catalogue/PublicationState.h"
#include "app/vehicles/ZVJSONRead.h"
#include "os/base/Algorithm.h"
#include "os/base/Singleton.h"

#include <utility>

os::Ref<ZVMakeModelYearAssembler> ZVMakeModelYearAssembler::sharedInstance() {
    return os::sharedSingleton<ZVMakeModelYearAssembler>();
}

namespace {

// The catalogue tree is read the same way from a Value (the cache file, small replies) and from
// a compact document (large replies). These read either, with zvjson's rules: a value of another
// kind than the one asked for, or a null, reads as absent.
const os::Array kCatalogueNoElements;
// Returns a reference, so a value that is no array needs a lasting empty list to refer to; a
// temporary would be gone before the loop reads it.
const os::Array& catalogueElements(const os::Value& v) { return v.array() ? *v.array() : kCatalogueNoElements; }
os::CompactDocument::Node::Elements catalogueElements(const os::CompactDocument::Node& n) { return n.elements(); }

// One overload gives a pointer and the other an optional; both can be tested and dereferenced
// alike, which lets the templates below serve either form.
const os::Value* cataloguePresent(const os::Value& object, std::string_view key) { return zvjson::valueForKey(object, key); }
std::optional<os::CompactDocument::Node> cataloguePresent(const os::CompactDocument::Node& object, std::string_view key) {
    auto found = object.find(key);
    if (found && found->isNull()) return std::nullopt;
    return found;
}

template <class Node> std::optional<std::string> catalogueText(const Node& object, std::string_view key) {
    auto v = cataloguePresent(object, key);
    if (v)
        if (auto t = v->text()) return std::string(*t);
    return std::nullopt;
}

// ZCJSONUtility::integerFromNumber's rule for a year.
template <class Node> std::optional<std::int32_t> catalogueYear(const Node& n) {
    // A whole number beyond 32 bits, such as 3000000000, gives no year instead of being cut down
    // to a wrong one; the real branch is not tried for it.
    if (auto i = n.integer()) return std::in_range<std::int32_t>(*i) ? std::optional<std::int32_t>(*i) : std::nullopt;
    if (auto r = n.real()) return ZCJSONUtility::integerFromDouble<std::int32_t>(*r);
    return std::nullopt;
}

// The model years of a "pss" list as year and state, in the list's order.
template <class Node> std::optional<std::vector<ZVModel::YearKey>> catalogueYearKeys(const Node& list) {
    if (!list.isArray()) return std::nullopt;
    std::vector<ZVModel::YearKey> keys;
    keys.reserve(32);
    for (const auto& entry : catalogueElements(list)) {
        auto ps = catalogueText(entry, "ps");
        // Certified pre-owned groups are passed over, so no key built here has state 2.
        if (ps == std::optional<std::string>("CPO")) continue;
        auto y = cataloguePresent(entry, "y");
        if (!y || !y->isArray()) continue;
        // A group without "ps" counts as new, state 0. For example, "ps" "USED" with "y" holding
        // 2012 and 2011 gives the keys 2012 with state 1 and 2011 with state 1.
        std::int32_t state = publicationStateFromString(ps ? std::optional<std::string_view>(*ps) : std::nullopt);
        for (const auto& element : catalogueElements(*y)) {
            // Text is accepted as a year too and goes through intValue() below; other kinds, such
            // as a null or a list, are skipped.
            if (!element.isNumber() && !element.text()) continue;
            // A number no year can be is left out.
            auto number = element.isNumber() ? catalogueYear(element) : std::nullopt;
            if (element.isNumber() && !number) continue;
            keys.push_back({number ? *number : static_cast<std::int32_t>(element.intValue()), state});
        }
    }
    return keys;
}

// Builds the model year objects at once, where catalogueModel() hands plain keys to the model
// instead.
template <class Node> std::optional<std::vector<os::Ref<ZVModelYear>>> catalogueModelYears(const Node& list) {
    auto keys = catalogueYearKeys(list);
    if (!keys) return std::nullopt;
    std::vector<os::Ref<ZVModelYear>> years;
    years.reserve(keys->size());
    for (const auto& k : *keys) years.push_back(ZVModelYear::modelYear(k.year, k.publicationState));
    return years;
}

template <class Node> os::Ref<ZVModel> catalogueModel(const Node& entry) {
    if (!entry.isDictionary()) return nullptr;
    auto model = ZVModel::model();
    model->setName(catalogueText(entry, "model"));
    model->setNiceName(catalogueText(entry, "niceName"));
    // A model without a readable "pss" is still kept, with no years added.
    if (auto pss = cataloguePresent(entry, "pss"))
        if (auto keys = catalogueYearKeys(*pss)) model->addModelYearKeys(std::move(*keys));
    model->sortYears();
    return model;
}

template <class Node> std::optional<std::vector<os::Ref<ZVModel>>> catalogueModels(const Node& list) {
    if (!list.isArray()) return std::nullopt;
    std::vector<os::Ref<ZVModel>> models;
    for (const auto& entry : catalogueElements(list))
        if (auto m = catalogueModel(entry)) models.push_back(m);
    // The sort is stable, so models that compare equal keep the document's order.
    os::stableSort(models.begin(), models.end(), [](const auto& a, const auto& b) { return a->compare(*b) < 0; });
    return models;
}

template <class Node> os::Ref<ZVMake> catalogueMake(const Node& entry) {
    if (!entry.isDictionary()) return nullptr;
    auto make = ZVMake::make();
    make->setName(catalogueText(entry, "make"));
    make->setNiceName(catalogueText(entry, "niceName"));
    if (auto models = cataloguePresent(entry, "models"))
        if (auto list = catalogueModels(*models)) make->addAllModels(*list);
    make->sortModels();
    return make;
}

template <class Node> std::optional<std::vector<os::Ref<ZVMake>>> catalogueMakes(const Node& document) {
    if (!document.isArray()) return std::nullopt;
    std::vector<os::Ref<ZVMake>> makes;
    makes.reserve(catalogueElements(document).size());
    for (const auto& entry : catalogueElements(document))
        if (auto m = catalogueMake(entry)) makes.push_back(m);
    os::stableSort(makes.begin(), makes.end(), [](const auto& a, const auto& b) { return a->compare(*b) < 0; });
    return makes;
}

}  // namespace

std::optional<std::vector<os::Ref<ZVMake>>> ZVMakeModelYearAssembler::createMakeSectionList(
    const os::Value& document) const {
    return catalogueMakes(document);
}

std::optional<std::vector<os::Ref<ZVMake>>> ZVMakeModelYearAssembler::createMakeSectionList(
    const os::CompactDocument::Node& document) const {
    return catalogueMakes(document);
}

std::optional<std::vector<os::Ref<ZVMake>>> ZVMakeModelYearAssembler::createMakeSectionList(
    const os::JSONContent& document) const {
    // visit() hands over whichever form the reply holds, and the generic lambda picks the matching
    // instance of catalogueMakes().
    return document.visit([](const auto& root) { return catalogueMakes(root); });
}

os::Ref<ZVMake> ZVMakeModelYearAssembler::createMake(const os::Value& entry) const { return catalogueMake(entry); }

std::optional<std::vector<os::Ref<ZVModel>>> ZVMakeModelYearAssembler::createModelList(const os::Value& list) const {
    return catalogueModels(list);
}

os::Ref<ZVModel> ZVMakeModelYearAssembler::createModel(const os::Value& entry) const { return catalogueModel(entry); }

std::optional<std::vector<os::Ref<ZVModelYear>>> ZVMakeModelYearAssembler::createModelYearList(
    const os::Value& list) const {
    return catalogueModelYears(list);
}

void ZVMakeModelYearAssembler::createSubmodelListWithModelYear(const os::Value& document,
                                                               ZVModelYear& modelYear) const {
    if (!document.isDictionary()) return;
    // A missing count is treated as 0, so such a document also marks the submodels as not
    // available and leaves the model year's list as it was.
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
            // An entry without photos still gets a photo object, with no paths added.
            photo->addPaths(zvjson::texts(entry, "photos").value_or(std::vector<std::string>{}));
            submodel->setPhoto(photo);
            // The id may come as text or as a number and is kept as text; a null or another kind
            // leaves it unset.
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
