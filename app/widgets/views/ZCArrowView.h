/*
 * Keeps the shape and colour settings of a drawn pointer. The setters store a value and ask for a
 * redraw, and the outline is worked out afresh from those values at the next drawRect.
 */
#pragma once
// A right-pointing arrow (type 0), chevron (1) or triangle (any other type), filled and stroked;
// rotate the view to point elsewhere.
#include "os/gfx/Path.h"
#include "os/ui/View.h"

class ZCArrowView : public os::View {
public:
    explicit ZCArrowView(const os::Rect& frame = os::Rect::zero());
    ZCArrowView(const os::Rect& frame, int type);

    float arrowWidth() const { return arrowWidth_; }
    // Sets the thickness of the arrow's shaft or the size of the chevron's arms; the triangle does
    // not use it.
    void setArrowWidth(float w) { arrowWidth_ = w; setNeedsDisplay(); }
    float arrowOffset() const { return arrowOffset_; }
    // Moves the point where the arrow's head meets its shaft away from mid-width. A positive value
    // shortens the head; the chevron and triangle ignore it.
    void setArrowOffset(float o) { arrowOffset_ = o; setNeedsDisplay(); }
    float strokeWidth() const { return strokeWidth_; }
    void setStrokeWidth(float w) { strokeWidth_ = w; setNeedsDisplay(); }
    os::Color fillColor() const { return fillColor_; }
    void setFillColor(const os::Color& c) { fillColor_ = c; setNeedsDisplay(); }
    os::Color strokeColor() const { return strokeColor_; }
    void setStrokeColor(const os::Color& c) { strokeColor_ = c; setNeedsDisplay(); }
    int type() const { return type_; }
    // The arrow width stays as it was, so a switch to or from the chevron may also need
    // setArrowWidth.
    void setType(int t) { type_ = t; setNeedsDisplay(); }

    // The outline drawn for the rectangle.
    os::Path arrowPath(const os::Rect& rect) const;
    os::Path chevronPath(const os::Rect& rect) const;
    // Takes no rectangle because it measures the view's own bounds.
    os::Path trianglePath() const;

    void drawRect(os::Context& context, const os::Rect& rect) override;
    bool drawsContent() const override { return true; }

private:
    float arrowWidth_ = 0;
    float arrowOffset_ = 0;
    float strokeWidth_ = 2;
    os::Color fillColor_ = os::Color::withWhite(1, 0.3);
    os::Color strokeColor_ = os::Color::black();
    int type_ = 0;
};
