#pragma once
// The five-year ownership cost of one style: the service's totals and seven categories of yearly
// values.

#include <optional>
#include <string>
#include <vector>

#include "app/pricing/lre/ZVLRE.h"

class ZVStyle;

class ZVStyleLRE : public os::Object {
public:
    // The categories in display order; their titles are the screen's.
    enum Category { Depreciation, Financing, Insurance, TaxesAndFees, Maintenance, Fuel, Repairs, CategoryCount };
    struct CategoryTotal {
        Category category;
        float total;
    };

    explicit ZVStyleLRE(const os::Ref<ZVStyle>& style = nullptr) : style_(style) {}
    static os::Ref<ZVStyleLRE> styleLREWithStyle(const os::Ref<ZVStyle>& style) { return os::make<ZVStyleLRE>(style); }

    os::Ref<ZVStyle> style() const { return style_.lock(); }
    void setStyle(const os::Ref<ZVStyle>& style) { style_ = style; }

    std::optional<double> totalLRE, totalCash, taxCredit, costPerMile;
    os::Ref<ZVLRE> depreciation, taxesAndFees, financing, fuel, insurance, maintenance, repairs;

    bool isValid() const { return totalLRE.has_value(); }
    // The totals of the categories present, in display order (a missing category is left out).
    std::vector<double> values() const;
    // The same, each with its own category.
    std::vector<CategoryTotal> categoryTotals() const;
    const os::Ref<ZVLRE>& categoryRecord(Category category) const;
    static const char* categoryTitle(Category category);

    std::string className() const override { return "ZVStyleLRE"; }

private:
    os::Weak<ZVStyle> style_;
};
