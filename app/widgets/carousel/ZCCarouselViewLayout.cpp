// The carousel's tile geometry: rectangles, content size, header and footer, and the geometric
// questions the scrolling code asks.
#include <algorithm>
#include <climits>
#include <cmath>

#include "app/widgets/carousel/ZCCarouselView.h"
#include "app/widgets/carousel/ZCCarouselViewDataSource.h"

namespace {

// Sizes that are finite one by one can still add up to infinity in the content size, so
// lastScrollableIndex tests the finished rectangle before comparing tiles with it.
bool finiteRect(const os::Rect& r) {
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
           std::isfinite(r.size.height);
}

}  // namespace

// The cap keeps the later cast to int from turning a huge count negative. The const_cast is there
// because the source's interface takes a non-const carousel.
unsigned ZCCarouselView::dataSourceCount() const {
    auto source = carouselDataSource();
    if (!source) return 0;
    unsigned n = source->numberOfTilesInCarousel(const_cast<ZCCarouselView&>(*this));
    return std::min<unsigned>(n, INT_MAX);
}

// Without a data source the size is zero by zero. The source is asked anew on each call, so its
// answers must stay the same during a pass.
os::Size ZCCarouselView::sizeForTile(unsigned index) const {
    auto source = carouselDataSource();
    if (!source) return {};
    os::Size s = source->carouselSizeForTileAtIndex(const_cast<ZCCarouselView&>(*this), index);
    // Sizes that cannot be laid out count as zero, which ends any fill at that tile.
    if (!std::isfinite(s.width) || s.width < 0) s.width = 0;
    if (!std::isfinite(s.height) || s.height < 0) s.height = 0;
    return s;
}

// Walks the tiles once with a running x and y. In style 0, a 20-wide header, a gap of 10 and 100
// by 50 tiles in a frame 80 high put tile 0 at (20, 15) and tile 1 at (130, 15).
void ZCCarouselView::reindex() {
    count_ = static_cast<int>(dataSourceCount());
    tileFrames_->clear();
    os::Size header = headerView_ ? headerView_->frame().size : os::Size{};
    double lastW = count_ > 0 ? sizeForTile(static_cast<unsigned>(count_ - 1)).width : 0;
    double x = style_ == 0 ? header.width : 0;
    // Leaves room before tile 0 for the repeated last tile. A single tile has no neighbour to wrap
    // to, so it gets none.
    if (count_ > 1 && infiniteSwiping_) x += lastW;
    double y = style_ == 1 ? header.height : 0;
    double m = 0;
    os::EdgeInsets insets = contentInset();
    double avail = std::trunc(bounds().size.width - insets.left - insets.right);
    // Insets wider than the bounds, or a NaN width, give 0; any tile with a positive width then
    // starts a new row.
    if (!(avail > 0)) avail = 0;
    double frameHeight = frame().size.height;
    for (int i = 0; i < count_; ++i) {
        os::Size s = sizeForTile(static_cast<unsigned>(i));
        os::Rect r;
        if (style_ == 0) {
            r = os::Rect(x, (frameHeight - s.height) * 0.5, s.width, s.height);
        } else if (style_ == 1) {
            // A tile that ends exactly at the edge still fits. With 320 available, 100-wide tiles
            // and gaps of 10, tiles start at 0, 110 and 220; the fourth would start at 330 and
            // wraps. If the row is 50 high and the vertical gap 5, y grows by 55.
            if (x + s.width > avail) {
                y += m + verticalPadding_;
                x = 0;
                m = s.height;
            } else {
                m = std::max(m, s.height);
            }
            r = os::Rect(x, y, s.width, s.height);
        } else {
            r = os::Rect(0, 0, s.width, s.height);
        }
        tileFrames_->addRectForIndex(r, i);
        x += s.width + horizontalPadding_;
    }
}

// Needs the rectangles of a fresh reindex. With none, the content size becomes zero and the header
// and footer are not touched.
void ZCCarouselView::updateSize() {
    if (!tileFrames_->hasFrames()) {
        setContentSize({0, 0});
        return;
    }
    if (headerView_) {
        if (headerView_->superview().get() != this) addSubview(headerView_);
        os::Rect f = headerView_->frame();
        headerView_->setFrame(os::Rect(0, 0, f.size.width, f.size.height));
    }
    if (footerView_ && footerView_->superview().get() != this) addSubview(footerView_);
    os::Rect last = rectForTileAtIndex(count_ - 1);
    double maxX = last.maxX();
    // Room for the first tile shown again after the last. Three 100-wide tiles without gaps lie at
    // 100, 200 and 300, so maxX goes from 400 to 500.
    if (count_ >= 2 && infiniteSwiping_) maxX += sizeForTile(0).width;
    double maxY = last.maxY();
    os::Size footer;
    if (footerView_) {
        updateFooterSizeWithMaxXAndMaxY(maxX, maxY);
        // Tested after the footer update, which overwrites the alpha. To take the footer's room
        // out of the content, hide the view; setting its alpha to 0 beforehand has no effect.
        if (footerView_->alpha() > 0 && !footerView_->isHidden()) footer = footerView_->frame().size;
    }
    os::EdgeInsets insets = contentInset();
    os::Size b = bounds().size;
    if (style_ == 1)
        setContentSize({b.width - insets.left - insets.right, maxY + footer.height});
    else if (style_ == 0)
        setContentSize({maxX + footer.width, b.height - insets.top - insets.bottom});
    else
        setContentSize({0, 0});
}

