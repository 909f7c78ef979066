#pragma once
// A plain view kept as its own class for the screens that pin it; hit-testing is the standard one.
#include "os/ui/View.h"

class ZCPinnedView : public os::View {
public:
    using os::View::View;
};
