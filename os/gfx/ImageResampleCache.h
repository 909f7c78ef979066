#pragma once
// Images drawn into another size than their own, resampled once per displayed size (and
// sub-pixel placement) and kept, so later draws are one to one. Keyed by the image's pixels (images
// never change): the image the copy was last handed to is found by its identity, and another image
// of the same pixels (the same picture decoded or cut again) by a digest of them, checked against
// the pixels of that image while it lives. A copy outlives its image, so that picture made again
// finds it. Bounded in entries and bytes, least recently used first out; emptied on a memory
// warning. Thread-safe.

#include <cstddef>

#include "os/gfx/Image.h"

namespace os {

class ImageResampleCache {
public:
    static ImageResampleCache& shared();

    // `image` as drawing it stretched into `pixelRect` (in device pixels) samples it, on every
    // pixel that rectangle touches (the soft edges are the drawer's clip, not in the copy): a
    // bitmap whose first pixel is at (floor(minX), floor(minY)), at scale 1. nullptr when the image is not held by a reference
    // (nothing to key it by), the rectangle is empty or too large, or the cache keeps nothing.
    Ref<Image> resampled(const Image& image, const Rect& pixelRect);

    // An entry limit of 0 keeps nothing. Shrinking evicts at once.
    void setLimits(std::size_t entries, std::size_t bytes);
    std::size_t entryLimit() const;
    std::size_t byteLimit() const;

    std::size_t count() const;
    std::size_t bytes() const;
    std::size_t hits() const;
    std::size_t misses() const;
    void removeAll();  // also zeroes the counters

    struct State;

private:
    ImageResampleCache();
    State* state_;
};

}  // namespace os
