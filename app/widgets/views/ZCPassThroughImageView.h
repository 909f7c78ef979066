#pragma once
// An image view that takes touches only where its image is not (nearly) transparent.
#include "os/ui/ImageView.h"

class ZCPassThroughImageView : public os::ImageView {
public:
    using os::ImageView::ImageView;
    bool pointInside(os::Point p, const os::Event* event) const override;
};
