/*
 * Interface through which a drawer view reports, with its state passed as `open`.
 */
#pragma once
class ZCDrawerView;

class ZCDrawerViewDelegate {
public:
    virtual ~ZCDrawerViewDelegate() = default;
    virtual void drawerDidOpen(ZCDrawerView& drawer, bool open) = 0;
};