void ZCCarouselView::updateFooterSizeWithMaxXAndMaxY(double maxX, double maxY) {
    if (!footerView_) return;
    os::Size f = footerView_->frame().size;
    if (style_ == 1)
        footerView_->setFrame(os::Rect(0, maxY, frame().size.width, f.height));
    else if (style_ == 0)
        footerView_->setFrame(os::Rect(maxX, 0, f.width, f.height));
    else
        footerView_->setFrame(os::Rect::zero());
    footerView_->setAlpha(count_ > 0 ? 1 : 0);
}

// An index without a stored rectangle gives the zero rectangle, not an error.
os::Rect ZCCarouselView::rectForTileAtIndex(int index) const {
    auto f = tileFrames_->frameWithIndex(index);
    return f ? f->frame() : os::Rect::zero();
}

// A point in no frame, such as one in a gap, falls through to the last tile's index. With no tiles
// the result is 0, so it does not prove that a tile exists.
int ZCCarouselView::indexForPoint(os::Point point) const {
    if ((style_ == 0 && point.x < 1) || (style_ == 1 && point.y < 1)) return infiniteSwiping_ ? std::max(0, count_ - 1) : 0;
    for (const auto& f : tileFrames_->allFrames())
        if (f->frame().contains(point)) return f->index();
    auto last = tileFrames_->lastFrame();
    return last ? last->index() : 0;
}

// Finds the first tile on screen when scrolled to the very end, by walking back from the last one.
// With five 100-wide tiles, a content width of 500 and bounds 250 wide, the screen covers 250 to
// 500; tiles 4, 3 and 2 meet it and 1 does not, so the result is 2.
int ZCCarouselView::lastScrollableIndex() const {
    if (count_ == 0) return 0;
    os::Size content = contentSize();
    os::Rect b = bounds();
    os::EdgeInsets insets = contentInset();
    os::Rect screen = style_ == 0 ? os::Rect(content.width - b.size.width - insets.right, -insets.top, b.size.width, b.size.height)
                                  : os::Rect(-insets.left, content.height - b.size.height - insets.bottom, b.size.width, b.size.height);
    if (!finiteRect(screen)) return count_ - 1;
    int k = count_ - 1;
    while (k >= 1 && rectForTileAtIndex(k - 1).intersects(screen)) --k;
    return k;
}

// A partly filled page counts as a whole one: content 500 wide over bounds 250 wide gives 2 pages,
// 501 gives 3. The INT_MAX test comes before the cast, which would be undefined for larger values.
int ZCCarouselView::pageCount() const {
    double w = bounds().size.width;
    if (count_ == 0 || !(w > 0)) return 0;
    double pages = std::ceil(contentSize().width / w);
    if (!std::isfinite(pages) || pages < 0) return 0;
    return pages > INT_MAX ? INT_MAX : static_cast<int>(pages);
}

// The fraction is of the whole content, not of the scrollable distance, so it stays below 1 at the
// end: offset 250 in a width of 500 gives 0.5. Zero, negative and NaN offsets give 0.
double ZCCarouselView::percentOffset() const {
    os::Point offset = contentOffset();
    os::Size content = contentSize();
    double o = style_ == 1 ? offset.y : offset.x;
    double d = style_ == 1 ? content.height : content.width;
    if (!(o > 0) || !(d > 0)) return 0;
    return o / d;
}

// Counterpart of percentOffset: 0.5 of a 500-wide content gives x = 250. Zero, negative or
// non-finite input gives the resting position at the start, which is minus the inset and not 0.
// Values above 1 are not capped.
os::Point ZCCarouselView::offsetForPercent(double p) const {
    os::EdgeInsets insets = contentInset();
    os::Size content = contentSize();
    if (!std::isfinite(p)) p = 0;
    if (style_ == 1) return {-insets.left, p <= 0 ? -insets.top : std::floor(p * content.height)};
    return {p <= 0 ? -insets.left : std::floor(p * content.width), -insets.top};
}
