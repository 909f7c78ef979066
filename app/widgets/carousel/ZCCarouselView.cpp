/*
 * Shows a strip of tiles in a scroll view and recycles those that leave it. layoutSubviews drives
 * the work: it takes index_ from the offset, pools tiles outside the drawing rectangle by
 * identifier, and has fillWithTiles ask the data source for new ones at either end. visibleTiles_
 * is the ordered run of shown tiles and firstVisibleIndex_ the data index of its front, so the two
 * must change together. tileFrames_ holds the place of each index, which endless swiping shifts at
 * the ends. While a reload animates, animating_ holds back layout and taps.
 */
#include "app/widgets/carousel/ZCCarouselView.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "app/widgets/carousel/ZCCarouselTile.h"
#include "app/widgets/carousel/ZCCarouselViewDataSource.h"
#include "app/widgets/carousel/ZCCarouselViewDelegate.h"
#include "app/widgets/carousel/ZCCarouselViewTile.h"
#include "os/base/Exception.h"
#include "os/base/Log.h"
#include "os/ui/GestureRecognizer.h"
#include "os/ui/Nib.h"
#include "os/ui/ViewAnimation.h"

// Receives the scroll view's and the tap recogniser's calls for the carousel, which owns it.
class ZCCarouselView::Forwarder : public os::ScrollViewDelegate, public os::GestureRecognizerDelegate {
public:
    explicit Forwarder(ZCCarouselView* carousel) : carousel_(carousel) {}
    void scrollViewDidScroll(os::ScrollView&) override { carousel_->scrolled(); }
    void scrollViewWillBeginDragging(os::ScrollView&) override { carousel_->willBeginDragging(); }
    void scrollViewDidEndDragging(os::ScrollView&, bool decelerate) override { carousel_->didEndDragging(decelerate); }
    void scrollViewDidEndDecelerating(os::ScrollView&) override { carousel_->didEndDecelerating(); }
    void scrollViewDidEndScrollingAnimation(os::ScrollView&) override { carousel_->didEndScrollingAnimation(); }
    bool gestureRecognizerShouldRecognizeSimultaneouslyWith(os::GestureRecognizer& a, os::GestureRecognizer& b) override {
        const os::GestureRecognizer* tap = carousel_->tapRecognizer_.get();
        // Lets the tap work alongside the scroll view's own gestures; a pair without the tap is
        // refused.
        return &a == tap || &b == tap;
    }

private:
    // A plain pointer, since a strong one back to the owner would form a cycle that keeps both
    // alive.
    ZCCarouselView* carousel_;
};

ZCCarouselView::ZCCarouselView() { sharedInit(); }

ZCCarouselView::ZCCarouselView(const os::Rect& frame) : os::ScrollView(frame) { sharedInit(); }

ZCCarouselView::~ZCCarouselView() {
    // Tiles still shown have not passed through queueResuableTile, so their prepareForReuse call
    // is made here.
    for (const auto& tile : visibleTiles_)
        if (auto* t = dynamic_cast<ZCCarouselTile*>(tile.get())) t->prepareForReuse();
}

void ZCCarouselView::sharedInit() {
    forwarder_ = std::make_shared<Forwarder>(this);
    setDelegate(forwarder_);
    tileFrames_ = ZCTileFrames::tileFrames();
    setIndex(0);
    visibleTiles_.reserve(20);
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    enableTapGestureRecognizer();
}

void ZCCarouselView::setContentPadding(double p) {
    contentPadding_ = p;
    horizontalPadding_ = p;
    verticalPadding_ = p;
}

void ZCCarouselView::setInfiniteSwiping(bool on) {
    // Paging has to be on before endless swiping is; switching endless swiping off needs no such
    // condition.
    if (on && !isPagingEnabled())
        os::Exception::raise("IllegalArgumentException", "Infinite Swiping can be enabled ONLY on paging ZCCarouselView.");
    infiniteSwiping_ = on;
}

// ---- Tap recogniser ----

