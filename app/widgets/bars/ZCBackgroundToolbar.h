#pragma once
// A toolbar that draws nothing of the standard bar: only its items show.
#include "os/ui/Toolbar.h"

class ZCBackgroundToolbar : public os::Toolbar {
public:
    using os::Toolbar::Toolbar;
    void drawRect(os::Context& context, const os::Rect& rect) override;
};
