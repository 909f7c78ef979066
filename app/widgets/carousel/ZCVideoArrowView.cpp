/*
 * Sizes follow the width: at 40 by 40 the line is 4 wide, the ring is inset by 2 so its stroke
 * stays inside the bounds, and the triangle's corners lie on a circle of radius 16 round (20, 20).
 */
#include "app/widgets/carousel/ZCVideoArrowView.h"

#include <cmath>
#include <numbers>

#include "os/gfx/Context.h"

os::Point ZCVideoArrowView::circumferencePointForRadiusCenterAngle(double radius, os::Point center, double angle) {
    double a = angle * std::numbers::pi / 180.0;
    // Angle 0 is straight below the centre and 90 to its right, so 210, 90 and 330 give upper
    // left, right and lower left.
    return {center.x + radius * std::sin(a), center.y + radius * std::cos(a)};
}

void ZCVideoArrowView::drawRect(os::Context& context, const os::Rect&) {
    os::Size b = bounds().size;
    double lw = std::ceil(b.width / 10);
    context.setStrokeColor(os::Color::white());
    context.setFillColor(os::Color::white());
    context.setLineWidth(lw);
    double inset = std::ceil(lw * 0.5);
    context.strokeEllipseInRect(os::Rect(0, 0, b.width, b.height).insetBy(inset, inset));
    os::Point c{b.width * 0.5, b.height * 0.5};
    double r = b.width * 0.5 - lw;
    context.beginPath();
    context.moveTo(circumferencePointForRadiusCenterAngle(r, c, 210));
    context.lineTo(circumferencePointForRadiusCenterAngle(r, c, 90));
    context.lineTo(circumferencePointForRadiusCenterAngle(r, c, 330));
    context.closePath();
    context.fillPath();
}
