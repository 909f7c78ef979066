/*
 * Lays out a collection view in a test window and checks where items land, which cells exist, how
 * they are reused and how updates and selection behave. The fixture joins three parts: a data
 * source and delegate whose contents a test can change, a flow layout, and a view built from both.
 * Item counts and layout settings are normally set before the view is built, because building it
 * forces the first layout. Later changes to offset or size need another layout pass before cells
 * are read. A custom layout shows how a subclass can change attributes and choose where scrolling
 * stops.
 */
#include "os/ui/CollectionView.h"

#include <cmath>

#include "ControllerTestSupport.h"
#include "os/ui/CollectionViewFlowLayout.h"

namespace {

using namespace uitest;
using os::CollectionView;
using os::CollectionViewCell;
using os::CollectionViewFlowLayout;
using os::IndexPath;
using os::make;
using os::Point;
using os::Rect;
using os::Ref;
using os::Size;

// Counts its life cycle callbacks, so a test can tell a reused cell from a newly made one.
class Cell : public CollectionViewCell {
public:
    using CollectionViewCell::CollectionViewCell;
    int reuses = 0;
    int awoken = 0;
    void prepareForReuse() override { ++reuses; }
    void awakeFromNib() override { ++awoken; }
};

// Sections of items; sizes per item can be given; records the delegate calls.
class Source : public os::CollectionViewDataSource, public os::CollectionViewDelegateFlowLayout {
public:
    // The braces make one section with six items, not six sections.
    std::vector<long> items{6};
    // Left empty by default, and then no size is given per item and the layout's own item size
    // applies.
    std::function<std::optional<Size>(const IndexPath&)> size;
    std::vector<std::string> calls;
    bool headers = false;

    long numberOfSectionsInCollectionView(CollectionView&) override { return static_cast<long>(items.size()); }
    // A section outside the vector throws here, so a bad request from the view shows up at once.
    long collectionViewNumberOfItemsInSection(CollectionView&, long s) override { return items.at(s); }
    Ref<CollectionViewCell> collectionViewCellForItemAtIndexPath(CollectionView& cv, const IndexPath& p) override {
        auto cell = cv.dequeueReusableCellWithReuseIdentifierForIndexPath("Photo", p);
        // The tag encodes the path, so {0, 10} becomes 10. It shows later which item a reused cell
        // was last filled for.
        cell->setTag(p.section * 100 + p.row);
        return cell;
    }
    Ref<os::CollectionReusableView> collectionViewViewForSupplementaryElementOfKindAtIndexPath(
        CollectionView& cv, const std::string& kind, const IndexPath& p) override {
        // Returning null means there is no view for this element. Headers must be switched on here
        // and also given a size in the layout.
        if (!headers) return nullptr;
        return cv.dequeueReusableSupplementaryViewOfKind(kind, "Header", p);
    }
    std::optional<Size> collectionViewLayoutSizeForItemAtIndexPath(CollectionView&, const IndexPath& p) override {
        return size ? size(p) : std::nullopt;
    }
    void collectionViewDidSelectItemAtIndexPath(CollectionView&, const IndexPath& p) override {
        // The path is written as in "{0, 1}", which the selection tests compare literally.
        calls.push_back("didSelect " + p.description());
    }
    void collectionViewDidDeselectItemAtIndexPath(CollectionView&, const IndexPath& p) override {
        calls.push_back("didDeselect " + p.description());
    }
};

class CollectionViewTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        source = std::make_shared<Source>();
        flow = make<CollectionViewFlowLayout>();
    }
    // Order matters here. Cell classes and the optional setup come before the data source, because
    // the first layout asks for cells by their reuse identifier. Setup runs after the standard
    // registration, so it can replace it. The final layout call makes cells and attributes
    // readable on return.
    Ref<CollectionView> build(Rect frame, const std::function<void(CollectionView&)>& setup = {}) {
        auto cv = make<CollectionView>(frame, flow);
        cv->registerClassForCellWithReuseIdentifier([] { return make<Cell>(); }, "Photo");
        if (setup) setup(*cv);
        window->addSubview(cv);
        cv->setDelegate(source);
        cv->setDataSource(source);
        cv->layoutIfNeeded();
        return cv;
    }
    std::shared_ptr<Source> source;
    Ref<CollectionViewFlowLayout> flow;
};

