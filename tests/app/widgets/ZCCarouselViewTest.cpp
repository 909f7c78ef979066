// The carousel as its callers drive it: reloads, reuse, endless paging with warps and page
// events, taps and highlighting, nib tiles, and the reload animations on the virtual clock.
#include <cmath>

#include "WidgetsTestSupport.h"
#include "app/widgets/carousel/ZCCoverFlowView.h"
#include "os/base/Exception.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/ImageView.h"
#include "os/ui/ShapeLayer.h"

namespace {

using namespace widgetstest;
using os::Rect;
using os::Size;

// The fixture adds two helpers to the window setup. One plays a whole swipe through to rest, the
// other reads where the shown tiles really lie. Endless paging needs both, because a warped tile
// keeps its index and only its x tells whether it stands at its own place or at the far end.
class ZCCarouselViewTest : public WindowFixture {
protected:
    // A drag as a finger makes it, with layout passes between the moves, ending with a flick.
    void drag(const os::Ref<ZCCarouselView>& c, double dx, double velocity, int steps = 4) {
        // Positive dx pulls the content to the right, so the offset falls: in the endless test, dx
        // 200 in four steps takes it from 320 down by 50 a step to 120. The layout pass after each
        // move lets the carousel fill the strip, and warp an end tile if needed, while the finger
        // is still down.
        c->beginDragging();
        for (int i = 0; i < steps; ++i) {
            c->dragBy({dx / steps, 0});
            c->layoutIfNeeded();
        }
        c->endDragging({velocity, 0});
        // The flick settles on the virtual clock, so time has to move before the resting offset
        // can be read. The last layout pass then brings the visible tiles in line with it.
        os::testing::advance(1);
        c->layoutIfNeeded();
    }
    std::vector<double> visibleXs(const ZCCarouselView& c) {
        std::vector<double> xs;
        for (const auto& t : c.visibleTiles()) xs.push_back(t->frame().origin.x);
        return xs;
    }
};

// Drives one long strip from end to end to show that the number of tiles made depends on the
// screen width and not on the data. Tiles of 100 points in a width of 320 give four at rest, since
// tile 3 spans 300 to 400 and is cut by the edge.
TEST_F(ZCCarouselViewTest, ReloadShowsOnlyTheTilesInTheDrawingRectangleAndReusesThem) {
    auto source = std::make_shared<TileSource>(200, Size{100, 100});
    auto c = carousel(Rect(0, 0, 320, 100), source);
    c->reload();
    c->layoutIfNeeded();
    EXPECT_EQ(c->visibleIndexes(), (std::vector<int>{0, 1, 2, 3}));
    for (const auto& t : c->visibleTiles()) EXPECT_EQ(t->superview(), c);

    // A long strip scrolled 40 points a step makes tiles only until the pool holds enough.
    for (double x = 0; x <= 200 * 100 - 320; x += 40) {
        // A window of 320 points can cut at most five tiles, for example 90 to 410 touches tiles 0
        // to 4. The assertions are fatal so that a broken fill stops at its first bad step and
        // doesn't report again for the rest of the 493 offsets.
        c->setContentOffset({x, 0});
        c->layoutIfNeeded();
        ASSERT_LE(c->visibleTiles().size(), 5u);
        for (const auto& t : c->visibleTiles()) ASSERT_TRUE(t->frame().intersects(c->drawingRect()));
    }
    // The final offset is 20,000 − 320 = 19,680. Tile 196 spans 19,600 to 19,700 and so is the
    // first one in view, while tile 199 ends flush with the right edge.
    EXPECT_LE(source->made, 6);
    EXPECT_EQ(c->visibleIndexes().back(), 199);
    EXPECT_EQ(c->index(), 196);

    // A reload with an index past the last screenful starts the last screenful.
    c->reloadWithAnimationIndexCompletion(0, 500, {});
    EXPECT_EQ(c->index(), c->lastScrollableIndex());
    EXPECT_EQ(c->contentOffset().x, c->rectForTileAtIndex(c->lastScrollableIndex()).origin.x);
    EXPECT_EQ(c->page(), c->lastScrollableIndex());
}

TEST_F(ZCCarouselViewTest, ReusePoolsByIdentifierAndNibTilesWithTheCarouselAsOwner) {
    auto source = std::make_shared<TileSource>(3, Size{100, 100});
    auto c = carousel(Rect(0, 0, 320, 100), source);
    EXPECT_EQ(c->dequeueResuableTile(), nullptr);  // no pools, no nibs

    int loads = 0;
    // The loader gets the carousel as owner and hands the tile over through setNibTile, as an
    // outlet would be connected. Counting the loads is how the later steps tell a pooled tile from
    // a freshly loaded one.
    os::Nib::registerNib("CarTile", [&loads](const os::Ref<os::Object>& owner) -> std::vector<os::Ref<os::Object>> {
        ++loads;
        auto tile = os::make<ZCCarouselViewTile>(Rect(0, 0, 100, 100));
        if (auto carousel = std::dynamic_pointer_cast<ZCCarouselView>(owner)) carousel->setNibTile(tile);
        return {tile};
    });
    c->registerNibForIdentifier(std::string("CarTile"), std::string("car"));
    // The pool for "car" is still empty, so this call falls through to the registered nib. The
    // tile comes back stamped with the identifier it was asked for, which later decides the pool
    // it returns to.
    auto fromNib = std::dynamic_pointer_cast<ZCCarouselViewTile>(c->dequeueReuseableTileWithIdentifier(std::string("car")));
    ASSERT_NE(fromNib, nullptr);
    EXPECT_EQ(fromNib->identifier(), std::optional<std::string>("car"));
    EXPECT_TRUE(fromNib->isFromNib());
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(c->dequeueReuseableTileWithIdentifier(std::string("other")), nullptr);

    // Queued tiles go back to the pool of their identifier and come out again before any load.
    c->queueResuableTile(fromNib);
    EXPECT_EQ(c->pooledTileCount("car"), 1u);
    EXPECT_EQ(c->dequeueReuseableTileWithIdentifier(std::string("car")), fromNib);
    EXPECT_EQ(loads, 1);
    // Passing no nib name removes the registration. The only "car" tile is out of its pool at this
    // point, so neither source can supply one; had it been queued again, the dequeue would return
    // it and prove nothing about the nib.
    c->registerNibForIdentifier(std::nullopt, std::string("car"));
    EXPECT_EQ(c->dequeueReuseableTileWithIdentifier(std::string("car")), nullptr);

    // prepareForReuse runs on queueing: the tile's spinner stops.
    auto spinnerTile = os::make<ZCCarouselViewTile>();
    spinnerTile->setActivityIndicator(os::make<os::ActivityIndicatorView>());
    spinnerTile->activityIndicator()->startAnimating();
    // This tile was never given an identifier, so it lands in the pool under the empty string,
    // apart from the "car" tiles.
    c->queueResuableTile(spinnerTile);
    EXPECT_FALSE(spinnerTile->activityIndicator()->isAnimating());
    EXPECT_EQ(c->pooledTileCount(""), 1u);
}

// One page of room lies before tile 0 and one after tile 2, so the real tiles start at 320, 640
// and 960, and the end tiles can stand in at 0 and 1,280. Each swipe starts from the resting place
// of the one before, so the order of the three drags matters.
TEST_F(ZCCarouselViewTest, EndlessPagingWarpsAtTheEndsAndReportsPagesInOrder) {
    auto source = std::make_shared<TileSource>(3, Size{320, 200});
    auto events = std::make_shared<Events>();
    auto c = carousel(Rect(0, 0, 320, 200), source);
    c->setCarouselDelegate(events);
    c->setPagingEnabled(true);
    c->setInfiniteSwiping(true);
    c->reload();
    c->setIndexAnimated(0, false);
    c->layoutIfNeeded();
    EXPECT_EQ(c->contentOffset().x, 320);
    EXPECT_EQ(c->visibleIndexes(), (std::vector<int>{0}));

    // Back from tile 0: tile 2 shows before it at x 0; at rest the offset jumps to the real tile 2.
    drag(c, 200, 600);
    // The drag leaves the offset at 120 and the flick carries it on to 0, where the warped tile 2
    // lies. The jump to 960 shows the same tile in the same screen position, so the user sees no
    // change, and the next swipe has room on both sides again.
    EXPECT_EQ(c->contentOffset().x, 960);
    EXPECT_EQ(c->page(), 2);
    EXPECT_EQ(events->pagesAndTaps(), (std::vector<std::string>{"will 0", "did 2"}));
    EXPECT_EQ(c->rectForTileAtIndex(2).origin.x, 960);
    // Forcing another pass checks that the state after the jump is stable: the warp has been
    // undone, and just one tile is shown, at its own place.
    c->setNeedsLayout();
    c->layoutIfNeeded();
    EXPECT_EQ(c->visibleIndexes(), (std::vector<int>{2}));
    EXPECT_EQ(visibleXs(*c), (std::vector<double>{960}));

    // Forward past tile 2: tile 0 shows at x 1,280; at rest the offset jumps back to 320, page 0.
    events->log.clear();
    drag(c, -200, -600);
    EXPECT_EQ(c->contentOffset().x, 320);
    EXPECT_EQ(c->page(), 0);
    EXPECT_EQ(events->pagesAndTaps(), (std::vector<std::string>{"will 2", "did 0"}));
    c->setNeedsLayout();
    c->layoutIfNeeded();
    EXPECT_EQ(visibleXs(*c), (std::vector<double>{320}));

    // An ordinary page turn forward.
    events->log.clear();
    // From 320 this goes one page to 640, inside the real tiles, so no warp or jump takes part.
    // The raw log also shows the drag events enclosing the page events.
    drag(c, -200, -600);
    EXPECT_EQ(c->contentOffset().x, 640);
    EXPECT_EQ(events->pagesAndTaps(), (std::vector<std::string>{"will 0", "did 1"}));
    EXPECT_EQ(events->log.front(), "drag");
    EXPECT_EQ(events->log.back(), "end");
}

TEST_F(ZCCarouselViewTest, PagesFromTheOffsetAndTheEndlessSwitchNeedsPaging) {
    auto source = std::make_shared<TileSource>(5, Size{320, 100});
    auto events = std::make_shared<Events>();
    auto c = carousel(Rect(0, 0, 320, 100), source);
    c->setCarouselDelegate(events);
    try {
        // Endless swiping is refused while paging is off, and the flag must still be false after
        // the throw. Switching it off is accepted in either state.
        c->setInfiniteSwiping(true);
        FAIL() << "no exception";
    } catch (const os::Exception& e) {
        EXPECT_EQ(e.name(), "IllegalArgumentException");
        EXPECT_EQ(e.reason(), "Infinite Swiping can be enabled ONLY on paging ZCCarouselView.");
    }
    EXPECT_FALSE(c->infiniteSwiping());
    EXPECT_NO_THROW(c->setInfiniteSwiping(false));
    c->reload();
    c->updatePage();  // not paging: nothing
    EXPECT_TRUE(events->log.empty());
    c->setPagingEnabled(true);
    struct Case {
        double x;
        int page;
    };
    // The page is that of the tile under the offset, not the nearest one: 639 still lies in tile 1
    // (320 to 640) although it is a point short of tile 2. An offset past the strip, such as
    // 5,000, gives the last page, 4.
    for (Case k : {Case{0.5, 0}, Case{639, 1}, Case{5000, 4}}) {
        c->setContentOffset({k.x, 0});
        c->updatePage();
        EXPECT_EQ(c->page(), k.page) << k.x;
    }
    c->setInfiniteSwiping(true);
    // The check works in one direction only: paging may be switched off while endless swiping is
    // on, without an exception.
    EXPECT_NO_THROW(c->setPagingEnabled(false));
}

TEST_F(ZCCarouselViewTest, TapsSelectAndHighlightUnlessIgnoredOrReloading) {
    auto source = std::make_shared<TileSource>(4, Size{100, 100});
    auto events = std::make_shared<Events>();
    auto c = carousel(Rect(0, 0, 320, 100), source);
    c->setCarouselDelegate(events);
    c->setHighlightSelection(true);
    c->reload();
    c->layoutIfNeeded();
    auto tile1 = std::static_pointer_cast<ZCCarouselViewTile>(c->visibleTileWithIndex(1));
    // The image view is both set as the outlet, which highlighting needs, and added to the tile.
    // The accessory is only set, as its frame alone, x 80 to 100 and y 0 to 20 in the tile, marks
    // the ignored region.
    tile1->setImageView(os::make<os::ImageView>(Rect(0, 0, 100, 80)));
    tile1->setAccessoryView(os::make<os::View>(Rect(80, 0, 20, 20)));
    tile1->addSubview(tile1->imageView());

    os::testing::UIDriver ui(window);
    // Tile 1 starts at x 100, so the window point (150, 50) is (50, 50) inside the tile. The later
    // tap at (190, 10) becomes (90, 10) and falls within the accessory's frame.
    ui.tapAt({150, 50});
    EXPECT_EQ(events->pagesAndTaps(), (std::vector<std::string>{"select 1"}));
    EXPECT_EQ(c->highlightedIndex(), 1);
    EXPECT_EQ(c->tapLocation(), os::Point(150, 50));
    EXPECT_EQ(c->tapLocationInSelectedTile(), os::Point(50, 50));
    EXPECT_EQ(tile1->imageView()->layer()->borderWidth(), 2);
    EXPECT_TRUE(tile1->imageView()->layer()->borderColor().isClose(os::Color::fromHex(0xE80000)));
    ASSERT_NE(tile1->shapeLayer(), nullptr);
    auto arrow = tile1->shapeLayer();
    EXPECT_EQ(arrow->opacity(), 1);

    // The accessory region is ignored: no report, no highlight.
    ui.tapAt({190, 10});
    EXPECT_EQ(events->pagesAndTaps().size(), 1u);

    // Another tile takes the highlight; the arrow layer is kept, hidden, not rebuilt.
    ui.tapAt({250, 50});
    EXPECT_EQ(events->pagesAndTaps().back(), "select 2");
    EXPECT_EQ(tile1->imageView()->layer()->borderWidth(), 0);
    EXPECT_EQ(tile1->shapeLayer(), arrow);
    EXPECT_EQ(arrow->opacity(), 0);
    tile1->highlightTile(true);
    EXPECT_EQ(tile1->shapeLayer(), arrow);
    EXPECT_EQ(tile1->imageView()->layer()->sublayers().size(), 1u);

    // During an animated reload taps do nothing; the reload ends on the clock.
    bool done = false;
    // Taps must be dropped while old and new tiles are changing places. The log holds two entries
    // before this tap and still two after it; once the clock has run out the reload, the same tap
    // selects tile 0.
    c->reloadWithAnimationCompletion(1, [&] { done = true; });
    EXPECT_TRUE(c->isAnimating());
    ui.tapAt({50, 50});
    EXPECT_EQ(events->pagesAndTaps().size(), 2u);
    os::testing::advance(2);
    EXPECT_TRUE(done);
    EXPECT_FALSE(c->isAnimating());
    ui.tapAt({50, 50});
    EXPECT_EQ(events->pagesAndTaps().back(), "select 0");
}

TEST_F(ZCCarouselViewTest, AnimatedReloadsFinishedOrInterruptedLeaveTilesWholeInTheirPools) {
    for (bool interrupt : {false, true}) {
        for (int animation : {1, 2}) {
            SCOPED_TRACE(std::to_string(animation) + (interrupt ? " interrupted" : " finished"));
            auto source = std::make_shared<TileSource>(4, Size{100, 100});
            auto c = carousel(Rect(0, 0, 320, 100), source);
            c->reload();
            c->layoutIfNeeded();
            // This is a copy of the list, which keeps the old tiles alive and comparable after the
            // reload has changed the visible run.
            auto old = c->visibleTiles();
            int completions = 0;
            // Completions are counted, not just flagged, so that an interrupted animation that
            // reports twice would show up.
            c->reloadWithAnimationCompletion(animation, [&] { ++completions; });
            EXPECT_TRUE(c->isAnimating());
            c->layoutIfNeeded();  // layout passes wait for the reload
            if (interrupt)
                os::ViewAnimation::interruptAll();
            else
                os::testing::advance(2);
            os::testing::runUntilIdle();
            EXPECT_EQ(completions, 1);
            EXPECT_FALSE(c->isAnimating());
            EXPECT_EQ(c->visibleTiles().size(), 4u);
            for (const auto& t : c->visibleTiles()) {
                EXPECT_EQ(t->alpha(), 1);
                EXPECT_EQ(t->frame(), c->rectForTileAtIndex(std::static_pointer_cast<ZCCarouselViewTile>(t)->tileIndex()));
            }
            // Old tiles that were not handed out again wait in the pool, opaque and off screen.
            for (const auto& t : old) {
                // Reuse would hand out a see-through tile if a fade were cut short and its alpha
                // left behind, so each old tile must be opaque again whether it is shown or
                // pooled.
                EXPECT_EQ(t->alpha(), 1);
                bool shown = std::find(c->visibleTiles().begin(), c->visibleTiles().end(), t) != c->visibleTiles().end();
                if (!shown) {
                    EXPECT_EQ(t->superview(), nullptr);
                }
            }
            c->removeFromSuperview();
        }
    }
    // The delay is worked out in single precision and then widened, so the expected value repeats
    // that arithmetic; a plain double 0.45 would not be exactly equal.
    EXPECT_EQ(ZCCarouselView::delayForAnimationStyleOffset(2, 3), static_cast<double>(0.15f * 3));
    EXPECT_EQ(ZCCarouselView::durationForAnimationStyle(1), 0.15);
    EXPECT_EQ(ZCCarouselView::durationForAnimationStyle(2), 0.2);
}

TEST_F(ZCCarouselViewTest, HeightChangeRelaysTilesKeepingTheRelativePositionAndMayReplaceThem) {
    struct Replacing : TileSource {
        using TileSource::TileSource;
        os::Ref<os::View> replacement;
        bool armed = false;
        os::Ref<os::View> carouselUpdateTileForIndex(ZCCarouselView&, const os::Ref<os::View>& tile, unsigned index) override {
            // Only the first update of tile 0 after arming gives a new tile; later ones return the
            // tile they were given, so the visible run changes just once.
            if (armed && index == 0 && !replacement) {
                replacement = os::make<ZCCarouselViewTile>();
                return replacement;
            }
            return tile;
        }
    };
    auto source = std::make_shared<Replacing>(20, Size{100, 100});
    auto c = carousel(Rect(0, 0, 320, 100), source);
    c->setStyle(1);
    source->sizes.assign(20, Size{100, 100});
    c->reload();
    c->layoutIfNeeded();
    c->setContentOffset({0, 350});
    c->layoutIfNeeded();
    double before = c->percentOffset();
    auto firstBefore = c->visibleTiles();

    // Width alone: nothing moves.
    c->setFrame(Rect(0, 0, 330, 100));
    c->layoutIfNeeded();
    EXPECT_EQ(c->contentOffset().y, 350);
    // Height: re-laid, same relative offset.
    c->setFrame(Rect(0, 0, 330, 200));
    // Both widths hold three tiles to a row, so twenty tiles make seven rows before and after.
    // Without gaps that is 700 points, where offset 350 is 0.5 and comes back as floor(0.5 × 700)
    // = 350.
    c->layoutIfNeeded();
    EXPECT_EQ(c->contentOffset().y, std::floor(before * c->contentSize().height));
    for (const auto& t : c->visibleTiles()) EXPECT_TRUE(t->frame().intersects(c->drawingRect()));

    // A replacement tile takes the old one's place in the visible run.
    auto d = std::make_shared<Replacing>(3, Size{100, 100});
    auto c2 = carousel(Rect(0, 0, 320, 100), d);
    c2->reload();
    c2->layoutIfNeeded();
    auto old0 = c2->visibleTiles()[0];
    // Arming waits until the first layout is done, so the replacement can come only from the pass
    // that the height change from 100 to 150 sets off.
    d->armed = true;
    c2->setFrame(Rect(0, 0, 320, 150));
    c2->layoutIfNeeded();
    ASSERT_NE(d->replacement, nullptr);
    EXPECT_EQ(c2->visibleTiles()[0], d->replacement);
    EXPECT_EQ(d->replacement->superview(), c2);
    EXPECT_EQ(old0->superview(), nullptr);
    EXPECT_EQ(c2->pooledTileCount(), 1u);
}

TEST_F(ZCCarouselViewTest, MissingTilesEndTheFillAndCountChangesWaitForAReload) {
    auto source = std::make_shared<TileSource>(10, Size{100, 100});
    source->nilTiles = true;
    auto c = carousel(Rect(0, 0, 320, 100), source);
    c->reload();
    c->layoutIfNeeded();
    EXPECT_TRUE(c->visibleTiles().empty());
    source->nilTiles = false;
    // Nothing in the carousel changed when the source began to supply tiles, so the pass has to be
    // requested for the fill to be tried again.
    c->setNeedsLayout();
    c->layoutIfNeeded();
    EXPECT_EQ(c->visibleTiles().size(), 4u);

    // The data shrinks without a reload: the carousel keeps its count until told.
    source->sizes.resize(2);
    // The two tiles left in the source cover 200 points, yet the offset of 600 is laid out with
    // the count of ten taken at the last reload.
    c->setContentOffset({600, 0});
    c->layoutIfNeeded();
    EXPECT_EQ(c->count(), 10);
    c->reload();
    EXPECT_EQ(c->count(), 2);
    c->layoutIfNeeded();
    EXPECT_EQ(c->visibleIndexes(), (std::vector<int>{0, 1}));

    auto cover = os::make<ZCCoverFlowView>(Rect(0, 0, 100, 100));
    EXPECT_NE(dynamic_cast<ZCCarouselView*>(cover.get()), nullptr);
}

}  // namespace
