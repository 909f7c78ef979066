/*
 * Fills the bounds with clear colour without calling the base drawing.
 */
#include "app/widgets/bars/ZCBackgroundToolbar.h"

#include "os/gfx/Context.h"

void ZCBackgroundToolbar::drawRect(os::Context& context, const os::Rect&) {
    context.setFillColor(os::Color::clear());
    context.fillRect(bounds());
}
