/*
 * Holds the fixed catalogue of used-car conditions and finds its entries by id, by index or by
 * object. All three lookups go through grpConditions(), so they return or recognise the same
 * shared objects. The order of the catalogue is the meaning of an index, with 0 the best condition
 * and 4 the worst. Since the objects are shared and have setters, a change made to one is seen
 * wherever it is in use.
 */
#include "app/pricing/ZVGRPCondition.h"

// The strings are taken by value and moved into the members, so a caller passing temporaries pays
// for no extra copy.
ZVGRPCondition::ZVGRPCondition(std::string conditionId, std::string name, std::string description,
                               std::string tooltip)
    : conditionId_(std::move(conditionId)),
      name_(std::move(name)),
      description_(std::move(description)),
      tooltip_(std::move(tooltip)) {}

// Makes a new object at each call and does not add it to the catalogue. Code that needs a
// condition indexOfCondition can recognise should get it from one of the lookups, not from here.
os::Ref<ZVGRPCondition> ZVGRPCondition::grpConditionWithIdNameDescriptionAndTooltip(std::string conditionId,
                                                                                   std::string name,
                                                                                   std::string description,
                                                                                   std::string tooltip) {
    return os::make<ZVGRPCondition>(std::move(conditionId), std::move(name), std::move(description),
                                    std::move(tooltip));
}

// The list is created on the first call and held through a pointer that is not deleted, so its
// entries also remain valid while other static objects are destroyed at exit. Inserting or
// reordering entries shifts the indexes that grpConditionForIndex and indexOfCondition exchange.
const std::vector<os::Ref<ZVGRPCondition>>& ZVGRPCondition::grpConditions() {
    // Built once and never reset: conditions are compared by identity across the whole run.
    static const std::vector<os::Ref<ZVGRPCondition>>* conditions = new std::vector<os::Ref<ZVGRPCondition>>{
        grpConditionWithIdNameDescriptionAndTooltip(
            "OUTSTANDING", "Outstanding",
            "Exceptional mechanical, exterior and interior condition; requires no reconditioning.",
            "Vehicle is in exceptional mechanical, exterior and interior condition with no visible wear; it "
            "requires no reconditioning. Paint will have a glossy appearance. Vehicle has no mechanical and/or "
            "cosmetic problems and has a clean engine compartment. Exterior and interior are free of any damage. "
            "Tires are in nearly new condition. Vehicle has a clean title and has the ability to pass an emissions "
            "inspection"),
        grpConditionWithIdNameDescriptionAndTooltip(
            "CLEAN", "Clean",
            "Some normal wear but no major mechanical or cosmetic problems; may require limited reconditioning.",
            "Vehicle shows some normal wear but has no major mechanical and/or cosmetic problems. Paint still has "
            "a glossy finish and may have slight scratches or dings. Some reconditioning may be needed. Interior "
            "will have minimal fading and wear. Tires have substantial tread remaining. Vehicle has a clean title "
            "and has the ability to pass an emissions inspection."),
        grpConditionWithIdNameDescriptionAndTooltip(
            "AVERAGE", "Average",
            "May have a few mechanical and/or cosmetic problems and may require a considerable amount of "
            "reconditioning",
            "Vehicle may have a few mechanical and/or cosmetic problems and may require a considerable amount of "
            "reconditioning. Exterior paint has some dullness. Vehicle may have a considerable amount of scratches "
            "or dings. Interior material is slightly worn and faded. Tires have some useable tread remaining. "
            "Vehicle has a clean title and has the ability to pass an emissions inspection."),
        grpConditionWithIdNameDescriptionAndTooltip(
            "ROUGH", "Rough", "Several mechanical and/or cosmetic problems requiring significant repairs.",
            "Vehicle has several mechanical and/or cosmetic problems. Exterior and interior need significant "
            "repairs. Tires may need to be replaced. Vehicle may need minor repairs to pass an emissions "
            "inspection, but it has a clean title."),
        grpConditionWithIdNameDescriptionAndTooltip(
            "DAMAGED", "Damaged",
            "Major mechanical and/or body damage that may render it in non-safe running condition.",
            "Vehicle has major mechanical and/or body damage that may render it in non-safe running condition. "
            "Exterior and interior is damaged or worn. Tires need to be replaced. Vehicle may have a branded title "
            "(i.e. salvaged, flooded, frame damaged, etc.). Vehicle may require significant repairs to pass an "
            "emissions inspection."),
    };
    return *conditions;
}

// Searches the ids as they are now, so calling setConditionId on a catalogue entry changes what
// this finds. "CLEAN" gives the second entry, while "Clean", which is its name, gives nullptr.
os::Ref<ZVGRPCondition> ZVGRPCondition::grpConditionForId(const std::string& conditionId) {
    for (const auto& c : grpConditions())
        if (c->conditionId() == conditionId) return c;
    return nullptr;
}

os::Ref<ZVGRPCondition> ZVGRPCondition::grpConditionForIndex(long index) {
    const auto& all = grpConditions();
    // The negative test stands before the cast to an unsigned type, so the comparison with the
    // size is made on a real index. Index 3 gives "ROUGH", while -1 and 5 give nullptr.
    if (index < 0 || static_cast<std::size_t>(index) >= all.size()) return nullptr;
    return all[static_cast<std::size_t>(index)];
}

// The inverse of grpConditionForIndex for catalogue entries: the entry found for "AVERAGE" gives
// 2, and index 2 gives that entry back. The match is on the object, so a separately made condition
// with the id "AVERAGE" gives nullopt.
std::optional<long> ZVGRPCondition::indexOfCondition(const os::Ref<ZVGRPCondition>& condition) {
    const auto& all = grpConditions();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i] == condition && condition) return static_cast<long>(i);
    return std::nullopt;
}
