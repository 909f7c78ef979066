#include "os/ui/Renderer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <typeinfo>
#include <unordered_map>
#include <vector>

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

// A box of whole device pixels, x1 and y1 excluded.
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    Box meet(const Box& o) const { return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)}; }
};

// Found before a tree is drawn: for each view that clips to its bounds (so that its own painting
// stays inside them), the part of its bounds that no opaque background painted later in the tree
// wholly covers. That view's own background, contents and drawing are clipped to it; what the clip
// leaves out would be painted over exactly, so the frame's pixels stay the same. Likewise the
// subviews of any view are drawn only within the part of its reach (its ancestors' clips, and its
// own bounds when it clips) that no opaque background painted after its whole subtree covers;
// where none is left, neither it nor anything under it is drawn.
class Occlusion {
public:
    Occlusion(View& root, double scale, Point origin, Box surface) : scale_(scale), surface_(surface) {
        int order = 0;
        visit(root, origin, 1, surface, surface, order, false);
        for (auto& [view, clipper] : clippers_) {
            auto left = uncovered(clipper.reach, clipper.last);
            clipper.hidden = left.empty();
            if (clipper.hidden) continue;
            if (clipper.own) {
                clipper.open = uncovered(clipper.box, clipper.order);
                // Nothing of it covered: its bounds clip it enough.
                const Box& b = clipper.box;
                const auto& o = clipper.open;
                if (o.size() == 1 && o[0].x0 == b.x0 && o[0].y0 == b.y0 && o[0].x1 == b.x1 && o[0].y1 == b.y1)
                    clipper.own = false;
            }
            // One box around what is left: a clip of one pixel-aligned box leaves the pixels within
            // it exactly as they were, where the edges of a clip of several would cut shapes.
            Box around = left.front();
            for (const Box& piece : left)
                around = {std::min(around.x0, piece.x0), std::min(around.y0, piece.y0), std::max(around.x1, piece.x1),
                          std::max(around.y1, piece.y1)};
            const Box& r = clipper.reach;
            if (around.x0 > r.x0 || around.y0 > r.y0 || around.x1 < r.x1 || around.y1 < r.y1) clipper.subtree = {around};
        }
    }

    // The device pixels `view` paints its own content in (boxes apart from one another), when known.
    const std::vector<Box>* clipFor(const View& view) const {
        auto it = clippers_.find(&view);
        return it == clippers_.end() || !it->second.own ? nullptr : &it->second.open;
    }
    // Whether `view` and everything under it would be painted over wholly.
    bool hides(const View& view) const {
        auto it = clippers_.find(&view);
        return it != clippers_.end() && it->second.hidden;
    }
    // The device pixels `view`'s subviews may show in, when later views cover some of its reach.
    const std::vector<Box>* subtreeClipFor(const View& view) const {
        auto it = clippers_.find(&view);
        return it == clippers_.end() || !it->second.subtree ? nullptr : &*it->second.subtree;
    }

private:
    struct Cover {
        int order;
        Box box;
    };
    struct Clipper {
        int order, last;  // its own place in painting order, and its subtree's last
        Box box, reach;   // its bounds' pixels (of a view that clips); those within its ancestors' clips too
        bool clips = true;
        bool own = true;  // what it paints itself stays in its bounds: clipped to `open`
        std::vector<Box> open;  // what no later cover paints over
        std::optional<std::vector<Box>> subtree;  // of its reach, what no cover after its subtree paints over
        bool hidden = false;
    };
    // A view that draws nothing itself and whose plain layer paints only its background (and
    // pattern) paints within its bounds, as a view that clips does.
    static bool paintsOnlyItsBackground(const View& view) {
        const Layer& layer = *view.layer();
        auto bg = layer.backgroundColor();
        return bg && bg->a() > 0 && !view.drawsContent() && typeid(layer) == typeid(Layer) && !layer.contents() &&
               layer.sublayers().empty();
    }

