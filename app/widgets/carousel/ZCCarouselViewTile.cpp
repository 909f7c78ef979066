/*
 * The highlight lives on the image view's layer, so a tile without an image view has none.
 * highlightTile creates the arrow through initShapeLayer the first time it is switched on, then
 * only the border and the arrow's opacity change.
 */
#include "app/widgets/carousel/ZCCarouselViewTile.h"

#include "os/gfx/Path.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/ShapeLayer.h"
#include "os/ui/ViewAnimation.h"

ZCCarouselViewTile::ZCCarouselViewTile() = default;

ZCCarouselViewTile::ZCCarouselViewTile(const os::Rect& frame) : os::View(frame) {}

void ZCCarouselViewTile::prepareForReuse() {
    if (activityIndicator_) activityIndicator_->stopAnimating();
}

bool ZCCarouselViewTile::ignoreTapAtLocation(os::Point location) {
    return accessoryView_ && accessoryView_->frame().contains(location);
}

os::Color ZCCarouselViewTile::highlightColor() const { return selectedColor_.value_or(os::Color::fromHex(0xE80000)); }

void ZCCarouselViewTile::highlightTile(bool on) {
    if (!imageView_) return;
    os::ViewAnimation::animateWithDuration(0.5, [&] {
        const auto& layer = imageView_->layer();
        if (on) {
            initShapeLayer();
            layer->setBorderColor(highlightColor());
            layer->setBorderWidth(2);
            shapeLayer_->setOpacity(1);
        } else {
            layer->setBorderColor(os::Color::clear());
            layer->setBorderWidth(0);
            // A tile that was never highlighted has no arrow to hide.
            if (shapeLayer_) shapeLayer_->setOpacity(0);
        }
    });
}

void ZCCarouselViewTile::initShapeLayer() {
    // The arrow is built once, so colour, direction and image bounds must be set before the first
    // highlight.
    if (shapeLayer_ || !imageView_) return;
    const auto& layer = imageView_->layer();
    os::Rect b = layer->bounds();
    bool down = highlightArrowPointDown_;
    // For bounds of 100 by 60 pointing down, the base runs from (58, 60) to (42, 60) with the tip
    // at (50, 64); pointing up, the tip is at (50, -4).
    double edge = down ? b.maxY() : b.minY();
    os::Path path;
    path.moveTo({b.midX() + 8, edge});
    path.lineTo({b.midX(), down ? b.maxY() + 4 : b.minY() - 4});
    path.lineTo({b.midX() - 8, edge});
    path.closePath();
    auto shape = os::make<os::ShapeLayer>();
    shape->setFrame(b);
    shape->setPath(path);
    shape->setStrokeColor(highlightColor());
    shape->setFillColor(highlightColor());
    shape->setLineWidth(1);
    // Starts invisible; highlightTile raises the opacity.
    shape->setOpacity(0);
    shapeLayer_ = shape;
    layer->addSublayer(shape);
}
