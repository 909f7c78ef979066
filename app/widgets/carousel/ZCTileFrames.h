#pragma once
// The carousel's tile rectangles, one entry a data index in index order. The first and the last
// entry can be moved to the far end of the strip and back (endless swiping).
#include <vector>

#include "app/widgets/carousel/ZCTileFrame.h"

namespace os {
class View;
}

class ZCTileFrames : public os::Object {
public:
    ZCTileFrames();
    static os::Ref<ZCTileFrames> tileFrames();

    // nullptr outside the array.
    os::Ref<ZCTileFrame> frameWithIndex(int index) const;
    // The first entry whose frame equals the rectangle exactly.
    os::Ref<ZCTileFrame> frameWithRect(const os::Rect& rect) const;
    os::Ref<ZCTileFrame> frameForView(const os::View& view) const;

    void addRectForIndex(const os::Rect& rect, int index);
    void clear() { frames_.clear(); }
    bool hasFrames() const { return !frames_.empty(); }
    os::Ref<ZCTileFrame> lastFrame() const { return frames_.empty() ? nullptr : frames_.back(); }
    const std::vector<os::Ref<ZCTileFrame>>& allFrames() const { return frames_; }
    int count() const { return static_cast<int>(frames_.size()); }

    // Entry 0 moves just after the last entry; the last entry moves to x 0.
    void warpFirstFrame();
    void warpLastFrame();
    void resetFirstFrame();
    void resetLastFrame();

private:
    std::vector<os::Ref<ZCTileFrame>> frames_;
};
