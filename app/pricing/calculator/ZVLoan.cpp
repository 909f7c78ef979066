/*
 * Creates loan records, archives and restores them through one table of keys and fields, and
 * describes them for the log. The factories set the default term and then the given figures; down
 * payment and trade-in stay 0 until they are set.
 */
#include "app/pricing/calculator/ZVLoan.h"

#include <cstdio>

#include "app/pricing/calculator/ZVCalculatorRecordCoding.h"

os::Ref<ZVLoan> ZVLoan::loan() {
    auto loan = os::make<ZVLoan>();
    loan->lengthOfTerm_ = kDefaultTerm;
    return loan;
}

os::Ref<ZVLoan> ZVLoan::loanWithVehiclePriceInterestRateSalesTaxRate(double price, double rate, double tax) {
    auto loan = ZVLoan::loan();
    loan->vehiclePrice_ = price;
    loan->interestRate_ = rate;
    loan->salesTaxRate_ = tax;
    return loan;
}

std::span<const ZVRecordField<ZVLoan>> ZVLoan::codedFields() {
    // Both encoding and decoding use this table, so a new field needs one row here to survive a
    // save. The table is static because the span returned does not own it.
    static constexpr ZVRecordField<ZVLoan> fields[] = {
        {"vehiclePrice", &ZVLoan::vehiclePrice_},
        {"downPayment", &ZVLoan::downPayment_},
        {"tradeInValue", &ZVLoan::tradeInValue_},
        {"interestRate", &ZVLoan::interestRate_},
        {"lengthOfTerm", &ZVLoan::lengthOfTerm_},
        {"salesTaxRate", &ZVLoan::salesTaxRate_},
    };
    return fields;
}

void ZVLoan::registerArchiveClass() { zvRegisterRecordClass<ZVLoan>("ZVLoan"); }

void ZVLoan::encodeWithCoder(os::KeyedArchiver& coder) const { zvEncodeRecordFields(*this, codedFields(), coder); }

bool ZVLoan::initWithCoder(const os::KeyedUnarchiver& coder) {
    zvDecodeRecordFields(*this, codedFields(), coder);
    return true;
}

std::optional<os::Data> ZVLoan::archivedData() const { return zvArchivedRecordData(*this); }

os::Ref<ZVLoan> ZVLoan::unarchive(const os::Data& data) { return zvUnarchiveRecord<ZVLoan>(data, "ZVLoan"); }

std::string ZVLoan::description() const {
    char buffer[160];
    // Three decimals round the rates: 0.0549 prints as 0.055. An extremely large price is cut at
    // the buffer's end, since snprintf writes no more than the size given and ends the text with a
    // zero.
    std::snprintf(buffer, sizeof buffer, "<ZVLoan: %p> price:%.3f interest:%.3f salesTax:%.3f",
                  static_cast<const void*>(this), vehiclePrice_, interestRate_, salesTaxRate_);
    return buffer;
}
