#include "app/pricing/calculator/ZVLease.h"

#include <mutex>

#include "os/storage/KeyedArchiver.h"
#include "os/storage/KeyedUnarchiver.h"

os::Ref<ZVLease> ZVLease::lease() {
    auto lease = os::make<ZVLease>();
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

void ZVLease::registerArchiveClass() {
    static std::once_flag once;
    std::call_once(once, [] { os::registerArchivableClass<ZVLease>("ZVLease"); });
}

void ZVLease::encodeWithCoder(os::KeyedArchiver& coder) const {
    coder.encodeDoubleForKey(vehiclePrice_, "vehiclePrice");
    coder.encodeDoubleForKey(downPayment_, "downPayment");
    coder.encodeDoubleForKey(tradeInValue_, "tradeInValue");
    coder.encodeDoubleForKey(moneyFactor_, "moneyFactor");
    coder.encodeDoubleForKey(residualValuePercentage_, "residualValuePercentage");
    coder.encodeDoubleForKey(lengthOfTerm_, "lengthOfTerm");
    coder.encodeDoubleForKey(salesTaxRate_, "salesTaxRate");
}

bool ZVLease::initWithCoder(const os::KeyedUnarchiver& coder) {
    vehiclePrice_ = coder.decodeDoubleForKey("vehiclePrice");
    downPayment_ = coder.decodeDoubleForKey("downPayment");
    tradeInValue_ = coder.decodeDoubleForKey("tradeInValue");
    moneyFactor_ = coder.decodeDoubleForKey("moneyFactor");
    residualValuePercentage_ = coder.decodeDoubleForKey("residualValuePercentage");
    lengthOfTerm_ = coder.decodeDoubleForKey("lengthOfTerm");
    salesTaxRate_ = coder.decodeDoubleForKey("salesTaxRate");
    return true;
}

std::optional<os::Data> ZVLease::archivedData() const {
    registerArchiveClass();
    return os::KeyedArchiver::archivedDataWithRootObject(os::Value(std::const_pointer_cast<os::Object>(shared_from_this())));
}

os::Ref<ZVLease> ZVLease::unarchive(const os::Data& data) {
    registerArchiveClass();
    auto root = os::KeyedUnarchiver::unarchiveObjectWithData(data, {"ZVLease"});
    return root ? root->objectAs<ZVLease>() : nullptr;
}
