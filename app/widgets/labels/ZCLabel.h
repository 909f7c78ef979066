#pragma once
// A label that draws its text at the top (align baselines), the middle (align centres) or the
// bottom (none) of its bounds, chosen by its baseline adjustment.
#include "os/ui/Label.h"

class ZCLabel : public os::Label {
public:
    using os::Label::Label;
    // The rectangle the text is drawn in.
    os::Rect drawnTextRect() const;
    void drawRect(os::Context& context, const os::Rect& rect) override;
    void drawTextInRectContext(const os::Rect& rect, os::Context& context) const;
};
