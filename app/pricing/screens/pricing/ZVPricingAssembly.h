#pragma once
// The phone pricing screen as a component of the application's factory.

#include "kits/injection/Assembly.h"

class ZVPricingAssembly : public os::kit::Assembly {
public:
    // "pricingController": a new ZVPricingController from the interface file "ZVPricingController".
    void defineComponents() override;
    std::string className() const override { return "ZVPricingAssembly"; }
};
