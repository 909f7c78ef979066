// A gallery screen of the shared views set up as their callers do: an endlessly swiping paging
// carousel, a wrapping-rows carousel of tiles, a grid, and the three range sliders. Walked by the
// UI driver, checked at known pixels and against reference images.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/widgets/carousel/ZCCarouselView.h"
#include "app/widgets/carousel/ZCCarouselViewDataSource.h"
#include "app/widgets/carousel/ZCCarouselViewDelegate.h"
#include "app/widgets/carousel/ZCCarouselViewTile.h"
#include "app/widgets/menus/ZCGridView.h"
#include "app/widgets/menus/ZCGridViewDataSource.h"
#include "app/widgets/views/ZVGridView.h"
#include "app/widgets/sliders/ZVRangeSliderDelegate.h"
#include "app/widgets/sliders/ZVRangeSlider_iPad.h"
#include "app/widgets/sliders/ZVRangeSlider_iPhone.h"
#include "os/gfx/Context.h"
#include "os/gfx/Image.h"
#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/testing/SnapshotCheck.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/Layer.h"
#include "os/ui/ViewAnimation.h"
#include "os/ui/ViewController.h"
#include "os/ui/Window.h"

namespace {

using os::Color;
using os::Rect;
using os::Size;

// Runs in step with the names below, twelve of each. Tiles wrap round by remainder, so tile 14
// takes entry 2 of both lists.
const std::vector<std::uint32_t> kColours = {0x1E88E5, 0x43A047, 0xFB8C00, 0x8E24AA, 0x00897B, 0xE53935,
                                             0x3949AB, 0x7CB342, 0xF4511E, 0x5E35B1, 0x00ACC1, 0xC0CA33};
// The grid reads this list by plain index, without wrapping, so it must stay at least as long as
// the grid's seven tiles.
const std::vector<std::string> kNames = {"Compact", "Sedan", "Wagon", "Coupe", "Hatch", "Roadster",
                                         "Minivan", "Pickup", "Crossover", "Van", "Convertible", "Utility"};

// A tile with an image and two labels, made as the tablet grids' tile nibs are.
os::Ref<ZCCarouselViewTile> makeTile(Size size) {
    auto tile = os::make<ZCCarouselViewTile>(Rect(0, 0, size.width, size.height));
    tile->setBackgroundColor(Color::white());
    // The parts are stacked from the tile's bottom edge. In a tile 120 high the image spans 8 to
    // 76, the title 78 to 98 and the subtitle 98 to 114, so a height of 52 or less would leave the
    // image no room.
    auto image = os::make<os::ImageView>(Rect(8, 8, size.width - 16, size.height - 52));
    auto title = os::make<os::Label>(Rect(8, size.height - 42, size.width - 16, 20));
    title->setFont(os::Font::boldSystemFont(15));
    auto subtitle = os::make<os::Label>(Rect(8, size.height - 22, size.width - 16, 16));
    subtitle->setFont(os::Font::systemFont(12));
    subtitle->setTextColor(Color::fromHex(0x666666));
    // The three pointers have different types; casting each to the base view gives the braced list
    // the one element type it needs.
    for (const os::Ref<os::View>& v : {std::static_pointer_cast<os::View>(image), std::static_pointer_cast<os::View>(title),
                                       std::static_pointer_cast<os::View>(subtitle)})
        tile->addSubview(v);
    // Being a subview is not enough: the tile must also know which view plays which part, because
    // the data source later refills a tile through these accessors.
    tile->setImageView(image);
    tile->setTitleLabel(title);
    tile->setSubtitleLabel(subtitle);
    return tile;
}

// Feeds a carousel and records what it reports, so one object is set as both data source and
// delegate. The test reads the two lists to see which taps and page changes came through, and in
// what order.
class Strip : public ZCCarouselViewDataSource, public ZCCarouselViewDelegate {
public:
    Strip(int n, Size size, std::string identifier) : n_(n), size_(size), identifier_(std::move(identifier)) {}
    unsigned numberOfTilesInCarousel(ZCCarouselView&) override { return static_cast<unsigned>(n_); }
    Size carouselSizeForTileAtIndex(ZCCarouselView&, unsigned) override { return size_; }
    os::Ref<os::View> carouselTileForIndex(ZCCarouselView& c, unsigned index) override {
        // The cast gives null both when nothing could be dequeued and when the view is of another
        // type; either way a new tile is made.
        auto tile = std::dynamic_pointer_cast<ZCCarouselViewTile>(c.dequeueReuseableTileWithIdentifier(identifier_));
        if (!tile) {
            tile = makeTile(size_);
            // Marks the tile with the identifier it will be asked for by, so that it can be found
            // again once the carousel has finished with it.
            tile->setIdentifier(identifier_);
        }
        // Image and both texts are set on each call, because a reused tile still shows the index
        // it served before.
        tile->imageView()->setImage(os::Image::filled({64, 40}, Color::fromHex(kColours[index % kColours.size()])));
        tile->titleLabel()->setText(kNames[index % kNames.size()]);
        // The price grows by three with each tile: index 2 gives 18 + 6, so "From $24,500".
        tile->subtitleLabel()->setText("From $" + std::to_string(18 + 3 * index) + ",500");
        return tile;
    }
    void carouselDidSelectIndex(ZCCarouselView&, unsigned index) override { selected.push_back(static_cast<int>(index)); }
    void carouselDidChangePage(ZCCarouselView&, unsigned page) override { pages.push_back(static_cast<int>(page)); }
    std::vector<int> selected;
    std::vector<int> pages;

private:
    int n_;
    Size size_;
    std::string identifier_;
};

// Seven tiles in three columns make three rows, the last with a single tile. A new label is built
// on each call, with no reuse, and it starts without a frame of its own.
class Facets : public ZCGridViewDataSource {
public:
    unsigned numberOfTilesInGridView(ZCGridView&) override { return 7; }
    Size gridViewSizeForTileAtIndex(ZCGridView&, unsigned) override { return {150, 34}; }
    os::Ref<os::View> gridViewTileForIndex(ZCGridView&, unsigned i) override {
        auto label = os::make<os::Label>();
        label->setText(kNames[i]);
        label->setTextAlignment(os::TextAlignment::Center);
        label->setBackgroundColor(Color::fromHex(0xECEFF1));
        label->layer()->setBorderColor(Color::fromHex(0xB0BEC5));
        label->layer()->setBorderWidth(1);
        return label;
    }
};

// Overrides nothing, so each callback falls to the base class's default. It lets the phone slider
// run with a delegate set.
class Drawer : public ZVRangeSliderDelegate {};

// Track, thumb and tick pictures drawn here (the callers' resources).
os::Ref<os::Image> roundedImage(Size size, Color fill, double radius) {
    os::Context ctx(size, 2);
    ctx.setFillColor(fill);
    ctx.addRoundedRect(Rect(0, 0, size.width, size.height), radius);
    ctx.fillPath();
    return ctx.makeImage();
}

os::Ref<os::Image> tick(Size size, Color colour) {
    os::Context ctx(size, 2);
    ctx.setFillColor(colour);
    // A bar two points wide in the middle of the picture: in a width of 8 it covers 3 to 5. The
    // rest is not painted.
    ctx.fillRect(Rect(size.width / 2 - 1, 0, 2, size.height));
    return ctx.makeImage();
}

// Places the widgets at fixed positions on a 1024 by 768 screen, which the test's pixel checks
// rely on; moving one means changing those points and the reference images. The sources are
// members, created before viewDidLoad needs them and readable by the test afterwards. Views are
// built in viewDidLoad and the carousels and grid are filled in viewDidAppear.
class Gallery : public os::ViewController {
public:
    // The tile size equals the carousel's frame, so one tile fills exactly one page.
    std::shared_ptr<Strip> pagesSource = std::make_shared<Strip>(4, Size{480, 210}, "page");
    std::shared_ptr<Strip> tilesSource = std::make_shared<Strip>(24, Size{150, 120}, "");
    std::shared_ptr<Facets> facets = std::make_shared<Facets>();
    std::shared_ptr<Drawer> drawer = std::make_shared<Drawer>();
    os::Ref<ZCCarouselView> pages, tiles;
    os::Ref<ZCGridView> grid;
    os::Ref<ZVRangeSlider> price, years;
    os::Ref<ZVRangeSlider_iPhone> phone;

