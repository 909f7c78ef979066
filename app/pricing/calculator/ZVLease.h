#pragma once
// The lease calculator's input record: price, down payment, trade-in, residual (a fraction of the
// price), money factor, term in months and sales tax (a fraction, on the monthly payment).

#include <optional>
#include <span>
#include <string>

#include "os/base/Object.h"
#include "os/base/Value.h"
#include "os/storage/Archivable.h"

template <class Record> struct ZVRecordField;

class ZVLease : public os::Object, public os::Archivable {
public:
    static constexpr double kDefaultTerm = 36;
    static constexpr double kDefaultResidual = 0.5;

    ZVLease() = default;  // the coder's plain initialiser: every field 0
    static os::Ref<ZVLease> lease();  // `init`: term 36
    static os::Ref<ZVLease> leaseWithVehiclePriceMoneyFactorSalesTaxRate(double price, double moneyFactor, double tax);
    static void registerArchiveClass();

    double vehiclePrice() const { return vehiclePrice_; }
    void setVehiclePrice(double v) { vehiclePrice_ = v; }
    double downPayment() const { return downPayment_; }
    void setDownPayment(double v) { downPayment_ = v; }
    double tradeInValue() const { return tradeInValue_; }
    void setTradeInValue(double v) { tradeInValue_ = v; }
    double residualValuePercentage() const { return residualValuePercentage_; }
    void setResidualValuePercentage(double v) { residualValuePercentage_ = v; }
    double moneyFactor() const { return moneyFactor_; }
    void setMoneyFactor(double v) { moneyFactor_ = v; }
    double lengthOfTerm() const { return lengthOfTerm_; }
    void setLengthOfTerm(double v) { lengthOfTerm_ = v; }
    double salesTaxRate() const { return salesTaxRate_; }
    void setSalesTaxRate(double v) { salesTaxRate_ = v; }

    void encodeWithCoder(os::KeyedArchiver& coder) const override;
    bool initWithCoder(const os::KeyedUnarchiver& coder) override;
    std::optional<os::Data> archivedData() const;
    // nullptr for a damaged or foreign archive.
    static os::Ref<ZVLease> unarchive(const os::Data& data);

    std::string className() const override { return "ZVLease"; }

private:
    // The archive's keys, in the order they are written.
    static std::span<const ZVRecordField<ZVLease>> codedFields();

    double vehiclePrice_ = 0, downPayment_ = 0, tradeInValue_ = 0, residualValuePercentage_ = 0, moneyFactor_ = 0,
           lengthOfTerm_ = 0, salesTaxRate_ = 0;
};
