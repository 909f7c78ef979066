#pragma once
// One cost category of an ownership-cost estimate: its yearly values and their running total.

#include <optional>
#include <vector>

#include "os/base/Object.h"

class ZVLRE : public os::Object {
public:
    ZVLRE() { values_.reserve(5); }
    static os::Ref<ZVLRE> lre() { return os::make<ZVLRE>(); }

    // Appends the value and adds it to the total, both as 32-bit floats.
    void addValue(std::optional<double> value);
    const std::vector<double>& values() const { return values_; }
    float total() const { return total_; }

    std::string className() const override { return "ZVLRE"; }

private:
    std::vector<double> values_;
    float total_ = 0.0f;
};