void ZCCarouselView::enableTapGestureRecognizer() {
    if (tapRecognizer_) return;
    tapRecognizer_ = os::make<os::TapGestureRecognizer>(
        [this](const os::Ref<os::GestureRecognizer>& r) { tileTapped(r); }, this);
    tapRecognizer_->setDelegate(forwarder_);
    // Touches go on reaching controls inside a tile even when the tap is recognised.
    tapRecognizer_->setCancelsTouchesInView(false);
    // During construction the recogniser waits until the carousel joins a tree.
    if (!weak_from_this().expired()) addGestureRecognizer(tapRecognizer_);
}

void ZCCarouselView::didMoveToSuperview() {
    os::ScrollView::didMoveToSuperview();
    // Attaches the recogniser made during construction. The view() test keeps a later move from
    // attaching it a second time.
    if (tapRecognizer_ && !tapRecognizer_->view()) addGestureRecognizer(tapRecognizer_);
}

void ZCCarouselView::disableTapGestureRecognizer() {
    if (!tapRecognizer_) return;
    removeGestureRecognizer(tapRecognizer_);
    tapRecognizer_.reset();
}

void ZCCarouselView::setTapGestureDisabled(bool disabled) {
    if (disabled)
        disableTapGestureRecognizer();
    else
        enableTapGestureRecognizer();
}

void ZCCarouselView::tileTapped(const os::Ref<os::GestureRecognizer>& recognizer) {
    if (animating_ || !recognizer) return;
    auto self = std::static_pointer_cast<os::View>(shared_from_this());
    os::Point location = recognizer->locationInView(self);
    os::Ref<os::View> tapped;
    for (const auto& tile : visibleTiles_)
        if (tile->frame().contains(location)) {
            tapped = tile;
            break;
        }
    if (!tapped) return;
    if (auto* t = dynamic_cast<ZCCarouselTile*>(tapped.get());
        t && t->ignoreTapAtLocation(tapped->convertPointFromView(location, self)))
        return;
    tapLocation_ = location;
    auto entry = tileFrames_->frameForView(*tapped);
    unsigned index = entry ? static_cast<unsigned>(std::max(0, entry->index())) : 0;
    // Highlighting comes first, so the delegate already finds the new highlight in place.
    highlightTileAtIndex(index);
    if (auto d = carouselDelegate()) d->carouselDidSelectIndex(*this, index);
}

// ---- Reuse ----

void ZCCarouselView::registerNibForIdentifier(std::optional<std::string> nibName, std::optional<std::string> identifier) {
    // A missing identifier shares the empty key, here as in the pools. A missing nib name
    // withdraws the registration.
    std::string key = identifier.value_or("");
    if (nibName)
        nibsByTileIdentifier_[key] = *nibName;
    else
        nibsByTileIdentifier_.erase(key);
}

std::size_t ZCCarouselView::pooledTileCount(const std::string& identifier) const {
    auto it = availableTilesByIdentifier_.find(identifier);
    return it == availableTilesByIdentifier_.end() ? 0 : it->second.size();
}

os::Ref<os::View> ZCCarouselView::dequeueReuseableTileWithIdentifier(std::optional<std::string> identifier) {
    bool poolsEmpty = std::all_of(availableTilesByIdentifier_.begin(), availableTilesByIdentifier_.end(),
                                  [](const auto& pool) { return pool.second.empty(); });
    if (poolsEmpty && nibsByTileIdentifier_.empty()) return nullptr;
    std::string key = identifier.value_or("");
    // A pooled tile is preferred to a new one, the most recently queued first; the nib is loaded
    // only when the pool for this key has nothing.
    if (auto it = availableTilesByIdentifier_.find(key); it != availableTilesByIdentifier_.end() && !it->second.empty()) {
        os::Ref<os::View> tile = it->second.back();
        it->second.pop_back();
        return tile;
    }
    auto nibName = nibsByTileIdentifier_.find(key);
    if (nibName == nibsByTileIdentifier_.end()) return nullptr;
    auto nib = os::Nib::nibWithName(nibName->second);
    if (!nib) return nullptr;
    // The nib is to fill nibTile_ through its owner. Clearing it first keeps a nib that sets
    // nothing from handing out the tile of an earlier load.
    nibTile_.reset();
    nib->instantiateWithOwner(shared_from_this());
    os::Ref<os::View> tile = nibTile_;
    // The tile carries its identifier from here on, which is how queueResuableTile finds the pool
    // to put it back in.
    if (auto* t = dynamic_cast<ZCCarouselTile*>(tile.get())) t->setIdentifier(identifier);
    return tile;
}

