/*
 * Turns a numeric price rating into a headline and a sentence beside an icon. The factory
 * constructs the view and then runs build(), which creates the subviews from the bounds given at
 * construction. Later calls of the setter replace the text of both labels and leave the layout
 * alone.
 */
#include "app/pricing/screens/summary/ZVForecastView.h"

#include "app/vehicles/styles/ZVStyle.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "os/device/ImageRegistry.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"

os::Ref<ZVForecastView> ZVForecastView::forecastView(const os::Rect& frame) {
    auto view = os::make<ZVForecastView>(frame);
    view->build();
    return view;
}

void ZVForecastView::build() {
    const os::Rect frame = bounds();
    forecastIcon_ = os::make<os::ImageView>(os::Rect(8, 8, 32, 32));
    forecastIcon_->setImage(os::ImageRegistry::imageNamed("ForecastIcon"));
    addSubview(forecastIcon_);
    // The text starts 8 points right of the icon, which ends at 40, and stops 8 short of the edge:
    // at width 320 it is 264 wide and ends at 312.
    forecastLabel_ = os::make<os::Label>(os::Rect(48, 6, frame.size.width - 56, 20));
    forecastLabel_->setFont(os::Font::boldSystemFont(15));
    forecastLabel_->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    addSubview(forecastLabel_);
    forecastDetailsLabel_ = os::make<os::Label>(os::Rect(48, 26, frame.size.width - 56, 34));
    forecastDetailsLabel_->setFont(os::Font::systemFont(12));
    forecastDetailsLabel_->setNumberOfLines(2);
    forecastDetailsLabel_->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    addSubview(forecastDetailsLabel_);
}

void ZVForecastView::setForecastForStyle(std::int64_t rating, const os::Ref<ZVStyle>& style) {
    // Both strings start empty and both labels are written at the end, so a reused view keeps no
    // text from an earlier rating.
    std::string headline, sentence;
    switch (rating) {
    case 1:
        headline = "Wait";
        sentence = "The price is forecast to decrease by 2% or more in the next 30 days.";
        break;
    case 2:
        headline = "Wait";
        sentence = "The price is forecast to decrease by 1% - 2% in the next 30 days.";
        break;
    case 4:
        headline = "Buy";
        sentence = "The price is forecast to increase by 1% - 2% in the next 30 days.";
        break;
    case 5:
        headline = "Buy";
        sentence = "The price is forecast to increase by 2% or more in the next 30 days.";
        break;
    // A missing style or vehicle still gives a sentence, with "(null)" for both the year and the
    // name.
    case 0:
    case 3: {
        headline = "Unknown";
        auto vehicle = style ? style->vehicle() : nullptr;
        std::string year = vehicle ? vehicle->year().value_or("(null)") : "(null)";
        std::string name = vehicle ? vehicle->name() : "(null)";
        sentence = "The forecast of the " + year + " " + name + " is unknown.";
        break;
    }
    default: break;
    }
    if (forecastLabel_) forecastLabel_->setText(headline);
    if (forecastDetailsLabel_) forecastDetailsLabel_->setText(sentence);
}
