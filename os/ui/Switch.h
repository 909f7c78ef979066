/*
 * Declares a two-state control whose size is fixed whatever frame or fitting size is asked for.
 * Tints are optional and redraw when set; the state changes through setOn or a tap.
 */
#pragma once
// An on/off switch. A tap toggles it and sends value-changed; setOn from code sends nothing.
#include <optional>

#include "os/ui/Control.h"

namespace os {

class Switch : public Control {
public:
    Switch();
    explicit Switch(const Rect& frame);  // always 51 × 31 points

    bool isOn() const { return on_; }
    void setOn(bool on, bool animated = false);
    std::optional<Color> onTintColor() const { return onTint_; }
    void setOnTintColor(std::optional<Color> c) { onTint_ = c; setNeedsDisplay(); }
    std::optional<Color> thumbTintColor() const { return thumbTint_; }
    void setThumbTintColor(std::optional<Color> c) { thumbTint_ = c; setNeedsDisplay(); }

    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void drawRect(Context& context, const Rect& rect) override;
    bool drawsContent() const override { return true; }
    void applyAppearance() override;
    Size sizeThatFits(Size size) const override { (void)size; return {51, 31}; }
    void setFrame(const Rect& frame) override;

private:
    bool on_ = false;
    // Colours the track just in the on state; the off track is a fixed grey. Empty means the
    // default green.
    std::optional<Color> onTint_;
    std::optional<Color> thumbTint_;
};

}  // namespace os