// Two items take 2 * 159 = 318 of the 320 points, which leaves exactly 2 for the gap. A spacing of
// 2 still fits, while 2.5 needs 320.5 and pushes the second item down.
TEST_F(CollectionViewTest, TwoPhotosShareARowOnlyWhenTheSpacingLetsThemFit) {
    struct Case {
        double spacing;
        bool shareRow;
    } cases[] = {{0, true}, {2, true}, {2.5, false}, {10, false}};
    for (auto c : cases) {
        SCOPED_TRACE(c.spacing);
        // A fresh layout for each pass. The view is built from this member, so it has to be
        // replaced before build is called.
        flow = make<CollectionViewFlowLayout>();
        flow->setItemSize({159, 100});
        flow->setMinimumInteritemSpacing(c.spacing);
        flow->setMinimumLineSpacing(c.spacing);
        source->items = {4};
        auto cv = build(Rect(0, 0, 320, 500));
        auto a0 = cv->layoutAttributesForItemAtIndexPath({0, 0});
        auto a1 = cv->layoutAttributesForItemAtIndexPath({0, 1});
        ASSERT_TRUE(a0 && a1);
        if (c.shareRow) {
            EXPECT_EQ(a1->frame.minY(), 0);
            EXPECT_EQ(a1->frame.maxX(), 320);  // a full row spreads to both edges
            // Four items in two rows: twice 100 high with one line gap between them.
            EXPECT_EQ(cv->contentSize(), (Size{320, 200 + c.spacing}));
        } else {
            EXPECT_EQ(a1->frame.minY(), 100 + c.spacing);
            EXPECT_EQ(a1->frame.minX(), 0);
            // One item per row gives four rows and three gaps. With spacing 10 that is 400 + 30 =
            // 430.
            EXPECT_EQ(cv->contentSize(), (Size{320, 400 + 3 * c.spacing}));
        }
        // Takes this pass's view out of the window, so that views do not pile up across the cases.
        cv->removeFromSuperview();
    }
}

TEST_F(CollectionViewTest, SectionInsetsHeadersAndDelegateSizesPlaceEveryElement) {
    flow->setSectionInset({10, 5, 20, 5});
    // The width of 0 does not matter when scrolling vertically. The header is stretched to the
    // view's 320 points, as its frame shows below.
    flow->setHeaderReferenceSize({0, 30});
    flow->setMinimumInteritemSpacing(10);
    flow->setMinimumLineSpacing(4);
    source->items = {3, 1};
    source->headers = true;
    // The 310 wide item fills section 1 exactly, since the side insets take 5 on each side of 320.
    source->size = [](const IndexPath& p) { return std::optional<Size>(p.section == 1 ? Size{310, 50} : Size{95, 40}); };
    auto cv = build(Rect(0, 0, 320, 600), [](CollectionView& v) {
        v.registerClassForSupplementaryViewOfKind([] { return make<os::CollectionReusableView>(); },
                                                  os::kCollectionElementKindSectionHeader, "Header");
    });
    // Three 95-wide items with 10 spacing fit in 310: the last line keeps the minimum spacing.
    EXPECT_EQ(cv->layoutAttributesForItemAtIndexPath({0, 2})->frame, Rect(215, 40, 95, 40));
    // Section 1 starts after 30 header + 10 + 40 + 20 inset, then its own header and top inset.
    EXPECT_EQ(cv->layoutAttributesForItemAtIndexPath({1, 0})->frame, Rect(5, 100 + 30 + 10, 310, 50));
    // Section 0 ends at 100. Section 1 adds its header, top inset, item and bottom inset, for 210
    // in all.
    EXPECT_EQ(cv->contentSize().height, 100 + 30 + 10 + 50 + 20);
    auto header = cv->supplementaryViewForElementKindAtIndexPath(os::kCollectionElementKindSectionHeader, {1, 0});
    ASSERT_TRUE(header);
    // The header ignores the section insets: it starts at x 0, right where section 0 ends, while
    // the items start at x 5.
    EXPECT_EQ(header->frame(), Rect(0, 100, 320, 30));
}

TEST_F(CollectionViewTest, HorizontalCarouselOfFullHeightCardsHasNoItemBetweenCards) {
    flow->setScrollDirection(os::CollectionViewScrollDirection::Horizontal);
    flow->setItemSize({300, 200});
    // When scrolling sideways each full-height card is a line of its own, so the line spacing is
    // what separates the cards, not the interitem spacing.
    flow->setMinimumLineSpacing(10);
    source->items = {3};
    auto cv = build(Rect(0, 0, 300, 200));
    EXPECT_EQ(cv->contentSize(), (Size{3 * 300 + 2 * 10, 200}));
    EXPECT_EQ(cv->indexPathForItemAtPoint({150, 100}), (IndexPath{0, 0}));
    // The first card ends at 300 and the second starts at 310, so 305 falls in the gap and belongs
    // to no item.
    EXPECT_EQ(cv->indexPathForItemAtPoint({305, 100}), std::nullopt);
    EXPECT_EQ(cv->indexPathForItemAtPoint({315, 100}), (IndexPath{0, 1}));
    // The content is 920 wide, so this point is past the last card.
    EXPECT_EQ(cv->indexPathForItemAtPoint({2000, 100}), std::nullopt);
}

