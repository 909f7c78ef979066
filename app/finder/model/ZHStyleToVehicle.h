#pragma once
// Turns a finder style into the shared vehicle model.
#include "os/base/Object.h"

class ZHStyle;
class ZVVehicle;
class ZVVehicleInventory;

class ZHStyleToVehicle : public os::Object {
public:
    static os::Ref<ZHStyleToVehicle> sharedInstance();
    // Make, model, year, submodel (the submodel identifier), submodel name, state, submodel id,
    // model link code, and a photo whose only path is the style's (none without one).
    os::Ref<ZVVehicle> getVehicleEquivalent(const ZHStyle& style) const;
    // A listing's make, model, year, submodel name (its submodel), the state of its inventory type
    // and, as submodel, the last blank-separated word of its submodel.
    os::Ref<ZVVehicle> getVehicleEquivalentFromInventory(const ZVVehicleInventory& listing) const;
    // A style with the listing's make, model, year, submodel (as identifier) and state.
    os::Ref<ZHStyle> getStyleEquivalentFromInventory(const ZVVehicleInventory& listing) const;
    std::string className() const override { return "ZHStyleToVehicle"; }
};
