#pragma once
// The estimated Deal Anchor price and savings of a style, from the estimated-price reply.

#include "os/base/Object.h"
#include "os/base/Value.h"

class ZVStyle;

class ZVPriceAssembler2 : public os::Object {
public:
    // Sets each field only when the reply holds a number for it. The style must have a price record.
    void updateStyleEstimatedPriceJson(ZVStyle& style, const os::Value& reply) const;

    std::string className() const override { return "ZVPriceAssembler2"; }
};
