/*
 * Looks up a category's record and title by its enum value and gathers the totals of the records
 * present. values() is categoryTotals() with the category dropped, so both share one order.
 */
#include "app/pricing/lre/ZVStyleLRE.h"

const os::Ref<ZVLRE>& ZVStyleLRE::categoryRecord(Category category) const {
    static const os::Ref<ZVLRE> none;
    switch (category) {
    case Depreciation: return depreciation;
    case Financing: return financing;
    case Insurance: return insurance;
    case TaxesAndFees: return taxesAndFees;
    case Maintenance: return maintenance;
    case Fuel: return fuel;
    case Repairs: return repairs;
    default: return none;
    }
}

const char* ZVStyleLRE::categoryTitle(Category category) {
    // Indexed by the Category value, so this order must follow the enum's.
    static const char* const titles[] = {"Depreciation", "Financing", "Insurance", "Taxes & Fees",
                                         "Maintenance", "Fuel Cost", "Repairs"};
    return category >= 0 && category < CategoryCount ? titles[category] : "";
}

std::vector<ZVStyleLRE::CategoryTotal> ZVStyleLRE::categoryTotals() const {
    std::vector<CategoryTotal> out;
    // A null record is skipped, so a position is not a category: with only Depreciation and Fuel
    // present, Fuel is entry 1, not 5.
    for (int c = 0; c < CategoryCount; ++c)
        if (const auto& record = categoryRecord(static_cast<Category>(c)))
            out.push_back({static_cast<Category>(c), record->total()});
    return out;
}

std::vector<double> ZVStyleLRE::values() const {
    std::vector<double> out;
    for (const auto& t : categoryTotals()) out.push_back(t.total);
    return out;
}
