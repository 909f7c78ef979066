/*
 * Receives the picked group position, or -1 when there is none.
 */
#pragma once

class ZCAlphaIndexSelectorViewDelegate {
public:
    virtual ~ZCAlphaIndexSelectorViewDelegate() = default;
    // Optional.
    virtual void onIndexSelectedShouldAnimate(int index, bool animate) { (void)index; (void)animate; }
};
