#pragma once
// A label that underlines itself: its text as a label draws it, then a 1-point line along the
// bottom edge of its bounds in link blue.
#include "os/ui/Label.h"

class ZVLabel : public os::Label {
public:
    using os::Label::Label;
    void drawRect(os::Context& context, const os::Rect& rect) override;
    std::string className() const override { return "ZVLabel"; }
};
