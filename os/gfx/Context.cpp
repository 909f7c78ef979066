/*
 * Draws paths, images, gradients and text through Cairo and Pango into a bitmap, taking
 * coordinates in points. Graphics state lives in two places that must move together: Cairo holds
 * transform, clip and line settings, while a stack of State holds colours, alpha, blend mode and
 * shadow. Fills, strokes, images and text pass through Impl::paint, which sets the operator, lays
 * down the shadow and then runs the shape; gradients and clearRect call Cairo directly. While
 * recording is on, drawing and clipping calls also append a DrawOperation. The current path
 * survives the one-shot helpers, but fillPath, strokePath, drawPath and clip use it up.
 */
#include "os/gfx/Context.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <type_traits>

#include "os/gfx/ImageResampleCache.h"
#include "os/gfx/internal/CairoSupport.h"
#include "os/gfx/internal/PangoSupport.h"
#include "os/gfx/internal/ShadowMaskCache.h"
#include "os/gfx/internal/TextLayoutImpl.h"

namespace os {

namespace {

// A callable borrowed for the length of a call, with no copy and no allocation.
template <class Signature>
class CallableRef;
// Only the callable's address is stored, next to a plain function that knows its real type and
// casts the address back. The wrapper must therefore not outlive the callable: paint and
// drawShadow run it before they return and keep nothing, which lets callers pass a temporary
// lambda.
template <class R, class... Args>
class CallableRef<R(Args...)> {
public:
    // Without this constraint the template would win over the copy constructor for a non-const
    // CallableRef, as when paint hands its shape on to drawShadow, and the new wrapper would point
    // at the old wrapper instead of at the callable.
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, CallableRef>)
    CallableRef(F&& f)  // NOLINT: converts from any callable, as std::function does
        : object_(const_cast<void*>(static_cast<const void*>(&f))),
          call_([](void* o, Args... args) -> R { return (*static_cast<std::remove_reference_t<F>*>(o))(args...); }) {}
    R operator()(Args... args) const { return call_(object_, args...); }

private:
    void* object_;
    R (*call_)(void*, Args...);
};

using ShapeFn = CallableRef<void(cairo_t*, bool mask)>;

// The part of the graphics state that is applied at drawing time instead of being stored in Cairo.
// saveGState copies the whole struct, so a field added here is saved and restored without further
// work.
struct State {
    Color fill = Color::black();
    Color stroke = Color::black();
    double alpha = 1;
    BlendMode blend = BlendMode::Normal;
    Size shadowOffset;
    double shadowBlur = 0;
    std::optional<Color> shadowColor;
    TextDrawingMode textMode = TextDrawingMode::Fill;
    bool singular = false;  // the transform was made singular: nothing draws until restored
};

// There is no default case, so a compiler can warn about an enumerator that is left out; the
// return after the switch covers a value cast in from outside the enum.
cairo_operator_t operatorFor(BlendMode m) {
    switch (m) {
        case BlendMode::Normal: return CAIRO_OPERATOR_OVER;
        case BlendMode::Multiply: return CAIRO_OPERATOR_MULTIPLY;
        case BlendMode::Screen: return CAIRO_OPERATOR_SCREEN;
        case BlendMode::Overlay: return CAIRO_OPERATOR_OVERLAY;
        case BlendMode::Darken: return CAIRO_OPERATOR_DARKEN;
        case BlendMode::Lighten: return CAIRO_OPERATOR_LIGHTEN;
        case BlendMode::ColorDodge: return CAIRO_OPERATOR_COLOR_DODGE;
        case BlendMode::ColorBurn: return CAIRO_OPERATOR_COLOR_BURN;
        case BlendMode::SoftLight: return CAIRO_OPERATOR_SOFT_LIGHT;
        case BlendMode::HardLight: return CAIRO_OPERATOR_HARD_LIGHT;
        case BlendMode::Difference: return CAIRO_OPERATOR_DIFFERENCE;
        case BlendMode::Exclusion: return CAIRO_OPERATOR_EXCLUSION;
        case BlendMode::Clear: return CAIRO_OPERATOR_CLEAR;
        case BlendMode::Copy: return CAIRO_OPERATOR_SOURCE;
        case BlendMode::SourceIn: return CAIRO_OPERATOR_IN;
        case BlendMode::SourceOut: return CAIRO_OPERATOR_OUT;
        case BlendMode::SourceAtop: return CAIRO_OPERATOR_ATOP;
        case BlendMode::DestinationOver: return CAIRO_OPERATOR_DEST_OVER;
        case BlendMode::DestinationIn: return CAIRO_OPERATOR_DEST_IN;
        case BlendMode::DestinationOut: return CAIRO_OPERATOR_DEST_OUT;
        case BlendMode::DestinationAtop: return CAIRO_OPERATOR_DEST_ATOP;
        case BlendMode::XOR: return CAIRO_OPERATOR_XOR;
        case BlendMode::PlusLighter: return CAIRO_OPERATOR_ADD;
    }
    return CAIRO_OPERATOR_OVER;
}

// Modes that can change the target where the source is transparent: DestinationIn, for example,
// erases what the source doesn't cover. For these, fill clips to its path, and the shadow code
// gives up the shortcuts that leave empty parts of the mask undrawn.
bool isUnbounded(BlendMode m) {
    return m == BlendMode::Copy || m == BlendMode::SourceIn || m == BlendMode::SourceOut ||
           m == BlendMode::DestinationIn || m == BlendMode::DestinationAtop;
}

// NaN has to be caught here because it slips through ordinary range checks, where comparisons with
// it are false. Callers drop the whole operation when a coordinate fails.
bool finite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }
bool finite(const Rect& r) {
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
           std::isfinite(r.size.height);
}

// Both structs mean x' = a*x + c*y + tx and y' = b*x + d*y + ty, with Cairo's xx, yx, xy, yy
// standing for a, b, c, d. The two conversions must keep the same order, or rotations come back
// mirrored.
AffineTransform fromCairo(const cairo_matrix_t& m) { return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0}; }
cairo_matrix_t toCairo(const AffineTransform& t) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    return m;
}

// Cairo's largest image surface, in pixels a side.
constexpr int kLargestMask = 32767;

// A box 2r + 1 = d pixels wide has variance (d*d - 1) / 12, so three in a row have (d*d - 1) / 4.
// Setting that equal to sigma squared gives d = sqrt(4 * sigma * sigma + 1). For sigma 5, d is
// about 10.05 and r rounds from 4.52 to 5.
int boxRadius(double sigma) { return static_cast<int>(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)); }

// Three box blurs in a row approximate a Gaussian of the given deviation (in pixels). Each line
// is blurred three times in a buffer and written back once; each pass's values are whole levels.
void blurAlpha(unsigned char* data, int w, int h, int stride, double sigma) {
    int r = boxRadius(sigma);
    // Below a deviation of about 0.87 pixels the radius rounds to 0 and the mask stays sharp.
    if (r <= 0) return;
    const unsigned d = static_cast<unsigned>(2 * r + 1);
    // sum / d as a multiply and shift: exact for every sum of d levels while 255 * d * d < 2^32.
    const std::uint64_t reciprocal = ((std::uint64_t{1} << 32) + d - 1) / d;
    // Widths up to 4103 qualify; wider boxes use real division. With d = 3 the reciprocal is
    // 1431655766, and a full window of 3 * 255 = 765 gives exactly 255.
    const bool exact = 255ull * d * d < (std::uint64_t{1} << 32);
    auto divide = [&](unsigned sum) -> unsigned {
        return exact ? static_cast<unsigned>((sum * reciprocal) >> 32) : sum / d;
    };
    const std::size_t longest = static_cast<std::size_t>(std::max(w, h));
    std::vector<unsigned> a(longest), b(longest);
    auto pass = [&](int count, int length, auto at) {
        for (int i = 0; i < count; ++i) {
            for (int j = 0; j < length; ++j) a[static_cast<std::size_t>(j)] = at(i, j);
            for (int k = 0; k < 3; ++k) {
                unsigned sum = 0;
                for (int j = 0; j <= r && j < length; ++j) sum += a[static_cast<std::size_t>(j)];
                for (int j = 0; j < length; ++j) {
                    b[static_cast<std::size_t>(j)] = divide(sum);
                    // `out` is the entry leaving the window and `in` the one entering for the next
                    // position. Only what was added earlier is subtracted, so the unsigned sum
                    // can't wrap and carries no rounding error along the line.
                    int out = j - r, in = j + r + 1;
                    if (out >= 0) sum -= a[static_cast<std::size_t>(out)];
                    if (in < length) sum += a[static_cast<std::size_t>(in)];
                }
                // After the swap `a` holds the newest pass, which is what the next pass reads and
                // what is written back after the third.
                std::swap(a, b);
            }
            for (int j = 0; j < length; ++j) at(i, j) = static_cast<unsigned char>(a[static_cast<std::size_t>(j)]);
        }
    };
    pass(h, w, [&](int y, int x) -> unsigned char& { return data[static_cast<std::ptrdiff_t>(y) * stride + x]; });
    // Down the columns, all columns a row at a time, with one running sum for each column.
    const std::size_t width = static_cast<std::size_t>(w);
    // Two tightly packed copies take turns as source and target. Working through whole rows keeps
    // memory access sequential, where following one column at a time would jump a full stride per
    // step.
    std::vector<unsigned char> in(width * static_cast<std::size_t>(h)), out(in.size());
    for (int y = 0; y < h; ++y)
        std::memcpy(in.data() + y * width, data + static_cast<std::ptrdiff_t>(y) * stride, width);
    std::vector<unsigned> sums(width);
    for (int k = 0; k < 3; ++k) {
        std::fill(sums.begin(), sums.end(), 0u);
        for (int y = 0; y <= r && y < h; ++y) {
            const unsigned char* row = in.data() + y * width;
            for (std::size_t x = 0; x < width; ++x) sums[x] += row[x];
        }
        for (int y = 0; y < h; ++y) {
            unsigned char* dst = out.data() + y * width;
            for (std::size_t x = 0; x < width; ++x) dst[x] = static_cast<unsigned char>(divide(sums[x]));
            if (int gone = y - r; gone >= 0) {
                const unsigned char* row = in.data() + gone * width;
                for (std::size_t x = 0; x < width; ++x) sums[x] -= row[x];
            }
            if (int come = y + r + 1; come < h) {
                const unsigned char* row = in.data() + come * width;
                for (std::size_t x = 0; x < width; ++x) sums[x] += row[x];
            }
        }
        std::swap(in, out);
    }
    // The last swap left the result in `in`. Only w bytes of each row are written back, because
    // the caller passes a rectangle inside a wider mask and the bytes beside it belong to the rest
    // of that mask.
    for (int y = 0; y < h; ++y)
        std::memcpy(data + static_cast<std::ptrdiff_t>(y) * stride, in.data() + y * width, width);
}

