#pragma once
// The phone's components: the storyboards "iPhone" and "iPhone_AutoLayout" and the phone screens.
#include "app/shell/assembly/ZVAssembly.h"

class ZVAssembly_iPhone : public ZVAssembly {
public:
    void defineComponents() override;
};
