/*
 * Creates lease records and moves them to and from keyed archives. Encoding and decoding walk the
 * same field table, so a field added there is handled in both directions, and one left out is lost
 * on saving.
 */
#include "app/pricing/calculator/ZVLease.h"

#include "app/pricing/calculator/ZVCalculatorRecordCoding.h"

os::Ref<ZVLease> ZVLease::lease() {
    auto lease = os::make<ZVLease>();
    // The plain constructor leaves the term at 0, so new records should start here; the residual
    // stays 0 until it is set.
    lease->lengthOfTerm_ = kDefaultTerm;
    return lease;
}

os::Ref<ZVLease> ZVLease::leaseWithVehiclePriceMoneyFactorSalesTaxRate(double price, double moneyFactor, double tax) {
    auto lease = ZVLease::lease();
    lease->vehiclePrice_ = price;
    lease->moneyFactor_ = moneyFactor;
    lease->salesTaxRate_ = tax;
    return lease;
}

std::span<const ZVRecordField<ZVLease>> ZVLease::codedFields() {
    // Static, because the returned span only points at the table. The keys are the stored format:
    // renaming one cuts it off from archives already written.
    static constexpr ZVRecordField<ZVLease> fields[] = {
        {"vehiclePrice", &ZVLease::vehiclePrice_},
        {"downPayment", &ZVLease::downPayment_},
        {"tradeInValue", &ZVLease::tradeInValue_},
        {"moneyFactor", &ZVLease::moneyFactor_},
        {"residualValuePercentage", &ZVLease::residualValuePercentage_},
        {"lengthOfTerm", &ZVLease::lengthOfTerm_},
        {"salesTaxRate", &ZVLease::salesTaxRate_},
    };
    return fields;
}

// The same name is passed in unarchive; keep the two equal.
void ZVLease::registerArchiveClass() { zvRegisterRecordClass<ZVLease>("ZVLease"); }

void ZVLease::encodeWithCoder(os::KeyedArchiver& coder) const { zvEncodeRecordFields(*this, codedFields(), coder); }

bool ZVLease::initWithCoder(const os::KeyedUnarchiver& coder) {
    zvDecodeRecordFields(*this, codedFields(), coder);
    return true;
}

std::optional<os::Data> ZVLease::archivedData() const { return zvArchivedRecordData(*this); }

os::Ref<ZVLease> ZVLease::unarchive(const os::Data& data) { return zvUnarchiveRecord<ZVLease>(data, "ZVLease"); }
