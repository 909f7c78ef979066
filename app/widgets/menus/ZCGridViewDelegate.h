/*
 * Receives taps on a grid's tiles, as positions counted from 0.
 */
#pragma once
class ZCGridView;

class ZCGridViewDelegate {
public:
    virtual ~ZCGridViewDelegate() = default;
    virtual void gridViewDidSelectTileAtIndex(ZCGridView& grid, int position) = 0;
};
