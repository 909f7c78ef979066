/*
 * Turns a Cairo context's current path and fill settings into a key, and keeps finished masks
 * under such keys. The key goes to find first and, after a miss, to offer together with the
 * rendered mask, which is stored on the second offer. One mutex guards the entries, the offered
 * hashes and the byte total, which must change together. Masks are shared, so one dropped here
 * lives on while a caller still holds it.
 */
#include "os/gfx/internal/ShadowMaskCache.h"

#include <cmath>
#include <cstring>
#include <deque>
#include <list>
#include <mutex>

namespace os::gfx_internal {

namespace {

constexpr std::size_t kEntries = 64;
constexpr std::size_t kBytes = 8u * 1024 * 1024;
constexpr std::size_t kRemembered = 128;  // keys offered once, waiting for a second offer

// Compares by exact bits, so two sigmas that differ only in the last place make different keys.
std::int64_t bitsOf(double v) {
    std::int64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

std::size_t mix(std::size_t seed, std::int64_t v) {
    return seed ^ (static_cast<std::size_t>(v) + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}

}  // namespace

std::optional<ShadowMaskKey> shadowMaskKey(cairo_t* cr, double scale, int ox, int oy, int w, int h, double sigma) {
    ShadowMaskKey key;
    key.words = {w, h, bitsOf(scale), bitsOf(sigma), cairo_get_antialias(cr), cairo_get_fill_rule(cr),
                 bitsOf(cairo_get_tolerance(cr))};
    // The points as the mask's context turns them into its pixels: the user transform, then the
    // mask's device scale and offset, rounded to Cairo's 24.8 fixed point.
    cairo_matrix_t user, device;
    cairo_get_matrix(cr, &user);
    cairo_matrix_init(&device, scale, 0, 0, scale, -ox, -oy);
    cairo_path_t* path = cairo_copy_path(cr);
    bool ok = path->status == CAIRO_STATUS_SUCCESS;
    for (int i = 0; ok && i < path->num_data; i += path->data[i].header.length) {
        const cairo_path_data_t* d = &path->data[i];
        // The element type becomes a negative tag: move-to (0) gives -1, close-path (3) gives -4.
        // The length counts the header itself, so points start at index 1.
        key.words.push_back(-1 - d->header.type);
        for (int k = 1; k < d->header.length; ++k) {
            double x = d[k].point.x, y = d[k].point.y;
            cairo_matrix_transform_point(&user, &x, &y);
            cairo_matrix_transform_point(&device, &x, &y);
            // One point out of range gives up the whole key. The bound also keeps the product with
            // 256 within 2.56e9, far inside 64 bits.
            if (!std::isfinite(x) || !std::isfinite(y) || std::abs(x) > 1e7 || std::abs(y) > 1e7) {
                ok = false;
                break;
            }
            // With an identity user transform, scale 2 and ox 10, x = 5.25 becomes 0.5 and is
            // stored as 128.
            key.words.push_back(static_cast<std::int64_t>(std::nearbyint(x * 256)));
            key.words.push_back(static_cast<std::int64_t>(std::nearbyint(y * 256)));
        }
    }
    cairo_path_destroy(path);
    if (!ok) return std::nullopt;
    std::size_t hash = key.words.size();
    for (std::int64_t word : key.words) hash = mix(hash, word);
    key.hash = hash;
    return key;
}

struct ShadowMaskCache::State {
    struct Entry {
        ShadowMaskKey key;
        std::shared_ptr<const ShadowMask> mask;
    };
    mutable std::mutex mutex;
    std::list<Entry> entries;  // most recently used first; few enough to search in a line
    std::deque<std::size_t> offered;  // hashes of keys offered once
    std::size_t bytes = 0;
};

ShadowMaskCache::ShadowMaskCache() : state_(new State) {}

ShadowMaskCache& ShadowMaskCache::shared() {
    static ShadowMaskCache* cache = new ShadowMaskCache;  // never destroyed: drawing may outlive statics
    return *cache;
}

std::shared_ptr<const ShadowMask> ShadowMaskCache::find(const ShadowMaskKey& key) {
    State& s = *state_;
    std::lock_guard lock(s.mutex);
    for (auto it = s.entries.begin(); it != s.entries.end(); ++it) {
        if (!(it->key == key)) continue;
        // Splicing relinks the node without copying it, so `it` is still valid for the return.
        s.entries.splice(s.entries.begin(), s.entries, it);
        return it->mask;
    }
    return nullptr;
}

void ShadowMaskCache::offer(const ShadowMaskKey& key, std::shared_ptr<const ShadowMask> mask) {
    // A mask above 2 MiB, a quarter of the byte budget, is refused so that it cannot push out most
    // of the others.
    if (!mask || mask->pixels.size() > kBytes / 4) return;
    State& s = *state_;
    std::lock_guard lock(s.mutex);
    bool before = false;
    // Only hashes are matched here: a collision merely admits a key one offer early, since find
    // compares the words as well.
    for (auto it = s.offered.begin(); it != s.offered.end(); ++it)
        if (*it == key.hash) {
            s.offered.erase(it);
            before = true;
            break;
        }
    if (!before) {
        s.offered.push_back(key.hash);
        if (s.offered.size() > kRemembered) s.offered.pop_front();
        return;
    }
    // Counted before the next line moves `mask` away.
    s.bytes += mask->pixels.size();
    s.entries.push_front({key, std::move(mask)});
    // The new entry is at the front and within 2 MiB, so dropping from the back never reaches it.
    while (s.entries.size() > kEntries || s.bytes > kBytes) {
        s.bytes -= s.entries.back().mask->pixels.size();
        s.entries.pop_back();
    }
}

void ShadowMaskCache::removeAll() {
    State& s = *state_;
    std::lock_guard lock(s.mutex);
    s.entries.clear();
    s.offered.clear();
    s.bytes = 0;
}

std::size_t ShadowMaskCache::count() const {
    std::lock_guard lock(state_->mutex);
    return state_->entries.size();
}

}  // namespace os::gfx_internal
