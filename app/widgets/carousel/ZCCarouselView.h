/*
 * Turns a data source's count and sizes into stored rectangles and a content size, and keeps a run
 * of tile views over them. reindex asks the source and rebuilds count_ and tileFrames_; updateSize
 * reads both, so it has to come second. The setters for style, gaps, header and footer just store
 * a value for the next such pass. A position in visibleTiles_ plus firstVisibleIndex_ gives a
 * tile's index, and the visible-index helpers rest on that. Batch calls record counts between
 * beginUpdates and endUpdates, which runs both steps and requests layout.
 */
#pragma once
// A scrolling strip of tiles. A data source gives the count, the sizes and the tile views; the
// carousel lays them out in one of three styles (0 one row, 1 wrapping rows, other: all at the
// origin), keeps only the tiles that meet the drawing rectangle as subviews and recycles the
// rest into pools by reuse identifier. With paging it can swipe endlessly: the last tile shows
// again before the first and the first after the last, and the offset jumps back to the real tile
// when scrolling stops. Reloads run with no animation (0), a fade (1) or a slide (2).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/widgets/carousel/ZCTileFrames.h"
#include "os/runtime/RecursiveLock.h"
#include "os/ui/ScrollView.h"

class ZCCarouselViewDataSource;
class ZCCarouselViewDelegate;
class ZCCarouselTile;

namespace os {
class TapGestureRecognizer;
class GestureRecognizer;
}  // namespace os

// Geometry queries answer from the last reindex, not from the data source. After the source's
// content changes, indexes and rectangles disagree with it until reindex has run again.
class ZCCarouselView : public os::ScrollView {
public:
    using Completion = std::function<void()>;

    ZCCarouselView();
    explicit ZCCarouselView(const os::Rect& frame);
    ~ZCCarouselView() override;

    // ---- Collaborators (held weakly) ----
    std::shared_ptr<ZCCarouselViewDelegate> carouselDelegate() const { return delegate_.lock(); }
    // The caller has to keep the delegate alive; once it is gone, carouselDelegate() returns null.
    void setCarouselDelegate(const std::shared_ptr<ZCCarouselViewDelegate>& d) { delegate_ = d; }
    std::shared_ptr<ZCCarouselViewDataSource> carouselDataSource() const { return dataSource_.lock(); }
    // Nothing is reloaded here. With no living source, dataSourceCount gives 0 and the next
    // reindex leaves the carousel empty.
    void setCarouselDataSource(const std::shared_ptr<ZCCarouselViewDataSource>& d) { dataSource_ = d; }

    // ---- Settings ----
    int style() const { return style_; }
    // The rectangles keep the old style until reindex, while percentOffset and offsetForPercent
    // switch axis at once, so a reload should follow a change.
    void setStyle(int style) { style_ = style; }
    double horizontalContentPadding() const { return horizontalPadding_; }
    // Added after a tile's width when reindex steps to the next one: with 100-wide tiles and a gap
    // of 10, neighbours start 110 apart. The content size is measured from the last tile's right
    // edge, so no gap trails it.
    void setHorizontalContentPadding(double p) { horizontalPadding_ = p; }
    double verticalContentPadding() const { return verticalPadding_; }
    // Used by reindex only where a style 1 row wraps, on top of the height of the tallest tile in
    // the finished row.
    void setVerticalContentPadding(double p) { verticalPadding_ = p; }
    double contentPadding() const { return contentPadding_; }
    // Sets both gaps to the same value.
    void setContentPadding(double p);
    os::EdgeInsets tileDrawInset() const { return tileDrawInset_; }
    void setTileDrawInset(os::EdgeInsets insets) { tileDrawInset_ = insets; }
    bool highlightSelection() const { return highlightSelection_; }
    void setHighlightSelection(bool on) { highlightSelection_ = on; }
    int highlightedIndex() const { return highlightedIndex_; }
    void setHighlightedIndex(int i) { highlightedIndex_ = i; }
    bool infiniteSwiping() const { return infiniteSwiping_; }
    // Raises "IllegalArgumentException" when turned on while paging is off.
    void setInfiniteSwiping(bool on);
    bool showsNextTile() const { return showsNextTile_; }
    void setShowsNextTile(bool on) { showsNextTile_ = on; }
    const os::Ref<os::View>& headerView() const { return headerView_; }
    // The view joins the carousel in updateSize, not here. Its size is read by reindex, so it
    // needs its final frame before that runs.
    void setHeaderView(os::Ref<os::View> v) { headerView_ = std::move(v); }
    const os::Ref<os::View>& footerView() const { return footerView_; }
    void setFooterView(os::Ref<os::View> v) { footerView_ = std::move(v); }
    const os::Ref<os::TapGestureRecognizer>& tileTapRecognizer() const { return tapRecognizer_; }
    const os::Ref<os::TapGestureRecognizer>& doubleTapRecognizer() const { return doubleTapRecognizer_; }
    void setDoubleTapRecognizer(os::Ref<os::TapGestureRecognizer> r) { doubleTapRecognizer_ = std::move(r); }
    void setTapGestureDisabled(bool disabled);
    void enableTapGestureRecognizer();
    void disableTapGestureRecognizer();