// Callers pass a reference held outside visibleTiles_, because the erase below would shift the
// element they refer to. The tile need not be in the run: reloads queue tiles after the run has
// been emptied.
void ZCCarouselView::queueResuableTile(const os::Ref<os::View>& tile) {
    if (!tile) return;
    std::string key;
    if (auto* t = dynamic_cast<ZCCarouselTile*>(tile.get())) {
        t->prepareForReuse();
        key = t->identifier().value_or("");
    }
    auto& pool = availableTilesByIdentifier_[key];
    if (pool.capacity() == 0) pool.reserve(20);
    // A tile pooled twice could be handed out for two indexes at once.
    if (std::find(pool.begin(), pool.end(), tile) == pool.end()) pool.push_back(tile);
    std::erase(visibleTiles_, tile);
    tile->removeFromSuperview();
}

bool ZCCarouselView::isVisible(const os::View* tile) const {
    return std::any_of(visibleTiles_.begin(), visibleTiles_.end(), [&](const auto& v) { return v.get() == tile; });
}

// ---- Position and queries ----

void ZCCarouselView::setIndexAnimated(unsigned index, bool animated) {
    // Capped first, so that a large unsigned index cannot turn negative in the conversion.
    index_ = static_cast<int>(std::min<unsigned>(index, INT_MAX));
    auto entry = tileFrames_->frameWithIndex(index_);
    if (!entry) return;
    // Takes back any shift endless swiping left on this entry before its frame is used as the
    // target.
    entry->reset();
    scrollRectToVisible(entry->frame(), animated);
    setPageQuietly(index_);
}

void ZCCarouselView::scrollCarouselToTileAtIndexAnimated(int index, bool animated) {
    os::Rect r = rectForTileAtIndex(index);
    // Tiles near the end cannot reach the left edge, so they are merely scrolled into sight. With
    // content 2000 wide and a view 400 wide the limit is 1610: a tile at 1500 goes to the left
    // edge, one at 1700 is just made visible.
    if (r.origin.x < contentSize().width - (bounds().size.width - 10))
        setContentOffsetAnimated({r.origin.x, 0}, animated);
    else
        scrollRectToVisible(r, animated);
}

void ZCCarouselView::updatePosition() {
    // With highlighting on, a highlighted index within the count is kept in view in preference to
    // index_.
    int target = highlightSelection_ && highlightedIndex_ < count_ ? highlightedIndex_ : index_;
    scrollRectToVisible(rectForTileAtIndex(target), false);
}

os::Rect ZCCarouselView::drawingRect() const {
    os::Point o = contentOffset();
    os::Size f = frame().size;
    const os::EdgeInsets& i = tileDrawInset_;
    // Works in content coordinates. Negative insets widen the area and so keep tiles beyond the
    // edges: offset 300, width 400 and insets of -50 on both sides span 250 to 750.
    return os::Rect(o.x + i.left, o.y + i.top, f.width - i.left - i.right, f.height - i.top - i.bottom);
}

std::vector<int> ZCCarouselView::visibleIndexes() const {
    std::vector<int> out;
    out.reserve(visibleTiles_.size());
    for (std::size_t i = 0; i < visibleTiles_.size(); ++i) {
        int v = firstVisibleIndex_ + static_cast<int>(i);
        // An endless run goes on at 0 after the last index: a front of 4, three tiles and a count
        // of 5 give 4, 0, 1.
        if (infiniteSwiping_ && v > count_ - 1) v -= count_;
        out.push_back(v);
    }
    return out;
}

os::Ref<os::View> ZCCarouselView::visibleTileWithIndex(int index) const {
    auto indexes = visibleIndexes();
    for (std::size_t i = 0; i < indexes.size(); ++i)
        if (indexes[i] == index) return visibleTiles_[i];
    return nullptr;
}