    // Device pixels within a length's rounding to Cairo's fixed point of a whole pixel are that pixel.
    static constexpr double kSlack = 1.0 / 1024;
    Box inner(const Rect& r) const {
        return {static_cast<int>(std::ceil(r.minX() * scale_ - kSlack)), static_cast<int>(std::ceil(r.minY() * scale_ - kSlack)),
                static_cast<int>(std::floor(r.maxX() * scale_ + kSlack)), static_cast<int>(std::floor(r.maxY() * scale_ + kSlack))};
    }
    Box outer(const Rect& r) const {
        return {static_cast<int>(std::floor(r.minX() * scale_ + kSlack)), static_cast<int>(std::floor(r.minY() * scale_ + kSlack)),
                static_cast<int>(std::ceil(r.maxX() * scale_ - kSlack)), static_cast<int>(std::ceil(r.maxY() * scale_ - kSlack))};
    }

    // Walks the tree in painting order as renderViewTree does. `origin` is the view's bounds
    // origin in the root's points (translations only: under any other transform nothing is
    // found), `clip` the pixels its ancestors' clips leave wholly open, `reach` those they let
    // it paint at all.
    void visit(View& view, Point origin, double parentAlpha, Box clip, Box reach, int& order, bool transformed) {
        const Layer& layer = *view.layer();
        if (view.isHidden() || layer.isHidden()) return;
        const double alpha = parentAlpha * std::clamp(view.alpha(), 0.0, 1.0);
        if (alpha <= 0.001) return;
        const int mine = order++;
        const Rect b = view.bounds();
        const Rect frame(origin.x + b.origin.x, origin.y + b.origin.y, b.size.width, b.size.height);
        const bool finiteFrame = std::isfinite(frame.minX()) && std::isfinite(frame.minY()) &&
                                 std::isfinite(frame.maxX()) && std::isfinite(frame.maxY()) &&
                                 std::abs(frame.minX()) < 1e6 && std::abs(frame.minY()) < 1e6 &&
                                 std::abs(frame.maxX()) < 1e6 && std::abs(frame.maxY()) < 1e6;
        if (!finiteFrame) transformed = true;
        Clipper* clipper = nullptr;
        if (!transformed) {
            if (auto bg = layer.backgroundColor(); bg && bg->a() >= 1 && alpha >= 1 && layer.cornerRadius() <= 0) {
                Box box = inner(frame).meet(clip);
                if (!box.empty()) covers_.push_back({mine, box});
            }
            if (layer.masksToBounds()) {
                Box box = outer(frame).meet(surface_);
                if (layer.cornerRadius() > 0) clip = Box{};  // a rounded clip leaves no pixel wholly open
                else clip = clip.meet(inner(frame));
                reach = reach.meet(box);
                clipper = &clippers_[&view];
                *clipper = Clipper{mine, mine, box, reach};
            } else if (paintsOnlyItsBackground(view)) {
                // It paints within its bounds, its subviews within its ancestors' clips.
                clipper = &clippers_[&view];
                *clipper = Clipper{mine, mine, outer(frame).meet(reach), reach};
                clipper->clips = false;
            } else if (!view.subviews().empty()) {
                // Its subviews paint within its ancestors' clips only.
                clipper = &clippers_[&view];
                *clipper = Clipper{mine, mine, Box{}, reach};
                clipper->clips = false;
                clipper->own = false;
            }
        }
        for (const auto& sub : view.subviews()) {
            const Rect sb = sub->bounds();
            const bool plain = !transformed && sub->transform().isIdentity();
            // As renderViewTree places it: its centre, less half its size and its bounds origin.
            const Point at{origin.x + sub->center().x - sb.origin.x - sb.size.width / 2,
                           origin.y + sub->center().y - sb.origin.y - sb.size.height / 2};
            visit(*sub, at, alpha, clip, reach, order, !plain);
        }
        if (clipper) clipper->last = order - 1;
    }

    // What is left of `box` once the covers painted after `order` are taken out: a few boxes, or
    // their bounding box when there would be many.
    std::vector<Box> uncovered(const Box& box, int order) const {
        std::vector<Box> left{box}, next;
        for (const auto& cover : covers_) {
            if (cover.order <= order) continue;
            next.clear();
            for (const Box& piece : left) {
                if (piece.empty()) continue;
                const Box in = piece.meet(cover.box);
                if (in.empty()) {
                    next.push_back(piece);
                    continue;
                }
                if (piece.y0 < in.y0) next.push_back({piece.x0, piece.y0, piece.x1, in.y0});
                if (in.y1 < piece.y1) next.push_back({piece.x0, in.y1, piece.x1, piece.y1});
                if (piece.x0 < in.x0) next.push_back({piece.x0, in.y0, in.x0, in.y1});
                if (in.x1 < piece.x1) next.push_back({in.x1, in.y0, piece.x1, in.y1});
            }
            left.swap(next);
            if (left.empty() || left.size() > 64) break;  // all covered, or too scattered to be worth it
        }
        if (left.size() > 64) return {box};
        if (left.size() <= kMostBoxes) return left;
        Box out = left.front();
        for (const Box& piece : left)
            out = {std::min(out.x0, piece.x0), std::min(out.y0, piece.y0), std::max(out.x1, piece.x1),
                   std::max(out.y1, piece.y1)};
        return {out};
    }
    static constexpr std::size_t kMostBoxes = 8;

