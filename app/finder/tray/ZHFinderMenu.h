#pragma once
// One drawer button of the tray: a label drawn over a three-part button picture, selected while
// highlighted.
#include "os/ui/Label.h"

class ZHFinderMenu : public os::Label {
public:
    using os::Label::Label;

    void drawRect(os::Context& context, const os::Rect& rect) override;

    std::string className() const override { return "ZHFinderMenu"; }
};
