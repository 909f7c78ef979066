// The grid: filling by columns or rows, the height it takes, taps, and the separator lines.
#include <gtest/gtest.h>

#include "app/widgets/menus/ZCGridView.h"
#include "app/widgets/menus/ZCGridViewDataSource.h"
#include "app/widgets/menus/ZCGridViewDelegate.h"
#include "app/widgets/views/ZVGridView.h"
#include "os/gfx/Context.h"
#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/ui/Window.h"

namespace {

using os::Rect;
using os::Size;

// One object plays both roles for the grid. The sizes vector alone decides how many tiles there
// are and how large, so a test sets up its data there. The views are made without a frame, which
// means the positions the tests read come from the grid, and taps are kept in the order they
// arrive.
class Tiles : public ZCGridViewDataSource, public ZCGridViewDelegate {
public:
    std::vector<Size> sizes;
    std::vector<int> taps;
    unsigned numberOfTilesInGridView(ZCGridView&) override { return static_cast<unsigned>(sizes.size()); }
    Size gridViewSizeForTileAtIndex(ZCGridView&, unsigned i) override { return sizes[i]; }
    os::Ref<os::View> gridViewTileForIndex(ZCGridView&, unsigned) override { return os::make<os::View>(); }
    void gridViewDidSelectTileAtIndex(ZCGridView&, int position) override { taps.push_back(position); }
};

std::vector<os::Point> origins(const ZCGridView& g) {
    std::vector<os::Point> out;
    for (const auto& t : g.tiles()) out.push_back(t->frame().origin);
    return out;
}

// Five tiles in two columns give three to a column going down, and three rows going across, so
// both styles reach 3 × 40 = 120. Zero columns acts as one. With no tiles the top inset of 14
// drops out and just the bottom 10 is left.
TEST(ZCGridViewTest, FillsByColumnsOrRowsAndTakesTheHeightOfItsTiles) {
    struct Case {
        const char* name;
        int style;
        int columns;
        int tiles;
        os::EdgeInsets insets;
        std::vector<os::Point> origins;
        double height;
    };
    std::vector<Case> cases = {
        {"down the columns", 0, 2, 5, {}, {{0, 0}, {0, 40}, {0, 80}, {100, 0}, {100, 40}}, 120},
        {"across the rows", 1, 2, 5, {}, {{0, 0}, {100, 0}, {0, 40}, {100, 40}, {0, 80}}, 120},
        {"no columns: one column", 0, 0, 3, {}, {{0, 0}, {0, 40}, {0, 80}}, 120},
        {"no columns, rows style", 1, 0, 3, {}, {{0, 0}, {0, 40}, {0, 80}}, 120},
        {"bottom inset counts twice", 0, 1, 1, {14, 0, 10, 0}, {{0, 14}}, 14 + 40 + 10 + 10},
        {"no tiles: the bottom inset", 0, 3, 0, {14, 0, 10, 0}, {}, 10},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        auto tiles = std::make_shared<Tiles>();
        tiles->sizes.assign(static_cast<std::size_t>(k.tiles), Size{100, 40});
        // The starting height of 10 matches none of the expected results except the empty one, so
        // the grid has to set its own height. Its origin and width must stay as they are.
        auto grid = os::make<ZCGridView>(Rect(5, 6, 300, 10));
        grid->setDataSource(tiles);
        grid->setStyle(k.style);
        grid->setColumns(k.columns);
        grid->setInsets(k.insets);
        // The frames are read straight after an animated reload, without moving the clock, so they
        // must hold their final values at once.
        grid->reloadAnimated(true);
        EXPECT_EQ(origins(*grid), k.origins);
        EXPECT_EQ(grid->desiredHeight(), k.height);
        EXPECT_EQ(grid->frame(), Rect(5, 6, 300, k.height));
    }
}

TEST(ZCGridViewTest, TileInsetsSeparateNeighboursAndTheNextColumnStartsAfterTheLastTile) {
    auto tiles = std::make_shared<Tiles>();
    tiles->sizes = {{100, 40}, {60, 30}, {80, 20}};
    auto grid = os::make<ZCGridView>(Rect(0, 0, 300, 10));
    grid->setDataSource(tiles);
    grid->setColumns(2);
    grid->setTileInsets({1, 2, 3, 4});
    grid->reloadAnimated(false);
    // Column 0: tiles 0 and 1; column 1 starts after tile 1 (the last of column 0), not the widest.
    EXPECT_EQ(origins(*grid), (std::vector<os::Point>{{2, 1}, {2, 45}, {68, 1}}));
    EXPECT_EQ(grid->desiredHeight(), 45 + 30 + 3);

    // A reload rebuilds every tile.
    auto before = grid->tiles();
    grid->reloadAnimated(false);
    // The copied list keeps the old tiles alive to be checked. Three subviews, not six, show that
    // they were taken out.
    EXPECT_EQ(before[0]->superview(), nullptr);
    EXPECT_EQ(grid->subviews().size(), 3u);
}

TEST(ZCGridViewTest, TapsReportTheTilePosition) {
    auto window = os::make<os::Window>(Rect(0, 0, 320, 480));
    window->makeKeyAndVisible();
    auto tiles = std::make_shared<Tiles>();
    tiles->sizes.assign(4, Size{100, 40});
    auto grid = os::make<ZCGridView>(Rect(0, 0, 320, 10));
    grid->setDataSource(tiles);
    grid->setDelegate(tiles);
    grid->setStyle(1);
    grid->setColumns(3);
    window->addSubview(grid);
    // The reload has to come before the taps: it makes the tiles and grows the grid from 10 to 80
    // points. Three columns put tile 3 alone in the second row, under the tap at y 60.
    grid->reloadAnimated(false);
    os::testing::UIDriver ui(window);
    ui.tapAt({150, 20});
    ui.tapAt({50, 60});
    EXPECT_EQ(tiles->taps, (std::vector<int>{1, 3}));
}

TEST(ZCGridViewTest, SeparatorsAtTheThirds) {
    auto view = os::make<ZVGridView>(Rect(0, 0, 320, 50));
    os::Context ctx({320, 50}, 1);
    ctx.setRecording(true);
    view->drawRect(ctx, view->bounds());
    // Both lines are drawn in a single operation. They fall at 320 / 3, about 106.7, and at about
    // 213.3, between whole pixels, so the colour checks allow for blended edges. The pixel in the
    // middle stays fully transparent, as the view paints no background.
    ASSERT_EQ(ctx.operations().size(), 1u);
    ctx.fillRect({0, 0, 0, 0});
    EXPECT_TRUE(ctx.pixelAt({106.5, 25}).isClose(os::Color::withWhite(0.8), 0.25));
    EXPECT_TRUE(ctx.pixelAt({213.5, 25}).isClose(os::Color::withWhite(0.8), 0.25));
    EXPECT_EQ(ctx.pixelAt({160, 25}).a(), 0);
}

}  // namespace
