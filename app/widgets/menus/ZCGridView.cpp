/*
 * Rebuilds a grid of tiles from its data source and turns taps on them into data indexes. A reload
 * drops the old tiles, fetches the new ones, then walks them once with a running x, y position
 * that depends on the style, and lastly resizes the grid to the height reached. Taps come back
 * through tileTapped, which relies on `tiles_` being in data order.
 */
#include "app/widgets/menus/ZCGridView.h"

#include <algorithm>
#include <cmath>

#include "app/widgets/menus/ZCGridViewDataSource.h"
#include "app/widgets/menus/ZCGridViewDelegate.h"
#include "os/ui/GestureRecognizer.h"

namespace {

// Sizes that cannot be laid out count as zero.
os::Size safeSize(os::Size s) {
    // NaN and infinity would otherwise spread through the running position into the frames of the
    // tiles that follow.
    if (!std::isfinite(s.width) || s.width < 0) s.width = 0;
    if (!std::isfinite(s.height) || s.height < 0) s.height = 0;
    return s;
}

}  // namespace

void ZCGridView::reloadAnimated(bool) {
    for (const auto& tile : tiles_) tile->removeFromSuperview();
    tiles_.clear();
    auto source = dataSource();
    unsigned n = source ? source->numberOfTilesInGridView(*this) : 0;
    // The tap handlers hold the grid weakly, because the grid holds the tiles that carry them.
    std::weak_ptr<os::Object> weak = weak_from_this();
    for (unsigned i = 0; i < n; ++i) {
        os::Ref<os::View> tile = source->gridViewTileForIndex(*this, i);
        // A missing tile keeps its place with an empty view, so positions stay data indexes.
        if (!tile) tile = os::make<os::View>();
        tile->addGestureRecognizer(os::make<os::TapGestureRecognizer>(
            [weak](const os::Ref<os::GestureRecognizer>& r) {
                if (auto self = std::static_pointer_cast<ZCGridView>(weak.lock())) self->tileTapped(r);
            },
            this));
        addSubview(tile);
        tiles_.push_back(tile);
    }
    desiredHeight_ = 0;
    if (!tiles_.empty()) {
        // Zero (or fewer) columns lay every tile in one column.
        long cols = std::max(1, columns_);
        // Rounds up: 7 tiles in 3 columns give (7 + 2) / 3 = 3 rows, so style 0 fills columns of
        // 3, 3 and 1.
        long rows = (static_cast<long>(n) + cols - 1) / cols;
        long c = 0, r = 0;
        double x = insets_.left + tileInsets_.left;
        double y = insets_.top + tileInsets_.top;
        for (unsigned i = 0; i < n; ++i) {
            os::Size s = safeSize(source->gridViewSizeForTileAtIndex(*this, i));
            os::Rect f(x, y, s.width, s.height);
            tiles_[i]->setFrame(f);
            if (style_ == 0) {
                if (r < rows - 1) {
                    ++r;
                    y = f.maxY() + tileInsets_.bottom + tileInsets_.top;
                } else {
                    ++c;
                    r = 0;
                    // Only the bottom tile of a column sets where the next column starts, so tiles
                    // in one column should share a width. The same holds for heights within a row
                    // in the other styles.
                    x = f.maxX() + tileInsets_.right + tileInsets_.left;
                    y = insets_.top + tileInsets_.top;
                }
            } else {
                if (c < cols - 1) {
                    ++c;
                    x = f.maxX() + tileInsets_.right + tileInsets_.left;
                } else {
                    ++r;
                    c = 0;
                    x = insets_.left + tileInsets_.left;
                    y = f.maxY() + tileInsets_.bottom + tileInsets_.top;
                }
            }
            // The maximum is needed because the last tile need not be the lowest: with style 0 the
            // last column can be shorter.
            desiredHeight_ = std::max(desiredHeight_, f.maxY() + tileInsets_.bottom + insets_.bottom);
        }
    }
    desiredHeight_ += insets_.bottom;
    os::Rect f = frame();
    setFrame(os::Rect(f.origin.x, f.origin.y, f.size.width, desiredHeight_));
}

void ZCGridView::tileTapped(const os::Ref<os::GestureRecognizer>& recognizer) {
    if (!recognizer) return;
    auto view = recognizer->view();
    auto it = std::find(tiles_.begin(), tiles_.end(), view);
    // A recogniser whose view is no longer among the current tiles is ignored.
    if (it == tiles_.end()) return;
    if (auto d = delegate()) d->gridViewDidSelectTileAtIndex(*this, static_cast<int>(it - tiles_.begin()));
}
