/*
 * Fills the bounds with the background colour, or clear if none is set.
 */
#include "app/widgets/bars/ZCToolbar.h"

#include "os/gfx/Context.h"

void ZCToolbar::drawRect(os::Context& context, const os::Rect&) {
    context.setFillColor(backgroundColor().value_or(os::Color::clear()));
    context.fillRect(bounds());
}