    // ---- State ----
    const os::Ref<ZCTileFrames>& tileFrames() const { return tileFrames_; }
    const std::vector<os::Ref<os::View>>& visibleTiles() const { return visibleTiles_; }
    int count() const { return count_; }
    int index() const { return index_; }
    int page() const { return page_; }
    int firstVisibleIndex() const { return firstVisibleIndex_; }
    bool isAnimating() const { return animating_; }
    os::Point tapLocation() const { return tapLocation_; }
    // The tile a registered nib connected when the carousel loaded it as the nib's owner.
    const os::Ref<os::View>& nibTile() const { return nibTile_; }
    void setNibTile(os::Ref<os::View> tile) { nibTile_ = std::move(tile); }
    // Tiles waiting in the pool of an identifier.
    std::size_t pooledTileCount(const std::string& identifier = {}) const;

    // ---- Reuse ----
    // A nullopt name removes the entry; a nullopt identifier is "".
    void registerNibForIdentifier(std::optional<std::string> nibName, std::optional<std::string> identifier);
    os::Ref<os::View> dequeueReuseableTileWithIdentifier(std::optional<std::string> identifier);
    os::Ref<os::View> dequeueResuableTile() { return dequeueReuseableTileWithIdentifier(std::string()); }
    void queueResuableTile(const os::Ref<os::View>& tile);

    // ---- Reloading ----
    void reload() { reloadWithAnimation(0); }
    void refresh();
    void reloadWithAnimation(int animation) { reloadWithAnimationIndexCompletion(animation, 0, {}); }
    void reloadWithAnimationCompletion(int animation, Completion c) { reloadWithAnimationIndexCompletion(animation, 0, std::move(c)); }
    void reloadWithAnimationIndexCompletion(int animation, int index, Completion completion);
    void reloadInsertWithAnimationDelayCompletion(int animation, double delay, Completion c) {
        reloadInsertWithAnimationDelayIndexCompletion(animation, delay, 0, std::move(c));
    }
    void reloadInsertWithAnimationDelayIndexCompletion(int animation, double delay, int index, Completion completion);
    void fillWithAnimationDelayCompletion(int animation, double delay, Completion completion);
    static double delayForAnimationStyleOffset(int animation, unsigned offset);
    static double durationForAnimationStyle(int animation);

    // ---- Position ----
    void setIndex(int index) { setIndexAnimated(index < 0 ? 0 : static_cast<unsigned>(index), false); }
    void setIndexAnimated(unsigned index, bool animated);
    void scrollCarouselToTileAtIndexAnimated(int index, bool animated);
    void updatePosition();
    os::Rect drawingRect() const;
    os::Ref<os::View> visibleTileWithIndex(int index) const;
    std::vector<int> visibleIndexes() const;
    // Holds because the visible run has no gaps: a first index of 3 with 4 tiles gives 6. An empty
    // run gives one less than firstVisibleIndex_, so a loop from first to last does nothing.
    int lastVisibleIndex() const { return firstVisibleIndex_ + static_cast<int>(visibleTiles_.size()) - 1; }
    bool isIndexVisible(int index) const;
    // The result is a position in visibleTiles_ only while it lies between 0 and its size minus
    // one. With a first index of 3, index 5 maps to 2 and index 1 maps to -2; nothing is checked
    // here.
    int actualIndexToVisibleIndex(int index) const { return index - firstVisibleIndex_; }
    int visibleIndexToActualIndex(int index) const { return index + firstVisibleIndex_; }
    // May return null, so test the result before reading the frame, as deleteTileAtIndex does.
    os::Ref<ZCTileFrame> frameForTileAtVisibleIndex(int index) const;
    os::Size tileSize() const;
    os::Point tapLocationInSelectedTile() const;
    void highlightTileAtIndex(unsigned index);

    // ---- Layout (tile geometry) ----
    void reindex();
    void updateSize();
    void updateFooterSizeWithMaxXAndMaxY(double maxX, double maxY);
    os::Rect rectForTileAtIndex(int index) const;
    int indexForPoint(os::Point point) const;
    int lastScrollableIndex() const;
    int pageCount() const;
    double percentOffset() const;
    os::Point offsetForPercent(double percent) const;

