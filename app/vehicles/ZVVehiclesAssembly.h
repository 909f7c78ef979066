#pragma once
// The components of the vehicle data: the one ZIP controller ("zipController").

#include "kits/injection/Assembly.h"

class ZVVehiclesAssembly : public os::kit::Assembly {
public:
    void defineComponents() override;
    std::string className() const override { return "ZVVehiclesAssembly"; }
};
