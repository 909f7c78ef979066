/*
 * Entries are shared objects kept in the order they were added. Warping changes an entry's own
 * frame, so lookups by rectangle match the moved place until the reset.
 */
#include "app/widgets/carousel/ZCTileFrames.h"

#include "app/core/ArrayBoundSafe.h"
#include "os/ui/View.h"

ZCTileFrames::ZCTileFrames() { frames_.reserve(20); }

os::Ref<ZCTileFrames> ZCTileFrames::tileFrames() { return os::make<ZCTileFrames>(); }

// Looks up by position in the array, not by the entry's own index, so rectangles must be added in
// index order from 0.
os::Ref<ZCTileFrame> ZCTileFrames::frameWithIndex(int index) const { return boundSafeRefAtIndex(frames_, index); }

os::Ref<ZCTileFrame> ZCTileFrames::frameWithRect(const os::Rect& rect) const {
    for (const auto& f : frames_)
        if (f->frame() == rect) return f;
    return nullptr;
}

os::Ref<ZCTileFrame> ZCTileFrames::frameForView(const os::View& view) const { return frameWithRect(view.frame()); }

void ZCTileFrames::addRectForIndex(const os::Rect& rect, int index) { frames_.push_back(os::make<ZCTileFrame>(index, rect)); }

void ZCTileFrames::warpFirstFrame() {
    if (frames_.empty()) return;
    // With the last frame at x 200 and 100 wide, the first entry goes to x 300 and keeps its y.
    const os::Rect& last = frames_.back()->frame();
    frames_.front()->warpToPoint({last.origin.x + last.size.width, frames_.front()->frame().origin.y});
}

void ZCTileFrames::warpLastFrame() {
    if (frames_.empty()) return;
    frames_.back()->warpToPoint({0, frames_.back()->frame().origin.y});
}

void ZCTileFrames::resetFirstFrame() {
    if (!frames_.empty()) frames_.front()->reset();
}

void ZCTileFrames::resetLastFrame() {
    if (!frames_.empty()) frames_.back()->reset();
}