TEST_F(CollectionViewTest, OnlyVisibleItemsHaveCellsAndScrolledOffCellsAreReused) {
    flow->setItemSize({320, 100});
    flow->setMinimumLineSpacing(0);
    source->items = {20};
    auto cv = build(Rect(0, 0, 320, 300));
    // 300 points of height show three rows of 100, although the section has 20 items.
    EXPECT_EQ(cv->indexPathsForVisibleItems().size(), 3u);
    auto first = std::dynamic_pointer_cast<Cell>(cv->cellForItemAtIndexPath({0, 0}));
    ASSERT_TRUE(first);
    EXPECT_EQ(cv->indexPathForCell(first), (IndexPath{0, 0}));
    // An item outside the visible area has a path and attributes but no cell, so callers must
    // expect null.
    EXPECT_EQ(cv->cellForItemAtIndexPath({0, 10}), nullptr);

    cv->setContentOffset({0, 1000});
    // Moving the offset alone is not enough for this check. The layout pass retires the old cells
    // and fills the new ones.
    cv->layoutIfNeeded();
    EXPECT_EQ(cv->cellForItemAtIndexPath({0, 0}), nullptr);
    EXPECT_NE(cv->indexPathForCell(first), (IndexPath{0, 0}));  // handed out again for another item
    auto shown = cv->visibleCells();
    ASSERT_EQ(shown.size(), 3u);
    // The tag was written by the data source for this path, so the reused cell has been filled
    // again and does not show its old item.
    EXPECT_EQ(cv->cellForItemAtIndexPath({0, 10})->tag(), 10);
    int reuses = 0;
    // The cast needs no check, because build registers just this cell class.
    for (auto& c : shown) reuses += std::static_pointer_cast<Cell>(c)->reuses;
    EXPECT_EQ(reuses, 3);  // no new cells were made: all three came from the queue
}

TEST_F(CollectionViewTest, UpdatesAreCheckedAgainstTheDataSourceAndAMismatchReloadsInsteadOfCrashing) {
    flow->setItemSize({100, 100});
    source->items = {5};
    auto cv = build(Rect(0, 0, 320, 480));
    // Selects the last item, so that a deletion before it has to move the selection.
    cv->selectItemAtIndexPath({0, 4}, false, os::CollectionViewScrollPosition::None);

    // The data source is already one shorter when the delete arrives.
    source->items = {4};
    bool done = false;
    cv->performBatchUpdates([&] { cv->deleteItemsAtIndexPaths({{0, 1}}); }, [&](bool finished) { done = finished; });
    // Five items minus one deletion agrees with the source's four, so the update is accepted.
    EXPECT_TRUE(cv->updateConsistencyFailures().empty());
    EXPECT_EQ(cv->numberOfItemsInSection(0), 4);
    // The deleted row 1 lies before the selected row 4, so the same item is now at row 3.
    EXPECT_EQ(cv->indexPathsForSelectedItems(), std::vector<IndexPath>({{0, 3}}));  // moved up with its item
    // The counts are already updated, but the completion handler waits for the animation and runs
    // once time has advanced.
    EXPECT_FALSE(done);
    os::testing::advance(0.3);
    EXPECT_TRUE(done);

    // A delete the data source does not reflect.
    cv->deleteItemsAtIndexPaths({{0, 0}});
    // The view had 4 items and was told to delete one, which should leave 3, but the source still
    // reports 4.
    ASSERT_EQ(cv->updateConsistencyFailures().size(), 1u);
    EXPECT_NE(cv->updateConsistencyFailures()[0].find("invalid number of items in section 0"), std::string::npos);
    // After the mismatch the source's count wins, not the one worked out from the update.
    EXPECT_EQ(cv->numberOfItemsInSection(0), 4);
    // The reload drops the selection, unlike the accepted update above, which moved it along.
    EXPECT_TRUE(cv->indexPathsForSelectedItems().empty());

    // Deleting an item that never existed is caught as well.
    source->items = {3};
    // The totals agree here, 4 - 1 = 3, so comparing counts would not notice anything. The failure
    // comes from row 9 lying outside the section.
    cv->deleteItemsAtIndexPaths({{0, 9}});
    EXPECT_EQ(cv->updateConsistencyFailures().size(), 2u);
    EXPECT_EQ(cv->numberOfItemsInSection(0), 3);
    cv->layoutIfNeeded();
    // All three items fit in one row of the 320 wide view, so each has a cell again after the
    // reload.
    EXPECT_EQ(cv->visibleCells().size(), 3u);
}