bool ZCCarouselView::isIndexVisible(int index) const {
    return firstVisibleIndex_ <= index && index < firstVisibleIndex_ + static_cast<int>(visibleTiles_.size());
}

os::Ref<ZCTileFrame> ZCCarouselView::frameForTileAtVisibleIndex(int index) const {
    return tileFrames_->frameWithIndex(firstVisibleIndex_ + index);
}

os::Size ZCCarouselView::tileSize() const { return visibleTiles_.empty() ? os::Size{} : visibleTiles_.front()->bounds().size; }

// Looks up the last accepted tap among the tiles shown now, and gives the zero point when none of
// them covers it.
os::Point ZCCarouselView::tapLocationInSelectedTile() const {
    auto self = std::static_pointer_cast<const os::View>(shared_from_this());
    for (const auto& tile : visibleTiles_)
        if (tile->frame().contains(tapLocation_))
            return tile->convertPointFromView(tapLocation_, std::const_pointer_cast<os::View>(self));
    return {};
}

// Switches the highlight on for one tile and off for the rest. The index is kept even when its
// tile is not shown, so that layoutSubviews can highlight it once it scrolls in.
void ZCCarouselView::highlightTileAtIndex(unsigned index) {
    if (!highlightSelection_) return;
    for (const auto& tile : visibleTiles_)
        if (auto* t = dynamic_cast<ZCCarouselViewTile*>(tile.get())) t->highlightTile(t->tileIndex() == index);
    highlightedIndex_ = static_cast<int>(std::min<unsigned>(index, INT_MAX));
}

bool ZCCarouselView::pointInside(os::Point p, const os::Event* event) const {
    if (clipsToBounds()) return os::ScrollView::pointInside(p, event);
    // Without clipping, tiles can show beyond the bounds, so touches count over the same inset
    // area that tiles are drawn for.
    return bounds().insetBy(tileDrawInset_).contains(p);
}

os::Ref<os::View> ZCCarouselView::carouselTileForIndex(unsigned index) {
    auto source = carouselDataSource();
    if (!source) return nullptr;
    os::Ref<os::View> tile = source->carouselTileForIndex(*this, index);
    // A recycled tile may still carry its former index, which highlightTileAtIndex would then
    // compare against.
    if (auto* t = dynamic_cast<ZCCarouselViewTile*>(tile.get())) t->setTileIndex(index);
    return tile;
}

// ---- Filling and the layout pass ----

