#pragma once
// The tablet's components: the storyboards "iPad" and "iPhone" and the section navigation screens.
#include "app/shell/assembly/ZVAssembly.h"

class ZVAssembly_iPad : public ZVAssembly {
public:
    void defineComponents() override;
};