    void viewDidLoad() override {
        view()->setBackgroundColor(Color::fromHex(0xF5F5F5));
        pages = os::make<ZCCarouselView>(Rect(20, 20, 480, 210));
        pages->setPagingEnabled(true);
        pages->setInfiniteSwiping(true);
        pages->setCarouselDataSource(pagesSource);
        pages->setCarouselDelegate(pagesSource);
        pages->setBackgroundColor(Color::fromHex(0xCFD8DC));
        view()->addSubview(pages);

        tiles = os::make<ZCCarouselView>(Rect(520, 20, 484, 330));
        tiles->setStyle(1);
        tiles->setHorizontalContentPadding(11);
        tiles->setVerticalContentPadding(11);
        tiles->setHighlightSelection(true);
        tiles->setCarouselDataSource(tilesSource);
        tiles->setCarouselDelegate(tilesSource);
        view()->addSubview(tiles);

        // Lies at the grid's origin and is added first, so that the grid is drawn on top of it.
        auto lines = os::make<ZVGridView>(Rect(20, 250, 320, 140));
        lines->setBackgroundColor(Color::white());
        view()->addSubview(lines);
        // The height of 10 is just a start; the reload grows the grid to fit its rows.
        grid = os::make<ZCGridView>(Rect(20, 250, 480, 10));
        grid->setStyle(1);
        grid->setColumns(3);
        grid->setInsets({6, 0, 6, 0});
        // Each tile gets 3 above and below, so a tile 34 high takes up a row of 40.
        grid->setTileInsets({3, 3, 3, 3});
        grid->setDataSource(facets);
        view()->addSubview(grid);

        auto green = roundedImage({40, 10}, Color::fromHex(0x43A047), 5);
        auto grey = roundedImage({40, 10}, Color::fromHex(0xBDBDBD), 5);
        auto pull = roundedImage({30, 20}, Color::fromHex(0x37474F), 6);

        price = os::make<ZVRangeSlider_iPad>(Rect(20, 420, 480, 80));
        price->setMarkerFormatterUsingFontWriteMarkerOnTrack(
            [](float v) {
                // The exact comparison works because a float holds 80000 without rounding. Values
                // below it are cut to thousands, so 25000 reads "$25k".
                if (v == 80000) return std::string("80k+");
                char b[32];
                std::snprintf(b, sizeof b, "$%.0fk", v / 1000);
                return std::string(b);
            },
            os::Font::fontWithName("Helvetica", 15), false);
        price->setTextColor(Color::black());
        price->setShowsMarkerLabels(true);
        price->setThumbImage(pull);
        price->setMarkerImage(tick({8, 16}, Color::fromHex(0x212121)));
        price->setMarkerIncrementImage(tick({8, 8}, Color::fromHex(0x757575)));
        price->setOutRangeTrackImage(grey);
        price->setInRangeTrackImage(green);
        // The arguments follow the order of the words in the name. A range of 80000 in increments
        // of 5000 gives 16 steps, and the thumbs start on the two ends.
        price->resetMinimumValueMaximumValueIncrementMarkerIncrementThumbMinimumThumbMaximum(0, 80000, 5000, 2, 0, 80000);
        price->setAcceptOnlyNonFractionValues(true);
        view()->addSubview(price);

        years = os::make<ZVRangeSlider_iPad>(Rect(20, 640, 690, 70));
        years->setMarkerFormatterUsingFontWriteMarkerOnTrack(nullptr, os::Font::fontWithName("Helvetica", 15), true);
        years->setTextColor(Color::white());
        years->setShowsMarkerLabels(true);
        years->setThumbImage(pull);
        years->setMarkerImage(tick({8, 30}, Color::fromHex(0x212121)));
        years->setOutRangeTrackImage(roundedImage({40, 24}, Color::fromHex(0x78909C), 4));
        years->setInRangeTrackImage(roundedImage({40, 24}, Color::fromHex(0x43A047), 4));
        // Again 16 steps, one for each year, but the lower thumb starts halfway along, at 2008, so
        // this slider shows a part of its track out of range from the start.
        years->resetMinimumValueMaximumValueIncrementMarkerIncrementThumbMinimumThumbMaximum(2000, 2016, 1, 1, 2008, 2016);
        years->setAcceptOnlyNonFractionValues(true);
        view()->addSubview(years);

        phone = os::make<ZVRangeSlider_iPhone>(Rect(720, 370, 280, 380));
        phone->setBackgroundColor(Color::white());
        phone->setThumbImage(roundedImage({215, 30}, Color::fromHex(0x2E7D32).colorWithAlpha(0.85), 6));
        phone->setMaxThumbImage(roundedImage({215, 30}, Color::fromHex(0x1565C0).colorWithAlpha(0.85), 6));
        phone->setMarkerImage(os::Image::filled({22, 22}, Color::fromHex(0x999999)));
        phone->setInRangeTrackImage(roundedImage({20, 40}, Color::fromHex(0xC8E6C9), 4));
        phone->setInRangeIndicatorImage(roundedImage({12, 40}, Color::fromHex(0xFFB300), 6));
        phone->setMarkerFormatterUsingFontWriteMarkerOnTrack(
            [](float v) {
                // Same rule as on the price slider but without the dollar sign: 25000 reads "25k".
                if (v == 80000) return std::string("80k+");
                char b[32];
                std::snprintf(b, sizeof b, "%.0fk", v / 1000);
                return std::string(b);
            },
            os::Font::fontWithName("Helvetica", 13), false);
        phone->setTextColor(Color::fromHex(0x999999));
        phone->setShowsMarkerLabels(true);
        phone->setDelegate(drawer);
        // This slider takes its range as a list of segments. A single one is enough here, running
        // up to 80000 in increments of 5000, with the upper thumb at the end.
        auto segment = os::make<ZVRangeSliderIteration>();
        segment->maximumValue = 80000;
        segment->rangeIncrement = 5000;
        segment->markerIncrement = 10;
        segment->thumbMaximum = 80000;
        phone->resetSliderWithSliderIncrementRanges({segment});
        phone->setAcceptOnlyNonFractionValues(true);
        view()->addSubview(phone);
    }
    // The pages are reloaded before the jump to index 0, so that the carousel knows its tiles when
    // it works out the position. With endless swiping the first tile does not rest at offset 0,
    // which is why the jump is needed at all.
    void viewDidAppear(bool) override {
        pages->reload();
        pages->setIndexAnimated(0, false);
        tiles->reloadWithAnimation(1);
        grid->reloadAnimated(false);
    }
};

// The default tolerance suits flat areas; the checks on tracks and on the highlight border pass a
// wider one.
bool near(const Color& a, std::uint32_t hex, double tolerance = 0.08) { return a.isClose(Color::fromHex(hex), tolerance); }

// One long walk in which each stage starts from the state the stage before left behind, so steps
// cannot be reordered or dropped without changing the later pictures.
TEST(WidgetGalleryTest, CarouselsGridAndSlidersRenderAndRespond) {
    auto window = os::make<os::Window>(Rect(0, 0, 1024, 768));
    window->setScreenScale(2);
    auto gallery = os::make<Gallery>();
    window->setRootViewController(gallery);
    window->makeKeyAndVisible();
    os::testing::UIDriver ui(window);
    ui.advance(1);  // the fade-in of the tiles
    ui.layout();
    // Takes a snapshot and compares it with the reference of that name. A mismatch is recorded
    // without stopping the test, so the later stages still run.
    auto write = [&](const char* name) {
        auto image = ui.snapshot();
        EXPECT_TRUE(os::testing::matchesReference(image, std::string("tests/app/widgets/reference/") + name));
        return image;
    };

    write("widgets-gallery.png");
    // The paging carousel shows tile 0 (blue image, "Compact"); the rows show six tiles a screen.
    EXPECT_TRUE(near(ui.pixelAt({260, 100}), kColours[0]));
    EXPECT_NE(ui.findByText("Compact"), nullptr);
    // Tiles of 150 by 120 with a padding of 11 repeat every 161 across and every 131 down. So 595
    // + 161 = 756 falls on tile 1, and 60 + 131 = 191 on tile 3, the first of the second row.
    EXPECT_TRUE(near(ui.pixelAt({595, 60}), kColours[0]));
    EXPECT_TRUE(near(ui.pixelAt({756, 60}), kColours[1]));
    EXPECT_TRUE(near(ui.pixelAt({595, 191}), kColours[3]));
    // Three rows of 40 make 120, and the space around them adds 18, for a height of 138.
    EXPECT_EQ(gallery->grid->frame().size.height, 6 + 3 * 40 + 6 + 6);
    // The price thumbs stand on their bounds, the in-range track green between them.
    auto price = gallery->price;
    // Pixels are read in window coordinates, so points taken from inside the slider are converted
    // first.
    os::Point lower = price->convertPointToView(price->minimumThumbView()->center(), window);
    EXPECT_TRUE(near(ui.pixelAt(lower), 0x37474F));
    Rect track = price->convertRectToView(price->outRangeTrackView()->frame(), window);
    double step = price->calcStepSize();
    // One and a quarter steps in lies between two step positions and clear of the thumb at the
    // left end, so the colour read is that of the track.
    EXPECT_TRUE(near(ui.pixelAt({track.minX() + step * 1.25, track.midY()}), 0x43A047, 0.15));
    // The phone slider shows its prices beside the thumbs.
    EXPECT_EQ(gallery->phone->maximumTrackingPriceLabel()->text(), "$80,000+");

    // Walk it: tap a tile (highlight), swipe back on the pages, move both price thumbs.
    auto wagon = gallery->tiles->visibleTileWithIndex(2);
    ASSERT_NE(wagon, nullptr);
    ui.tap(wagon);
    EXPECT_EQ(gallery->tilesSource->selected, (std::vector<int>{2}));
    gallery->pages->beginDragging();
    for (int i = 0; i < 4; ++i) {
        // Four moves of 60 drag the pages 240 to the right, half a page. Layout runs after each
        // move, so the carousel can bring in the neighbouring tile as it would between frames.
        gallery->pages->dragBy({60, 0});
        gallery->pages->layoutIfNeeded();
    }
    auto midDrag = write("widgets-gallery-swiping.png");
    // The last tile shows before the first while the drag is under way.
    EXPECT_TRUE(near(ui.pixelAt({150, 100}), kColours[3]));
    gallery->pages->endDragging({800, 0});
    ui.advance(1);
    // A single page event for the whole walk: the jump to index 0 on appearing reported none.
    EXPECT_EQ(gallery->pagesSource->pages, (std::vector<int>{3}));
    // Tile 3 rests at three pages plus the one that endless swiping keeps in front of tile 0, so
    // at 1920.
    EXPECT_EQ(gallery->pages->contentOffset().x, 3 * 480 + 480);

    os::Point from = price->convertPointToView(price->minimumThumbView()->center(), window);
    Rect t = price->outRangeTrackView()->frame();
    // Three tenths of the track stand for 24000, which is no multiple of 5000; the slider settles
    // on the nearest step, 25000. The thumb's own height is kept so that the drag is purely
    // sideways.
    os::Point to = price->convertPointToView({t.minX() + t.width() * 0.3, price->minimumThumbView()->center().y}, window);
    window->touchBegan(from);
    window->touchMoved({(from.x + to.x) / 2, from.y});
    window->touchMoved(to);
    window->touchEnded(to);
    ui.advance(1);
    EXPECT_EQ(price->rangeValue().start, 25000);
    ui.layout();
    auto walked = write("widgets-gallery-walked.png");
    // The tapped tile carries the red highlight border round its image.
    auto tappedTile = std::static_pointer_cast<ZCCarouselViewTile>(gallery->tiles->visibleTileWithIndex(2));
    // The border is thin, so the point is taken from the image's real place in the window, half a
    // point inside its left edge.
    Rect imageFrame = tappedTile->imageView()->convertRectToView(tappedTile->imageView()->bounds(), window);
    EXPECT_TRUE(near(ui.pixelAt({imageFrame.minX() + 0.5, imageFrame.midY()}), 0xE80000, 0.1));
    // Left of the moved thumb the track is grey again.
    os::Point grey = price->convertPointToView({t.minX() + step * 1.25, t.midY()}, window);
    EXPECT_TRUE(near(ui.pixelAt(grey), 0xBDBDBD, 0.15));
    // Animations are finished and queued work is run while the window still exists, so nothing is
    // left over for the next test.
    os::ViewAnimation::completeAll();
    window->setRootViewController(nullptr);
    os::testing::runUntilIdle();
}

}  // namespace