void ZCCarouselView::fillWithTiles() {
    // One tile a step, for as long as a neighbour of the visible run meets the drawing rectangle.
    for (;;) {
        // Each pass tries the neighbour before the run, then the one after it, or index_ when
        // nothing is shown. It either adds one tile or returns, so the loop cannot turn without
        // progress.
        os::Rect D = drawingRect();
        int candidate = -1;
        bool front = false;
        os::Rect rect;
        if (!visibleTiles_.empty()) {
            const auto& first = visibleTiles_.front();
            auto firstEntry = tileFrames_->frameForView(*first);
            int firstIdx = firstEntry ? firstEntry->index() : 0;
            os::Rect ff = first->frame();
            // The y comparison serves vertical strips, style_ 1. Endless swiping lets index 0 have
            // a neighbour before it, the last index.
            if ((firstIdx > 0 || infiniteSwiping_) && (D.minX() < ff.minX() || (style_ == 1 && D.minY() < ff.minY()))) {
                int c = firstIdx - 1;
                if (infiniteSwiping_ && firstIdx == 0 && count_ > 1) c = count_ - 1;
                if (count_ >= 2) {
                    // The last tile, when due before index 0, is moved ahead of the strip; index
                    // 0, when reached backwards from 1, returns to its own place. This must happen
                    // before the rectangle is read below.
                    if (c == 0) tileFrames_->resetFirstFrame();
                    if (c == count_ - 1) tileFrames_->warpLastFrame();
                }
                os::Rect r = rectForTileAtIndex(c);
                if (c >= 0 && r.intersects(D)) {
                    candidate = c;
                    rect = r;
                    front = true;
                }
            }
            if (candidate < 0) {
                const auto& last = visibleTiles_.back();
                auto lastEntry = tileFrames_->frameForView(*last);
                int lastIdx = lastEntry ? lastEntry->index() : 0;
                os::Rect lf = last->frame();
                // Endless swiping raises the limit by one so that the last index still has a
                // successor: with a count of 5, index 4 passes and its neighbour becomes 0.
                if (lastIdx < count_ - 1 + (infiniteSwiping_ ? 1 : 0) &&
                    (lf.maxX() < D.maxX() || (style_ == 1 && D.maxY() > lf.maxY()))) {
                    int c = lastIdx + 1;
                    if (infiniteSwiping_ && lastIdx == count_ - 1 && count_ > 1) c = 0;
                    if (count_ >= 2) {
                        // The mirror of the front case: index 0 is moved past the end to follow
                        // the last tile, and the last tile, when reached from the one before it,
                        // takes its own place.
                        if (c == 0) tileFrames_->warpFirstFrame();
                        if (c == count_ - 1) tileFrames_->resetLastFrame();
                    }
                    os::Rect r = rectForTileAtIndex(c);
                    if (c < count_ && r.intersects(D)) {
                        candidate = c;
                        rect = r;
                    }
                }
            }
            // A data index shows once: a strip narrower than the drawing rectangle stops here.
            if (candidate >= 0) {
                auto shown = visibleIndexes();
                if (std::find(shown.begin(), shown.end(), candidate) != shown.end()) candidate = -1;
            }
        } else if (index_ < count_ && (contentSize().width != 0 || contentSize().height != 0)) {
            // An empty run is seeded with index_, and counting it as a front insertion sets
            // firstVisibleIndex_. Later passes grow the run from there.
            candidate = index_;
            rect = rectForTileAtIndex(index_);
            front = true;
        }
        // A tile without area would not extend the run, so it ends the filling just as a missing
        // candidate does.
        if (candidate < 0 || rect.isEmpty() || rect.size.width <= 0 || rect.size.height <= 0) return;
        os::Ref<os::View> tile = carouselTileForIndex(static_cast<unsigned>(candidate));
        // The data source may return a view that is already in the run; adding it again would list
        // it under two indexes.
        if (!tile || isVisible(tile.get())) return;
        tile->setFrame(rect);
        if (front) {
            // Only a front insertion changes the index the run starts at. Subviews are inserted on
            // the same side, which keeps the tiles' sibling order in step with the run.
            firstVisibleIndex_ = candidate;
            insertSubviewAtIndex(tile, 0);
            visibleTiles_.insert(visibleTiles_.begin(), tile);
        } else {
            addSubview(tile);
            visibleTiles_.push_back(tile);
        }
    }
}

void ZCCarouselView::resizeOnLayout() {
    os::Size size = frame().size;
    if (size == lastSize_) return;
    // The strip is measured again only when the height changes; a change of width alone is just
    // recorded.
    if (size.height != lastSize_.height) {
        bool first = lastSize_ == os::Size{};
        // Has to be read before reindex and updateSize alter the content size, as it is what
        // restores the relative position. The first layout has no position to keep and goes to an
        // index instead.
        double p = percentOffset();
        reindex();
        updateSize();
        if (first)
            updatePosition();
        else
            setContentOffset(offsetForPercent(p));
        auto indexes = visibleIndexes();
        auto source = carouselDataSource();
        for (std::size_t c = 0; c < visibleTiles_.size() && c < indexes.size(); ++c) {
            os::Ref<os::View> tile = visibleTiles_[c];
            os::Rect r = rectForTileAtIndex(indexes[c]);
            tile->setFrame(r);
            if (!source) continue;
            // The source may update the tile in place and return it, or return null, to keep it;
            // any other view takes over its slot.
            os::Ref<os::View> replacement = source->carouselUpdateTileForIndex(*this, tile, static_cast<unsigned>(std::max(0, indexes[c])));
            if (!replacement || replacement == tile) continue;
            const auto& subs = subviews();
            // The place among the siblings is noted before the old tile leaves, so the replacement
            // goes in at the same depth.
            long position = static_cast<long>(std::find(subs.begin(), subs.end(), tile) - subs.begin());
            tile->removeFromSuperview();
            // The slot is overwritten before the old tile is queued. The erase in
            // queueResuableTile then finds nothing to remove, and the run keeps its length and
            // order.
            visibleTiles_[c] = replacement;
            queueResuableTile(tile);
            replacement->setFrame(r);
            insertSubviewAtIndex(replacement, position);
        }
    }
    lastSize_ = size;
}

