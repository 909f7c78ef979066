/*
 * Converts ownership-cost estimates between dictionaries and records. Reading and writing mirror
 * each other: four plain figures and seven cost categories, each category an array of yearly
 * values. A key changed on one side must be changed on the other, or saved estimates lose that
 * figure when they are read again.
 */
#include "app/pricing/lre/ZVLREAssembler.h"

#include "app/vehicles/ZVJSONRead.h"
#include "os/base/Singleton.h"

os::Ref<ZVLREAssembler> ZVLREAssembler::sharedInstance() { return os::sharedSingleton<ZVLREAssembler>(); }

// The style is not part of the dictionary, so the caller supplies it on reading and writeStyleLRE
// leaves it out.
os::Ref<ZVStyleLRE> ZVLREAssembler::createStyleLRE(const os::Value* dictionary, const os::Ref<ZVStyle>& style) const {
    if (!dictionary || !dictionary->isDictionary()) return nullptr;
    const os::Value& d = *dictionary;
    auto lre = ZVStyleLRE::styleLREWithStyle(style);
    lre->totalLRE = zvjson::number(d, "lre");
    lre->totalCash = zvjson::number(d, "totalCashPrice");
    lre->taxCredit = zvjson::number(d, "federalTaxCredit");
    lre->costPerMile = zvjson::number(d, "costPerMile");
    auto category = [&](const char* key) { return createLRE(zvjson::valueForKey(d, key)); };
    lre->depreciation = category("depreciation");
    lre->taxesAndFees = category("taxesAndFees");
    lre->insurance = category("insurance");
    lre->financing = category("financing");
    // The key differs from the field's name here; writeStyleLRE uses "fuelCost" too.
    lre->fuel = category("fuelCost");
    lre->maintenance = category("maintenance");
    lre->repairs = category("repairs");
    return lre;
}

os::Ref<ZVLRE> ZVLREAssembler::createLRE(const os::Value* array) const {
    // No array gives null, while an empty array gives a record with no values and a total of 0.
    if (!array || !array->array()) return nullptr;
    auto lre = ZVLRE::lre();
    for (const os::Value& v : *array->array())
        if (v.isNumber()) lre->addValue(v.number());
    return lre;
}

std::optional<os::Dictionary> ZVLREAssembler::writeStyleLRE(const os::Ref<ZVStyleLRE>& lre) const {
    if (!lre) return std::nullopt;
    os::Dictionary d;
    zvjson::setNumber(d, lre->totalLRE, "lre");
    zvjson::setNumber(d, lre->totalCash, "totalCashPrice");
    zvjson::setNumber(d, lre->taxCredit, "federalTaxCredit");
    zvjson::setNumber(d, lre->costPerMile, "costPerMile");
    auto category = [&](const os::Ref<ZVLRE>& record, const char* key) {
        // A null category writes no key and so reads back as null; an empty one writes an empty
        // array and stays distinct from it.
        if (auto values = writeLRE(record)) d.set(key, os::Value(std::move(*values)));
    };
    category(lre->depreciation, "depreciation");
    category(lre->taxesAndFees, "taxesAndFees");
    category(lre->insurance, "insurance");
    category(lre->financing, "financing");
    category(lre->fuel, "fuelCost");
    category(lre->maintenance, "maintenance");
    category(lre->repairs, "repairs");
    return d;
}

std::optional<os::Array> ZVLREAssembler::writeLRE(const os::Ref<ZVLRE>& lre) const {
    if (!lre) return std::nullopt;
    os::Array values;
    // Only the values are written. The total is built up again by addValue when the array is read.
    for (double v : lre->values()) values.push_back(zvjson::numberValue(v));
    return values;
}
