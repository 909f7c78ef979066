#include "app/widgets/sliders/FCVerticalRangeSlider.h"

#include <algorithm>
#include <cmath>

#include "os/gfx/Context.h"
#include "os/gfx/Image.h"
#include "os/ui/ImageView.h"
#include "os/ui/Layer.h"

FCVerticalRangeSlider::FCVerticalRangeSlider() : FCRangeSlider(Vertical{}) {}

FCVerticalRangeSlider::FCVerticalRangeSlider(const os::Rect& frame) : FCRangeSlider(Vertical{}) { setFrame(frame); }

void FCVerticalRangeSlider::resize() {
    attachOwnSubviews();
    os::Size t = thumbImage_ ? thumbImage_->size() : os::Size{};
    os::Size l = calcMarkerLabelSize(markerText(maximumValue_));
    os::Size m = markerImage_ ? markerImage_->size() : os::Size{};
    double band = l.width;
    double s = std::rint(std::max(t.height, l.height) / 2) + 10;
    double avail = std::max(0.0, frame().size.height - 2 * s);
    double L = numberOfStep_ > 0 ? std::rint(avail / numberOfStep_) * numberOfStep_ : std::rint(avail);
    double D = std::max(0.0, m.width - 6);
    sliderStartingLocation_ = static_cast<float>(s);
    trackSliderLength_ = static_cast<float>(L);
    trackSliderDepth_ = static_cast<float>(D);
    outRangeTrackView_->setFrame(os::Rect(band + 3, s, D, L));
    outRangeTrackView_->setImage(outRangeTrackImage_);
    markerView_->setFrame(os::Rect(band, s - std::rint(m.height / 2), m.width, L + m.height));
    double step = calcStepSize();
    auto place = [&](const os::Ref<os::ImageView>& thumb, float v, bool upper) {
        double offset = isDegenerate() ? (upper ? L : 0) : step * (v - minimumValue_) / increment_;
        thumb->setFrame(os::Rect(band + m.width, s - std::rint(t.height / 2) + offset, t.height, t.width));
        thumb->setImage(thumbImage_);
    };
    place(minimumThumbView_, rangeValue_.start, false);
    place(maximumThumbView_, rangeValue_.end, true);
    os::Rect track = outRangeTrackView_->frame();
    os::Rect in = inRangeTrackView_->frame();
    inRangeTrackView_->setFrame(os::Rect(track.origin.x, in.origin.y, track.size.width, in.size.height));
    updateInRangeTrackView();
    inRangeTrackView_->setImage(inRangeTrackImage_);
    drawMarkerOnSlider();
    drawMarkerLabels();
    lastSize_ = bounds().size;
}

void FCVerticalRangeSlider::drawMarkerOnSlider() {
    if (markerIncrement_ == 0 || isDegenerate() || !markerImage_) {
        markerView_->layer()->setBackgroundPattern(nullptr);
        return;
    }
    double step = calcStepSize();
    markerView_->layer()->setBackgroundPattern(makeMarkerTile(markerImage_->size().width, step * markerIncrement_, step, true));
}
