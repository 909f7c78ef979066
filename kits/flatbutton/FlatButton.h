#pragma once
// A flat-style button: a rounded face in one colour over a darker "shadow" strip along its
// bottom edge; pressed, the face sinks onto the strip. Colours are kept as given.
#include <optional>

#include "os/gfx/Color.h"
#include "os/ui/Button.h"

namespace os::kit {

class FlatButton : public Button {
public:
    FlatButton();
    explicit FlatButton(const Rect& frame);

    Color buttonColor() const { return buttonColor_; }
    void setButtonColor(const Color& c) { buttonColor_ = c; setNeedsDisplay(); }
    Color shadowColor() const { return shadowColor_; }
    void setShadowColor(const Color& c) { shadowColor_ = c; setNeedsDisplay(); }
    // Not negative; clamped to the button's height when drawn.
    double shadowHeight() const { return shadowHeight_; }
    void setShadowHeight(double h);
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double r);
    // The face colour while disabled; the button colour at half opacity when unset.
    std::optional<Color> disabledColor() const { return disabledColor_; }
    void setDisabledColor(std::optional<Color> c) { disabledColor_ = c; setNeedsDisplay(); }

    // The colour the face is drawn in for the current state.
    Color currentFaceColor() const;
    // The face's rectangle for the current state, in the bounds.
    Rect faceRect() const;

    void drawRect(Context& context, const Rect& rect) override;

private:
    Color buttonColor_ = Color::fromRGB255(26, 188, 156);
    Color shadowColor_ = Color::fromRGB255(22, 160, 133);
    double shadowHeight_ = 3;
    double cornerRadius_ = 6;
    std::optional<Color> disabledColor_;
};

}  // namespace os::kit
