/*
 * Paints a slider's track as a grey line with a dot for each stop, and turns the x of a tap into a
 * stop. layoutSubviews renders line and dots into one bitmap the size of the slider and hands it
 * to the background layer, while the static helpers do the arithmetic without touching the slider.
 */
#include "app/research/detail/ZHPageSlider.h"

#include <algorithm>
#include <cmath>

#include "app/widgets/categories/ColorExtra.h"
#include "os/device/ImageRegistry.h"
#include "os/gfx/Context.h"
#include "os/ui/Layer.h"

ZHPageSlider::ZHPageSlider(const os::Rect& frame) : os::Slider(frame) {
    auto spacer = os::ImageRegistry::imageNamed("spacer_1x1.png");
    setMinimumTrackImageForState(spacer, os::ControlStateNormal);
    setMaximumTrackImageForState(spacer, os::ControlStateNormal);
    backgroundLayer_ = os::make<os::Layer>();
    layer()->addSublayer(backgroundLayer_);
}

void ZHPageSlider::setMaximumValue(float v) {
    os::Slider::setMaximumValue(v);
    setNeedsLayout();
}

std::vector<double> ZHPageSlider::dotPositions(double width, float maximum) {
    std::vector<double> xs;
    if (maximum <= 0) return xs;
    // The step is rounded down to whole points. Width 728 and maximum 4 give 706 / 4 = 176.5, so
    // 176, and dots at 11, 187, 363, 539 and 715.
    double step = std::floor((width - 22) / maximum);
    for (int i = 0; i <= static_cast<int>(maximum); ++i) xs.push_back(std::floor(step * i + 11));
    return xs;
}

long ZHPageSlider::stopForTap(double x, double width, double thumbWidth, float maximum) {
    if (maximum <= 0 || width <= thumbWidth) return 0;
    // The thumb's centre travels only width minus thumbWidth. With x 300, width 728, thumb 28 and
    // maximum 4, 286 / 175 is 1.63, which rounds to stop 2.
    double stop = std::round((x - thumbWidth / 2) / ((width - thumbWidth) / maximum));
    return static_cast<long>(std::clamp(stop, 0.0, static_cast<double>(maximum)));
}

void ZHPageSlider::layoutSubviews() {
    os::Slider::layoutSubviews();
    os::Rect bounds = this->bounds();
    if (backgroundLayer_->bounds() == bounds || bounds.size.width <= 0 || bounds.size.height <= 0) return;
    backgroundLayer_->setBounds(bounds);
    backgroundLayer_->setPosition(os::Point{bounds.size.width / 2, bounds.size.height / 2});
    os::Context context(bounds.size, 2);
    os::Rect track = trackRectForBounds(bounds);
    os::Rect thumb = thumbRectForBounds(bounds, track, value());
    // Taken from the thumb's rectangle so that the line runs through the thumb's middle.
    double centre = thumb.origin.y + thumb.size.height / 2;
    context.setFillColor(ZCNamedColorGrayE5().value_or(os::Color::fromHex(0xe5e5e5)));
    context.fillRect(os::Rect(11, centre - 1, bounds.size.width - 22, 2));
    if (auto dot = os::ImageRegistry::imageNamed("track_dot_grey.png")) {
        for (double x : dotPositions(bounds.size.width, maximumValue()))
            context.drawImageAtPoint(*dot, os::Point{x, centre - dot->size().height / 2});
    }
    backgroundLayer_->setContents(context.makeImage());
    // Matches the scale of 2 given to the context, so the bitmap covers the layer at its size in
    // points.
    backgroundLayer_->setContentsScale(2);
}