    double scale_;
    Box surface_;
    std::vector<Cover> covers_;
    std::unordered_map<const View*, Clipper> clippers_;
};

// Clips `ctx` (no transform but a translation) to device pixel boxes.
void clipToBoxes(Context& ctx, const AffineTransform& t, const std::vector<Box>& boxes) {
    const double s = ctx.scale();
    ctx.beginPath();
    for (const Box& box : boxes)
        ctx.addRect(Rect(box.x0 / s - t.tx, box.y0 / s - t.ty, (box.x1 - box.x0) / s, (box.y1 - box.y0) / s));
    if (boxes.empty()) ctx.addRect(Rect(-t.tx, -t.ty, 0, 0));  // wholly covered: nothing shows
    ctx.clip();
}

// Shadow, background, contents (with `drawContent` in between) and border of one layer whose
// bounds are the current user space; with `ownClip`, the background, contents, drawContent and
// sublayers only within those device pixels; with `childClip`, `drawChildren` only within those.
template <class DrawContent, class DrawChildren>
void paintLayer(const Layer& layer, Context& ctx, double alpha, DrawContent&& drawContent, DrawChildren&& drawChildren,
                const std::vector<Box>* ownClip = nullptr, const std::vector<Box>* childClip = nullptr) {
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

    // Only a clip needs the state put back before the border; the caller restores the rest.
    const AffineTransform t = ctx.ctm();
    const bool translated = t.a == 1 && t.b == 0 && t.c == 0 && t.d == 1;
    const bool ownClipped = ownClip && translated;
    const bool childClipped = childClip && translated;
    const bool clips = layer.masksToBounds();
    if (clips) {
        ctx.saveGState();
        addShape(ctx, local, radius);
        ctx.clip();
    }
    if (ownClipped) {
        ctx.saveGState();
        clipToBoxes(ctx, t, *ownClip);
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
    if (ownClipped) ctx.restoreGState();
    if (childClipped) {
        ctx.saveGState();
        clipToBoxes(ctx, t, *childClip);
    }
    drawChildren();
    if (childClipped) ctx.restoreGState();
    if (clips) ctx.restoreGState();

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

void renderViewTree(View& view, Context& ctx, double parentAlpha, bool applyGeometry, const Occlusion* occlusion) {
    const Layer& layer = *view.layer();
    if (view.isHidden() || layer.isHidden()) return;
    double alpha = parentAlpha * std::clamp(view.alpha(), 0.0, 1.0);
    if (alpha <= 0.001) return;
    if (occlusion && occlusion->hides(view)) return;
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
            // By index, each child held while it draws, so that a change to the children is safe.
            const auto& subviews = view.subviews();
            for (std::size_t i = 0; i < subviews.size(); ++i) {
                Ref<View> sub = subviews[i];
                renderViewTree(*sub, ctx, alpha, true, occlusion);
            }
        },
        occlusion ? occlusion->clipFor(view) : nullptr,
        occlusion && !view.subviews().empty() ? occlusion->subtreeClipFor(view) : nullptr);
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
    const AffineTransform t = context.ctm();
    std::optional<Occlusion> occlusion;
    // A recording context keeps every call as it was made: no clips of its own added there.
    if (t.a == 1 && t.b == 0 && t.c == 0 && t.d == 1 && !context.isRecording())
        occlusion.emplace(view, context.scale(), Point{t.tx - b.origin.x, t.ty - b.origin.y},
                          Box{0, 0, context.pixelWidth(), context.pixelHeight()});
    context.translateCTM(-b.origin.x, -b.origin.y);
    renderViewTree(view, context, 1, false, occlusion ? &*occlusion : nullptr);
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
