#pragma once
// The finance calculator's input record: price, down payment, trade-in, annual rate (a fraction),
// term in months and sales tax (a fraction). Archived whole per listing.

#include <optional>
#include <span>
#include <string>

#include "app/pricing/calculator/ZVCalculatorInputs.h"
#include "os/base/Object.h"
#include "os/base/Value.h"
#include "os/storage/Archivable.h"

template <class Record> struct ZVRecordField;

class ZVLoan : public ZVCalculatorInputs {
public:
    static constexpr double kDefaultTerm = 60;

    ZVLoan() = default;  // the coder's plain initialiser: every field 0
    static os::Ref<ZVLoan> loan();  // `init`: term 60
    static os::Ref<ZVLoan> loanWithVehiclePriceInterestRateSalesTaxRate(double price, double rate, double tax);
    static void registerArchiveClass();

    double interestRate() const { return interestRate_; }
    void setInterestRate(double v) { interestRate_ = v; }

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

    double interestRate_ = 0;
};