void ZCCarouselView::layoutSubviews() {
    os::ScrollView::layoutSubviews();
    // Animated tiles are outside their usual frames, and a layout pass would pool them midway.
    if (animating_) return;
    // warpIfNeeded has just put a tile and the offset in place, so one pass is skipped and the
    // flag is used up.
    if (didWarp_) {
        didWarp_ = false;
        return;
    }
    resizeOnLayout();
    os::Point o = contentOffset();
    os::EdgeInsets insets = contentInset();
    // The inset is added only across the strip's direction. A horizontal strip resting at y -64
    // under a top inset of 64 is thus looked up at y 0.
    index_ = indexForPoint({o.x + (style_ == 1 ? insets.left : 0), o.y + (style_ == 0 ? insets.top : 0)});
    os::Rect D = drawingRect();
    // Walks a copy, because queueResuableTile erases from visibleTiles_.
    for (const auto& tile : std::vector<os::Ref<os::View>>(visibleTiles_)) {
        if (tile->frame().intersects(D)) continue;
        // Losing the front tile moves the start of the run on by one, and in an endless strip from
        // the last index to 0. Losing a tile at the back leaves it alone.
        if (!visibleTiles_.empty() && tile == visibleTiles_.front()) {
            ++firstVisibleIndex_;
            if (infiniteSwiping_ && firstVisibleIndex_ >= count_) firstVisibleIndex_ = 0;
        }
        queueResuableTile(tile);
    }
    fillWithTiles();
    // Tiles added in this pass may be recycled ones with a stale highlight, so it is applied
    // again.
    highlightTileAtIndex(static_cast<unsigned>(std::max(0, highlightedIndex_)));
}

// ---- Paging and endless swiping ----

void ZCCarouselView::updatePage() {
    if (!isPagingEnabled()) return;
    double x = contentOffset().x;
    double w = bounds().size.width;
    int p = 0;
    if (x >= 1 && w > 0) {
        double q = std::trunc(x / w);
        // Converting a non-finite or too large value to int is undefined, so the first becomes
        // page 0 and the second is clamped.
        p = std::isfinite(q) ? static_cast<int>(std::clamp(q, 0.0, static_cast<double>(INT_MAX))) : 0;
    }
    // In an endless strip, resting before the first tile's own place means the last page, and
    // beyond the last tile's place the first page. Between them the quotient runs one ahead of the
    // index: at width 320, offset 640 gives 2 and so page 1.
    if (infiniteSwiping_ && count_ > 1) {
        auto first = tileFrames_->frameWithIndex(0);
        auto last = tileFrames_->lastFrame();
        if (first && x < first->savedOrigin().x)
            p = count_ - 1;
        else if (last && x > last->savedOrigin().x)
            p = 0;
        else
            p = p - 1;
    }
    // An empty strip yields -1 here, which the delegate calls below turn into 0.
    p = std::min(p, count_ - 1);
    if (p == page_) return;
    auto d = carouselDelegate();
    // The first call carries the page being left, the second the page arrived at, with page_
    // changed between them.
    if (d) d->carouselWillChangePage(*this, static_cast<unsigned>(std::max(0, page_)));
    page_ = p;
    if (d) d->carouselDidChangePage(*this, static_cast<unsigned>(std::max(0, p)));
}