void roundedRectPath(cairo_t* cr, const Rect& rect, double radius) {
    Rect r = rect.standardized();
    // The radius can't exceed half the shorter side, or neighbouring corners would overlap: a 40
    // by 20 rectangle asked for 15 gets 10 and becomes a pill. A negative radius becomes 0.
    radius = std::clamp(radius, 0.0, std::min(r.width(), r.height()) / 2);
    const double pi = std::numbers::pi;
    // Without a new subpath cairo_arc would first draw a line from the current point of whatever
    // was added before. Between the four arcs that same joining line is wanted: it forms the
    // straight sides.
    cairo_new_sub_path(cr);
    cairo_arc(cr, r.maxX() - radius, r.minY() + radius, radius, -pi / 2, 0);
    cairo_arc(cr, r.maxX() - radius, r.maxY() - radius, radius, 0, pi / 2);
    cairo_arc(cr, r.minX() + radius, r.maxY() - radius, radius, pi / 2, pi);
    cairo_arc(cr, r.minX() + radius, r.minY() + radius, radius, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, const Rect& rect) {
    Rect r = rect.standardized();
    // A zero side would scale by 0, and a singular matrix puts the cairo_t into an error state
    // that ends all further drawing on it.
    if (r.width() == 0 || r.height() == 0) return;
    cairo_matrix_t saved;
    cairo_get_matrix(cr, &saved);
    cairo_new_sub_path(cr);
    cairo_translate(cr, r.midX(), r.midY());
    cairo_scale(cr, r.width() / 2, r.height() / 2);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    // Path points are stored already transformed, so the ellipse keeps its shape when the matrix
    // goes back. Restoring it here also keeps the scale away from a later stroke, whose line width
    // would otherwise be stretched.
    cairo_set_matrix(cr, &saved);
    cairo_close_path(cr);
}

}  // namespace

// Owns the Cairo objects and the state stack. Where the bitmap has any pixels, the surface points
// straight into `pixels`, so that vector must not be resized or released while the surface is in
// use; takeImage finishes the surface before it moves the vector out.
struct Context::Impl {
    // The bitmap's memory, which the surface draws into.
    std::vector<std::uint32_t> pixels;
    int pixelWidth = 0, pixelHeight = 0;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    // At least one entry stays on the stack at all times, since st() reads back() without a check;
    // restoreGState refuses to pop the last one.
    std::vector<State> stack{State{}};
    double scale = 1;
    bool recording = false;
    std::vector<DrawOperation> operations;

    State& st() { return stack.back(); }
    const State& st() const { return stack.back(); }

