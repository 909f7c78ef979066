#pragma once
// Two light grey vertical separators for three columns of a 320-point-wide view.
#include "os/ui/View.h"

class ZVGridView : public os::View {
public:
    using os::View::View;
    void drawRect(os::Context& context, const os::Rect& rect) override;
    bool drawsContent() const override { return true; }
};