TEST_F(CollectionViewTest, TapsSelectThroughTheDelegateAndSelectionFromCodeDoesNot) {
    flow->setItemSize({150, 100});
    source->items = {4};
    auto cv = build(Rect(0, 0, 320, 480));
    // Selection from code changes the cell's state but sends no delegate call, so the list stays
    // empty.
    cv->selectItemAtIndexPath({0, 3}, false, os::CollectionViewScrollPosition::None);
    EXPECT_TRUE(cv->cellForItemAtIndexPath({0, 3})->isSelected());
    EXPECT_TRUE(source->calls.empty());

    os::testing::UIDriver ui(window);
    ui.tap(cv->cellForItemAtIndexPath({0, 1}));
    // With single selection the old item is given up first and the new one is reported after it.
    EXPECT_EQ(source->calls, (std::vector<std::string>{"didDeselect {0, 3}", "didSelect {0, 1}"}));
    EXPECT_FALSE(cv->cellForItemAtIndexPath({0, 3})->isSelected());
    EXPECT_TRUE(cv->cellForItemAtIndexPath({0, 1})->isSelected());

    source->calls.clear();
    cv->setAllowsMultipleSelection(true);
    // The tap above left {0, 1} selected. With multiple selection on, choosing {0, 2} keeps it,
    // and choosing {0, 1} again toggles it off.
    cv->userSelectItemAtIndexPath({0, 2});
    cv->userSelectItemAtIndexPath({0, 1});
    EXPECT_EQ(source->calls, (std::vector<std::string>{"didSelect {0, 2}", "didDeselect {0, 1}"}));
    EXPECT_EQ(cv->indexPathsForSelectedItems(), std::vector<IndexPath>({{0, 2}}));

    cv->reloadData();
    EXPECT_TRUE(cv->indexPathsForSelectedItems().empty());
}

// Snaps to whole cards, fades the cards away from the centre, lays out again on every scroll.
class SnappingLayout : public CollectionViewFlowLayout {
public:
    // Counts layout passes, so a test can see whether scrolling caused new ones.
    int prepared = 0;
    void prepareLayout() override {
        ++prepared;
        // The base class works out the frames here, so skipping this call would leave nothing to
        // adjust.
        CollectionViewFlowLayout::prepareLayout();
    }
    std::vector<os::CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const Rect& rect) const override {
        // The base returns its attributes by value, so changing the alpha below touches this copy
        // and not the stored layout.
        auto all = CollectionViewFlowLayout::layoutAttributesForElementsInRect(rect);
        // The centre of the visible area in content coordinates: at offset 310 with a width of 300
        // it is 460.
        double centre = collectionView()->contentOffset().x + collectionView()->bounds().width() / 2;
        // The middle of card 1 is 310 + 150 = 460, so at that offset it is opaque and its
        // neighbours are at half. The tolerance of one point absorbs rounding.
        for (auto& a : all) a.alpha = std::abs(a.frame.midX() - centre) < 1 ? 1.0 : 0.5;
        return all;
    }
    // The fade depends on the scroll offset, so attributes from an earlier offset would leave the
    // wrong card opaque.
    bool shouldInvalidateLayoutForBoundsChange(const Rect&) const override { return true; }
    Point targetContentOffsetForProposedContentOffsetWithScrollingVelocity(Point proposed, Point velocity) const override {
        // One card of 300 plus the gap of 10. It has to match the item size and line spacing that
        // the test sets.
        double page = 310;
        double current = collectionView()->contentOffset().x;
        // A moving release goes to the next card in that direction, counted from the current
        // offset: at 100 with positive velocity, floor(100 / 310) + 1 is card 1. Without velocity
        // the nearest card to the proposed offset wins.
        double index = velocity.x > 0   ? std::floor(current / page) + 1
                       : velocity.x < 0 ? std::ceil(current / page) - 1
                                        : std::round(proposed.x / page);
        return {index * page, proposed.y};
    }
};

