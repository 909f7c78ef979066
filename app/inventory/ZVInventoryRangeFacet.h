#pragma once
// A facet standing for a numeric span; its name is always "<low>|<high>".

#include "app/inventory/ZVInventoryFacet.h"

class ZVInventoryRangeFacet : public ZVInventoryFacet {
public:
    // The name argument is not kept: the name reads from the bounds. Count 0.
    ZVInventoryRangeFacet(const std::string& name, std::int64_t rangeLow, std::int64_t rangeHigh)
        : ZVInventoryFacet(name, 0), rangeLow_(rangeLow), rangeHigh_(rangeHigh) {}

    std::string name() const override { return std::to_string(rangeLow_) + "|" + std::to_string(rangeHigh_); }
    void setName(std::string) override {}
    bool hasName(std::string_view text) const override { return namesEqual(name(), text); }
    bool hasExactName(std::string_view text) const override { return name() == text; }

    std::int64_t rangeLow() const { return rangeLow_; }
    void setRangeLow(std::int64_t v) { rangeLow_ = v; }
    std::int64_t rangeHigh() const { return rangeHigh_; }
    void setRangeHigh(std::int64_t v) { rangeHigh_ = v; }

    std::string className() const override { return "ZVInventoryRangeFacet"; }

private:
    std::int64_t rangeLow_ = 0;
    std::int64_t rangeHigh_ = 0;
};
