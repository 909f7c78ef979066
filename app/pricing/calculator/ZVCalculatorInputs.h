#pragma once
// The inputs the finance and lease records share: price, down payment, trade-in, term in months
// and sales tax (a fraction). Every figure starts at 0. The records derive from it alone, so that
// a pointer to one of its members is a pointer to the record's.

#include "os/base/Object.h"
#include "os/storage/Archivable.h"

class ZVCalculatorInputs : public os::Object, public os::Archivable {
public:
    double vehiclePrice() const { return vehiclePrice_; }
    void setVehiclePrice(double v) { vehiclePrice_ = v; }
    double downPayment() const { return downPayment_; }
    void setDownPayment(double v) { downPayment_ = v; }
    double tradeInValue() const { return tradeInValue_; }
    void setTradeInValue(double v) { tradeInValue_ = v; }
    double lengthOfTerm() const { return lengthOfTerm_; }
    void setLengthOfTerm(double v) { lengthOfTerm_ = v; }
    double salesTaxRate() const { return salesTaxRate_; }
    void setSalesTaxRate(double v) { salesTaxRate_ = v; }

protected:
    double vehiclePrice_ = 0, downPayment_ = 0, tradeInValue_ = 0, lengthOfTerm_ = 0, salesTaxRate_ = 0;
};
