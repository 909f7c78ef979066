#pragma once
// Layers: stored visual properties of a view (or a free-standing layer added to one). The
// renderer reads them; nothing here draws by itself except subclasses' drawInContext.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "os/base/Object.h"
#include "os/gfx/Color.h"
#include "os/gfx/Geometry.h"
#include "os/gfx/Path.h"

namespace os {

class Context;
class Image;
class View;
class Animation;

// A 4 × 4 transform, row vectors (x' = x·m11 + y·m21 + z·m31 + m41, ...), as the platform's.
struct Transform3D {
    double m11 = 1, m12 = 0, m13 = 0, m14 = 0;
    double m21 = 0, m22 = 1, m23 = 0, m24 = 0;
    double m31 = 0, m32 = 0, m33 = 1, m34 = 0;
    double m41 = 0, m42 = 0, m43 = 0, m44 = 1;

    static Transform3D identity() { return {}; }
    static Transform3D makeTranslation(double tx, double ty, double tz);
    static Transform3D makeScale(double sx, double sy, double sz);
    // Rotation by `radians` about the axis (x, y, z).
    static Transform3D makeRotation(double radians, double x, double y, double z);
    static Transform3D fromAffine(const AffineTransform& t);
    // `a.concat(b)` applies a, then b.
    Transform3D concat(const Transform3D& then) const;
    bool isIdentity() const { return *this == Transform3D{}; }
    bool isAffine() const;
    AffineTransform affine() const;  // the 2-D part
    bool operator==(const Transform3D&) const = default;
};

class Layer : public Object {
public:
    Layer();
    ~Layer() override;

    // Geometry: frame is derived from bounds, position, anchor point and transform.
    Rect bounds() const { return bounds_; }
    void setBounds(const Rect& bounds) { bounds_ = bounds; }
    Point position() const { return position_; }
    void setPosition(Point p) { position_ = p; }
    Point anchorPoint() const { return anchorPoint_; }
    void setAnchorPoint(Point p) { anchorPoint_ = p; }
    Rect frame() const;
    void setFrame(const Rect& frame);
    double zPosition() const { return zPosition_; }
    void setZPosition(double z) { zPosition_ = z; }
    Transform3D transform() const { return transform_; }
    void setTransform(const Transform3D& t) { transform_ = t; }
    Transform3D sublayerTransform() const { return sublayerTransform_; }
    void setSublayerTransform(const Transform3D& t) { sublayerTransform_ = t; }
    AffineTransform affineTransform() const { return transform_.affine(); }
    void setAffineTransform(const AffineTransform& t) { transform_ = Transform3D::fromAffine(t); }

    // Appearance.
    std::optional<Color> backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<Color> c) { backgroundColor_ = c; }
    // A pattern colour: the image repeated over the bounds from their origin, at its own point
    // size, painted above the background colour.
    const Ref<Image>& backgroundPattern() const { return backgroundPattern_; }
    void setBackgroundPattern(Ref<Image> image) { backgroundPattern_ = std::move(image); }
    double opacity() const { return opacity_; }
    void setOpacity(double o) { opacity_ = o; }
    bool isHidden() const { return hidden_; }
    void setHidden(bool h) { hidden_ = h; }
    bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool m) { masksToBounds_ = m; }
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double r) { cornerRadius_ = r; }
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double w) { borderWidth_ = w; }
    Color borderColor() const { return borderColor_; }
    void setBorderColor(const Color& c) { borderColor_ = c; }
    std::optional<Color> shadowColor() const { return shadowColor_; }
    void setShadowColor(std::optional<Color> c) { shadowColor_ = c; }
    Size shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(Size s) { shadowOffset_ = s; }
    double shadowRadius() const { return shadowRadius_; }
    void setShadowRadius(double r) { shadowRadius_ = r; }
    double shadowOpacity() const { return shadowOpacity_; }
    void setShadowOpacity(double o) { shadowOpacity_ = o; }
    const std::optional<Path>& shadowPath() const { return shadowPath_; }
    void setShadowPath(std::optional<Path> p) { shadowPath_ = std::move(p); }
    bool shouldRasterize() const { return shouldRasterize_; }
    void setShouldRasterize(bool on) { shouldRasterize_ = on; }
    const Ref<Image>& contents() const { return contents_; }
    void setContents(Ref<Image> image) { contents_ = std::move(image); }
    double contentsScale() const { return contentsScale_; }
    void setContentsScale(double s) { contentsScale_ = s; }
    double rasterizationScale() const { return rasterizationScale_; }
    void setRasterizationScale(double s) { rasterizationScale_ = s; }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    // A layer whose alpha masks this one (stored; the renderer honours a mask's shape path).
    const Ref<Layer>& mask() const { return mask_; }
    void setMask(Ref<Layer> m) { mask_ = std::move(m); }

    // Sublayers: free-standing layers drawn above the view's own content, below its subviews.
    const std::vector<Ref<Layer>>& sublayers() const { return sublayers_; }
    Ref<Layer> superlayer() const { return superlayer_.lock(); }
    void addSublayer(const Ref<Layer>& layer);
    void insertSublayerAtIndex(const Ref<Layer>& layer, long index);  // clamped
    void insertSublayerBelow(const Ref<Layer>& layer, const Ref<Layer>& sibling);
    void insertSublayerAbove(const Ref<Layer>& layer, const Ref<Layer>& sibling);
    void removeFromSuperlayer();

    // The view this layer backs, if any (cleared when the view goes).
    View* ownerView() const { return ownerView_; }
    void setOwnerView(View* view) { ownerView_ = view; }

    // Animations by key. Adding under a key in use replaces (and stops, unfinished) the old one.
    void addAnimation(const Ref<Animation>& animation, const std::string& key);
    Ref<Animation> animationForKey(const std::string& key) const;
    void removeAnimationForKey(const std::string& key);
    void removeAllAnimations();
    std::vector<std::string> animationKeys() const;

    // Draws this layer's own content (the geometry's origin at the bounds origin). The base does
    // nothing; shape and gradient layers paint here.
    virtual void drawInContext(Context& context) const { (void)context; }

    void setNeedsDisplay() {}
    void setNeedsLayout() {}

    // Used by Animation when it ends by itself.
    void animationDidEnd(const Animation* animation);

private:
    Rect bounds_;
    Point position_;
    Point anchorPoint_{0.5, 0.5};
    double zPosition_ = 0;
    Transform3D transform_;
    Transform3D sublayerTransform_;
    std::optional<Color> backgroundColor_;
    Ref<Image> backgroundPattern_;
    double opacity_ = 1;
    bool hidden_ = false;
    bool masksToBounds_ = false;
    double cornerRadius_ = 0;
    double borderWidth_ = 0;
    Color borderColor_ = Color::black();
    std::optional<Color> shadowColor_ = Color::black();
    Size shadowOffset_{0, -3};
    double shadowRadius_ = 3;
    double shadowOpacity_ = 0;
    std::optional<Path> shadowPath_;
    bool shouldRasterize_ = false;
    Ref<Image> contents_;
    double contentsScale_ = 1;
    double rasterizationScale_ = 1;
    std::string name_;
    Ref<Layer> mask_;
    std::vector<Ref<Layer>> sublayers_;
    Weak<Layer> superlayer_;
    View* ownerView_ = nullptr;
    std::vector<std::pair<std::string, Ref<Animation>>> animations_;
};

}  // namespace os
