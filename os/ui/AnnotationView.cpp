/*
 * Draws an annotation's image in a clear view that takes the image's size, and reads out the
 * annotation's title when the view has no label of its own.
 */
#include "os/ui/AnnotationView.h"

#include "os/gfx/Context.h"
#include "os/gfx/Image.h"

namespace os {

AnnotationView::AnnotationView(Ref<Annotation> annotation, std::string reuseIdentifier)
    : View(Rect(0, 0, 0, 0)), annotation_(std::move(annotation)), reuseIdentifier_(std::move(reuseIdentifier)) {
    setBackgroundColor(std::nullopt);
    setOpaque(false);
}

void AnnotationView::setImage(Ref<Image> image) {
    image_ = std::move(image);
    // A null image leaves the frame as it was. Otherwise the centre stays put: a 20 by 20 frame at
    // (10, 10) becomes (0, 5, 40, 30) for a 40 by 30 image.
    if (image_) {
        Rect f = frame();
        Point c = f.center();
        Size s = image_->size();
        setFrame(Rect(c.x - s.width / 2, c.y - s.height / 2, s.width, s.height));
    }
    setNeedsDisplay();
}

void AnnotationView::setSelectedAnimated(bool selected, bool animated) {
    (void)animated;
    selected_ = selected;
}

void AnnotationView::drawRect(Context& context, const Rect& rect) {
    (void)rect;
    if (image_) context.drawImage(*image_, bounds());
}

std::string AnnotationView::accessibilityLabel() const {
    std::string own = View::accessibilityLabel();
    if (!own.empty() || !annotation_) return own;
    return annotation_->title().value_or("");
}

}  // namespace os
