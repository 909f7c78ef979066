#pragma once
// The finance calculator's input record: price, down payment, trade-in, annual rate (a fraction),
// term in months and sales tax (a fraction). Archived whole per listing.

#include <optional>
#include <span>
#include <string>

#include "os/base/Object.h"
#include "os/base/Value.h"
#include "os/storage/Archivable.h"

template <class Record> struct ZVRecordField;

class ZVLoan : public os::Object, public os::Archivable {
public:
    static constexpr double kDefaultTerm = 60;

    ZVLoan() = default;  // the coder's plain initialiser: every field 0
    static os::Ref<ZVLoan> loan();  // `init`: term 60
    static os::Ref<ZVLoan> loanWithVehiclePriceInterestRateSalesTaxRate(double price, double rate, double tax);
    static void registerArchiveClass();

    double vehiclePrice() const { return vehiclePrice_; }
    void setVehiclePrice(double v) { vehiclePrice_ = v; }
    double downPayment() const { return downPayment_; }
    void setDownPayment(double v) { downPayment_ = v; }
    double tradeInValue() const { return tradeInValue_; }
    void setTradeInValue(double v) { tradeInValue_ = v; }
    double interestRate() const { return interestRate_; }
    void setInterestRate(double v) { interestRate_ = v; }
    double lengthOfTerm() const { return lengthOfTerm_; }
    void setLengthOfTerm(double v) { lengthOfTerm_ = v; }
    double salesTaxRate() const { return salesTaxRate_; }
    void setSalesTaxRate(double v) { salesTaxRate_ = v; }

    void encodeWithCoder(os::KeyedArchiver& coder) const override;
    bool initWithCoder(const os::KeyedUnarchiver& coder) override;
    // The archive of the record; decoding answers nullptr for a damaged or foreign archive.
    std::optional<os::Data> archivedData() const;
    static os::Ref<ZVLoan> unarchive(const os::Data& data);

    std::string className() const override { return "ZVLoan"; }
    std::string description() const override;

private:
    // The archive's keys, in the order they are written.
    static std::span<const ZVRecordField<ZVLoan>> codedFields();

    double vehiclePrice_ = 0, downPayment_ = 0, tradeInValue_ = 0, interestRate_ = 0, lengthOfTerm_ = 0,
           salesTaxRate_ = 0;
};