    // The body runs before the members are destroyed, so Cairo lets go of the bitmap before
    // `pixels` frees it.
    ~Impl() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }

    bool blocked() const { return st().singular; }

    // The current path in points (the transform applied).
    Path currentPathInPoints() const {
        // cairo_copy_path reports points in the current user space; under the identity matrix they
        // come out with the transform already applied. The save and restore bring back the matrix
        // only, as the path is not part of Cairo's saved state.
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_path_t* p = cairo_copy_path(cr);
        cairo_restore(cr);
        Path out;
        // An element is a header followed by its points, so at(1) is the first point and
        // header.length steps over the whole element. A failed copy yields an empty path.
        for (int i = 0; p->status == CAIRO_STATUS_SUCCESS && i < p->num_data; i += p->data[i].header.length) {
            const cairo_path_data_t* d = &p->data[i];
            auto at = [&](int k) { return Point{d[k].point.x, d[k].point.y}; };
            switch (d->header.type) {
                case CAIRO_PATH_MOVE_TO: out.moveTo(at(1)); break;
                case CAIRO_PATH_LINE_TO: out.lineTo(at(1)); break;
                case CAIRO_PATH_CURVE_TO: out.addCurveTo(at(1), at(2), at(3)); break;
                case CAIRO_PATH_CLOSE_PATH: out.closePath(); break;
            }
        }
        cairo_path_destroy(p);
        return out;
    }

    Path rectInPoints(const Rect& r) const {
        cairo_matrix_t m;
        cairo_get_matrix(cr, &m);
        return Path::rect(r).transformed(fromCairo(m));
    }

    // The returned reference lasts only until the next operation is appended, so callers fill in
    // the fields of their kind at once. The path arrives in points, while lineWidth is Cairo's
    // user-space value, not scaled by the transform.
    DrawOperation& record(DrawOperation::Kind kind, Path path) {
        DrawOperation op;
        op.kind = kind;
        op.path = std::move(path);
        op.alpha = st().alpha;
        op.blendMode = st().blend;
        op.shadow = hasShadow();
        op.lineWidth = cairo_get_line_width(cr);
        operations.push_back(std::move(op));
        return operations.back();
    }

    // Sets the source on the target `cr`, not on the cairo_t a shape is given, so shapes skip it
    // on the mask pass. Colour alpha and context alpha multiply: 0.5 and 0.5 paint at 0.25.
    void useColor(const Color& color) {
        Color c = color.clamped();
        cairo_set_source_rgba(cr, c.r(), c.g(), c.b(), c.a() * std::clamp(st().alpha, 0.0, 1.0));
    }

    bool hasShadow() const {
        return st().shadowColor && st().shadowColor->a() > 0;
    }

    // Draws the shadow of `shape` (which paints with any opaque source on the cairo_t it is given,
    // in the current user space), then the shape itself on the target.
    // `inPath` says that the shape paints inside the current path only (a fill), so that its
    // shadow's mask need cover no more than the path and the blur's reach.
    void paint(ShapeFn shape, bool inPath = false) {
        if (blocked()) return;
        // Set before the shadow is drawn, because maskShadow paints on the same cairo_t and the
        // shadow then blends in the same mode. State only remembers the mode; this is where Cairo
        // learns of it.
        cairo_set_operator(cr, operatorFor(st().blend));
        if (hasShadow()) drawShadow(shape, inPath);
        shape(cr, false);
    }

    // Paints the shape opaque into an alpha-only mask, blurs the touched part and lays the shadow
    // colour through it. For fills the blurred mask is looked up in the cache first. The mask is
    // built without the target's clip, which takes effect only when maskShadow paints.
    void drawShadow(ShapeFn shape, bool inPath) {
        const State& s = st();
        const double blurPx = std::max(0.0, s.shadowBlur) * scale;
        const double sigma = blurPx / 2;
        // The pad lets a shape lying just outside the surface still cast its shadow onto it. With
        // blur 8, offset (0, 4) and scale 2, sigma is 8 pixels and the pad is 24 + 0 + 8 + 1 = 33.
        const int pad = static_cast<int>(std::ceil(3 * sigma + std::abs(s.shadowOffset.width * scale) +
                                                   std::abs(s.shadowOffset.height * scale))) +
                        1;
        // The mask's first pixel is the surface's pixel (ox, oy): the surface widened by the pad on
        // every side, or for a fill the part of that the path and the blur's reach can touch.
        int ox = -pad, oy = -pad;
        int w = cairo_image_surface_get_width(surface) + 2 * pad;
        int h = cairo_image_surface_get_height(surface) + 2 * pad;
        // Beyond the largest image surface there is no mask, and no shadow.
        if (w > kLargestMask || h > kLargestMask) return;
        // Unbounded modes keep the full-size mask, since they also change the target where the
        // mask is empty.
        if (inPath && !isUnbounded(s.blend)) {
            double ux0 = 0, uy0 = 0, ux1 = 0, uy1 = 0;
            cairo_path_extents(cr, &ux0, &uy0, &ux1, &uy1);
            // All four corners are converted, because under a rotation the smallest and largest
            // device coordinates may belong to any of them. cairo_user_to_device gives points
            // here, and the factor `scale` makes them pixels.
            double xs[4] = {ux0, ux1, ux0, ux1}, ys[4] = {uy0, uy0, uy1, uy1};
            double bx0 = 1e300, by0 = 1e300, bx1 = -1e300, by1 = -1e300;
            for (int i = 0; i < 4; ++i) {
                cairo_user_to_device(cr, &xs[i], &ys[i]);
                bx0 = std::min(bx0, xs[i] * scale), bx1 = std::max(bx1, xs[i] * scale);
                by0 = std::min(by0, ys[i] * scale), by1 = std::max(by1, ys[i] * scale);
            }
            const double margin = 3 * boxRadius(sigma) + 4;
            if (bx1 >= bx0 && by1 >= by0 && std::isfinite(bx0) && std::isfinite(by0) && std::isfinite(bx1) &&
                std::isfinite(by1)) {
                // The limits are applied as doubles before the cast: a coordinate far off the
                // surface may not fit an int, and converting it would be undefined.
                const int x0 = static_cast<int>(std::max<double>(ox, std::floor(bx0 - margin)));
                const int y0 = static_cast<int>(std::max<double>(oy, std::floor(by0 - margin)));
                const int x1 = static_cast<int>(std::min<double>(ox + w, std::ceil(bx1 + margin)));
                const int y1 = static_cast<int>(std::min<double>(oy + h, std::ceil(by1 + margin)));
                if (x1 <= x0 || y1 <= y0) return;  // the path lies wholly off the surface and its pad
                ox = x0, oy = y0, w = x1 - x0, h = y1 - y0;
            }
        }
        // A fill's blurred mask depends on its path in the mask's pixels only: kept between frames.
        std::optional<gfx_internal::ShadowMaskKey> key;
        // Only fills get a key. Strokes, images and text also depend on line settings, pixels or
        // glyphs, so their masks are built anew for each drawing.
        if (inPath && !isUnbounded(s.blend)) key = gfx_internal::shadowMaskKey(cr, scale, ox, oy, w, h, sigma);
        if (key) {
            if (auto kept = gfx_internal::ShadowMaskCache::shared().find(*key)) {
                // A negative x1 marks a mask the shape didn't touch; its entry holds bounds but no
                // pixels, so it must not be wrapped in a surface.
                if (kept->x1 < 0) return;
                // The surface borrows the cached pixels instead of copying them, so `kept` has to
                // stay in scope until the surface is destroyed. maskShadow only reads them, which
                // is what makes the const_cast acceptable.
                cairo_surface_t* mask = cairo_image_surface_create_for_data(
                    const_cast<unsigned char*>(kept->pixels.data()), CAIRO_FORMAT_A8, w, h, kept->stride);
                cairo_surface_set_device_scale(mask, scale, scale);
                // The offset moves surface pixel (ox, oy) to the mask's first pixel: with ox =
                // -33, surface column 0 lands in mask column 33. User-space coordinates then mean
                // the same place on both surfaces.
                cairo_surface_set_device_offset(mask, -ox, -oy);
                maskShadow(mask, ox, oy, kept->x0, kept->x1, kept->y0, kept->y1);
                cairo_surface_destroy(mask);
                return;
            }
        }
        cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
        // When the mask can't be created the shadow is left out; paint still draws the shape
        // itself.
        if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(mask);
            return;
        }
        cairo_surface_set_device_scale(mask, scale, scale);
        cairo_surface_set_device_offset(mask, -ox, -oy);
        cairo_t* m = cairo_create(mask);
        cairo_matrix_t matrix;
        cairo_get_matrix(cr, &matrix);
        // A new cairo_t starts with Cairo's defaults, so whatever shapes the geometry is copied
        // over by hand. A further setting of that sort has to be added here too, or shadows stop
        // matching their shapes. The matrix comes before the path, which is copied in user-space
        // coordinates.
        cairo_set_matrix(m, &matrix);
        cairo_set_antialias(m, cairo_get_antialias(cr));
        cairo_set_fill_rule(m, cairo_get_fill_rule(cr));
        cairo_set_line_width(m, cairo_get_line_width(cr));
        cairo_set_line_cap(m, cairo_get_line_cap(cr));
        cairo_set_line_join(m, cairo_get_line_join(cr));
        cairo_set_miter_limit(m, cairo_get_miter_limit(cr));
        int dashes = cairo_get_dash_count(cr);
        if (dashes > 0) {
            std::vector<double> d(static_cast<std::size_t>(dashes));
            double offset = 0;
            cairo_get_dash(cr, d.data(), &offset);
            cairo_set_dash(m, d.data(), dashes, offset);
        }
        cairo_path_t* path = cairo_copy_path(cr);
        cairo_append_path(m, path);
        cairo_path_destroy(path);
        cairo_set_source_rgba(m, 0, 0, 0, 1);
        shape(m, true);
        cairo_destroy(m);
        // Flushing is needed before the bytes are read through the raw pointer, and
        // cairo_surface_mark_dirty after the blur has written them, so that Cairo uses the changed
        // contents.
        cairo_surface_flush(mask);
        // Only the rows and columns the shape touched, widened by how far three box passes carry,
        // can differ from zero after the blur; the rest of the mask is left as it is.
        unsigned char* data = cairo_image_surface_get_data(mask);
        const int stride = cairo_image_surface_get_stride(mask);
        int x0 = w, x1 = -1, y0 = h, y1 = -1;
        for (int y = 0; y < h; ++y) {
            const unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
            int first = 0;
            // Skips empty stretches eight bytes at a time; memcpy avoids an unaligned read. In a
            // 20-pixel row the words at 0 and 8 are tested, and the byte loop below checks 16 to
            // 19 or finds the exact pixel inside a non-zero word.
            for (std::uint64_t word = 0; first + 8 <= w; first += 8) {
                std::memcpy(&word, row + first, 8);
                if (word != 0) break;
            }
            while (first < w && row[first] == 0) ++first;
            if (first == w) continue;
            // The backward scan needs no lower bound, because the row is known to hold a non-zero
            // byte at `first`.
            int last = w - 1;
            while (row[last] == 0) --last;
            x0 = std::min(x0, first), x1 = std::max(x1, last);
            // Rows are visited in rising order, so the latest touched row is simply the last.
            y0 = std::min(y0, y), y1 = y;
        }
        if (x1 >= 0) {
            // A box pass carries a level r pixels outwards, so three carry it 3r, with one pixel
            // to spare. For r = 8, touched columns 50 to 60 grow to 25 to 85. A smaller reach
            // would cut the blur off in a visible edge.
            const int reach = 3 * boxRadius(sigma) + 1;
            x0 = std::max(0, x0 - reach), x1 = std::min(w - 1, x1 + reach);
            y0 = std::max(0, y0 - reach), y1 = std::min(h - 1, y1 + reach);
            blurAlpha(data + static_cast<std::ptrdiff_t>(y0) * stride + x0, x1 - x0 + 1, y1 - y0 + 1, stride, sigma);
        }
        cairo_surface_mark_dirty(mask);
        if (key) {
            auto keep = std::make_shared<gfx_internal::ShadowMask>();
            keep->width = w, keep->height = h, keep->stride = stride;
            keep->x0 = x0, keep->x1 = x1, keep->y0 = y0, keep->y1 = y1;
            // The bytes are copied, since the mask surface owns its memory and is destroyed below.
            // The full stride is kept, so a later hit can wrap the copy with the same layout.
            if (x1 >= 0) keep->pixels.assign(data, data + static_cast<std::ptrdiff_t>(h) * stride);
            gfx_internal::ShadowMaskCache::shared().offer(*key, std::move(keep));
        }
        // An empty mask has nothing to paint, except in an unbounded mode, where even that changes
        // the target.
        if (x1 >= 0 || isUnbounded(s.blend)) maskShadow(mask, ox, oy, x0, x1, y0, y1);
        cairo_surface_destroy(mask);
    }

    // The shadow colour through `mask` (its first pixel the target's pixel (ox, oy)), offset by the
    // shadow offset; only the mask's rows and columns x0..x1, y0..y1 when x1 is not negative.
    void maskShadow(cairo_surface_t* mask, int ox, int oy, int x0, int x1, int y0, int y1) {
        const State& s = st();
        const bool clipped = x1 >= 0 && !isUnbounded(s.blend);
        cairo_path_t* shapePath = clipped ? cairo_copy_path(cr) : nullptr;  // the clip takes the current path
        cairo_save(cr);
        // Under the identity matrix the shadow offset counts in untransformed points: an offset of
        // (0, 4) falls straight down even when the shape is rotated or scaled.
        cairo_identity_matrix(cr);
        if (clipped) {
            cairo_new_path(cr);
            // Where the mask is empty the shadow changes nothing; two pixels spare cover filtering.
            const double spare = 2;
            // Mask columns become points by adding ox and dividing by the scale. With x0 = 43, ox
            // = -33 and scale 2 the clip starts at (43 - 33 - 2) / 2 = 4 points, plus the shadow
            // offset.
            cairo_rectangle(cr, s.shadowOffset.width + (x0 + ox - spare) / scale,
                            s.shadowOffset.height + (y0 + oy - spare) / scale, (x1 - x0 + 1 + 2 * spare) / scale,
                            (y1 - y0 + 1 + 2 * spare) / scale);
            cairo_clip(cr);
        }
        useColor(*s.shadowColor);
        // Only the shadow offset is passed as the position, because the mask's device offset
        // already accounts for ox and oy.
        cairo_mask_surface(cr, mask, s.shadowOffset.width, s.shadowOffset.height);
        cairo_restore(cr);
        if (shapePath) {
            // Put back after cairo_restore, so that the copied user-space points meet the
            // transform they were copied under. The shape still needs this path: paint draws it
            // right after the shadow.
            cairo_new_path(cr);
            cairo_append_path(cr, shapePath);
            cairo_path_destroy(shapePath);
        }
    }

    // Runs `body` with the current path put aside, restoring it afterwards. Every call that adds
    // to the path leaves a current point, so without one there is no path to put aside.
    template <class Body>
    void keepingPath(Body&& body) {
        if (!cairo_has_current_point(cr)) {
            cairo_new_path(cr);
            body();
            cairo_new_path(cr);
            return;
        }
        // The copy is in user space, so `body` must leave the transform as it found it, or the
        // path returns in another place. Bodies that change the matrix do so between a save and a
        // restore.
        cairo_path_t* saved = cairo_copy_path(cr);
        cairo_new_path(cr);
        body();
        cairo_new_path(cr);
        cairo_append_path(cr, saved);
        cairo_path_destroy(saved);
    }

    // Leaves the path in place, which lets drawPath stroke the same path after filling it; public
    // callers clear it themselves.
    void fill(FillRule rule) {
        cairo_set_fill_rule(cr, rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        Color color = st().fill;
        if (recording && !blocked()) {
            DrawOperation& op = record(DrawOperation::Kind::Fill, currentPathInPoints());
            op.color = color;
            op.fillRule = rule;
        }
        const bool unbounded = isUnbounded(st().blend);
        paint([&](cairo_t* c, bool mask) {
            if (mask) return (void)cairo_fill_preserve(c);
            useColor(color);
            // Blend modes act inside the shape only, also those Cairo applies to the whole clip.
            if (unbounded) {
                cairo_save(c);
                cairo_clip_preserve(c);
            }
            cairo_fill_preserve(c);
            if (unbounded) cairo_restore(c);
        }, true);
    }

    // Paints without the inPath hint, because the line's width, caps and joins reach outside the
    // path and a mask cut to the path's bounds would lose part of the shadow.
    void stroke() {
        Color color = st().stroke;
        if (recording && !blocked()) record(DrawOperation::Kind::Stroke, currentPathInPoints()).color = color;
        paint([&](cairo_t* c, bool mask) {
            if (!mask) useColor(color);
            cairo_stroke_preserve(c);
        });
    }

    // `r` (user space) in device pixels under an axis-aligned, unflipped transform; null otherwise.
    Rect deviceRect(const Rect& r) const {
        cairo_matrix_t m;
        cairo_get_matrix(cr, &m);
        // Rotation, skew and mirroring have no plain rectangle in device pixels, so the null
        // rectangle tells resampledFor to leave the image to Cairo's own sampling.
        if (m.xy != 0 || m.yx != 0 || m.xx <= 0 || m.yy <= 0) return Rect::null();
        // For example, with scale 2 and a translation of 5, x = 10 and width 30 become pixel 30
        // and width 60.
        return Rect((m.xx * r.minX() + m.x0) * scale, (m.yy * r.minY() + m.y0) * scale, m.xx * r.width() * scale,
                    m.yy * r.height() * scale);
    }

    // Whether drawing in `r` (user space) changes no pixel for the clip: it misses the clip's
    // extents, or with a shadow, which may fall anywhere, the clip is empty.
    bool clippedAway(const Rect& r) const {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
        if (x1 <= x0 || y1 <= y0) return true;
        if (hasShadow()) return false;
        return r.maxX() <= x0 || r.minX() >= x1 || r.maxY() <= y0 || r.minY() >= y1;
    }

    // The image as drawn into `r`, already resampled, when the transform keeps it axis-aligned,
    // it lands at another size or between pixels and compositing it is plain "over".
    Ref<Image> resampledFor(const Image& image, const Rect& r) const {
        if (st().blend != BlendMode::Normal || cairo_get_antialias(cr) == CAIRO_ANTIALIAS_NONE) return nullptr;
        Rect d = deviceRect(r);
        if (d.isNull()) return nullptr;
        // The tolerance absorbs rounding from the matrix products. A 100-pixel image drawn 50
        // points wide at scale 2 on a whole pixel counts as one to one and needs no resampled
        // copy.
        auto whole = [](double v) { return std::abs(v - std::round(v)) < 1e-9; };
        if (whole(d.minX()) && whole(d.minY()) && std::abs(d.width() - image.pixelWidth()) < 1e-9 &&
            std::abs(d.height() - image.pixelHeight()) < 1e-9)
            return nullptr;  // already one to one
        return ImageResampleCache::shared().resampled(image, d);
    }

    // A non-invertible matrix would put the cairo_t into a lasting error state, so inversion is
    // tried first, on a copy because cairo_matrix_invert overwrites its argument. After
    // scaleCTM(0, 1) Cairo keeps the previous matrix and the flag blocks drawing; since the flag
    // sits in State, restoreGState lifts it.
    void setMatrixChecked(const cairo_matrix_t& m) {
        cairo_matrix_t probe = m;
        if (cairo_matrix_invert(&probe) != CAIRO_STATUS_SUCCESS) {
            st().singular = true;
            return;
        }
        cairo_set_matrix(cr, &m);
    }
};

