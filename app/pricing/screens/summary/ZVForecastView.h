#pragma once
// The buy-or-wait forecast of a style's market price: icon, headline and sentence.

#include <cstdint>

#include "os/ui/View.h"

class ZVStyle;
namespace os {
class ImageView;
class Label;
}  // namespace os

class ZVForecastView : public os::View {
public:
    explicit ZVForecastView(const os::Rect& frame = {}) : os::View(frame) {}
    static os::Ref<ZVForecastView> forecastView(const os::Rect& frame);

    const os::Ref<os::ImageView>& forecastIcon() const { return forecastIcon_; }
    const os::Ref<os::Label>& forecastLabel() const { return forecastLabel_; }
    const os::Ref<os::Label>& forecastDetailsLabel() const { return forecastDetailsLabel_; }

    // The rating is the price record's grpRating, 0 to 5; anything else empties both labels.
    void setForecastForStyle(std::int64_t rating, const os::Ref<ZVStyle>& style);

    std::string className() const override { return "ZVForecastView"; }

private:
    void build();
    os::Ref<os::ImageView> forecastIcon_;
    os::Ref<os::Label> forecastLabel_, forecastDetailsLabel_;
};
