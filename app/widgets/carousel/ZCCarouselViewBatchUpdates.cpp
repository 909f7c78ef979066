// Batch updates of the carousel and the animated deletion of single tiles.
#include <algorithm>
#include <climits>
#include <mutex>

#include "app/widgets/carousel/ZCCarouselView.h"
#include "os/base/Value.h"
#include "os/ui/Animation.h"
#include "os/ui/Layer.h"
#include "os/ui/ViewAnimation.h"

// Must come before the insert and delete counts are set, because it zeroes them. A second call
// before endUpdates discards what was recorded so far.
void ZCCarouselView::beginUpdatesAnimated(bool animated) {
    std::lock_guard guard(lock_);
    animateUpdates_ = animated;
    beganUpdate_ = true;
    insertCount_ = insertEndCount_ = deleteCount_ = 0;
}

// animateUpdates_ is left as it is, so it still tells how the last batch was started.
void ZCCarouselView::clearBatchState() {
    beganUpdate_ = false;
    insertCount_ = insertEndCount_ = deleteCount_ = 0;
}

// The data source must already hold the new content, since reindex asks it for the count and
// sizes. With no batch open or all counts at zero this returns early and leaves beganUpdate_
// unchanged.
void ZCCarouselView::endUpdates() {
    if (!beganUpdate_ || (insertCount_ == 0 && insertEndCount_ == 0 && deleteCount_ == 0)) return;
    reindex();
    updateSize();
    clearBatchState();
    setNeedsLayout();
}

// The data source must have dropped the item before this call, as reindex reads the new count from
// it. An index outside the visible run is ignored without any reindexing.
void ZCCarouselView::deleteTileAtIndex(unsigned index) {
    std::lock_guard guard(lock_);
    if (index > static_cast<unsigned>(INT_MAX) || !isIndexVisible(static_cast<int>(index))) return;
    // Taken before the change because the tile sliding in at the end gets this index. With tiles 3
    // to 6 visible and 10 items, deleting 4 leaves 9 items; old item 7 is now 6, and 6 < 9, so it
    // is fetched. If 6 had been the last item, nothing would be added.
    int lastVis = lastVisibleIndex();
    reindex();
    updateSize();
    int v = static_cast<int>(index) - firstVisibleIndex_;
    os::Ref<os::View> deleted = visibleTiles_[static_cast<std::size_t>(v)];
    // A tile still shrinking from an earlier deletion goes to its pool now.
    if (deletedTile_ && deletedTile_ != deleted) animationDidStopFinished(deletedTile_);
    deletedTile_ = deleted;
    if (lastVis < count_) {
        if (auto tile = carouselTileForIndex(static_cast<unsigned>(lastVis)); tile && !isVisible(tile.get())) {
            tile->setFrame(rectForTileAtIndex(lastVis));
            addSubview(tile);
            visibleTiles_.push_back(tile);
        }
    }
    // The deleted tile leaves the visible run at once but stays on screen until its animation ends.
    std::erase(visibleTiles_, deleted);

    const os::Ref<os::Layer>& layer = deleted->layer();
    layer->removeAllAnimations();
    // Changing the anchor point moves a layer, so the frame is saved and set again. A 100 by 50
    // tile at (200, 0) would otherwise jump to (250, 25). With the anchor at the corner it shrinks
    // towards its top left.
    os::Rect f = layer->frame();
    layer->setAnchorPoint({0, 0});
    layer->setFrame(f);
    double fromScale = layer->transform().m11;
    // The layer gets its final values at once and the animations play over them; otherwise the
    // tile would flash back to full size when they end. The start scale has to be read before
    // this.
    layer->setTransform(os::Transform3D::makeScale(0.01, 0.01, 1));
    layer->setOpacity(0);
    auto scale = os::BasicAnimation::animationWithKeyPath("transform.scale");
    scale->setDuration(0.3);
    scale->setFromValue(os::Value(fromScale));
    scale->setToValue(os::Value(0.01));
    // The handler holds the carousel weakly, so a running animation does not keep it alive, but
    // holds the tile strongly until it has stopped.
    std::weak_ptr<os::Object> weak = weak_from_this();
    scale->onStop = [weak, deleted](bool) {
        if (auto self = std::static_pointer_cast<ZCCarouselView>(weak.lock())) self->animationDidStopFinished(deleted);
    };
    auto fade = os::BasicAnimation::animationWithKeyPath("opacity");
    fade->setDuration(0.3);
    fade->setFromValue(os::Value(1.0));
    fade->setToValue(os::Value(0.0));
    layer->addAnimation(scale, "transform");
    layer->addAnimation(fade, "opacity");

    // Tiles before the deleted one keep their places, so the loop starts at its old position. k
    // staggers the followers: their delays are 0.10, 0.17, 0.24 and so on.
    int k = 0;
    for (std::size_t p = static_cast<std::size_t>(std::max(0, v)); p < visibleTiles_.size(); ++p, ++k) {
        os::Ref<os::View> tile = visibleTiles_[p];
        tile->layer()->setZPosition(static_cast<double>(p));
        auto entry = frameForTileAtVisibleIndex(static_cast<int>(p));
        if (!entry) continue;
        os::Rect target = entry->frame();
        os::ViewAnimation::animateWithDuration(0.3, static_cast<double>(0.1f + 0.07f * static_cast<float>(k)), 0,
                                               [&] { tile->setFrame(target); });
    }
    reindex();
}

