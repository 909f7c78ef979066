/*
 * Receives a gradient label's state after each toggle, true meaning on.
 */
#pragma once
class ZCGradientLabel;

class ZCGradientLabelToggleDeleate {
public:
    virtual ~ZCGradientLabelToggleDeleate() = default;
    virtual void didToggleDelegateState(ZCGradientLabel& label, bool state) = 0;
};
