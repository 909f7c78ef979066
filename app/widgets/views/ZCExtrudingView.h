#pragma once
// A view that also takes touches inside any direct subview that sticks out of its bounds.
#include "os/ui/View.h"

class ZCExtrudingView : public os::View {
public:
    using os::View::View;
    bool pointInside(os::Point p, const os::Event* event) const override;
};
