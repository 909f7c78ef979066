#pragma once
// What the shopper can afford, as the calculator service states it (boxed numbers, null: none).

#include "os/base/Object.h"
#include "os/base/Value.h"

class ZVAffordability : public os::Object {
public:
    static os::Ref<ZVAffordability> affordability() { return os::make<ZVAffordability>(); }

    os::Value affordableMinimumPrice, affordableMaximumPrice, affordablePrice;

    std::string className() const override { return "ZVAffordability"; }
};
