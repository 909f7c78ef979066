#pragma once
// One line of model years, newest first, with the selected year in red and gaps as "...".
#include <optional>
#include <string>
#include <vector>

#include "os/ui/View.h"

class ZHAvailableYearsLabel : public os::View {
public:
    using os::View::View;

    const std::vector<std::string>& years() const { return years_; }
    // Sorted newest first.
    void setYears(std::vector<long> years);
    const std::string& selectedYear() const { return selectedYear_; }
    void setSelectedYear(std::string year) { selectedYear_ = std::move(year); setNeedsDisplay(); }
    void setSelectedYearFromNumber(long year) { setSelectedYear(std::to_string(year)); }
    // Empty when the selected year is not among the years.
    std::vector<std::string> calcDisplayableYears() const;
    // The whole line as drawn.
    std::string displayText() const;
    void drawRect(os::Context& context, const os::Rect& rect) override;
    bool drawsContent() const override { return true; }

    std::string className() const override { return "ZHAvailableYearsLabel"; }

private:
    std::vector<std::string> years_;
    std::string selectedYear_;
};
