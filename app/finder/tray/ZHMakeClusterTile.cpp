/*
 * Draws a group of facets as a grid filled column by column, three to a column, and turns a tap
 * into the facet under it. A redraw throws away the old tiles and builds new ones from the current
 * lists, noting each frame in rects_. One recognizer on the whole view serves the taps, which are
 * matched against those frames rather than against the child views.
 */
#include "app/finder/tray/ZHMakeClusterTile.h"

#include <cctype>

#include "app/finder/tray/ZHBaseFacetTile.h"
#include "os/device/ImageRegistry.h"
#include "os/ui/GestureRecognizer.h"
#include "os/ui/ImageView.h"
#include "os/ui/Nib.h"

ZHMakeClusterTile::ZHMakeClusterTile(const os::Rect& frame) : ZCCarouselViewTile(frame) {}

// Counts started columns of three: 3 facets give one column and 175, 4 give two and 310. An empty
// group keeps the width of one column.
double ZHMakeClusterTile::widthForCount(int count) {
    if (count <= 0) return 175;
    int columns = (count - 1) / 3 + 1;
    return columns * 135.0 + 40;
}

// Index 4 is column 1, row 1, which gives x = 135 + 10 + 12.5 = 157.5 and y = 77 + 10 + 2 = 89.
os::Rect ZHMakeClusterTile::frameForIndex(int i) {
    int c = i / 3, r = i % 3;
    return os::Rect(135.0 * c + 5.0 * (c + 1) + 12.5, 77.0 * r + 5.0 * (r + 1) + 2, 135, 77);
}

std::optional<std::string> ZHMakeClusterTile::letter() const {
    if (facets_.empty() || !facets_.front() || facets_.front()->name().empty()) return std::nullopt;
    return facets_.front()->name().substr(0, 1);
}

void ZHMakeClusterTile::redraw() {
    // The recognizer is added once, on the first redraw and not in the constructor, where
    // weak_from_this() would still be empty.
    if (!installed_) {
        installed_ = true;
        std::weak_ptr<os::Object> weak = weak_from_this();
        addGestureRecognizer(os::make<os::TapGestureRecognizer>(
            [weak](const os::Ref<os::GestureRecognizer>& r) {
                if (auto tile = std::static_pointer_cast<ZHMakeClusterTile>(weak.lock())) tile->tapped(r);
            },
            this));
    }
    auto old = subviews();
    for (const auto& view : old)
        if (std::dynamic_pointer_cast<ZHClusterTile>(view) || view->tag() == kSeparatorTag) view->removeFromSuperview();
    rects_.clear();
    auto nib = os::Nib::nibWithName(ZHClusterTile::kNibName);
    for (std::size_t i = 0; i < facets_.size(); ++i) {
        auto frame = frameForIndex(static_cast<int>(i));
        // Stored before a facet can be skipped, so that rects_[i] keeps matching facets_[i] in
        // tapped().
        rects_.push_back(frame);
        auto tile = nib ? nib->instantiateFirst<ZHClusterTile>(shared_from_this()) : nullptr;
        if (!tile || !facets_[i]) continue;
        tile->configureWithFacetAvailableFacetsSelectedFacets(*facets_[i], available_, selected_);
        tile->setFrame(frame);
        // Lets touches through to this view's recognizer.
        tile->setUserInteractionEnabled(false);
        addSubview(tile);
    }
    if (!hidesSeparator_) {
        auto separator = os::make<os::ImageView>(os::ImageRegistry::imageNamed("facet_vertical_divider.png"));
        separator->setContentMode(os::ContentMode::ScaleToFill);
        separator->setFrame(os::Rect(-2.5, 5, 2, 240));
        separator->setTag(kSeparatorTag);
        addSubview(separator);
    }
}

void ZHMakeClusterTile::tapped(const os::Ref<os::GestureRecognizer>& recognizer) {
    auto d = delegate();
    if (!d || rects_.empty() || !recognizer) return;
    auto point = recognizer->locationInView(std::static_pointer_cast<os::View>(shared_from_this()));
    for (std::size_t i = 0; i < rects_.size() && i < facets_.size(); ++i)
        if (rects_[i].contains(point)) {
            d->makeClusterTileTappedFacet(*this, facets_[i]);
            return;
        }
}
