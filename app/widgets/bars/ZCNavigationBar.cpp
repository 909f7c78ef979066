/*
 * Paints the default style by hand, picture first and rule over it, and leaves other styles to the
 * base class.
 */
#include "app/widgets/bars/ZCNavigationBar.h"

#include "os/gfx/Context.h"
#include "os/gfx/Image.h"
#include "os/device/ImageRegistry.h"

void ZCNavigationBar::drawRect(os::Context& context, const os::Rect& rect) {
    if (barStyle_ != os::BarStyle::Default) {
        os::NavigationBar::drawRect(context, rect);
        return;
    }
    const auto b = bounds();
    if (auto image = os::ImageRegistry::imageNamed(backgroundImageName_)) {
        const auto s = image->size();
        // A side of zero would keep the loops below from advancing.
        if (s.width > 0 && s.height > 0) {
            context.saveGState();
            // Cuts the overhang: a picture 100 wide on a bar 320 wide is drawn at 0, 100, 200 and
            // 300.
            context.clipToRect(b);
            for (double y = b.minY(); y < b.maxY(); y += s.height)
                for (double x = b.minX(); x < b.maxX(); x += s.width) context.drawImage(*image, os::Rect(x, y, s.width, s.height));
            context.restoreGState();
        }
    }
    context.setStrokeColor(os::Color::black());
    context.setLineWidth(2.0);
    context.strokeLineSegments({{0, b.maxY()}, {b.maxX(), b.maxY()}});
}