Context::Context(Size size, double scale) : impl_(std::make_unique<Impl>()) {
    // A scale that is zero, negative or not finite becomes 1, and large ones stop at 16.
    scale_ = std::isfinite(scale) && scale > 0 ? std::min(scale, 16.0) : 1;
    int w = gfx_internal::pixelsFor(size.width, scale_), h = gfx_internal::pixelsFor(size.height, scale_);
    // The product is taken in 64 bits because two large int sides could overflow. Too large a
    // bitmap becomes an empty one, and the context still works, with nothing to draw on.
    if (static_cast<std::int64_t>(w) * h > Image::kMaxPixels) w = h = 0;
    size_ = Size{w / scale_, h / scale_};
    // Whole pixels can change the size slightly. If a width of 10.1 points at scale 2 gets 20
    // pixels, dividing back gives 10, but the 20.2 asked for is within half a pixel, so the
    // context reports 10.1.
    if (std::isfinite(size.width) && std::isfinite(size.height) && size.width > 0 && size.height > 0 && w > 0 &&
        h > 0 && std::abs(size.width * scale_ - w) < 0.5 && std::abs(size.height * scale_ - h) < 0.5)
        size_ = size;
    impl_->scale = scale_;
    impl_->pixelWidth = w;
    impl_->pixelHeight = h;
    makeSurface();
}

// A new clear bitmap for the surface, and a drawing state on it.
void Context::makeSurface() {
    // The surface writes into `pixels`, so the vector is sized before Cairo is given its address.
    // An empty bitmap has no buffer to offer, and Cairo then makes its own zero-size surface, so
    // the other methods still find a valid cairo_t.
    const int w = impl_->pixelWidth, h = impl_->pixelHeight;
    impl_->pixels.assign(static_cast<std::size_t>(w) * h, 0);
    if (w > 0 && h > 0)
        impl_->surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(impl_->pixels.data()),
                                                             CAIRO_FORMAT_ARGB32, w, h, w * 4);
    else
        impl_->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    // This one setting lets the drawing code work in points; code that touches the mask's or
    // surface's pixels directly must multiply by the scale itself.
    cairo_surface_set_device_scale(impl_->surface, scale_, scale_);
    beginDrawing();
}

// A drawing state on the surface in the initial graphics state: no path, clip, transform or
// recorded operations, recording off.
void Context::beginDrawing() {
    // Overwrites the pointer without destroying an older cairo_t, so reset and takeImage destroy
    // theirs beforehand.
    impl_->cr = cairo_create(impl_->surface);
    cairo_set_line_width(impl_->cr, 1);
    cairo_set_miter_limit(impl_->cr, 10);
    impl_->stack.assign(1, State{});
    impl_->recording = false;
    impl_->operations.clear();
}

