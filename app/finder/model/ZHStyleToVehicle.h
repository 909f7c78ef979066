#pragma once
// Turns a finder style into the shared vehicle model.
#include "os/base/Object.h"

class ZHStyle;
class ZVVehicle;

class ZHStyleToVehicle : public os::Object {
public:
    static os::Ref<ZHStyleToVehicle> sharedInstance();
    // Make, model, year, submodel (the submodel identifier), submodel name, state, submodel id,
    // model link code, and a photo whose only path is the style's (none without one).
    os::Ref<ZVVehicle> getVehicleEquivalent(const ZHStyle& style) const;
    std::string className() const override { return "ZHStyleToVehicle"; }
};
