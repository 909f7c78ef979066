#pragma once
// A button drawn as a filled back arrow: rounded on the right, pointed on the left.
#include <optional>

#include "os/gfx/Path.h"
#include "os/ui/Button.h"

class ZCFlatBackButton : public os::Button {
public:
    using os::Button::Button;

    std::optional<os::Color> fillColor() const { return fillColor_; }
    void setFillColor(std::optional<os::Color> c) { fillColor_ = c; setNeedsDisplay(); }
    // The arrow for an area of the given size.
    static os::Path backArrowPath(os::Size size);

    void awakeFromNib() override;
    void drawRect(os::Context& context, const os::Rect& rect) override;
    bool drawsContent() const override { return true; }

private:
    std::optional<os::Color> fillColor_;
};