// Hands the bitmap to the image without copying. The order is essential: the cairo_t goes first,
// then the surface is finished and destroyed, and only then are the pixels moved, so Cairo holds
// no pointer into memory that now belongs to the image. The context is left as an empty 0 by 0 one
// in its initial state.
Ref<Image> Context::takeImage() {
    cairo_destroy(impl_->cr);
    impl_->cr = nullptr;
    cairo_surface_finish(impl_->surface);
    cairo_surface_destroy(impl_->surface);
    impl_->surface = nullptr;
    auto image = make<Image>(impl_->pixelWidth, impl_->pixelHeight, scale_, std::move(impl_->pixels));
    impl_->pixels = {};
    impl_->pixelWidth = impl_->pixelHeight = 0;
    size_ = Size{0, 0};
    makeSurface();
    return image;
}

Context::~Context() = default;

void Context::discardKeptShadows() { gfx_internal::ShadowMaskCache::shared().removeAll(); }

void Context::reset() {
    // Replacing the cairo_t discards its clip, transform and any unmatched saves in one step,
    // without unwinding them. The pixels are zeroed directly, so the bitmap keeps its memory and
    // its size.
    cairo_destroy(impl_->cr);
    cairo_surface_flush(impl_->surface);
    if (unsigned char* data = cairo_image_surface_get_data(impl_->surface))
        std::memset(data, 0, static_cast<std::size_t>(cairo_image_surface_get_stride(impl_->surface)) * pixelHeight());
    cairo_surface_mark_dirty(impl_->surface);
    beginDrawing();
}

// Points into the context's own bitmap, not into a copy, so later drawing shows through the
// pointer. The flush makes sure finished drawing has reached memory.
const std::uint32_t* Context::pixelData() const {
    cairo_surface_flush(impl_->surface);
    return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(impl_->surface));
}

int Context::bytesPerRow() const { return cairo_image_surface_get_stride(impl_->surface); }

int Context::pixelWidth() const { return cairo_image_surface_get_width(impl_->surface); }
int Context::pixelHeight() const { return cairo_image_surface_get_height(impl_->surface); }

// Pushes Cairo's state and ours together; restoreGState pops both. The current path belongs to
// neither and carries on through both calls.
void Context::saveGState() {
    cairo_save(impl_->cr);
    impl_->stack.push_back(impl_->st());
}

void Context::restoreGState() {
    // An unmatched restore is ignored. Passed on, it would put the cairo_t into an error state and
    // leave the State stack empty.
    if (impl_->stack.size() <= 1) return;
    cairo_restore(impl_->cr);
    impl_->stack.pop_back();
}

void Context::setFillColor(const Color& c) { impl_->st().fill = c; }
void Context::setStrokeColor(const Color& c) { impl_->st().stroke = c; }
Color Context::fillColor() const { return impl_->st().fill; }
Color Context::strokeColor() const { return impl_->st().stroke; }

void Context::setLineWidth(double w) {
    if (std::isfinite(w)) cairo_set_line_width(impl_->cr, std::max(0.0, w));
}

void Context::setLineCap(LineCap cap) {
    cairo_set_line_cap(impl_->cr, cap == LineCap::Round    ? CAIRO_LINE_CAP_ROUND
                                  : cap == LineCap::Square ? CAIRO_LINE_CAP_SQUARE
                                                           : CAIRO_LINE_CAP_BUTT);
}

void Context::setLineJoin(LineJoin join) {
    cairo_set_line_join(impl_->cr, join == LineJoin::Round   ? CAIRO_LINE_JOIN_ROUND
                                   : join == LineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                             : CAIRO_LINE_JOIN_MITER);
}

void Context::setMiterLimit(double limit) {
    if (std::isfinite(limit) && limit >= 1) cairo_set_miter_limit(impl_->cr, limit);
}

void Context::setLineDash(double phase, const std::vector<double>& lengths) {
    bool valid = !lengths.empty() && std::isfinite(phase);
    double total = 0;
    for (double l : lengths) {
        if (!std::isfinite(l) || l < 0) valid = false;
        total += l;
    }
    // Cairo treats a negative length, or lengths that are all zero, as an error that would stop
    // later drawing. Such input, like an empty list, gives a solid line instead.
    if (!valid || total <= 0) {
        cairo_set_dash(impl_->cr, nullptr, 0, 0);
        return;
    }
    cairo_set_dash(impl_->cr, lengths.data(), static_cast<int>(lengths.size()), phase);
}

