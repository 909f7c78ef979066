#include "app/widgets/sliders/FCRangeSlider.h"

#include <cmath>

#include "os/text/NumberFormatter.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"

const char* const kFCRangeSliderRangeUpdated = "kFCRangeSliderRangeUpdated";

FCRangeSlider::FCRangeSlider() { olderInit(); }

FCRangeSlider::FCRangeSlider(const os::Rect& frame) : ZVRangeSlider(frame) { olderInit(); }

FCRangeSlider::FCRangeSlider(Vertical v) : ZVRangeSlider(v) { olderInit(); }

void FCRangeSlider::olderInit() {
    markerFont_ = os::Font::fontWithName("Helvetica", 20);
    maxThumbImage_.reset();
    currencyFormatter_.reset();
}

void FCRangeSlider::drawMarkerLabels() {
    clearMarkerLabels();
    if (markerIncrement_ == 0 || isDegenerate()) return;
    double step = calcStepSize();
    os::Rect track = outRangeTrackView_->frame();
    bool horizontal = isOrientationHorizontal();
    forEachMarkerLabel([&](unsigned k, const std::string& text, os::Size size) {
        double x, y;
        if (horizontal) {
            x = doWriteMarkerOnTrack_ ? track.origin.x + std::rint((step - size.width) / 2) + k * step
                                      : track.origin.x - std::rint(size.width / 2) + k * step;
            y = doWriteMarkerOnTrack_ ? track.origin.y + std::rint((track.size.height - size.height) / 2) : 0;
        } else {
            y = doWriteMarkerOnTrack_ ? track.origin.y + std::rint((step - size.height) / 2) + k * step
                                      : track.origin.y - std::rint(size.height / 2) + k * step;
            x = doWriteMarkerOnTrack_ ? track.origin.x + std::rint((track.size.width - size.width) / 2) : 0;
        }
        auto label = makeMarkerLabel(text, os::Rect(x, y, size.width, size.height));
        label->setTextAlignment(os::TextAlignment::Center);
        addSubview(label);
        markerLabels_.push_back(label);
    });
}
