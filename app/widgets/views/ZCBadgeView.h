#pragma once
// A pill-shaped count badge on a gradient layer that widens to fit its text. Style 1 is framed
// (border in the text colour, a lighter top tint, a shadow); any other style is plain.
#include "os/ui/GradientLayer.h"
#include "os/ui/Label.h"

class ZCBadgeView : public os::Label {
public:
    explicit ZCBadgeView(const os::Rect& frame = os::Rect::zero());

    int style() const { return style_; }
    void setStyle(int style);
    // Sets the text, then widens the badge to fit it (never narrower than it is tall).
    void setText(std::string text);
    os::Ref<os::GradientLayer> gradientLayer() const { return std::static_pointer_cast<os::GradientLayer>(layer()); }
    void awakeFromNib() override;

private:
    int style_ = 0;
};
