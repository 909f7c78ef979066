#pragma once
// The lease calculator's input record: price, down payment, trade-in, residual (a fraction of the
// price), money factor, term in months and sales tax (a fraction, on the monthly payment).

#include <optional>
#include <span>
#include <string>

#include "app/pricing/calculator/ZVCalculatorInputs.h"
#include "os/base/Object.h"
#include "os/base/Value.h"
#include "os/storage/Archivable.h"

template <class Record> struct ZVRecordField;

class ZVLease : public ZVCalculatorInputs {
public:
    static constexpr double kDefaultTerm = 36;
    static constexpr double kDefaultResidual = 0.5;

    ZVLease() = default;  // the coder's plain initialiser: every field 0
    static os::Ref<ZVLease> lease();  // `init`: term 36
    static os::Ref<ZVLease> leaseWithVehiclePriceMoneyFactorSalesTaxRate(double price, double moneyFactor, double tax);
    static void registerArchiveClass();

    double residualValuePercentage() const { return residualValuePercentage_; }
    void setResidualValuePercentage(double v) { residualValuePercentage_ = v; }
    double moneyFactor() const { return moneyFactor_; }
    void setMoneyFactor(double v) { moneyFactor_ = v; }

    void encodeWithCoder(os::KeyedArchiver& coder) const override;
    bool initWithCoder(const os::KeyedUnarchiver& coder) override;
    std::optional<os::Data> archivedData() const;
    // nullptr for a damaged or foreign archive.
    static os::Ref<ZVLease> unarchive(const os::Data& data);

    std::string className() const override { return "ZVLease"; }

private:
    // The archive's keys, in the order they are written.
    static std::span<const ZVRecordField<ZVLease>> codedFields();

    double residualValuePercentage_ = 0, moneyFactor_ = 0;
};
