/*
 * Paints the piece of the target's background that lies under this view, faded by direction, so
 * that the view blends into it. drawRect() gets the place from positionInTargetView() and compares
 * it and the other inputs with those of the kept strip. Only a difference leads to a repaint in a
 * separate context; otherwise the kept image is drawn again.
 */
#include "app/widgets/views/ZCCamoflageView.h"

#include "os/gfx/Context.h"
#include "os/gfx/Gradient.h"
#include "os/gfx/Image.h"
#include "os/ui/ScrollView.h"

os::Rect ZCCamoflageView::positionInTargetView() const {
    auto target = target_.lock();
    os::Rect r = bounds();
    auto isScroll = [](const os::Ref<os::View>& v) { return std::dynamic_pointer_cast<os::ScrollView>(v) != nullptr; };
    os::Ref<os::View> view = std::const_pointer_cast<os::View>(std::static_pointer_cast<const os::View>(shared_from_this()));
    while (view) {
        auto super = view->superview();
        // A scroll view adds its frame origin in place of a conversion, which keeps its content
        // offset out of the result.
        if (isScroll(view)) {
            r.origin.x += view->frame().origin.x;
            r.origin.y += view->frame().origin.y;
        } else if (super && !isScroll(super)) {
            r = view->convertRectToView(r, super);
        }
        // The climb stops below the target. If the target is not among the ancestors it runs to
        // the root, and the result is in the root's coordinates.
        if (!super || super == target) break;
        view = super;
    }
    return r;
}

void ZCCamoflageView::drawRect(os::Context& context, const os::Rect&) {
    if (direction_ != 2) {
        setOpaque(false);
        setBackgroundColor(os::Color::clear());
    }
    auto target = target_.lock();
    if (!target) return;
    const auto pos = positionInTargetView();
    const auto b = bounds();
    if (b.size.width <= 0 || b.size.height <= 0) return;
    const Painted now{b, pos, target->bounds().size, target->backgroundColor(), direction_, context.scale()};
    if (painted_ == now) {
        if (strip_) context.drawImage(*strip_, b);
        return;
    }
    // Recorded together with dropping the old strip, so that a failed makeImage() cannot leave a
    // strip that belongs to other inputs.
    painted_ = now;
    strip_.reset();
    // Painted apart first, so that the fade takes alpha from this view's pixels only.
    os::Context own(b.size, context.scale());
    own.translateCTM(-b.origin.x, -b.origin.y);
    own.clipToRect(b);
    own.setFillColor(target->backgroundColor().value_or(os::Color::clear()));
    // The target's rectangle as seen from here: with this view at (10, 300) in the target, the
    // fill starts at (-10, -300).
    own.fillRect(os::Rect(-pos.origin.x, -pos.origin.y, target->bounds().size.width, target->bounds().size.height));
    if (direction_ != 2) {
        // DestinationIn keeps the colour already painted and scales it by the gradient's alpha, so
        // the fill must come first. Direction 1 runs from opaque at the top to clear at the
        // bottom.
        own.setBlendMode(os::BlendMode::DestinationIn);
        os::Gradient fade({os::Color::withWhite(1, 1), os::Color::withWhite(1, 0)});
        const double x = b.midX();
        if (direction_ == 1) own.drawLinearGradient(fade, {x, b.minY()}, {x, b.maxY()});
        else own.drawLinearGradient(fade, {x, b.maxY()}, {x, b.minY()});
    }
    strip_ = own.makeImage();
    if (strip_) context.drawImage(*strip_, b);
}
