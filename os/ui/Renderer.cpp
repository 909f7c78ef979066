#include "os/ui/Renderer.h"

#include <algorithm>

#include "os/gfx/Context.h"
#include "os/gfx/Image.h"
#include "os/ui/Layer.h"
#include "os/ui/View.h"

namespace os {

namespace {

void addShape(Context& ctx, const Rect& r, double radius) {
    if (radius > 0)
        ctx.addRoundedRect(r, std::min(radius, std::min(r.size.width, r.size.height) / 2));
    else
        ctx.addRect(r);
}

// Shadow, background, contents (with `drawContent` in between) and border of one layer whose
// bounds are the current user space.
template <class DrawContent, class DrawChildren>
void paintLayer(const Layer& layer, Context& ctx, double alpha, DrawContent&& drawContent, DrawChildren&& drawChildren) {
    Rect b = layer.bounds();
    Rect local(b.origin, b.size);
    double radius = layer.cornerRadius();
    ctx.setAlpha(alpha);

    auto bg = layer.backgroundColor();
    if (layer.shadowOpacity() > 0 && layer.shadowColor()) {
        Color sc = layer.shadowColor()->colorWithAlpha(layer.shadowColor()->a() * std::min(1.0, layer.shadowOpacity()));
        auto addShadowShape = [&] {
            if (layer.shadowPath())
                ctx.addPath(layer.shadowPath()->transformed(AffineTransform::makeTranslation(b.origin.x, b.origin.y)));
            else
                addShape(ctx, local, radius);
        };
        bool opaqueFill = bg && bg->a() > 0 && !layer.shadowPath();
        ctx.saveGState();
        if (opaqueFill) {
            // The background casts the shadow as it is painted.
            ctx.setShadow(layer.shadowOffset(), layer.shadowRadius(), sc);
            ctx.setFillColor(*bg);
            addShadowShape();
            ctx.fillPath();
            bg.reset();
        } else {
            AffineTransform t = ctx.ctm();
            double scale = t.a;
            if (t.b == 0 && t.c == 0 && t.a == t.d && scale > 0) {
                // Paint the shape far to the left and let only its shadow fall in place.
                const double away = 100000;
                ctx.setShadow({layer.shadowOffset().width + away, layer.shadowOffset().height}, layer.shadowRadius(), sc);
                ctx.setFillColor(Color::withWhite(0, 1));
                ctx.translateCTM(-away / scale, 0);
                addShadowShape();
                ctx.fillPath();
            }
        }
        ctx.restoreGState();
    }

    ctx.saveGState();
    if (layer.masksToBounds()) {
        addShape(ctx, local, radius);
        ctx.clip();
    }
    if (bg && bg->a() > 0) {
        ctx.setFillColor(*bg);
        if (radius > 0) {
            addShape(ctx, local, radius);
            ctx.fillPath();
        } else {
            ctx.fillRect(local);
        }
    }
    if (const auto& pattern = layer.backgroundPattern(); pattern && pattern->size().width > 0 && pattern->size().height > 0) {
        if (radius > 0) {
            ctx.saveGState();
            addShape(ctx, local, radius);
            ctx.clip();
        }
        ctx.drawTiledImage(*pattern, Rect(local.origin, pattern->size()), local);
        if (radius > 0) ctx.restoreGState();
    }
    if (layer.contents()) ctx.drawImage(*layer.contents(), local);
    drawContent();
    for (const auto& sub : layer.sublayers()) Renderer::renderLayer(*sub, ctx, alpha);
    drawChildren();
    ctx.restoreGState();

    if (layer.borderWidth() > 0 && layer.borderColor().a() > 0) {
        ctx.saveGState();
        ctx.setAlpha(alpha);
        ctx.setStrokeColor(layer.borderColor());
        ctx.setLineWidth(layer.borderWidth());
        double inset = layer.borderWidth() / 2;
        addShape(ctx, local.insetBy(inset, inset), std::max(0.0, radius - inset));
        ctx.strokePath();
        ctx.restoreGState();
    }
}

void renderViewTree(View& view, Context& ctx, double parentAlpha, bool applyGeometry) {
    const Layer& layer = *view.layer();
    if (view.isHidden() || layer.isHidden()) return;
    double alpha = parentAlpha * std::clamp(view.alpha(), 0.0, 1.0);
    if (alpha <= 0.001) return;
    ctx.saveGState();
    Rect b = view.bounds();
    if (applyGeometry) {
        ctx.translateCTM(view.center().x, view.center().y);
        if (!view.transform().isIdentity()) ctx.concatCTM(view.transform());
        ctx.translateCTM(-b.origin.x - b.size.width / 2, -b.origin.y - b.size.height / 2);
    }
    paintLayer(
        layer, ctx, alpha,
        [&] {
            layer.drawInContext(ctx);  // a shape or gradient backing layer
            if (!view.drawsContent()) return;
            ctx.saveGState();
            ctx.setFillColor(Color::black());
            view.drawRect(ctx, b);
            ctx.restoreGState();
            view.clearNeedsDisplay();
        },
        [&] {
            for (const auto& sub : std::vector<Ref<View>>(view.subviews())) renderViewTree(*sub, ctx, alpha, true);
        });
    ctx.restoreGState();
}

}  // namespace

void Renderer::renderLayer(const Layer& layer, Context& ctx, double alpha) {
    if (layer.isHidden()) return;
    double a = alpha * std::clamp(layer.opacity(), 0.0, 1.0);
    if (a <= 0.001) return;
    ctx.saveGState();
    Rect b = layer.bounds();
    Point pos = layer.position();
    Point anchor = layer.anchorPoint();
    ctx.translateCTM(pos.x, pos.y);
    if (!layer.transform().isIdentity()) ctx.concatCTM(layer.transform().affine());
    ctx.translateCTM(-b.origin.x - anchor.x * b.size.width, -b.origin.y - anchor.y * b.size.height);
    paintLayer(layer, ctx, a, [&] { layer.drawInContext(ctx); }, [] {});
    ctx.restoreGState();
}

void Renderer::renderView(View& view, Context& context) {
    context.saveGState();
    Rect b = view.bounds();
    context.translateCTM(-b.origin.x, -b.origin.y);
    renderViewTree(view, context, 1, false);
    context.restoreGState();
}

Context& Renderer::renderFrame(View& view, double scale, std::unique_ptr<Context>& frame) {
    scale = scale > 0 ? scale : 1;
    Size size = view.bounds().size;
    if (frame && frame->scale() == scale && frame->size() == size)
        frame->reset();
    else
        frame = std::make_unique<Context>(size, scale);
    renderView(view, *frame);
    return *frame;
}

Ref<Image> Renderer::imageOfView(View& view, double scale) {
    Context ctx(view.bounds().size, scale > 0 ? scale : 1);
    renderView(view, ctx);
    return ctx.takeImage();
}

}  // namespace os