// Jumps from a shifted end tile to the same index's own place at the other end of the strip.
// Resting before the first saved origin leads to the last entry, resting past the last one leads
// to the first. Returns false, with nothing moved, when the offset lies between the two or there
// are no frames.
bool ZCCarouselView::warpIfNeeded() {
    auto first = tileFrames_->frameWithIndex(0);
    auto last = tileFrames_->lastFrame();
    if (!first || !last) return false;
    double x = contentOffset().x;
    os::Ref<ZCTileFrame> entry;
    if (x < first->savedOrigin().x) {
        entry = last;
        tileFrames_->resetLastFrame();
    } else if (x > last->savedOrigin().x) {
        entry = first;
        tileFrames_->resetFirstFrame();
    } else {
        return false;
    }
    // Finds the entry's tile by its distance from the front of the run. If it is there it moves
    // along with the offset, and layoutSubviews skips a pass; otherwise the ordinary pass fills
    // the new position.
    int v = entry->index() - firstVisibleIndex_;
    didWarp_ = v >= 0 && v < static_cast<int>(visibleTiles_.size());
    if (didWarp_) {
        const auto& tile = visibleTiles_[static_cast<std::size_t>(v)];
        os::Rect f = tile->frame();
        tile->setFrame(os::Rect(entry->savedOrigin(), f.size));
    }
    os::Point target = entry->savedOrigin();
    setContentOffset(target);
    return true;
}

// ---- Scroll events ----

void ZCCarouselView::scrolled() {
    if (auto d = carouselDelegate()) d->carouselIsScrolling(*this);
}

void ZCCarouselView::willBeginDragging() {
    // carouselDidScroll marks the start of a drag; the continuous movement is reported through
    // carouselIsScrolling.
    if (auto d = carouselDelegate()) d->carouselDidScroll(*this);
}

void ZCCarouselView::didEndDragging(bool decelerate) {
    // With deceleration to follow, didEndDecelerating reports the end, so the delegate hears of it
    // once.
    if (decelerate) return;
    if (auto d = carouselDelegate()) d->carouselDidEndScrolling(*this);
}

void ZCCarouselView::didEndDecelerating() {
    if (isPagingEnabled()) {
        // The warp comes first so that the page is worked out from the final offset.
        warpIfNeeded();
        updatePage();
    }
    if (auto d = carouselDelegate()) d->carouselDidEndScrolling(*this);
}

void ZCCarouselView::didEndScrollingAnimation() {
    if (isPagingEnabled()) updatePage();
    if (auto d = carouselDelegate()) d->carouselDidEndScrolling(*this);
}

// ---- Reloads ----

double ZCCarouselView::delayForAnimationStyleOffset(int animation, unsigned offset) {
    // Staggers the tiles: the one at offset 2 starts after about 0.3 seconds in animation 2 and
    // about 0.1 in the others.
    return static_cast<double>((animation == 2 ? 0.15f : 0.05f) * static_cast<float>(offset));
}

double ZCCarouselView::durationForAnimationStyle(int animation) { return animation == 1 ? 0.15 : 0.2; }

void ZCCarouselView::refresh() {
    reload();
    setNeedsLayout();
}

// Sends the shown tiles away and rebuilds the strip at an index. Animation 0, or an empty run,
// pools the old tiles at once; 1 fades them out; other values slide them past the lower right
// corner. animating_ is set here and released by fillWithAnimationDelayCompletion, for animated
// tiles only when the last one ends.
void ZCCarouselView::reloadWithAnimationIndexCompletion(int animation, int index, Completion completion) {
    animating_ = true;
    std::vector<os::Ref<os::View>> old = visibleTiles_;
    if (animation != 0 && !old.empty()) {
        // The old views stay on screen until their animations end, but leave the run now so that
        // filling starts afresh at the requested index.
        visibleTiles_.clear();
        std::size_t n = old.size();
        // One stagger step per old tile: four fading tiles give about 0.2 seconds, so the new ones
        // start a step after the last old one has begun to leave.
        double total = delayForAnimationStyleOffset(animation, static_cast<unsigned>(n));
        os::Point o = contentOffset();
        os::Size b = bounds().size;
        os::Point away{o.x + b.width + tileDrawInset_.right, o.y + b.height + tileDrawInset_.bottom};
        // The blocks hold the carousel weakly, so a running animation does not keep it alive; each
        // tile is held strongly until its own block has run.
        std::weak_ptr<os::Object> weak = weak_from_this();
        for (std::size_t j = n; j-- > 0;) {
            os::Ref<os::View> tile = old[j];
            // Animation 2 sends the last tile off first, the others begin with the first.
            unsigned offset = static_cast<unsigned>(animation == 2 ? n - 1 - j : j);
            os::ViewAnimation::animateWithDuration(
                durationForAnimationStyle(animation), delayForAnimationStyleOffset(animation, offset), 0,
                [&] {
                    if (animation == 1)
                        tile->setAlpha(0);
                    else
                        tile->setFrame(os::Rect(away, tile->frame().size));
                },
                [weak, tile](bool) {
                    // Finished or interrupted, the tile goes back to its pool whole.
                    auto self = std::static_pointer_cast<ZCCarouselView>(weak.lock());
                    tile->setAlpha(1);
                    if (self) self->queueResuableTile(tile);
                });
        }
        reloadInsertWithAnimationDelayIndexCompletion(animation, total, index, std::move(completion));
        return;
    }
    for (const auto& tile : old) queueResuableTile(tile);
    reloadInsertWithAnimationDelayIndexCompletion(animation, 0, index, std::move(completion));
}