TEST_F(CollectionViewTest, ACustomLayoutDecidesAttributesAndWhereADragComesToRest) {
    auto layout = make<SnappingLayout>();
    layout->setScrollDirection(os::CollectionViewScrollDirection::Horizontal);
    layout->setItemSize({300, 200});
    layout->setMinimumLineSpacing(10);
    // Has to happen before build, which hands this member to the view.
    flow = layout;
    source->items = {5};
    auto cv = build(Rect(0, 0, 300, 200));
    // No velocity, so 400 / 310 is about 1.29 and rounds to 1, which gives 310.
    EXPECT_EQ(layout->targetContentOffsetForProposedContentOffsetWithScrollingVelocity({400, 0}, {0, 0}), (Point{310, 0}));
    EXPECT_DOUBLE_EQ(cv->cellForItemAtIndexPath({0, 0})->alpha(), 1.0);

    int before = layout->prepared;
    os::testing::UIDriver ui(window);
    // Dragging to the left moves the content offset to the right. The release comes before the
    // first full page, so the view settles on card 1.
    ui.drag(cv, {-100, 0}, {-800, 0});
    ui.finishScrolling(cv);
    EXPECT_EQ(cv->contentOffset(), (Point{310, 0}));
    cv->layoutIfNeeded();
    EXPECT_GT(layout->prepared, before);  // the bounds changes re-prepared the layout
    // Card 1 is now centred and gets full alpha, where card 0 had it before the drag.
    EXPECT_DOUBLE_EQ(cv->cellForItemAtIndexPath({0, 1})->alpha(), 1.0);
    auto all = layout->layoutAttributesForElementsInRect(Rect(0, 0, 2000, 200));
    ASSERT_FALSE(all.empty());
    // The middle of card 0 is at 150, far from the new centre at 460.
    EXPECT_DOUBLE_EQ(all[0].alpha, 0.5);
}

TEST_F(CollectionViewTest, AFlowLayoutLaysOutAgainWhenTheViewIsResized) {
    flow->setItemSize({100, 100});
    flow->setMinimumInteritemSpacing(0);
    source->items = {4};
    auto cv = build(Rect(0, 0, 320, 480));
    // Three items of 100 fit in 320, so the fourth starts the second row. Its y of 110 is the item
    // height plus the default line spacing of 10.
    EXPECT_EQ(cv->layoutAttributesForItemAtIndexPath({0, 3})->frame.origin, (Point{0, 110}));
    cv->setFrame(Rect(0, 0, 480, 320));
    cv->layoutIfNeeded();
    // At 480 points all four fit in one row, so the fourth sits at 3 * 100. A layout kept from the
    // old width would still give two rows.
    EXPECT_EQ(cv->layoutAttributesForItemAtIndexPath({0, 3})->frame.origin, (Point{300, 0}));
    EXPECT_EQ(cv->contentSize(), (Size{480, 100}));
}

TEST_F(CollectionViewTest, PrototypeCellsAwakeOnceAndQueuedOnesArePreparedForReuse) {
    flow->setItemSize({320, 100});
    flow->setMinimumLineSpacing(0);
    source->items = {10};
    auto cv = build(Rect(0, 0, 320, 200), [](CollectionView& v) {
        // Replaces the class that build registered for the same identifier, so the cells come from
        // the prototype.
        v.registerPrototypeCell("Photo", [] { return make<Cell>(); });
    });
    auto first = std::static_pointer_cast<Cell>(cv->cellForItemAtIndexPath({0, 0}));
    EXPECT_TRUE(first->isFromNib());
    // The awake call belongs to creating the cell, so its count must not rise when the cell is
    // taken from the queue later.
    EXPECT_EQ(first->awoken, 1);
    EXPECT_EQ(first->reuseIdentifier(), "Photo");
    // Shows rows 6 and 7. Both old cells have left the screen, so the two new rows can be served
    // from the queue.
    cv->setContentOffset({0, 600});
    cv->layoutIfNeeded();
    EXPECT_EQ(first->awoken, 1);
    // One trip through the queue means one prepareForReuse call.
    EXPECT_EQ(first->reuses, 1);
}

TEST_F(CollectionViewTest, DequeueWithNothingRegisteredStillGivesACell) {
    // Made by hand and not through build, which would register a cell class and attach the data
    // source.
    auto cv = make<CollectionView>(Rect(0, 0, 320, 480), flow);
    window->addSubview(cv);
    // A missing registration still yields a plain cell and not null, and the same holds for the
    // header view below.
    EXPECT_TRUE(cv->dequeueReusableCellWithReuseIdentifierForIndexPath("Missing", {0, 0}));
    EXPECT_TRUE(cv->dequeueReusableSupplementaryViewOfKind(os::kCollectionElementKindSectionHeader, "Missing", {0, 0}));
    EXPECT_EQ(cv->numberOfSections(), 0);  // no data source: empty
    EXPECT_EQ(cv->indexPathForItemAtPoint({10, 10}), std::nullopt);
}

}  // namespace
