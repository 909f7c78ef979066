/*
 * A view whose look comes from a style and an optional colour that overrides it, with
 * startAnimating and stopAnimating switching it on and off.
 */
#pragma once
// A spinner. Hidden while stopped when hidesWhenStopped (the default).
#include <optional>

#include "os/ui/View.h"

namespace os {

enum class ActivityIndicatorViewStyle { WhiteLarge, White, Gray };

class ActivityIndicatorView : public View {
public:
    explicit ActivityIndicatorView(ActivityIndicatorViewStyle style = ActivityIndicatorViewStyle::White);
    // Keeps the given frame and takes the White style; call setActivityIndicatorViewStyle for
    // another.
    explicit ActivityIndicatorView(const Rect& frame);

    ActivityIndicatorViewStyle style() const { return style_; }
    void setActivityIndicatorViewStyle(ActivityIndicatorViewStyle s);
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool on);
    Color color() const;
    // Passing nullopt drops the override, so color() goes back to the style's own colour.
    void setColor(std::optional<Color> c) { color_ = c; setNeedsDisplay(); }

    void drawRect(Context& context, const Rect& rect) override;
    bool drawsContent() const override { return true; }
    Size sizeThatFits(Size size) const override;

private:
    ActivityIndicatorViewStyle style_;
    bool animating_ = false;
    bool hidesWhenStopped_ = true;
    std::optional<Color> color_;
};

}  // namespace os
