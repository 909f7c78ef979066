// Tile geometry of the carousel: rectangles by style, content size, endless-swiping room and
// warps, and the geometric questions (index under a point, last screenful, pages, percentages).
#include <cmath>
#include <limits>

#include "WidgetsTestSupport.h"

namespace {

using namespace widgetstest;
using os::Rect;
using os::Size;

class ZCCarouselLayoutTest : public WindowFixture {};

std::vector<Rect> rects(const ZCCarouselView& c) {
    std::vector<Rect> out;
    for (const auto& f : c.tileFrames()->allFrames()) out.push_back(f->frame());
    return out;
}

TEST_F(ZCCarouselLayoutTest, RectanglesByStyleHeaderAndGaps) {
    // One row: after the header, each tile centred in the frame height.
    auto source = std::make_shared<TileSource>();
    source->sizes = {{100, 50}, {100, 80}};
    auto row = carousel(Rect(0, 0, 320, 100), source);
    row->setHeaderView(os::make<os::View>(Rect(0, 0, 40, 100)));
    row->setHorizontalContentPadding(10);
    row->reindex();
    row->updateSize();
    EXPECT_EQ(rects(*row), (std::vector<Rect>{{40, 25, 100, 50}, {150, 10, 100, 80}}));
    EXPECT_EQ(row->contentSize(), Size(250, 100));
    EXPECT_EQ(row->headerView()->superview(), row);

    // Wrapping rows: a new row below the tallest tile of the last one, plus the vertical gap.
    auto wrapSource = std::make_shared<TileSource>();
    wrapSource->sizes = {{150, 50}, {150, 70}, {150, 40}};
    auto rows = carousel(Rect(0, 0, 320, 400), wrapSource);
    rows->setStyle(1);
    rows->setHorizontalContentPadding(10);
    rows->setVerticalContentPadding(5);
    rows->reindex();
    rows->updateSize();
    EXPECT_EQ(rects(*rows), (std::vector<Rect>{{0, 0, 150, 50}, {160, 0, 150, 70}, {0, 75, 150, 40}}));
    EXPECT_EQ(rows->contentSize(), Size(320, 115));

    // A first tile wider than the row starts below an empty first row.
    wrapSource->sizes = {{400, 30}};
    rows->reindex();
    EXPECT_EQ(rows->rectForTileAtIndex(0), Rect(0, 5, 400, 30));

    // Any other style puts every tile at the origin and has no content size.
    rows->setStyle(7);
    wrapSource->sizes = {{20, 30}, {40, 10}};
    rows->reindex();
    rows->updateSize();
    EXPECT_EQ(rects(*rows), (std::vector<Rect>{{0, 0, 20, 30}, {0, 0, 40, 10}}));
    EXPECT_EQ(rows->contentSize(), Size(0, 0));
}

TEST_F(ZCCarouselLayoutTest, EndlessSwipingLeavesRoomAndWarpsTheEnds) {
    auto source = std::make_shared<TileSource>(3, Size{320, 200});
    auto c = carousel(Rect(0, 0, 320, 200), source);
    c->setPagingEnabled(true);
    c->setInfiniteSwiping(true);
    c->reindex();
    c->updateSize();
    EXPECT_EQ(c->rectForTileAtIndex(0).origin.x, 320);
    EXPECT_EQ(c->rectForTileAtIndex(2).origin.x, 960);
    EXPECT_EQ(c->contentSize().width, 1600);
    c->tileFrames()->warpLastFrame();
    c->tileFrames()->warpFirstFrame();
    EXPECT_EQ(c->rectForTileAtIndex(2).origin.x, 0);
    EXPECT_EQ(c->rectForTileAtIndex(0).origin.x, 320);  // just after the (now warped) last entry
    c->tileFrames()->resetLastFrame();
    c->tileFrames()->warpFirstFrame();
    EXPECT_EQ(c->rectForTileAtIndex(0).origin.x, 1280);
    c->tileFrames()->resetFirstFrame();
    EXPECT_EQ(c->rectForTileAtIndex(0), Rect(320, 0, 320, 200));
    // Points left of x 1 stand for the last tile in endless mode, the first otherwise.
    EXPECT_EQ(c->indexForPoint({0.5, 10}), 2);
    c->setInfiniteSwiping(false);
    EXPECT_EQ(c->indexForPoint({0.5, 10}), 0);

    // With one tile there is no room and no warp: a plain carousel.
    source->sizes.resize(1);
    c->setInfiniteSwiping(true);
    c->reindex();
    c->updateSize();
    EXPECT_EQ(c->rectForTileAtIndex(0).origin.x, 0);
    EXPECT_EQ(c->contentSize().width, 320);
}

TEST_F(ZCCarouselLayoutTest, GeometricQuestions) {
    auto source = std::make_shared<TileSource>(10, Size{100, 100});
    auto c = carousel(Rect(0, 0, 300, 100), source);
    c->reindex();
    c->updateSize();
    // The last screen spans 700..1000; tile 6 ends at 700 and only shares that edge.
    EXPECT_EQ(c->lastScrollableIndex(), 7);
    EXPECT_EQ(c->pageCount(), 4);
    c->setFrame(Rect(0, 0, 320, 100));
    EXPECT_EQ(c->lastScrollableIndex(), 6);
    EXPECT_EQ(c->pageCount(), 4);  // 1,000 / 320, up

    EXPECT_EQ(c->indexForPoint({150, 50}), 1);
    EXPECT_EQ(c->indexForPoint({5000, 50}), 9);  // past every tile: the last entry
    EXPECT_EQ(c->tileFrames()->frameWithIndex(-1), nullptr);
    EXPECT_EQ(c->tileFrames()->frameWithIndex(10), nullptr);
    EXPECT_EQ(c->rectForTileAtIndex(-1), Rect::zero());
    EXPECT_EQ(c->rectForTileAtIndex(10), Rect::zero());

    c->setContentOffset({250, 0});
    EXPECT_DOUBLE_EQ(c->percentOffset(), 0.25);
    EXPECT_EQ(c->offsetForPercent(0.25), os::Point(250, 0));
    EXPECT_EQ(c->offsetForPercent(0), os::Point(0, 0));
    c->setContentOffset({-5, 0});
    EXPECT_EQ(c->percentOffset(), 0);
}

TEST_F(ZCCarouselLayoutTest, EmptyAndUnusableSizesGiveAnEmptyStripWithoutCrashing) {
    auto source = std::make_shared<TileSource>();
    auto c = carousel(Rect(0, 0, 320, 100), source);
    auto header = os::make<os::View>(Rect(0, 0, 40, 100));
    auto footer = os::make<os::View>(Rect(0, 0, 40, 100));
    c->setHeaderView(header);
    c->setFooterView(footer);
    c->reload();
    EXPECT_EQ(c->contentSize(), Size(0, 0));
    EXPECT_EQ(c->pageCount(), 0);
    EXPECT_EQ(c->lastScrollableIndex(), 0);
    EXPECT_EQ(header->superview(), nullptr);
    EXPECT_EQ(footer->superview(), nullptr);
    EXPECT_EQ(c->contentOffset(), os::Point(0, 0));
    EXPECT_TRUE(c->visibleTiles().empty());

    // Non-finite and negative sizes count as zero: laid out, never shown.
    double nan = std::numeric_limits<double>::quiet_NaN();
    double inf = std::numeric_limits<double>::infinity();
    source->sizes = {{nan, 50}, {-10, 50}, {inf, inf}, {100, 50}};
    c->reload();
    c->layoutIfNeeded();
    for (const auto& r : rects(*c)) {
        EXPECT_TRUE(std::isfinite(r.origin.x) && std::isfinite(r.size.width) && std::isfinite(r.size.height));
    }
    EXPECT_TRUE(c->visibleTiles().empty());  // the fill ends at the first zero-sized tile
    EXPECT_EQ(footer->alpha(), 1);

    // Without a data source everything is empty.
    c->setCarouselDataSource(nullptr);
    c->reload();
    EXPECT_EQ(c->count(), 0);
    EXPECT_EQ(c->contentSize(), Size(0, 0));
}

TEST_F(ZCCarouselLayoutTest, FooterFollowsTheLastTileAndHidesWhenItCannotShow) {
    auto source = std::make_shared<TileSource>(2, Size{100, 60});
    auto c = carousel(Rect(0, 0, 320, 100), source);
    auto footer = os::make<os::View>(Rect(0, 0, 30, 20));
    c->setFooterView(footer);
    c->reindex();
    c->updateSize();
    EXPECT_EQ(footer->frame(), Rect(200, 0, 30, 20));
    EXPECT_EQ(c->contentSize().width, 230);
    footer->setHidden(true);
    c->updateSize();
    EXPECT_EQ(c->contentSize().width, 200);
}

}  // namespace
