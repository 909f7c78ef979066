#pragma once
// The older two-thumb range control: one uniform scale, no tracking labels, no currency texts.
// The tick count comes from the stored bounds, every marker label is shown and centred, and a
// tap that changed the range posts "kFCRangeSliderRangeUpdated" (a drag still ends with
// "kZVRangeSliderRangeUpdated").
#include "app/widgets/sliders/FCRangeSliderDelegate.h"
#include "app/widgets/sliders/FCRangeSliderValue.h"
#include "app/widgets/sliders/ZVRangeSlider.h"

extern const char* const kFCRangeSliderRangeUpdated;

class FCRangeSlider : public ZVRangeSlider {
public:
    FCRangeSlider();
    explicit FCRangeSlider(const os::Rect& frame);

    void drawMarkerLabels() override;

protected:
    explicit FCRangeSlider(Vertical);
    float markerSpanMaximum() const override { return maximumValue_; }
    const char* tapNotificationName() const override { return kFCRangeSliderRangeUpdated; }

private:
    void olderInit();
};
