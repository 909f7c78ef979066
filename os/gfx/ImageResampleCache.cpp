/*
 * Keeps resampled copies of images so that repeated draws at the same size and sub-pixel position
 * can reuse them. A request is looked up first by image address, then by a digest of the pixels,
 * and only then drawn with cairo. One mutex guards the list, the limits and the counters, but
 * hashing and drawing run outside it so that other threads are not held up. The list is ordered by
 * use: hits move to the front and trimming takes from the back. Evicted images are collected and
 * released after the mutex is unlocked.
 */
#include "os/gfx/ImageResampleCache.h"

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <list>
#include <mutex>
#include <vector>

#include "os/gfx/internal/CairoSupport.h"

namespace os {

namespace {

constexpr std::size_t kDefaultEntries = 256;
constexpr std::size_t kDefaultBytes = 48u * 1024 * 1024;

// The image sampled as Context::drawImage samples it for a rectangle of `size` pixels placed
// `offset` into the first pixel, on every pixel the rectangle touches (edges unclipped: the drawer
// clips them as it would have).
Ref<Image> resample(const Image& image, Point offset, Size size, int w, int h) {
    // Cairo draws directly into this vector, so the finished pixels move into the Image without
    // another copy. The buffer must stay in place until the target surface has been flushed and
    // destroyed.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h, 0);
    cairo_surface_t* target = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                                  CAIRO_FORMAT_ARGB32, w, h, w * 4);
    cairo_t* cr = cairo_create(target);
    cairo_surface_t* source = gfx_internal::surfaceFor(image);
    // Work in source pixels: the scale factors below already cover the whole change of size.
    cairo_surface_set_device_scale(source, 1, 1);
    // Translation comes before scaling so that the offset is measured in target pixels. A source
    // pixel x lands at offset.x + x * size.width / pixelWidth.
    cairo_translate(cr, offset.x, offset.y);
    cairo_scale(cr, size.width / image.pixelWidth(), size.height / image.pixelHeight());
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    // Border pixels are repeated outwards, so target pixels that the rectangle covers only in part
    // still get full colour, and the drawer's clip alone softens the edge.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(target);
    cairo_surface_destroy(target);
    cairo_surface_destroy(source);
    return make<Image>(w, h, 1, std::move(pixels));
}

// A placement reached by other arithmetic (a view's origin added first) differs in the last bits;
// far below what sampling resolves.
constexpr double kSamePlacement = 1e-6;
// Compares each coordinate separately: offsets 0.25 and 0.2500000001 match, 0.25 and 0.26 do not.
bool near(Point a, Point b) { return std::abs(a.x - b.x) < kSamePlacement && std::abs(a.y - b.y) < kSamePlacement; }
bool near(Size a, Size b) {
    return std::abs(a.width - b.width) < kSamePlacement && std::abs(a.height - b.height) < kSamePlacement;
}

// A 64-bit digest of the pixels and their dimensions, read eight bytes at a time in four lanes.
std::uint64_t contentDigest(const Image& image) {
    constexpr std::uint64_t k1 = 0x9E3779B185EBCA87ull, k2 = 0xC2B2AE3D27D4EB4Full, k3 = 0x165667B19E3779F9ull;
    // The count must stay between 1 and 63, because a rotation by 0 would shift by 64, which is
    // undefined.
    auto rotl = [](std::uint64_t v, int r) { return (v << r) | (v >> (64 - r)); };
    auto round = [&](std::uint64_t acc, std::uint64_t v) { return rotl(acc + v * k2, 31) * k1; };
    const auto* bytes = reinterpret_cast<const unsigned char*>(image.pixels().data());
    const std::size_t n = image.pixels().size() * sizeof(std::uint32_t);
    auto word = [&](std::size_t at) {
        std::uint64_t v;
        // The pixel buffer is only guaranteed the alignment of a 32-bit value, so the eight bytes
        // are copied out instead of read through a 64-bit pointer.
        std::memcpy(&v, bytes + at, sizeof v);
        return v;
    };
    std::uint64_t lane[4] = {k1 + k2, k2, 0, 0 - k1};
    std::size_t i = 0;
    // Takes 32 bytes, or eight pixels, per pass. An image of 11 pixels has 44 bytes: one pass
    // here, one eight-byte word in the next loop and one last pixel after that.
    for (; i + 32 <= n; i += 32)
        for (int k = 0; k < 4; ++k) lane[k] = round(lane[k], word(i + 8 * static_cast<std::size_t>(k)));
    std::uint64_t h = rotl(lane[0], 1) + rotl(lane[1], 7) + rotl(lane[2], 12) + rotl(lane[3], 18);
    for (int k = 0; k < 4; ++k) h = (h ^ round(0, lane[k])) * k1 + k3;
    for (; i + 8 <= n; i += 8) h = rotl(h ^ round(0, word(i)), 27) * k1 + k3;
    // The byte count is a multiple of four, so what remains here is either nothing or exactly one
    // pixel.
    if (i < n) {
        std::uint32_t last;
        std::memcpy(&last, bytes + i, sizeof last);
        h = rotl(h ^ (last * k1), 23) * k2 + k3;
    }
    // Mixing in the dimensions separates images with equal pixel sequences but different shapes,
    // such as 2 x 8 and 4 x 4.
    h ^= (static_cast<std::uint64_t>(image.pixelWidth()) << 32 | static_cast<std::uint32_t>(image.pixelHeight())) * k3;
    // The closing shifts and multiplications spread each input bit over the whole result.
    h ^= h >> 33;
    h *= k2;
    h ^= h >> 29;
    h *= k3;
    return h ^ (h >> 32);
}

}  // namespace

