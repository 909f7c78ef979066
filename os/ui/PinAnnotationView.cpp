/*
 * Draws a pin in a 16 by 32 frame, or leaves the drawing to the base class when an image is set.
 * The constructor fixes the size and shifts the centre up by half the height, so the needle's tip
 * marks the place.
 */
#include "os/ui/PinAnnotationView.h"

#include "os/gfx/Context.h"

namespace os {

namespace {
constexpr double kPinWidth = 16;
constexpr double kPinHeight = 32;
}  // namespace

PinAnnotationView::PinAnnotationView(Ref<Annotation> annotation, std::string reuseIdentifier)
    : AnnotationView(std::move(annotation), std::move(reuseIdentifier)) {
    setFrame(Rect(0, 0, kPinWidth, kPinHeight));
    // The needle's tip, at the bottom middle, sits on the annotation's point.
    setCenterOffset({0, -kPinHeight / 2});
}

void PinAnnotationView::drawRect(Context& context, const Rect& rect) {
    if (image()) {
        AnnotationView::drawRect(context, rect);
        return;
    }
    Rect b = bounds();
    double head = b.width();
    context.setStrokeColor(Color::withWhite(0.25));
    context.setLineWidth(2);
    context.beginPath();
    // The needle starts at 12.8, inside the head, which is painted later and covers its top end.
    context.moveTo({b.midX(), head * 0.8});
    context.lineTo({b.midX(), b.maxY()});
    context.strokePath();
    Color color = pinColor_ == PinAnnotationColor::Green    ? Color::fromRGB255(40, 180, 60)
                  : pinColor_ == PinAnnotationColor::Purple ? Color::fromRGB255(140, 60, 190)
                                                            : Color::fromRGB255(220, 30, 30);
    context.setFillColor(color);
    // One point in on each side makes the head 14 points across.
    context.fillEllipseInRect(Rect(b.minX() + 1, b.minY() + 1, head - 2, head - 2));
}

}  // namespace os
