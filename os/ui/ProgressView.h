/*
 * Holds a progress fraction and two optional tints for a flat bar. The drawing reads all three,
 * and their setters ask for a repaint.
 */
#pragma once
// A progress bar (2 points tall by default).
#include <optional>

#include "os/ui/View.h"

namespace os {

class ProgressView : public View {
public:
    ProgressView();
    explicit ProgressView(const Rect& frame);
    float progress() const { return progress_; }
    void setProgress(float p, bool animated = false);  // clamped into 0..1
    // When unset, the done part follows the view's tint colour.
    std::optional<Color> progressTintColor() const { return progressTint_; }
    void setProgressTintColor(std::optional<Color> c) { progressTint_ = c; setNeedsDisplay(); }
    std::optional<Color> trackTintColor() const { return trackTint_; }
    void setTrackTintColor(std::optional<Color> c) { trackTint_ = c; setNeedsDisplay(); }
    // Tells what the last accepted setProgress() asked for; the drawing does not depend on it.
    bool lastSetAnimated() const { return lastAnimated_; }

    void drawRect(Context& context, const Rect& rect) override;
    bool drawsContent() const override { return true; }
    // Takes whatever width is offered and fixes only the height.
    Size sizeThatFits(Size size) const override { return {size.width, 2}; }

private:
    float progress_ = 0;
    bool lastAnimated_ = false;
    std::optional<Color> progressTint_;
    std::optional<Color> trackTint_;
};

}  // namespace os
