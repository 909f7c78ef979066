#pragma once
// The application-wide look of segmented controls, the search bar's cancel button and slider
// thumbs, set through the appearance proxies so that it reaches views made afterwards.
#include "os/base/Object.h"

class ZVAppearanceSkin : public os::Object {
public:
    static os::Ref<ZVAppearanceSkin> sharedInstance();

    // Stores the number, then the segmented controls (skin 0 only), bar button items and sliders.
    void applySkin(int skin);
    void applySkinToSegmentedControl(int skin);
    void applySkinToUIBarButtonItem();
    void applySkinToSlider();
    void applySkinToSegmentsForSegmentedControlSegments(int skin, int segments) { (void)skin; (void)segments; }

    int skin() const { return skin_; }
    void setSkin(int skin) { skin_ = skin; }

private:
    int skin_ = 0;
};