struct ImageResampleCache::State {
    struct Entry {
        // Compared as an address and never dereferenced, since the image may be gone. The pixels
        // are reached through `alive`, which does not keep the image in memory.
        const Image* image;  // the last image this copy was handed to, while `alive`
        std::weak_ptr<const Object> alive;
        std::uint64_t digest;  // of the source's pixels
        int width, height;     // the source's, in pixels
        Point offset;
        Size size;
        Ref<Image> resampled;
        std::size_t bytes;
    };
    mutable std::mutex mutex;
    std::list<Entry> entries;  // most recently used first; few enough to search in a line
    std::size_t entryLimit = kDefaultEntries;
    std::size_t byteLimit = kDefaultBytes;
    // The sum of the entries' byte counts; whatever adds or removes an entry must adjust it under
    // the mutex.
    std::size_t bytes = 0;
    std::size_t hits = 0;
    std::size_t misses = 0;

    // Hands the image to `out` instead of releasing it, so that freeing its pixels can wait until
    // the caller has unlocked. The byte count is taken first because the iterator is invalid after
    // the erase.
    void erase(std::list<Entry>::iterator it, std::vector<Ref<Image>>& out) {
        bytes -= it->bytes;
        out.push_back(std::move(it->resampled));
        entries.erase(it);
    }

    // Evicts from the least recently used end until both limits hold. If a single entry is over
    // the byte limit, the list ends up empty.
    void trim(std::vector<Ref<Image>>& out) {
        while (!entries.empty() && (entries.size() > entryLimit || bytes > byteLimit))
            erase(std::prev(entries.end()), out);
    }
};

ImageResampleCache::ImageResampleCache() : state_(new State) {}

ImageResampleCache& ImageResampleCache::shared() {
    // Initialisation of a local static is thread-safe, and since the object is never deleted it
    // stays usable while other statics are being destroyed at exit.
    static ImageResampleCache* cache = new ImageResampleCache;  // lives to the end of the process
    return *cache;
}

