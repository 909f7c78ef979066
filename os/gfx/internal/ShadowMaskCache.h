#pragma once
// Private to os/gfx: the blurred masks of filled shapes' shadows, kept between frames. A mask is
// keyed by everything that decides its pixels: the path in the mask's own pixel grid (Cairo's
// fixed point, so a shape moved by whole pixels finds its mask again), the mask's size, the
// scale, the blur and the fill settings. A key is only kept the second time it is offered, so a
// shadow drawn once costs no memory. Bounded in entries and bytes, least recently used first
// out. Thread-safe.

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace os::gfx_internal {

struct ShadowMaskKey {
    std::vector<std::int64_t> words;  // the settings, then each path element and its points
    std::size_t hash = 0;
    bool operator==(const ShadowMaskKey& other) const { return hash == other.hash && words == other.words; }
};

struct ShadowMask {
    int width = 0, height = 0, stride = 0;
    int x0 = 0, x1 = -1, y0 = 0, y1 = -1;  // what the blur reached; x1 < 0: the mask is empty
    std::vector<unsigned char> pixels;     // A8 rows `stride` apart
};

// The key of filling `cr`'s current path into a `w` x `h` mask whose first pixel is the target's
// pixel (ox, oy), at `scale`, blurred with `sigma`; none for a path that cannot be keyed.
std::optional<ShadowMaskKey> shadowMaskKey(cairo_t* cr, double scale, int ox, int oy, int w, int h, double sigma);

class ShadowMaskCache {
public:
    static ShadowMaskCache& shared();
    std::shared_ptr<const ShadowMask> find(const ShadowMaskKey& key);
    // Kept when the key was offered before (and the mask fits the limits).
    void offer(const ShadowMaskKey& key, std::shared_ptr<const ShadowMask> mask);
    void removeAll();
    std::size_t count() const;

    struct State;

private:
    ShadowMaskCache();
    State* state_;
};

}  // namespace os::gfx_internal