void ZCCarouselView::animationDidStopFinished(const os::Ref<os::View>& tile) {
    if (!tile || tile != deletedTile_) return;
    deletedTile_.reset();
    const os::Ref<os::Layer>& layer = tile->layer();
    // Undoes the shrunken end state, or the tile would be invisible when handed out again.
    layer->setOpacity(1);
    layer->setTransform(os::Transform3D::identity());
    // A tile handed out again meanwhile belongs to the visible run; leave it there.
    if (!isVisible(tile.get())) queueResuableTile(tile);
}

// Style 1 sends the tiles to the bottom right corner of the drawing rectangle one after another;
// other styles move them down by their own height together.
void ZCCarouselView::animateDeletes(const std::vector<os::Ref<os::View>>& tiles) {
    os::Rect D = drawingRect();
    std::weak_ptr<os::Object> weak = weak_from_this();
    std::size_t n = tiles.size();
    for (std::size_t j = n; j-- > 0;) {
        os::Ref<os::View> tile = tiles[j];
        if (!tile) continue;
        // Earlier tiles lie above later ones: with 5 visible tiles, j = 0 gets 5 and j = 2 gets 3.
        tile->layer()->setZPosition(static_cast<double>(visibleTiles_.size()) - static_cast<double>(j));
        os::Rect f = tile->frame();
        bool isLast = j + 1 == n;
        // The tile is detached and its alpha restored even if the carousel is gone by then; only
        // the pooling and the batch state need the carousel.
        auto done = [weak, tile, isLast](bool) {
            tile->removeFromSuperview();
            tile->setAlpha(1);
            auto self = std::static_pointer_cast<ZCCarouselView>(weak.lock());
            if (!self) return;
            self->queueResuableTile(tile);
            if (isLast) self->clearBatchState();
        };
        if (style_ == 1)
            os::ViewAnimation::animateWithDuration(0.4, 0.1 * static_cast<double>(j), 0,
                                                   [&] { tile->setFrame(os::Rect(D.maxX(), D.maxY(), f.size.width, f.size.height)); }, done);
        else
            os::ViewAnimation::animateWithDuration(1.0, 0, 0,
                                                   [&] { tile->setFrame(os::Rect(f.origin.x, f.origin.y + f.size.height, f.size.width, f.size.height)); },
                                                   done);
    }
}
