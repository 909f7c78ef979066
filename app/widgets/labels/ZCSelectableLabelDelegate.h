/*
 * Lets an object follow a selectable label, from the start of a touch to the selection.
 */
#pragma once
class ZCSelectableLabel;

// Both operations are optional.
class ZCSelectableLabelDelegate {
public:
    virtual ~ZCSelectableLabelDelegate() = default;
    // `animate` is true for a tap; code passes its own choice.
    virtual void onLabelSelectedShouldAnimate(ZCSelectableLabel& label, bool animate) { (void)label; (void)animate; }
    virtual void onLabelTouchesBegan(ZCSelectableLabel& label) { (void)label; }
};
