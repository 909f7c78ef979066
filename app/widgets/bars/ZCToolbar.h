#pragma once
// A toolbar that fills itself with its background colour.
#include "os/ui/Toolbar.h"

class ZCToolbar : public os::Toolbar {
public:
    using os::Toolbar::Toolbar;
    void drawRect(os::Context& context, const os::Rect& rect) override;
};