void ZCCarouselView::reloadInsertWithAnimationDelayIndexCompletion(int animation, double delay, int index, Completion completion) {
    // Frames and content size must match the new data before the index is limited and its
    // rectangle looked up.
    reindex();
    updateSize();
    // An index too far along falls back to the last scrollable one, and a negative result to 0.
    index_ = index == 0 ? 0 : std::min(index, lastScrollableIndex());
    if (index_ < 0) index_ = 0;
    os::EdgeInsets insets = contentInset();
    if (index_ == 0) {
        setContentOffset({-insets.left, -insets.top});
    } else {
        os::Rect r = rectForTileAtIndex(index_);
        // Along the strip the tile's origin becomes the offset; across it the strip rests at its
        // inset, as it does for index 0.
        setContentOffset(style_ == 0 ? os::Point{r.origin.x, -insets.top} : os::Point{-insets.left, r.origin.y});
    }
    setPageQuietly(index_);
    fillWithAnimationDelayCompletion(animation, delay, std::move(completion));
}

void ZCCarouselView::fillWithAnimationDelayCompletion(int animation, double delay, Completion completion) {
    if (animation == 0) {
        fillWithTiles();
        animating_ = false;
        if (completion) completion();
        return;
    }
    // Filling can extend a run that already has tiles, so the earlier ones are noted and only the
    // additions are animated.
    std::vector<os::Ref<os::View>> before = visibleTiles_;
    fillWithTiles();
    std::vector<os::Ref<os::View>> added;
    for (const auto& tile : visibleTiles_)
        if (std::find(before.begin(), before.end(), tile) == before.end()) added.push_back(tile);
    // With nothing to animate, no end block would release the carousel or report completion, so
    // both are done here.
    if (added.empty()) {
        animating_ = false;
        if (completion) completion();
        return;
    }
    std::weak_ptr<os::Object> weak = weak_from_this();
    // The end blocks share one completion. The last tile's block calls it even if the carousel is
    // gone by then.
    auto done = std::make_shared<Completion>(std::move(completion));
    for (std::size_t k = 0; k < added.size(); ++k) {
        os::Ref<os::View> tile = added[k];
        os::Rect final = tile->frame();
        if (animation == 1)
            tile->setAlpha(0);
        else
            tile->setFrame(os::Rect(-final.size.width, -final.size.height, final.size.width, final.size.height));
        // Durations are equal and delays grow with k, so the last tile's end stands for the end of
        // them all.
        bool isLast = k + 1 == added.size();
        os::ViewAnimation::animateWithDuration(
            durationForAnimationStyle(animation), delayForAnimationStyleOffset(animation, static_cast<unsigned>(k)) + delay, 0,
            [&] {
                if (animation == 1)
                    tile->setAlpha(1);
                else
                    tile->setFrame(final);
            },
            [weak, isLast, done](bool) {
                // An interrupted animation counts as ended, so the carousel never stays locked.
                if (!isLast) return;
                if (auto self = std::static_pointer_cast<ZCCarouselView>(weak.lock())) self->animating_ = false;
                if (*done) (*done)();
            });
    }
}
