#pragma once
// A strip painted in a target view's background colour, fading out vertically: direction 0 solid
// at the bottom, 1 solid at the top, 2 solid throughout (other values act like 0). The strip is
// painted once per change of its size, place, target colour or direction and kept for the frames
// after.
#include <optional>

#include "os/gfx/Color.h"
#include "os/ui/View.h"

namespace os {
class Image;
}

class ZCCamoflageView : public os::View {
public:
    // Clips to its bounds, which it paints within: the frame then paints only the part of the
    // strip the views above it leave to be seen.
    ZCCamoflageView() { setClipsToBounds(true); }
    explicit ZCCamoflageView(const os::Rect& frame) : os::View(frame) { setClipsToBounds(true); }

    os::Ref<os::View> target() const { return target_.lock(); }
    void setTarget(const os::Ref<os::View>& target) { target_ = target; setNeedsDisplay(); }
    int direction() const { return direction_; }
    void setDirection(int d) { direction_ = d; setNeedsDisplay(); }

    // This view's rectangle in the target's coordinates (scroll offsets ignored).
    os::Rect positionInTargetView() const;
    void drawRect(os::Context& context, const os::Rect& rect) override;
    // The strip as last painted, drawn over the bounds (null before the first frame).
    const os::Ref<os::Image>& strip() const { return strip_; }
    bool drawsContent() const override { return true; }

private:
    // What the kept strip was painted for.
    struct Painted {
        os::Rect bounds, position;
        os::Size targetSize;
        std::optional<os::Color> colour;
        int direction = 0;
        double scale = 0;
        bool operator==(const Painted&) const = default;
    };
    os::Weak<os::View> target_;
    int direction_ = 0;
    std::optional<Painted> painted_;
    os::Ref<os::Image> strip_;
};
