/*
 * The origin given at construction is stored apart from the current frame, so reset undoes a warp
 * but leaves size and index as they are.
 */
#include "app/widgets/carousel/ZCTileFrame.h"

ZCTileFrame::ZCTileFrame(int index, const os::Rect& frame) : index_(index), frame_(frame), savedOrigin_(frame.origin) {}

os::Ref<ZCTileFrame> ZCTileFrame::tileFrameWithIndexAndFrame(int index, const os::Rect& frame) {
    return os::make<ZCTileFrame>(index, frame);
}

os::Ref<ZCTileFrame> ZCTileFrame::tileFrame() { return os::make<ZCTileFrame>(1, os::Rect::zero()); }

void ZCTileFrame::warpToPoint(os::Point point) { frame_.origin = point; }

void ZCTileFrame::reset() { frame_.origin = savedOrigin_; }
