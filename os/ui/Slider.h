/*
 * Declares a control that holds a value within a range, plus optional tints and images per control
 * state. The geometry methods are virtual and feed drawing and touch tracking alike. Setting a
 * value or a range from code redraws without sending an action; actions come from the tracking
 * methods.
 */
#pragma once
// A slider. Values are single precision, as the platform keeps them. Dragging the thumb sends
// value-changed continuously (or once at the end when not continuous); setValue sends nothing.
#include <map>
#include <optional>

#include "os/ui/Control.h"

namespace os {

class Image;

class Slider : public Control {
public:
    Slider();
    explicit Slider(const Rect& frame);

    float value() const { return value_; }
    // Clamped into minimum..maximum.
    void setValue(float value, bool animated = false);
    float minimumValue() const { return min_; }
    void setMinimumValue(float v);
    float maximumValue() const { return max_; }
    void setMaximumValue(float v);
    bool isContinuous() const { return continuous_; }
    // Read when a drag moves or ends, so a change in the middle of a drag takes effect at once.
    void setContinuous(bool on) { continuous_ = on; }

    std::optional<Color> minimumTrackTintColor() const { return minTint_; }
    void setMinimumTrackTintColor(std::optional<Color> c) { minTint_ = c; setNeedsDisplay(); }
    std::optional<Color> maximumTrackTintColor() const { return maxTint_; }
    void setMaximumTrackTintColor(std::optional<Color> c) { maxTint_ = c; setNeedsDisplay(); }
    std::optional<Color> thumbTintColor() const { return thumbTint_; }
    void setThumbTintColor(std::optional<Color> c) { thumbTint_ = c; setNeedsDisplay(); }
    void setThumbImageForState(Ref<Image> image, unsigned state);
    Ref<Image> thumbImageForState(unsigned state) const;
    // Null means that neither the current state nor Normal has an image; drawRect then paints a
    // round thumb, and thumbSize uses 31 × 31.
    Ref<Image> currentThumbImage() const { return thumbImageForState(this->state()); }
    void setMinimumTrackImageForState(Ref<Image> image, unsigned state);
    Ref<Image> minimumTrackImageForState(unsigned state) const;
    void setMaximumTrackImageForState(Ref<Image> image, unsigned state);
    Ref<Image> maximumTrackImageForState(unsigned state) const;

    // An override also shifts hit testing and valueAtX, which both start from this rect.
    virtual Rect trackRectForBounds(const Rect& bounds) const;
    // valueAtX doesn't call this but inverts the default formula, so an override that places the
    // thumb differently needs a matching valueAtX.
    virtual Rect thumbRectForBounds(const Rect& bounds, const Rect& trackRect, float value) const;
    // The value under an x position in the view (clamped).
    float valueAtX(double x) const;

    bool beginTrackingWithTouch(const Touch& touch, const Event* event) override;
    bool continueTrackingWithTouch(const Touch& touch, const Event* event) override;
    bool keepsTrackedTouch() const override { return true; }
    void endTrackingWithTouch(const Touch* touch, const Event* event) override;

    void drawRect(Context& context, const Rect& rect) override;
    bool drawsContent() const override { return true; }
    void applyAppearance() override;
    Size sizeThatFits(Size size) const override;

private:
    static Ref<Image> lookup(const std::map<unsigned, Ref<Image>>& m, unsigned state);
    Size thumbSize() const;

    // Stays within min_..max_: the range setters clamp it again, and dragging takes it from
    // valueAtX, which limits the fraction to 0..1.
    float value_ = 0;
    float min_ = 0;
    float max_ = 1;
    bool continuous_ = true;
    double grabOffset_ = 0;
    // An empty tint means the default chosen in drawRect: the view's tintColor here, a light grey
    // for the maximum side, white for the thumb.
    std::optional<Color> minTint_;
    std::optional<Color> maxTint_;
    std::optional<Color> thumbTint_;
    std::map<unsigned, Ref<Image>> thumbImages_;
    std::map<unsigned, Ref<Image>> minTrackImages_;
    std::map<unsigned, Ref<Image>> maxTrackImages_;
};

}  // namespace os
