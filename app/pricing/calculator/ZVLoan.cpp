#include "app/pricing/calculator/ZVLoan.h"

#include <cstdio>
#include <mutex>

#include "os/storage/KeyedArchiver.h"
#include "os/storage/KeyedUnarchiver.h"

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

void ZVLoan::registerArchiveClass() {
    static std::once_flag once;
    std::call_once(once, [] { os::registerArchivableClass<ZVLoan>("ZVLoan"); });
}

void ZVLoan::encodeWithCoder(os::KeyedArchiver& coder) const {
    coder.encodeDoubleForKey(vehiclePrice_, "vehiclePrice");
    coder.encodeDoubleForKey(downPayment_, "downPayment");
    coder.encodeDoubleForKey(tradeInValue_, "tradeInValue");
    coder.encodeDoubleForKey(interestRate_, "interestRate");
    coder.encodeDoubleForKey(lengthOfTerm_, "lengthOfTerm");
    coder.encodeDoubleForKey(salesTaxRate_, "salesTaxRate");
}

bool ZVLoan::initWithCoder(const os::KeyedUnarchiver& coder) {
    vehiclePrice_ = coder.decodeDoubleForKey("vehiclePrice");
    downPayment_ = coder.decodeDoubleForKey("downPayment");
    tradeInValue_ = coder.decodeDoubleForKey("tradeInValue");
    interestRate_ = coder.decodeDoubleForKey("interestRate");
    lengthOfTerm_ = coder.decodeDoubleForKey("lengthOfTerm");
    salesTaxRate_ = coder.decodeDoubleForKey("salesTaxRate");
    return true;
}

std::optional<os::Data> ZVLoan::archivedData() const {
    registerArchiveClass();
    return os::KeyedArchiver::archivedDataWithRootObject(os::Value(std::const_pointer_cast<os::Object>(shared_from_this())));
}

os::Ref<ZVLoan> ZVLoan::unarchive(const os::Data& data) {
    registerArchiveClass();
    auto root = os::KeyedUnarchiver::unarchiveObjectWithData(data, {"ZVLoan"});
    return root ? root->objectAs<ZVLoan>() : nullptr;
}

std::string ZVLoan::description() const {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "<ZVLoan: %p> price:%.3f interest:%.3f salesTax:%.3f",
                  static_cast<const void*>(this), vehiclePrice_, interestRate_, salesTaxRate_);
    return buffer;
}
