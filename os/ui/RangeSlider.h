#pragma once
// A two-thumb range slider: a lower and an upper value between a minimum and a maximum, all
// single precision. Dragging a thumb sends value-changed as it moves; values set from code send
// nothing. The lower value never passes the upper one.
#include <optional>

#include "os/ui/Control.h"

namespace os {

class RangeSlider : public Control {
public:
    RangeSlider();
    explicit RangeSlider(const Rect& frame);

    float minimumValue() const { return min_; }
    void setMinimumValue(float v);
    float maximumValue() const { return max_; }
    void setMaximumValue(float v);
    float lowerValue() const { return lower_; }
    void setLowerValue(float v);  // clamped into minimum..upper
    float upperValue() const { return upper_; }
    void setUpperValue(float v);  // clamped into lower..maximum
    // Both at once (in either order of size: the smaller becomes the lower value).
    void setLowerValueUpperValue(float lower, float upper, bool animated);
    bool lastSetAnimated() const { return lastAnimated_; }
    bool isContinuous() const { return continuous_; }
    void setContinuous(bool on) { continuous_ = on; }

    // The colour of the track between the thumbs (the tint colour when unset).
    std::optional<Color> trackTintColor() const { return trackTint_; }
    void setTrackTintColor(std::optional<Color> c) { trackTint_ = c; setNeedsDisplay(); }

    Rect trackRect() const;
    Rect lowerThumbRect() const;
    Rect upperThumbRect() const;
    // Which thumb a touch moves: 0 none, 1 lower, 2 upper.
    int activeThumb() const { return active_; }

    bool beginTrackingWithTouch(const Touch& touch, const Event* event) override;
    bool continueTrackingWithTouch(const Touch& touch, const Event* event) override;
    bool keepsTrackedTouch() const override { return true; }
    void endTrackingWithTouch(const Touch* touch, const Event* event) override;
    void cancelTrackingWithEvent(const Event* event) override;

    void drawRect(Context& context, const Rect& rect) override;
    bool drawsContent() const override { return true; }
    Size sizeThatFits(Size size) const override { return {size.width, 31}; }

private:
    double xForValue(float v) const;
    float valueForX(double x) const;

    float min_ = 0;
    float max_ = 1;
    float lower_ = 0;
    float upper_ = 1;
    bool continuous_ = true;
    bool lastAnimated_ = false;
    bool moved_ = false;
    int active_ = 0;
    double grab_ = 0;
    std::optional<Color> trackTint_;
};

}  // namespace os
