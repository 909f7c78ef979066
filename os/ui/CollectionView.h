#pragma once
// A collection view: items in sections from a data source, placed by a layout inside a scroll
// view. Only the elements in the viewport have views; cellForItemAtIndexPath gives the visible
// cell or nullptr. A drag comes to rest where the layout's target-offset method says.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "os/ui/CollectionViewDataSource.h"
#include "os/ui/CollectionViewLayout.h"
#include "os/ui/ScrollView.h"

namespace os {

class Nib;

enum class CollectionViewScrollPosition { None, Top, CenteredVertically, Bottom, Left, CenteredHorizontally, Right };

class CollectionView : public ScrollView {
public:
    CollectionView(const Rect& frame, Ref<CollectionViewLayout> layout);
    ~CollectionView() override;

    const Ref<CollectionViewLayout>& collectionViewLayout() const { return layout_; }
    void setCollectionViewLayout(Ref<CollectionViewLayout> layout);

    std::shared_ptr<CollectionViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(const std::shared_ptr<CollectionViewDataSource>& dataSource);
    std::shared_ptr<CollectionViewDelegate> collectionDelegate() const { return delegate_.lock(); }
    // Also the scroll view's delegate (every scroll call is passed on).
    void setDelegate(const std::shared_ptr<CollectionViewDelegate>& delegate);

    // ---- Reuse ----
    using CellFactory = std::function<Ref<CollectionViewCell>()>;
    using ViewFactory = std::function<Ref<CollectionReusableView>()>;
    void registerClassForCellWithReuseIdentifier(CellFactory factory, const std::string& identifier);
    // The nib's first top-level object must be a CollectionViewCell.
    void registerNibForCellWithReuseIdentifier(const Ref<Nib>& nib, const std::string& identifier);
    // Prototype cells from a scene: made as if decoded, then awakeFromNib.
    void registerPrototypeCell(const std::string& identifier, CellFactory factory);
    void registerClassForSupplementaryViewOfKind(ViewFactory factory, const std::string& kind,
                                                 const std::string& identifier);
    // A queued cell (after prepareForReuse), else a new one from the registration. With nothing
    // registered a plain cell is made and an error logged, so callers never get nullptr.
    Ref<CollectionViewCell> dequeueReusableCellWithReuseIdentifierForIndexPath(const std::string& identifier,
                                                                               const IndexPath& path);
    Ref<CollectionReusableView> dequeueReusableSupplementaryViewOfKind(const std::string& kind,
                                                                        const std::string& identifier,
                                                                        const IndexPath& path);

    // ---- Data ----
    // Asks for the counts again, clears the selection, re-prepares the layout and redisplays.
    void reloadData();
    long numberOfSections();
    long numberOfItemsInSection(long section);
    void insertItemsAtIndexPaths(const std::vector<IndexPath>& paths);
    void deleteItemsAtIndexPaths(const std::vector<IndexPath>& paths);
    void reloadItemsAtIndexPaths(const std::vector<IndexPath>& paths);
    void insertSections(const std::vector<long>& sections);
    void deleteSections(const std::vector<long>& sections);
    void reloadSections(const std::vector<long>& sections);
    // Runs `updates`; the changes made in it (or outside one, each change alone) are checked
    // against the counts the data source then reports: old + inserted - deleted. A mismatch is
    // logged and recorded and the view reloads everything instead of crashing. `completion` runs
    // after the 0.3 s update animation on the clock, with true.
    void performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion = {});
    const std::vector<std::string>& updateConsistencyFailures() const { return updateFailures_; }

    // ---- Queries ----
    Ref<CollectionViewCell> cellForItemAtIndexPath(const IndexPath& path);
    std::optional<IndexPath> indexPathForCell(const Ref<CollectionViewCell>& cell);
    // nullopt where no item is (between cards, in the insets).
    std::optional<IndexPath> indexPathForItemAtPoint(Point p);
    std::vector<Ref<CollectionViewCell>> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleItems();
    Ref<CollectionReusableView> supplementaryViewForElementKindAtIndexPath(const std::string& kind,
                                                                            const IndexPath& path);
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(const IndexPath& path);
    void scrollToItemAtIndexPath(const IndexPath& path, CollectionViewScrollPosition position, bool animated);

    // ---- Selection ----
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool on) { allowsSelection_ = on; }
    bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    void setAllowsMultipleSelection(bool on) { allowsMultipleSelection_ = on; }
    std::vector<IndexPath> indexPathsForSelectedItems() const { return {selected_.begin(), selected_.end()}; }
    // From code: the cell's state changes, the delegate is not told.
    void selectItemAtIndexPath(const IndexPath& path, bool animated, CollectionViewScrollPosition position);
    void deselectItemAtIndexPath(const IndexPath& path, bool animated);
    // A user's tap on an item: should-select, the selection (replacing the old one unless multiple
    // selection is on, where a tap on a selected item deselects it), then did-select.
    void userSelectItemAtIndexPath(const IndexPath& path);

    // ---- View ----
    void layoutSubviews() override;
    void setFrame(const Rect& frame) override;
    void setBounds(const Rect& bounds) override;
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    std::string className() const override { return "CollectionView"; }

protected:
    void contentOffsetDidChange(Point oldOffset) override;

private:
    class ScrollForwarder;
    struct Updates {
        std::set<long> insertedSections, deletedSections;
        std::vector<IndexPath> insertedItems, deletedItems;
    };

    void ensureData();
    void ensureLayout();
    void checkLayoutForBounds(const Rect& newBounds);
    void layoutViewport();
    void discardAllViews();
    void enqueueCell(const Ref<CollectionViewCell>& cell);
    void enqueueSupplementary(const std::string& key, const Ref<CollectionReusableView>& view);
    void recordUpdate(const std::function<void(Updates&)>& change);
    void applyUpdates();
    bool isItemValid(const IndexPath& p);
    void setCellSelected(const IndexPath& p, bool on);
    Ref<CollectionViewCell> makeCell(const IndexPath& path);

    Ref<CollectionViewLayout> layout_;
    std::weak_ptr<CollectionViewDataSource> dataSource_;
    std::weak_ptr<CollectionViewDelegate> delegate_;
    std::shared_ptr<ScrollForwarder> forwarder_;

    bool dataValid_ = false;
    std::vector<long> counts_;
    std::map<IndexPath, Ref<CollectionViewCell>> visible_;
    // Supplementary views by (kind, index path).
    std::map<std::pair<std::string, IndexPath>, Ref<CollectionReusableView>> visibleSupplementary_;
    std::map<std::string, std::vector<Ref<CollectionViewCell>>> cellQueue_;
    std::map<std::string, std::vector<Ref<CollectionReusableView>>> supplementaryQueue_;  // key: kind + "/" + id
    std::map<std::string, CellFactory> cellFactories_;
    std::map<std::string, ViewFactory> supplementaryFactories_;

    std::set<IndexPath> selected_;
    bool allowsSelection_ = true;
    bool allowsMultipleSelection_ = false;

    int updateDepth_ = 0;
    std::vector<long> countsBefore_;
    Updates pending_;
    std::vector<std::string> updateFailures_;
    bool layingOut_ = false;
    std::optional<Point> touchStart_;
};

}  // namespace os
