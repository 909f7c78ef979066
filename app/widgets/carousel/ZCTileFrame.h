#pragma once
// One tile rectangle of a carousel: the data index, the frame where the tile is now, and the
// origin the frame was made with (a warped frame returns there on reset).
#include "os/base/Object.h"
#include "os/gfx/Geometry.h"

class ZCTileFrame : public os::Object {
public:
    ZCTileFrame(int index, const os::Rect& frame);
    static os::Ref<ZCTileFrame> tileFrameWithIndexAndFrame(int index, const os::Rect& frame);
    // An entry with index 1 and an empty frame.
    static os::Ref<ZCTileFrame> tileFrame();

    int index() const { return index_; }
    void setIndex(int index) { index_ = index; }
    const os::Rect& frame() const { return frame_; }
    void setFrame(const os::Rect& frame) { frame_ = frame; }
    os::Point savedOrigin() const { return savedOrigin_; }

    // Moves the frame's origin, keeping its size.
    void warpToPoint(os::Point point);
    void reset();

private:
    int index_;
    os::Rect frame_;
    os::Point savedOrigin_;
};