Ref<Image> ImageResampleCache::resampled(const Image& image, const Rect& pixelRect) {
    Rect r = pixelRect.standardized();
    if (r.isNull() || !std::isfinite(r.minX()) || !std::isfinite(r.minY()) || !std::isfinite(r.width()) ||
        !std::isfinite(r.height()) || r.width() <= 0 || r.height() <= 0 || image.pixelWidth() == 0 ||
        image.pixelHeight() == 0)
        return nullptr;
    // Grows the rectangle to whole pixels. One from x = 10.25 with width 10.25 ends at 20.5, so
    // left is 10, right is 21, w is 11 and the offset is 0.25.
    const double left = std::floor(r.minX()), top = std::floor(r.minY());
    const double right = std::ceil(r.maxX()), bottom = std::ceil(r.maxY());
    // Checked while the values are doubles, so the casts to int below stay in range.
    if (right - left > Image::kMaxDimension || bottom - top > Image::kMaxDimension) return nullptr;
    const int w = static_cast<int>(right - left), h = static_cast<int>(bottom - top);
    const Point offset{r.minX() - left, r.minY() - top};
    std::weak_ptr<const Object> alive = image.weak_from_this();
    // An image not owned by a shared reference has no lifetime to watch, so a later image at the
    // same address could not be told from it.
    if (alive.expired()) return nullptr;
    const std::size_t bytes = static_cast<std::size_t>(w) * h * 4 + sizeof(Image);
    auto samePlace = [&](const State::Entry& e) { return near(e.offset, offset) && near(e.size, r.size); };
    // Declared before any lock in this function, so it is destroyed after the lock is released;
    // keep that order.
    std::vector<Ref<Image>> dropped;  // let go after the lock
    {
        std::lock_guard lock(state_->mutex);
        State& s = *state_;
        // Declined requests return before the digest is computed and count neither as hit nor as
        // miss.
        if (s.entryLimit == 0 || bytes > s.byteLimit) return nullptr;
        for (auto it = s.entries.begin(); it != s.entries.end(); ++it) {
            // A live image at this address is this one; a gone one's address may be reused.
            if (it->image == &image && samePlace(*it) && !it->alive.expired()) {
                ++s.hits;
                // Splicing relinks the node without moving the entry, so the iterator is still
                // valid on the next line.
                s.entries.splice(s.entries.begin(), s.entries, it);
                return it->resampled;
            }
        }
    }
    // Another image of the same pixels (decoded or cut again from the same source) shares the copy.
    const std::uint64_t digest = contentDigest(image);
    Ref<const Object> last;  // the entry's last image, let go after the lock
    {
        std::lock_guard lock(state_->mutex);
        State& s = *state_;
        for (auto it = s.entries.begin(); it != s.entries.end(); ++it) {
            if (it->digest != digest || it->width != image.pixelWidth() || it->height != image.pixelHeight() ||
                !samePlace(*it))
                continue;
            last = it->alive.lock();
            // While the entry's last image lives, a full comparison rules out two different
            // pictures with the same digest. Once it is gone, digest, dimensions and placement
            // decide.
            if (last && !static_cast<const Image&>(*last).samePixels(image)) continue;
            ++s.hits;
            // Ties the entry to the new image, so its next draw at this placement is found by
            // address without hashing.
            it->image = &image;
            it->alive = alive;
            s.entries.splice(s.entries.begin(), s.entries, it);
            return it->resampled;
        }
        ++s.misses;
    }
    // Drawn without the lock, so that other threads can use the cache meanwhile.
    Ref<Image> made = resample(image, offset, r.size, w, h);
    std::lock_guard lock(state_->mutex);
    State& s = *state_;
    // The limits may have changed during the drawing. If the cache now keeps nothing, the caller
    // still gets its copy.
    if (s.entryLimit == 0) return made;
    s.entries.push_front(State::Entry{&image, std::move(alive), digest, image.pixelWidth(), image.pixelHeight(),
                                      offset, r.size, made, bytes});
    s.bytes += bytes;
    // May evict even the entry just added if the byte limit was lowered in the meantime; `made`
    // holds its own reference, so the returned image is unaffected.
    s.trim(dropped);
    return made;
}

void ImageResampleCache::setLimits(std::size_t entries, std::size_t bytes) {
    // Declared before the lock so that evicted images are freed after it is released.
    std::vector<Ref<Image>> dropped;
    std::lock_guard lock(state_->mutex);
    state_->entryLimit = entries;
    state_->byteLimit = bytes;
    state_->trim(dropped);
}

std::size_t ImageResampleCache::entryLimit() const {
    std::lock_guard lock(state_->mutex);
    return state_->entryLimit;
}

std::size_t ImageResampleCache::byteLimit() const {
    std::lock_guard lock(state_->mutex);
    return state_->byteLimit;
}

std::size_t ImageResampleCache::count() const {
    std::lock_guard lock(state_->mutex);
    return state_->entries.size();
}

std::size_t ImageResampleCache::bytes() const {
    std::lock_guard lock(state_->mutex);
    return state_->bytes;
}

// Each getter locks separately, so values read one after another may come from different moments
// when other threads are drawing.
std::size_t ImageResampleCache::hits() const {
    std::lock_guard lock(state_->mutex);
    return state_->hits;
}

std::size_t ImageResampleCache::misses() const {
    std::lock_guard lock(state_->mutex);
    return state_->misses;
}

// Swapping the list out keeps the locked time short, and the entries are destroyed after
// unlocking. The limits stay as they were, and copies already handed out live on through their
// references.
void ImageResampleCache::removeAll() {
    std::list<State::Entry> dropped;
    std::lock_guard lock(state_->mutex);
    dropped.swap(state_->entries);
    state_->bytes = state_->hits = state_->misses = 0;
}

}  // namespace os