void Context::setAlpha(double a) {
    if (std::isfinite(a)) impl_->st().alpha = std::clamp(a, 0.0, 1.0);
}
double Context::alpha() const { return impl_->st().alpha; }
void Context::setBlendMode(BlendMode m) { impl_->st().blend = m; }
BlendMode Context::blendMode() const { return impl_->st().blend; }
void Context::setShouldAntialias(bool on) {
    cairo_set_antialias(impl_->cr, on ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

void Context::setShadow(Size offset, double blur, std::optional<Color> color) {
    State& s = impl_->st();
    // A non-finite offset or blur falls back to zero. The blur limit also bounds the mask's pad:
    // 200 at scale 1 is a deviation of 100 pixels, hence 300 pixels a side before the offset. No
    // colour, or one with zero alpha, switches the shadow off in hasShadow.
    s.shadowOffset = std::isfinite(offset.width) && std::isfinite(offset.height) ? offset : Size{};
    s.shadowBlur = std::isfinite(blur) ? std::clamp(blur, 0.0, 200.0) : 0;
    s.shadowColor = color;
}

void Context::setTextDrawingMode(TextDrawingMode mode) { impl_->st().textMode = mode; }

AffineTransform Context::ctm() const {
    cairo_matrix_t m;
    cairo_get_matrix(impl_->cr, &m);
    return fromCairo(m);
}

void Context::concatCTM(const AffineTransform& t) {
    // After a singular transform Cairo still holds the last usable matrix. Further transforms are
    // dropped, since combining them with that matrix would give a result the caller didn't build
    // up.
    if (impl_->blocked()) return;
    impl_->setMatrixChecked(toCairo(t.concat(ctm())));
}
void Context::translateCTM(double tx, double ty) { concatCTM(AffineTransform::makeTranslation(tx, ty)); }
void Context::scaleCTM(double sx, double sy) { concatCTM(AffineTransform::makeScale(sx, sy)); }
void Context::rotateCTM(double r) { concatCTM(AffineTransform::makeRotation(r)); }

void Context::beginPath() { cairo_new_path(impl_->cr); }

void Context::moveTo(Point p) {
    if (finite(p)) cairo_move_to(impl_->cr, p.x, p.y);
}

void Context::lineTo(Point p) {
    if (!finite(p)) return;
    if (!cairo_has_current_point(impl_->cr))
        cairo_move_to(impl_->cr, p.x, p.y);
    else
        cairo_line_to(impl_->cr, p.x, p.y);
}

void Context::addQuadCurveTo(Point c, Point e) {
    if (!finite(c) || !finite(e)) return;
    // With no current point the curve starts at its own control point, so the coordinates read
    // next are defined.
    if (!cairo_has_current_point(impl_->cr)) cairo_move_to(impl_->cr, c.x, c.y);
    double x0, y0;
    cairo_get_current_point(impl_->cr, &x0, &y0);
    // Cairo has cubic curves only. The same curve results from control points two thirds of the
    // way from each end to the quadratic one: from (0, 0) by (3, 3) to (6, 0) they are (2, 2) and
    // (4, 2).
    cairo_curve_to(impl_->cr, x0 + 2.0 / 3.0 * (c.x - x0), y0 + 2.0 / 3.0 * (c.y - y0), e.x + 2.0 / 3.0 * (c.x - e.x),
                   e.y + 2.0 / 3.0 * (c.y - e.y), e.x, e.y);
}

void Context::addCurveTo(Point c1, Point c2, Point e) {
    if (!finite(c1) || !finite(c2) || !finite(e)) return;
    if (!cairo_has_current_point(impl_->cr)) cairo_move_to(impl_->cr, c1.x, c1.y);
    cairo_curve_to(impl_->cr, c1.x, c1.y, c2.x, c2.y, e.x, e.y);
}

void Context::addArc(Point c, double radius, double start, double end, bool clockwise) {
    if (!finite(c) || !std::isfinite(radius) || !std::isfinite(start) || !std::isfinite(end)) return;
    radius = std::abs(radius);
    // Angles grow clockwise on a y-down screen, which is the direction cairo_arc takes. It adds
    // full turns until the end is not below the start, so clockwise from 0 to -pi/2 sweeps three
    // quarters of a circle.
    if (clockwise)
        cairo_arc(impl_->cr, c.x, c.y, radius, start, end);
    else
        cairo_arc_negative(impl_->cr, c.x, c.y, radius, start, end);
}

// Rounds the corner at p1 between the line from the current point and the line on to p2, with an
// arc that touches both.
void Context::addArcToPoint(Point p1, Point p2, double radius) {
    if (!finite(p1) || !finite(p2) || !std::isfinite(radius)) return;
    cairo_t* cr = impl_->cr;
    if (!cairo_has_current_point(cr)) {
        cairo_move_to(cr, p1.x, p1.y);
        return;
    }
    Point p0;
    cairo_get_current_point(cr, &p0.x, &p0.y);
    double ux = p0.x - p1.x, uy = p0.y - p1.y, vx = p2.x - p1.x, vy = p2.y - p1.y;
    double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
    double cross = ux * vy - uy * vx;
    // No corner to round: a leg has no length, the legs lie on one line, or the radius isn't
    // positive. The formulas below would divide by zero or shoot off to infinity. The cross
    // product is compared with lu * lv, so the test doesn't depend on how long the legs are.
    if (radius <= 0 || lu == 0 || lv == 0 || std::abs(cross) < 1e-12 * lu * lv) {
        cairo_line_to(cr, p1.x, p1.y);
        return;
    }
    ux /= lu, uy /= lu, vx /= lv, vy /= lv;
    // Half the angle between the legs. Rounding can push the dot product just past 1, where acos
    // gives NaN, hence the clamp.
    double half = std::acos(std::clamp(ux * vx + uy * vy, -1.0, 1.0)) / 2;
    // The touching points lie radius / tan(half) from p1 along the legs, the centre radius /
    // sin(half) along the bisector. From (0, 0) by (10, 0) to (10, 10) with radius 2, half is 45
    // degrees, the touching points are (8, 0) and (10, 2), and the centre is (8, 2).
    double along = radius / std::tan(half);
    Point t1{p1.x + ux * along, p1.y + uy * along}, t2{p1.x + vx * along, p1.y + vy * along};
    double bx = ux + vx, by = uy + vy, lb = std::hypot(bx, by);
    double toCenter = radius / std::sin(half);
    Point center{p1.x + bx / lb * toCenter, p1.y + by / lb * toCenter};
    double a0 = std::atan2(t1.y - center.y, t1.x - center.x), a1 = std::atan2(t2.y - center.y, t2.x - center.x);
    // Turning right on a y-down screen (travel p0→p1 then p1→p2) is an arc of growing angle.
    double turn = (p1.x - p0.x) * (p2.y - p1.y) - (p1.y - p0.y) * (p2.x - p1.x);
    // atan2 jumps at plus or minus pi, so the end angle may need a full turn to lie on the right
    // side of the start: growing from 3 to -3 means going to about 3.28. Cairo joins the current
    // point to the arc's start by itself, which draws the first straight piece.
    if (turn > 0) {
        if (a1 < a0) a1 += 2 * std::numbers::pi;
        cairo_arc(cr, center.x, center.y, radius, a0, a1);
    } else {
        if (a1 > a0) a1 -= 2 * std::numbers::pi;
        cairo_arc_negative(cr, center.x, center.y, radius, a0, a1);
    }
}

void Context::closePath() {
    if (cairo_has_current_point(impl_->cr)) cairo_close_path(impl_->cr);
}

void Context::addRect(const Rect& r) {
    if (!finite(r) || r.isNull()) return;
    Rect s = r.standardized();
    cairo_rectangle(impl_->cr, s.minX(), s.minY(), s.width(), s.height());
}

void Context::addEllipseInRect(const Rect& r) {
    if (finite(r) && !r.isNull()) ellipsePath(impl_->cr, r);
}

void Context::addRoundedRect(const Rect& r, double radius) {
    if (finite(r) && !r.isNull() && std::isfinite(radius)) roundedRectPath(impl_->cr, r, radius);
}

void Context::addLines(const std::vector<Point>& points) {
    for (std::size_t i = 0; i < points.size(); ++i) i == 0 ? moveTo(points[i]) : lineTo(points[i]);
}

void Context::addPath(const Path& path) {
    cairo_t* cr = impl_->cr;
    for (const Path::Element& e : path.elements()) {
        const auto& p = e.points;
        switch (e.type) {
            case Path::ElementType::MoveTo: cairo_move_to(cr, p[0].x, p[0].y); break;
            case Path::ElementType::LineTo: lineTo(p[0]); break;
            case Path::ElementType::QuadCurveTo: addQuadCurveTo(p[0], p[1]); break;
            case Path::ElementType::CurveTo: addCurveTo(p[0], p[1], p[2]); break;
            case Path::ElementType::Close: closePath(); break;
        }
    }
}

// Builds the outline from simple overlapping pieces: curves are flattened to segments, a segment
// becomes a rectangle as wide as the line, and a disc at its points gives round joins and ends.
void Context::replacePathWithStrokedPath() {
    cairo_t* cr = impl_->cr;
    const double half = cairo_get_line_width(cr) / 2;
    // Copied before the path is cleared. With a zero line width the path simply ends up empty.
    cairo_path_t* flat = cairo_copy_path_flat(cr);
    cairo_new_path(cr);
    if (half <= 0 || flat->status != CAIRO_STATUS_SUCCESS) {
        cairo_path_destroy(flat);
        return;
    }
    // Every piece is added with the same (clockwise on screen) orientation, so the non-zero
    // rule fills their union.
    auto quad = [&](Point a, Point b) {
        double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        if (len == 0) return;
        double nx = -dy / len * half, ny = dx / len * half;
        Point q[4] = {{a.x - nx, a.y - ny}, {b.x - nx, b.y - ny}, {b.x + nx, b.y + ny}, {a.x + nx, a.y + ny}};
        // Twice the signed area tells which way the corners run. For (0, 0) to (10, 0) with half 1
        // it is 40, so their order stands; a negative value is walked backwards. Mixed directions
        // would cancel out to a winding of zero and leave holes where pieces overlap.
        double area = 0;
        for (int i = 0; i < 4; ++i) area += q[i].x * q[(i + 1) % 4].y - q[(i + 1) % 4].x * q[i].y;
        cairo_move_to(cr, q[0].x, q[0].y);
        if (area > 0) {
            for (int i = 1; i < 4; ++i) cairo_line_to(cr, q[i].x, q[i].y);
        } else {
            for (int i = 3; i >= 1; --i) cairo_line_to(cr, q[i].x, q[i].y);
        }
        cairo_close_path(cr);
    };
    auto dot = [&](Point c) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, c.x, c.y, half, 0, 2 * std::numbers::pi);
        cairo_close_path(cr);
    };
    Point start{}, cur{};
    bool have = false;
    for (int i = 0; i < flat->num_data; i += flat->data[i].header.length) {
        const cairo_path_data_t* d = &flat->data[i];
        switch (d->header.type) {
            case CAIRO_PATH_MOVE_TO:
                start = cur = {d[1].point.x, d[1].point.y};
                have = true;
                dot(cur);
                break;
            case CAIRO_PATH_LINE_TO: {
                Point next{d[1].point.x, d[1].point.y};
                if (have) quad(cur, next);
                cur = next;
                have = true;
                dot(cur);
                break;
            }
            case CAIRO_PATH_CLOSE_PATH:
                // The closing segment adds no disc of its own, since the move to `start` has
                // already placed one there.
                if (have) quad(cur, start);
                cur = start;
                break;
            case CAIRO_PATH_CURVE_TO: break;  // a flattened path has none
        }
    }
    cairo_path_destroy(flat);
    // The pieces overlap, so the result has to be filled or clipped with NonZero; EvenOdd would
    // cut holes into the overlaps.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

bool Context::isPathEmpty() const {
    cairo_path_t* p = cairo_copy_path(impl_->cr);
    bool empty = p->num_data == 0;
    cairo_path_destroy(p);
    return empty;
}

std::optional<Point> Context::currentPoint() const {
    if (!cairo_has_current_point(impl_->cr)) return std::nullopt;
    Point p;
    cairo_get_current_point(impl_->cr, &p.x, &p.y);
    return p;
}

Rect Context::pathBoundingBox() const {
    // Cairo reports all zeros for an empty path, which would look like a point at the origin; the
    // null rectangle keeps the two apart.
    if (isPathEmpty()) return Rect::null();
    double x0, y0, x1, y1;
    cairo_path_extents(impl_->cr, &x0, &y0, &x1, &y1);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

void Context::fillPath(FillRule rule) {
    impl_->fill(rule);
    cairo_new_path(impl_->cr);
}

void Context::strokePath() {
    impl_->stroke();
    cairo_new_path(impl_->cr);
}

void Context::drawPath(PathDrawingMode mode) {
    switch (mode) {
        case PathDrawingMode::Fill: impl_->fill(FillRule::NonZero); break;
        case PathDrawingMode::EOFill: impl_->fill(FillRule::EvenOdd); break;
        case PathDrawingMode::Stroke: impl_->stroke(); break;
        case PathDrawingMode::FillStroke:
            // These are two separate paints over the same path, so with a shadow set the stroke
            // casts its own, which can fall on the fill.
            impl_->fill(FillRule::NonZero);
            impl_->stroke();
            break;
        case PathDrawingMode::EOFillStroke:
            impl_->fill(FillRule::EvenOdd);
            impl_->stroke();
            break;
    }
    cairo_new_path(impl_->cr);
}

void Context::clip(FillRule rule) {
    // Recorded first, because cairo_clip uses up the current path. The clip can only shrink from
    // here, until restoreGState brings the earlier one back.
    if (impl_->recording) impl_->record(DrawOperation::Kind::Clip, impl_->currentPathInPoints()).fillRule = rule;
    cairo_set_fill_rule(impl_->cr, rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_clip(impl_->cr);
}

// Goes through the same fill as fillPath, so shadow, blend mode and recording apply alike, while
// keepingPath protects a path the caller is still building. A null or non-finite rectangle adds
// nothing to the path, and no pixel changes.
void Context::fillRect(const Rect& r) {
    impl_->keepingPath([&] {
        addRect(r);
        impl_->fill(FillRule::NonZero);
    });
}

void Context::strokeRect(const Rect& r) {
    impl_->keepingPath([&] {
        addRect(r);
        impl_->stroke();
    });
}

void Context::clearRect(const Rect& r) {
    if (impl_->blocked()) return;
    impl_->keepingPath([&] {
        addRect(r);
        if (impl_->recording) impl_->record(DrawOperation::Kind::Clear, impl_->currentPathInPoints());
        // Clearing bypasses paint, so alpha, blend mode and shadow play no part. The save and
        // restore keep the clear operator from leaking into later drawing.
        cairo_save(impl_->cr);
        cairo_set_operator(impl_->cr, CAIRO_OPERATOR_CLEAR);
        cairo_fill(impl_->cr);
        cairo_restore(impl_->cr);
    });
}

void Context::fillEllipseInRect(const Rect& r) {
    impl_->keepingPath([&] {
        addEllipseInRect(r);
        impl_->fill(FillRule::NonZero);
    });
}

void Context::strokeEllipseInRect(const Rect& r) {
    impl_->keepingPath([&] {
        addEllipseInRect(r);
        impl_->stroke();
    });
}

void Context::strokeLineSegments(const std::vector<Point>& pairs) {
    impl_->keepingPath([&] {
        // Points are taken two by two and a leftover one is ignored: five points give two
        // segments. They form one path and one stroke, so crossing segments with a translucent
        // colour don't darken where they meet.
        for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
            moveTo(pairs[i]);
            lineTo(pairs[i + 1]);
        }
        impl_->stroke();
    });
}

void Context::clipToRect(const Rect& r) {
    impl_->keepingPath([&] {
        if (r.isNull() || !finite(r)) {
            cairo_rectangle(impl_->cr, 0, 0, 0, 0);  // clip everything away
        } else {
            addRect(r);
        }
        if (impl_->recording) impl_->record(DrawOperation::Kind::Clip, impl_->currentPathInPoints());
        cairo_clip(impl_->cr);
    });
}

Rect Context::clipBoundingBox() const {
    double x0, y0, x1, y1;
    cairo_clip_extents(impl_->cr, &x0, &y0, &x1, &y1);
    if (x1 <= x0 || y1 <= y0) return Rect::null();
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

namespace {

void addStops(cairo_pattern_t* p, const Gradient& g) {
    for (const auto& stop : g.stops) {
        Color c = stop.color.clamped();
        cairo_pattern_add_color_stop_rgba(p, std::clamp(stop.location, 0.0, 1.0), c.r(), c.g(), c.b(), c.a());
    }
}

}  // namespace

// Fills the whole clip, not the current path, so callers clip to the shape they want first. It
// doesn't go through paint and casts no shadow.
void Context::drawLinearGradient(const Gradient& g, Point start, Point end, unsigned options) {
    if (!finite(start) || !finite(end) || g.stops.empty()) return;
    cairo_t* cr = impl_->cr;
    if (impl_->recording && !impl_->blocked()) {
        DrawOperation& op = impl_->record(DrawOperation::Kind::LinearGradient, {});
        op.gradient = g;
        // The operation stores points with the transform applied, while the pattern below takes
        // user-space points, which Cairo transforms itself.
        op.start = ctm().apply(start);
        op.end = ctm().apply(end);
    }
    cairo_pattern_t* pattern = cairo_pattern_create_linear(start.x, start.y, end.x, end.y);
    addStops(pattern, g);
    const bool before = options & DrawsBeforeStartLocation, after = options & DrawsAfterEndLocation;
    // Without padding the area beyond both ends stays transparent. Cairo can only pad both ends at
    // once, so a single option also needs the clip made below.
    cairo_pattern_set_extend(pattern, before || after ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
    double alpha = impl_->st().alpha;
    impl_->keepingPath([&] {
        cairo_save(cr);
        double dx = end.x - start.x, dy = end.y - start.y, len = std::hypot(dx, dy);
        if (before != after && len > 0) {
            // Pad one side only: clip away the half plane beyond the other end.
            double x0, y0, x1, y1;
            cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
            // Long enough to reach across the clip from either end: the clip's diagonal, plus the
            // distance from its corner to the start, plus the gradient's own length.
            double big = std::hypot(x1 - x0, y1 - y0) + std::hypot(x0 - start.x, y0 - start.y) + len + 1;
            double ux = dx / len, uy = dy / len, nx = -uy, ny = ux;
            // The half plane begins at the end that is not padded and runs towards the other. From
            // (0, 0) to (100, 0) with only the option for after the end, o is the start, dir is 1,
            // and what remains is x >= 0.
            Point o = after ? start : end;
            double dir = after ? 1 : -1;
            cairo_move_to(cr, o.x + nx * big, o.y + ny * big);
            cairo_line_to(cr, o.x - nx * big, o.y - ny * big);
            cairo_line_to(cr, o.x - nx * big + dir * ux * big, o.y - ny * big + dir * uy * big);
            cairo_line_to(cr, o.x + nx * big + dir * ux * big, o.y + ny * big + dir * uy * big);
            cairo_close_path(cr);
            cairo_clip(cr);
        }
        cairo_set_source(cr, pattern);
        if (!impl_->blocked()) {
            cairo_set_operator(cr, operatorFor(impl_->st().blend));
            cairo_paint_with_alpha(cr, alpha);
        }
        cairo_restore(cr);
    });
    cairo_pattern_destroy(pattern);
}

void Context::drawRadialGradient(const Gradient& g, Point c0, double r0, Point c1, double r1, unsigned options) {
    if (!finite(c0) || !finite(c1) || !std::isfinite(r0) || !std::isfinite(r1) || g.stops.empty()) return;
    cairo_t* cr = impl_->cr;
    if (impl_->recording && !impl_->blocked()) {
        DrawOperation& op = impl_->record(DrawOperation::Kind::RadialGradient, {});
        op.gradient = g;
        op.start = ctm().apply(c0);
        op.end = ctm().apply(c1);
    }
    // Negative radii are taken by their size. As with the linear gradient, the result covers the
    // whole clip and casts no shadow.
    cairo_pattern_t* pattern = cairo_pattern_create_radial(c0.x, c0.y, std::abs(r0), c1.x, c1.y, std::abs(r1));
    addStops(pattern, g);
    // Either option pads both ways: close enough for the gradients drawn here.
    cairo_pattern_set_extend(pattern, options ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
    double alpha = impl_->st().alpha;
    impl_->keepingPath([&] {
        cairo_save(cr);
        cairo_set_source(cr, pattern);
        if (!impl_->blocked()) {
            cairo_set_operator(cr, operatorFor(impl_->st().blend));
            cairo_paint_with_alpha(cr, alpha);
        }
        cairo_restore(cr);
    });
    cairo_pattern_destroy(pattern);
}

void Context::drawImage(const Image& image, const Rect& rect) {
    if (!finite(rect) || rect.isNull() || rect.isEmpty() || image.pixelWidth() == 0 || image.pixelHeight() == 0)
        return;
    Rect r = rect.standardized();
    // The operation shares ownership of the image. For an image that no Ref owns, such as one on
    // the stack, lock() gives null and the operation is recorded without it.
    if (impl_->recording && !impl_->blocked())
        impl_->record(DrawOperation::Kind::Image, impl_->rectInPoints(r)).image =
            std::const_pointer_cast<Image>(std::static_pointer_cast<const Image>(image.weak_from_this().lock()));
    // Comes after the recording, so the list of operations also holds images that the clip hides.
    if (impl_->blocked() || impl_->clippedAway(r)) return;  // nothing of it would show: not sampled either
    double alpha = impl_->st().alpha;
    if (Ref<Image> resampled = impl_->resampledFor(image, r)) {
        // Already sampled for the displayed size: copied one to one, within the same clip.
        Rect device = impl_->deviceRect(r);
        cairo_surface_t* source = gfx_internal::surfaceFor(*resampled);
        cairo_surface_set_device_scale(source, scale_, scale_);
        impl_->keepingPath([&] {
            impl_->paint([&](cairo_t* c, bool mask) {
                cairo_save(c);
                cairo_new_path(c);
                cairo_identity_matrix(c);
                cairo_rectangle(c, device.minX() / scale_, device.minY() / scale_, device.width() / scale_,
                                device.height() / scale_);
                cairo_clip(c);
                // The source starts on the whole pixel containing the rectangle's corner, so its
                // pixels land exactly on the target's. The clip keeps the fractional edge: at
                // device x 10.5 the bitmap starts at pixel 10 and is cut at 10.5.
                cairo_set_source_surface(c, source, std::floor(device.minX()) / scale_,
                                         std::floor(device.minY()) / scale_);
                // The mask pass is opaque because useColor already applies the context's alpha to
                // the shadow; applying it here as well would turn 0.5 into 0.25.
                cairo_paint_with_alpha(c, mask ? 1.0 : alpha);
                cairo_restore(c);
            });
        });
        cairo_surface_destroy(source);
        return;
    }
    cairo_surface_t* source = gfx_internal::surfaceFor(image);
    // With a device scale of 1 the source is measured in its own pixels, and the scaling below
    // maps those onto the rectangle: 200 pixels across 50 points is a factor of 0.25.
    cairo_surface_set_device_scale(source, 1, 1);
    impl_->keepingPath([&] {
        impl_->paint([&](cairo_t* c, bool mask) {
            cairo_save(c);
            cairo_new_path(c);
            cairo_translate(c, r.minX(), r.minY());
            cairo_scale(c, r.width() / image.pixelWidth(), r.height() / image.pixelHeight());
            cairo_rectangle(c, 0, 0, image.pixelWidth(), image.pixelHeight());
            cairo_clip(c);
            cairo_set_source_surface(c, source, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(c), CAIRO_FILTER_GOOD);
            // Filtering at the border reads beyond the image. Padding repeats the edge pixels
            // there, where transparent ones would fade the image's rim; the clip cuts off the
            // rest.
            cairo_pattern_set_extend(cairo_get_source(c), CAIRO_EXTEND_PAD);
            cairo_paint_with_alpha(c, mask ? 1.0 : alpha);
            cairo_restore(c);
        });
    });
    cairo_surface_destroy(source);
}

void Context::drawImageAtPoint(const Image& image, Point p) { drawImage(image, Rect(p, image.size())); }

void Context::drawTiledImage(const Image& image, const Rect& tile, const Rect& area) {
    if (!finite(tile) || !finite(area) || tile.isNull() || tile.isEmpty() || area.isNull() || area.isEmpty() ||
        image.pixelWidth() == 0 || image.pixelHeight() == 0)
        return;
    Rect t = tile.standardized();
    Rect a = area.standardized();
    if (impl_->recording && !impl_->blocked())
        impl_->record(DrawOperation::Kind::Image, impl_->rectInPoints(a)).image =
            std::const_pointer_cast<Image>(std::static_pointer_cast<const Image>(image.weak_from_this().lock()));
    cairo_surface_t* source = gfx_internal::surfaceFor(image);
    cairo_surface_set_device_scale(source, 1, 1);
    double alpha = impl_->st().alpha;
    impl_->keepingPath([&] {
        impl_->paint([&](cairo_t* c, bool mask) {
            cairo_save(c);
            cairo_new_path(c);
            // The area is clipped in the caller's coordinates, before the origin moves to the
            // tile.
            cairo_rectangle(c, a.minX(), a.minY(), a.width(), a.height());
            cairo_clip(c);
            // `tile` sets the size and phase of the pattern, which repeats both ways, so it need
            // not lie inside the area. With a tile 20 wide at x = 5 and an area starting at 0, the
            // first 5 points show the right end of a tile.
            cairo_translate(c, t.minX(), t.minY());
            cairo_scale(c, t.width() / image.pixelWidth(), t.height() / image.pixelHeight());
            cairo_set_source_surface(c, source, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(c), CAIRO_FILTER_GOOD);
            cairo_pattern_set_extend(cairo_get_source(c), CAIRO_EXTEND_REPEAT);
            cairo_paint_with_alpha(c, mask ? 1.0 : alpha);
            cairo_restore(c);
        });
    });
    cairo_surface_destroy(source);
}

void Context::drawTextLayout(const TextLayout& layout, Point origin) {
    if (!finite(origin) || layout.lines().empty()) return;
    const TextLayout::Impl* t = layout.impl();
    cairo_t* cr = impl_->cr;
    const State& s = impl_->st();
    const TextDrawingMode mode = s.textMode;
    const Color fill = s.fill, stroke = s.stroke;
    const double alpha = s.alpha;
    if (impl_->recording && !impl_->blocked()) {
        DrawOperation& op = impl_->record(DrawOperation::Kind::Text,
                                          impl_->rectInPoints(Rect(origin, layout.size())));
        op.text = layout.text().string();
        op.color = fill;
    }
    // Held through both the shadow mask and the final pass, as both use the Pango layout. drawText
    // and drawTextAtPoint build their layouts before they come here.
    std::lock_guard lock(gfx_internal::textLock());
    impl_->keepingPath([&] {
        cairo_save(cr);
        cairo_translate(cr, origin.x, origin.y);
        if (t->keptLines < t->totalLines) {
            double x0, y0, x1, y1;
            cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
            // When the layout has more lines than it keeps, the clip ends below the last kept one.
            // Sideways it spans the whole existing clip, so glyphs that overhang the layout's
            // edges aren't cut.
            cairo_rectangle(cr, x0, 0, x1 - x0, t->keptHeight);
            cairo_clip(cr);
        }
        impl_->paint([&](cairo_t* c, bool mask) {
            cairo_move_to(c, 0, 0);  // the mask has the same (translated) transform
            if (mask) {
                if (mode == TextDrawingMode::Fill) {
                    pango_cairo_show_layout(c, t->layout);
                } else {
                    pango_cairo_layout_path(c, t->layout);
                    if (mode == TextDrawingMode::FillStroke) cairo_fill_preserve(c);
                    cairo_stroke(c);
                }
                return;
            }
            // With alpha below 1 the text is first drawn at full strength into a group and then
            // faded once as a whole. Otherwise overlapping glyphs, or a stroke over its fill,
            // would show through each other. Fading the group also reaches runs that carry a
            // colour of their own.
            const bool group = alpha < 1;
            if (group) cairo_push_group(c);
            Color clampedFill = fill.clamped();
            cairo_set_source_rgba(c, clampedFill.r(), clampedFill.g(), clampedFill.b(),
                                  clampedFill.a() * (group ? 1 : alpha));
            if (mode == TextDrawingMode::Fill) {
                pango_cairo_show_layout(c, t->layout);
            } else {
                cairo_new_path(c);
                pango_cairo_layout_path(c, t->layout);
                if (mode == TextDrawingMode::FillStroke) cairo_fill_preserve(c);
                Color sc = stroke.clamped();
                cairo_set_source_rgba(c, sc.r(), sc.g(), sc.b(), sc.a() * (group ? 1 : alpha));
                cairo_stroke(c);
            }
            if (group) {
                cairo_pop_group_to_source(c);
                cairo_paint_with_alpha(c, alpha);
            }
        });
        cairo_restore(cr);
    });
}

Size Context::drawText(const AttributedString& text, const Rect& rect, const TextContainer& options,
                       const Font& defaultFont) {
    if (!finite(rect) || rect.isNull()) return {};
    Rect r = rect.standardized();
    TextContainer c = options;
    // The rectangle replaces whatever size the caller's options carry.
    c.size = r.size;
    TextLayout layout(text, c, defaultFont);
    saveGState();
    const bool recording = impl_->recording;
    impl_->recording = false;  // the clip is part of drawing the text, not an operation of its own
    // A rectangle with no width or height sets no clip, so its text is still drawn from the
    // origin.
    if (r.width() > 0 && r.height() > 0) clipToRect(r);
    impl_->recording = recording;
    drawTextLayout(layout, r.origin);
    restoreGState();
    // The laid-out size is returned, which can differ from the rectangle's.
    return layout.size();
}

Size Context::drawTextAtPoint(const AttributedString& text, Point p, const Font& defaultFont) {
    TextContainer c;
    c.wraps = false;
    TextLayout layout(text, c, defaultFont);
    drawTextLayout(layout, p);
    return layout.size();
}

void Context::setRecording(bool on) { impl_->recording = on; }
bool Context::isRecording() const { return impl_->recording; }
const std::vector<DrawOperation>& Context::operations() const { return impl_->operations; }
void Context::clearOperations() { impl_->operations.clear(); }

Ref<Image> Context::makeImage() const { return gfx_internal::imageFrom(impl_->surface, scale_); }

bool Context::writePNG(const std::string& path, Error* error) const { return makeImage()->writePNG(path, error); }

Color Context::pixelAtPixel(int x, int y) const {
    cairo_surface_flush(impl_->surface);
    int w = pixelWidth(), h = pixelHeight();
    if (x < 0 || y < 0 || x >= w || y >= h) return Color::clear();
    const unsigned char* data = cairo_image_surface_get_data(impl_->surface);
    int stride = cairo_image_surface_get_stride(impl_->surface);
    std::uint32_t px = *reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride + x * 4);
    // Cairo stores colour multiplied by alpha; going through a one-pixel image leaves the
    // conversion to Image::pixelAt, so both ways of reading a pixel agree.
    Image one(1, 1, 1, {px});
    return one.pixelAt(0, 0);
}

Color Context::pixelAt(Point p) const {
    if (!finite(p)) return Color::clear();
    // floor, not truncation: with scale 1, x = -0.3 gives pixel -1, which pixelAtPixel reports as
    // clear, while a plain cast would read column 0.
    return pixelAtPixel(static_cast<int>(std::floor(p.x * scale_)), static_cast<int>(std::floor(p.y * scale_)));
}

}  // namespace os
