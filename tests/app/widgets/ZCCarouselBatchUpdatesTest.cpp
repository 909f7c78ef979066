// Batch updates and single-tile deletion on the virtual clock, finished and interrupted.
#include "WidgetsTestSupport.h"
#include "os/ui/Layer.h"

namespace {

using namespace widgetstest;
using os::Rect;
using os::Size;

class ZCCarouselBatchUpdatesTest : public WindowFixture {
protected:
    void SetUp() override {
        // Must come first: the carousel is added to the window that the base creates. Five tiles
        // of 100 in a width of 320 leave tiles 0 to 3 visible, the last in part, and tile 4
        // outside.
        WindowFixture::SetUp();
        source = std::make_shared<TileSource>(5, Size{100, 100});
        c = carousel(Rect(0, 0, 320, 100), source);
        c->reload();
        c->layoutIfNeeded();
    }
    std::shared_ptr<TileSource> source;
    os::Ref<ZCCarouselView> c;
};

TEST_F(ZCCarouselBatchUpdatesTest, EndUpdatesRelaysOnlyAfterABegunBatchWithACount) {
    // The source grows at once, but the carousel keeps its old count of 5 until a batch with a
    // count in it ends.
    source->sizes.resize(8, Size{100, 100});
    c->endUpdates();  // no batch
    EXPECT_EQ(c->count(), 5);
    c->beginUpdatesAnimated(false);
    EXPECT_TRUE(c->beganUpdate());
    EXPECT_FALSE(c->animateUpdates());
    c->endUpdates();  // all counts 0
    EXPECT_EQ(c->count(), 5);
    // Ending a batch without counts changes nothing and leaves it open.
    EXPECT_TRUE(c->beganUpdate());

    c->beginUpdates();
    c->insertTilesAtEnd(1);
    c->insertTilesAtEnd(3);
    EXPECT_EQ(c->insertEndCount(), 3u);  // replaced, not added
    c->endUpdates();
    // 5 + 3 agrees with the source; adding up both calls would have given 9, one more than it
    // holds.
    EXPECT_EQ(c->count(), 8);
    EXPECT_FALSE(c->beganUpdate());
    EXPECT_EQ(c->insertEndCount(), 0u);
    EXPECT_EQ(c->contentSize().width, 800);
    EXPECT_TRUE(c->needsLayout());
}

TEST_F(ZCCarouselBatchUpdatesTest, DeletingAVisibleTileShrinksItWhileTheNeighboursSlideIn) {
    // Stopping the animation midway must leave the same final state as letting it finish.
    for (bool interrupted : {false, true}) {
        SCOPED_TRACE(interrupted ? "interrupted" : "finished");
        source->sizes.assign(5, Size{100, 100});
        c->reload();
        c->layoutIfNeeded();
        ASSERT_EQ(c->visibleIndexes(), (std::vector<int>{0, 1, 2, 3}));
        // A copy, so the tiles can still be found by their old positions after the deletion.
        auto tiles = c->visibleTiles();
        int madeBefore = source->made;

        // The source shrinks first, because the carousel asks it for a tile to fill the gap during
        // the deletion.
        source->sizes.pop_back();
        c->deleteTileAtIndex(1);
        EXPECT_EQ(c->count(), 4);
        auto deleted = tiles[1];
        EXPECT_EQ(c->deletedTile(), deleted);
        // It stays on screen during its animation, out of the visible run.
        EXPECT_EQ(deleted->superview(), c);
        EXPECT_EQ(c->visibleTiles().size(), 4u);
        EXPECT_EQ(std::count(c->visibleTiles().begin(), c->visibleTiles().end(), deleted), 0);
        // The layer holds its final value at once; the animations checked below supply the fading
        // and shrinking seen on screen.
        EXPECT_EQ(deleted->layer()->opacity(), 0);
        EXPECT_NE(deleted->layer()->animationForKey("transform"), nullptr);
        EXPECT_NE(deleted->layer()->animationForKey("opacity"), nullptr);
        // The neighbours move to the rectangles of their new indexes, each after its delay; the
        // gap at the end is filled.
        EXPECT_EQ(c->visibleTiles()[1], tiles[2]);
        // The tile has already taken place 1 in the run, but until its delay is over it still
        // stands where index 2 is.
        EXPECT_EQ(c->visibleTiles()[1]->frame(), c->rectForTileAtIndex(2));
        EXPECT_EQ(c->visibleTiles()[2]->frame(), c->rectForTileAtIndex(3));
        EXPECT_EQ(source->made - madeBefore, 1);
        auto records = os::ViewAnimation::runningAnimations();
        ASSERT_GE(records.size(), 3u);
        EXPECT_EQ(records[0].duration, 0.3);
        // The delays are computed as floats, so the expected values must be too: 0.1 as a double
        // is a slightly different number.
        EXPECT_DOUBLE_EQ(records[0].delay, static_cast<double>(0.1f));
        EXPECT_DOUBLE_EQ(records[1].delay, static_cast<double>(0.1f + 0.07f));
        // The three moving tiles start at about 0.1, 0.17 and 0.24, so 0.25 is just late enough
        // for them all.
        os::testing::advance(0.25);  // past the last delay
        EXPECT_EQ(c->visibleTiles()[1]->frame(), c->rectForTileAtIndex(1));
        EXPECT_EQ(c->visibleTiles()[2]->frame(), c->rectForTileAtIndex(2));
        EXPECT_EQ(c->visibleTiles()[3]->frame(), c->rectForTileAtIndex(3));

        if (interrupted)
            os::Animation::stopAllRunning();
        else
            os::testing::advance(1);
        os::testing::runUntilIdle();
        EXPECT_EQ(c->deletedTile(), nullptr);
        EXPECT_EQ(deleted->superview(), nullptr);
        // Opacity and transform are put back before reuse, or the next tile taken from the pool
        // would be invisible.
        EXPECT_EQ(deleted->layer()->opacity(), 1);
        EXPECT_TRUE(deleted->layer()->transform().isIdentity());
        EXPECT_EQ(c->pooledTileCount(), 1u);
        for (const auto& t : c->visibleTiles()) EXPECT_EQ(t->superview(), c);
        os::ViewAnimation::completeAll();
        c->dequeueResuableTile();  // empty the pool for the next round
    }
}

TEST_F(ZCCarouselBatchUpdatesTest, DeletionsOutsideTheRunOrAtTheEndFetchNothing) {
    int made = source->made;
    c->deleteTileAtIndex(4);  // not visible
    EXPECT_EQ(c->deletedTile(), nullptr);
    EXPECT_EQ(c->count(), 5);

    // A run that already ends at the last data index gets no new tile.
    source->sizes.assign(3, Size{100, 100});
    c->reload();
    c->layoutIfNeeded();
    made = source->made;
    // The reload from five tiles to three may leave some in the pool, so the check below counts
    // from here.
    std::size_t pooled = c->pooledTileCount();
    source->sizes.pop_back();
    c->deleteTileAtIndex(2);
    EXPECT_EQ(source->made, made);
    EXPECT_EQ(c->visibleTiles().size(), 2u);
    os::testing::advance(1);
    EXPECT_EQ(c->pooledTileCount(), pooled + 1);
}

TEST_F(ZCCarouselBatchUpdatesTest, AnimatedDeletesQueueTheTilesAndClearTheBatch) {
    c->beginUpdates();
    c->deleteTilesAtEnd(2);
    auto tiles = c->visibleTiles();
    std::vector<os::Ref<os::View>> gone{tiles[2], tiles[3]};
    // This closes the batch by itself; no endUpdates follows.
    c->animateDeletes(gone);
    auto records = os::ViewAnimation::runningAnimations();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].duration, 1.0);
    os::testing::advance(1.5);
    for (const auto& t : gone) {
        EXPECT_EQ(t->superview(), nullptr);
        // Faded tiles get their alpha back before they wait in the pool for reuse.
        EXPECT_EQ(t->alpha(), 1);
    }
    EXPECT_EQ(c->pooledTileCount(), 2u);
    EXPECT_FALSE(c->beganUpdate());
    EXPECT_EQ(c->visibleTiles().size(), 2u);
}

}  // namespace
