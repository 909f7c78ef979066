#pragma once
// The inventory components of the application's factory.

#include "kits/injection/Assembly.h"

class ZVInventoryAssembly : public os::kit::Assembly {
public:
    // "groupedDealerInventoryRepository": one instance on "objectManagerBuilder".
    void defineComponents() override;
    std::string className() const override { return "ZVInventoryAssembly"; }
};
