/*
 * Declares a row that leaves the wording and drawing of a forecast to the view it holds, so
 * callers give it just a rating and a style.
 */
#pragma once
// A table row holding the forecast view.

#include "app/pricing/screens/summary/ZVForecastView.h"
#include "os/ui/TableViewCell.h"

class ZVForecastCell : public os::TableViewCell {
public:
    static constexpr const char* kNibName = "ZVForecastCell";
    static constexpr double kHeight = 64;

    explicit ZVForecastCell(const os::Rect& frame = os::Rect(0, 0, 320, kHeight)) : os::TableViewCell(frame) {}
    static os::Ref<ZVForecastCell> forecastCell(const os::Rect& frame = os::Rect(0, 0, 320, kHeight));

    const os::Ref<ZVForecastView>& forecastView() const { return forecastView_; }
    void setForecastForStyle(std::int64_t rating, const os::Ref<ZVStyle>& style);

    std::string className() const override { return "ZVForecastCell"; }

private:
    // Null in a cell made with the constructor alone; forecastCell() is what fills it.
    os::Ref<ZVForecastView> forecastView_;
};
