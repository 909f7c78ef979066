/*
 * Sets up the range slider's font and images and draws the text labels beside or on its track.
 * Each drawing pass removes the old labels and creates new ones from the current range, step size
 * and orientation.
 */
#include "app/widgets/FCRangeSlider.h"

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
    for (const auto& label : markerLabels_) label->removeFromSuperview();
    markerLabels_.clear();
    // A zero markerIncrement_ would make the remainder below divide by zero.
    if (markerIncrement_ == 0 || isDegenerate()) return;
    double step = calcStepSize();
    os::Rect track = outRangeTrackView_->frame();
    bool horizontal = isOrientationHorizontal();
    float top = maximumValue();
    // One more than the marker count, because both ends of the range count: 4 steps have 5
    // positions.
    for (unsigned k = 0; k < numberOfMarker_ + 1; ++k) {
        // Computed from k each time, so rounding errors do not add up along the track.
        float v = minimumValue() + static_cast<float>(k) * increment_;
        if (v > top) break;
        // With markerIncrement_ 2, only positions 0, 2, 4 and so on get a label.
        if (k % markerIncrement_ != 0) continue;
        std::string text = markerText(v);
        os::Size size = calcMarkerLabelSize(text);
        double x, y;
        if (horizontal) {
            // On the track the label is centred within its step, otherwise on the mark itself. For
            // step 40 and width 20 the offset is +10 or -10.
            x = doWriteMarkerOnTrack_ ? track.origin.x + std::rint((step - size.width) / 2) + k * step
                                      : track.origin.x - std::rint(size.width / 2) + k * step;
            y = doWriteMarkerOnTrack_ ? track.origin.y + std::rint((track.size.height - size.height) / 2) : 0;
        } else {
            y = doWriteMarkerOnTrack_ ? track.origin.y + std::rint((step - size.height) / 2) + k * step
                                      : track.origin.y - std::rint(size.height / 2) + k * step;
            x = doWriteMarkerOnTrack_ ? track.origin.x + std::rint((track.size.width - size.width) / 2) : 0;
        }
        auto label = os::make<os::Label>(os::Rect(x, y, size.width, size.height));
        label->setText(text);
        if (textColor_) label->setTextColor(*textColor_);
        label->setFont(markerFont_);
        label->setTextAlignment(os::TextAlignment::Center);
        label->setBackgroundColor(os::Color::clear());
        // Keeps the labels from taking touches meant for the slider.
        label->setUserInteractionEnabled(false);
        addSubview(label);
        markerLabels_.push_back(label);
    }
}
