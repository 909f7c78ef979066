#pragma once
// A drawing context over a bitmap of `size` points at `scale` pixels per point, y-down, starting
// transparent. The usual graphics state (colours, line style, alpha, blend mode, shadow, clip,
// transform) is saved and restored as a stack. The current path is consumed by fill, stroke and
// clip; fillRect and the other rectangle calls leave it alone.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "os/base/Error.h"
#include "os/gfx/AttributedString.h"
#include "os/gfx/Color.h"
#include "os/gfx/DrawOperation.h"
#include "os/gfx/Geometry.h"
#include "os/gfx/Gradient.h"
#include "os/gfx/Image.h"
#include "os/gfx/Path.h"
#include "os/gfx/TextLayout.h"

namespace os {

enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round, Bevel };
enum class PathDrawingMode { Fill, EOFill, Stroke, FillStroke, EOFillStroke };
enum class TextDrawingMode { Fill, Stroke, FillStroke };
enum class BlendMode {
    Normal, Multiply, Screen, Overlay, Darken, Lighten, ColorDodge, ColorBurn, SoftLight, HardLight,
    Difference, Exclusion, Clear, Copy, SourceIn, SourceOut, SourceAtop, DestinationOver, DestinationIn,
    DestinationOut, DestinationAtop, XOR, PlusLighter,
};

class Context {
public:
    // Sizes are clamped so the bitmap stays within Image::kMaxDimension pixels a side.
    explicit Context(Size size, double scale = 1);
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
    ~Context();

    Size size() const { return size_; }
    double scale() const { return scale_; }
    int pixelWidth() const;
    int pixelHeight() const;

    // Graphics state.
    void saveGState();
    void restoreGState();  // an unmatched restore is ignored
    void setFillColor(const Color& color);
    void setStrokeColor(const Color& color);
    Color fillColor() const;
    Color strokeColor() const;
    void setLineWidth(double width);
    void setLineCap(LineCap cap);
    void setLineJoin(LineJoin join);
    void setMiterLimit(double limit);
    void setLineDash(double phase, const std::vector<double>& lengths);  // empty: solid
    void setAlpha(double alpha);
    double alpha() const;
    void setBlendMode(BlendMode mode);
    BlendMode blendMode() const;
    void setShouldAntialias(bool antialias);
    // A shadow under everything drawn next. The offset is in points, unaffected by the transform;
    // positive heights go down. No colour: no shadow.
    void setShadow(Size offset, double blur, std::optional<Color> color = Color::withWhite(0, 1.0 / 3.0));
    void clearShadow() { setShadow({}, 0, std::nullopt); }
    void setTextDrawingMode(TextDrawingMode mode);

    // The current transform (user space to points) and changes to it; each new step applies
    // before the existing transform, as with the platform.
    AffineTransform ctm() const;
    void concatCTM(const AffineTransform& t);
    void translateCTM(double tx, double ty);
    void scaleCTM(double sx, double sy);
    void rotateCTM(double radians);

    // The current path.
    void beginPath();
    void moveTo(Point p);
    void lineTo(Point p);
    void addQuadCurveTo(Point control, Point end);
    void addCurveTo(Point control1, Point control2, Point end);
    // Angles in radians from the +x axis; with y down, growing angles turn clockwise on screen.
    // A line joins the current point (when there is one) to the arc's start.
    void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise);
    // An arc of `radius` tangent to the lines current→p1 and p1→p2 (a line to p1 when degenerate).
    void addArcToPoint(Point p1, Point p2, double radius);
    void closePath();
    void addRect(const Rect& r);
    void addEllipseInRect(const Rect& r);
    void addRoundedRect(const Rect& r, double cornerRadius);
    void addLines(const std::vector<Point>& points);
    // Adds a path's elements in the current user space.
    void addPath(const Path& path);
    // Replaces the current path by the outline of its stroke with the current line width (segments
    // and round joins and caps, filled non-zero), e.g. to clip to a stroke. Dashes are ignored.
    void replacePathWithStrokedPath();
    bool isPathEmpty() const;
    std::optional<Point> currentPoint() const;
    Rect pathBoundingBox() const;  // null for an empty path

    // Painting the current path.
    void fillPath(FillRule rule = FillRule::NonZero);
    void eoFillPath() { fillPath(FillRule::EvenOdd); }
    void strokePath();
    void drawPath(PathDrawingMode mode);
    void clip(FillRule rule = FillRule::NonZero);
    void eoClip() { clip(FillRule::EvenOdd); }

    // Rectangles (the current path is kept).
    void fillRect(const Rect& r);
    void strokeRect(const Rect& r);
    void clearRect(const Rect& r);  // to transparent, ignoring alpha, blend and shadow
    void fillEllipseInRect(const Rect& r);
    void strokeEllipseInRect(const Rect& r);
    void strokeLineSegments(const std::vector<Point>& pairs);
    void clipToRect(const Rect& r);
    Rect clipBoundingBox() const;

    // Gradients fill the clip area, in user space.
    void drawLinearGradient(const Gradient& g, Point start, Point end, unsigned options = 0);
    void drawRadialGradient(const Gradient& g, Point startCenter, double startRadius, Point endCenter, double endRadius,
                            unsigned options = 0);

    // Images upright, stretched to fill the rectangle.
    void drawImage(const Image& image, const Rect& r);
    void drawImageAtPoint(const Image& image, Point p);
    // Fills `area` with the image repeated: one copy fills `tile`, the others continue the grid
    // from there in both directions (a pattern).
    void drawTiledImage(const Image& image, const Rect& tile, const Rect& area);

    // Text laid out as TextLayout does in `r` (its width wraps, its height cuts lines), clipped to
    // `r`. Runs without a colour use the fill colour; runs without a font use `defaultFont`.
    // Returns the size used.
    Size drawText(const AttributedString& text, const Rect& r, const TextContainer& options = {},
                  const Font& defaultFont = Font::systemFont(12));
    // One line per paragraph from `p` (the top left of the first line).
    Size drawTextAtPoint(const AttributedString& text, Point p, const Font& defaultFont = Font::systemFont(12));
    // An already laid-out text with its top left at `origin`.
    void drawTextLayout(const TextLayout& layout, Point origin);

    // Back to a transparent bitmap and the initial graphics state (no path, clip, transform or
    // recorded operations; recording off), keeping the bitmap's memory.
    void reset();

    // The bitmap so far.
    Ref<Image> makeImage() const;
    // The same without a copy: the image takes the bitmap's memory, and the context is left empty
    // (no pixels, size zero).
    Ref<Image> takeImage();
    // The pixels in place (premultiplied ARGB32, rows `bytesPerRow()` apart), valid until the next
    // drawing call; for handing a finished frame on without a copy.
    const std::uint32_t* pixelData() const;
    int bytesPerRow() const;
    bool writePNG(const std::string& path, Error* error = nullptr) const;
    // The colour at a point in points (not premultiplied); clear outside.
    Color pixelAt(Point p) const;
    Color pixelAtPixel(int x, int y) const;

    // Recording, off by default: every painting call is also kept as a DrawOperation.
    void setRecording(bool on);
    bool isRecording() const;
    const std::vector<DrawOperation>& operations() const;
    void clearOperations();

    // Lets go of the shadow masks kept between frames (remade on the next draws).
    static void discardKeptShadows();

    struct Impl;

private:
    void makeSurface();
    void beginDrawing();
    std::unique_ptr<Impl> impl_;
    Size size_;
    double scale_;
};

}  // namespace os
