#pragma once
// The base of the finance calculator's results: the listing a result belongs to.

#include <optional>
#include <string>

#include "os/base/Object.h"

class ZVCalculatorResult : public os::Object {
public:
    const std::optional<std::string>& vin() const { return vin_; }
    void setVin(std::optional<std::string> v) { vin_ = std::move(v); }

    std::string className() const override { return "ZVCalculatorResult"; }

private:
    std::optional<std::string> vin_;
};
