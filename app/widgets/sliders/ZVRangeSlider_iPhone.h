#pragma once
// The vertical range slider of the phone price drawer: the maximum at the top, 80 steps of 1,000
// down the track, labels that float beside the thumbs with the current prices, and an indicator
// image over the gap between the thumbs. Its geometry is fixed for that drawer.
#include <vector>

#include "app/widgets/sliders/ZVRangeSlider.h"

class ZVRangeSlider_iPhone : public ZVRangeSlider {
public:
    ZVRangeSlider_iPhone();
    explicit ZVRangeSlider_iPhone(const os::Rect& frame);

    int sliderOrientation() const override { return 1; }
    void resize() override;
    void updateThumbsPositionAnimated(bool animated) override;
    void updateRangeValue() override;
    bool continueTrackingWithTouch(const os::Touch& touch, const os::Event* event) override;
    void clipThumbToBounds() override;
    void updateInRangeTrackView() override;
    float calcStepSizeFloat() const override;
    void drawMarkerOnSlider() override;
    void drawMarkerLabels() override;
    void swtichThumbsPositionIfNecessary() override;
    // The nearer thumb moves to the tapped tick.
    void handleTapOnTrack(const os::Ref<os::GestureRecognizer>& recognizer) override;

    const std::vector<os::Ref<os::ImageView>>& tickViews() const { return tickViews_; }

private:
    void buildLabels();
    void placeGap(bool afterLayout);

    std::vector<os::Ref<os::ImageView>> tickViews_;
};