    // ---- Steps of the layout pass ----
    void fillWithTiles();
    void resizeOnLayout();
    void updatePage();
    bool warpIfNeeded();
    // deleteTileAtIndex allows for a null result and for a view that is already in the visible
    // run; other callers adding the view to the run need the same two checks.
    os::Ref<os::View> carouselTileForIndex(unsigned index);

    // ---- Batch updates and deletion ----
    void beginUpdates() { beginUpdatesAnimated(true); }
    void beginUpdatesAnimated(bool animated);
    // These three setters replace the count instead of adding to it: calls with 2 and then 3 leave
    // 3. They belong after beginUpdates, which zeroes the counts.
    void insertTilesAtBeginning(unsigned n) { insertCount_ = n; }
    void insertTilesAtEnd(unsigned n) { insertEndCount_ = n; }
    void deleteTilesAtEnd(unsigned n) { deleteCount_ = n; }
    void endUpdates();
    void deleteTileAtIndex(unsigned index);
    void animateDeletes(const std::vector<os::Ref<os::View>>& tiles);
    bool beganUpdate() const { return beganUpdate_; }
    bool animateUpdates() const { return animateUpdates_; }
    unsigned insertCount() const { return insertCount_; }
    unsigned insertEndCount() const { return insertEndCount_; }
    unsigned deleteCount() const { return deleteCount_; }
    const os::Ref<os::View>& deletedTile() const { return deletedTile_; }

    // ---- View ----
    void layoutSubviews() override;
    void didMoveToSuperview() override;
    bool pointInside(os::Point p, const os::Event* event) const override;
    void tileTapped(const os::Ref<os::GestureRecognizer>& recognizer);

private:
    class Forwarder;
    void sharedInit();
    os::Size sizeForTile(unsigned index) const;
    unsigned dataSourceCount() const;
    void clearBatchState();
    void animationDidStopFinished(const os::Ref<os::View>& tile);
    bool isVisible(const os::View* tile) const;
    // Changes the page without telling the delegate.
    void setPageQuietly(int page) { page_ = page; }

    // Scroll and gesture events, forwarded from the scroll view and the recogniser.
    void scrolled();
    void willBeginDragging();
    void didEndDragging(bool decelerate);
    void didEndDecelerating();
    void didEndScrollingAnimation();

    // Weak, so a delegate or source that owns the carousel does not form an ownership cycle with
    // it.
    std::weak_ptr<ZCCarouselViewDelegate> delegate_;
    std::weak_ptr<ZCCarouselViewDataSource> dataSource_;
    os::Ref<os::View> nibTile_;
    int style_ = 0;
    double horizontalPadding_ = 0;
    double verticalPadding_ = 0;
    os::EdgeInsets tileDrawInset_;
    // reindex and the geometry queries dereference this without a check, so it must be set before
    // any of them runs.
    os::Ref<ZCTileFrames> tileFrames_;
    // Ordered by index without gaps: entry 0 shows firstVisibleIndex_. Inserting, removing or
    // reordering entries shifts the index of those behind them.
    std::vector<os::Ref<os::View>> visibleTiles_;
    std::map<std::string, std::vector<os::Ref<os::View>>> availableTilesByIdentifier_;
    std::map<std::string, std::string> nibsByTileIdentifier_;
    int firstVisibleIndex_ = 0;
    int index_ = 0;
    int page_ = 0;
    // The source's count as of the last reindex, capped at INT_MAX so that it fits an int.
    int count_ = 0;
    os::Size lastSize_;
    bool highlightSelection_ = false;
    int highlightedIndex_ = 0;
    os::Ref<os::TapGestureRecognizer> tapRecognizer_;
    os::Ref<os::TapGestureRecognizer> doubleTapRecognizer_;
    // Batch counts, meaningful only while beganUpdate_ is true. They do not enter the rectangles,
    // which come from the data source alone.
    unsigned insertCount_ = 0;
    unsigned insertEndCount_ = 0;
    unsigned deleteCount_ = 0;
    bool beganUpdate_ = false;
    bool animating_ = false;
    bool animateUpdates_ = false;
    os::Ref<os::View> headerView_;
    os::Ref<os::View> footerView_;
    // The tile shrinking away after a deletion. It has already left visibleTiles_, so this member
    // is what marks it as not yet returned to a pool.
    os::Ref<os::View> deletedTile_;
    bool infiniteSwiping_ = false;
    bool didWarp_ = false;
    os::Point tapLocation_;
    bool showsNextTile_ = false;
    double contentPadding_ = 0;
    // Recursive because deleteTileAtIndex holds it while calling the data source; a source that
    // calls beginUpdates on the same thread would otherwise deadlock.
    os::RecursiveLock lock_;
    std::shared_ptr<Forwarder> forwarder_;
};
