#pragma once
// An image view that, loaded from a nib with any cap inset set, stretches its image with those
// caps kept unscaled (nine parts: corners as they are, edges and middle stretched).
#include "os/ui/ImageView.h"

class ZCStretchableImageView : public os::ImageView {
public:
    using os::ImageView::ImageView;

    long top() const { return top_; }
    void setTop(long v) { top_ = v; }
    long right() const { return right_; }
    void setRight(long v) { right_ = v; }
    long bottom() const { return bottom_; }
    void setBottom(long v) { bottom_ = v; }
    long left() const { return left_; }
    void setLeft(long v) { left_ = v; }
    // True once the image has been made stretchable.
    bool isStretching() const { return stretching_; }

    void awakeFromNib() override;
    void drawRect(os::Context& context, const os::Rect& rect) override;

private:
    long top_ = 0, right_ = 0, bottom_ = 0, left_ = 0;
    bool stretching_ = false;
};
