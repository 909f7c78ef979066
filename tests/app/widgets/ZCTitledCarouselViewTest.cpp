// The titled carousel: arrows by scroll position in both modes, the page indicator placed and kept
// on the current page, events forwarded.
#include "app/widgets/carousel/ZCTitledCarouselView.h"

#include <gtest/gtest.h>

#include "app/widgets/views/ZCArrowView.h"
#include "app/widgets/carousel/ZCCarouselViewDataSource.h"
#include "os/testing/Testing.h"
#include "os/ui/Label.h"
#include "os/ui/PageControl.h"
#include "os/ui/Window.h"

namespace {

// Serves as both data source and delegate of the carousel under test. It hands out identical blank
// tiles of 100 by 60 points and appends each event it receives to a list, so a test can check the
// value and also that the event arrived exactly once.
class Tiles : public ZCCarouselViewDataSource, public ZCCarouselViewDelegate {
public:
    explicit Tiles(unsigned count) : count_(count) {}
    unsigned numberOfTilesInCarousel(ZCCarouselView&) override { return count_; }
    os::Size carouselSizeForTileAtIndex(ZCCarouselView&, unsigned) override { return {100, 60}; }
    os::Ref<os::View> carouselTileForIndex(ZCCarouselView&, unsigned) override {
        return os::make<os::View>(os::Rect(0, 0, 100, 60));
    }
    void carouselDidSelectIndex(ZCCarouselView&, unsigned index) override { selected.push_back(index); }
    void carouselDidChangePage(ZCCarouselView&, unsigned page) override { pages.push_back(page); }
    std::vector<unsigned> selected, pages;

private:
    unsigned count_;
};

// The data source is set on the inner carousel but the delegate on the titled view around it, so
// an event reaches the tiles by way of the titled view. Both are set before reload(), which needs
// the tile count, and the idle run lets pending work finish before a test reads anything.
struct Fixture {
    explicit Fixture(unsigned count) : tiles(std::make_shared<Tiles>(count)) {
        window = os::make<os::Window>(os::Rect(0, 0, 320, 200));
        view = ZCTitledCarouselView::create(os::Rect(0, 0, 320, 120));
        window->addSubview(view);
        view->carousel()->setCarouselDataSource(tiles);
        view->setCarouselDelegate(tiles);
        view->reload();
        os::testing::runUntilIdle();
    }
    bool leftShown() const { return !view->leftArrow()->isHidden(); }
    bool rightShown() const { return !view->rightArrow()->isHidden(); }
    // Setting the offset is followed by a direct call of the scrolling callback, so the arrows are
    // brought up to date without waiting for the carousel to report the move.
    void scrollTo(double x) {
        view->carousel()->setContentOffset({x, 0});
        view->carouselIsScrolling(*view->carousel());
    }
    std::shared_ptr<Tiles> tiles;
    os::Ref<os::Window> window;
    os::Ref<ZCTitledCarouselView> view;
};

TEST(ZCTitledCarouselViewTest, ArrowsFollowTheScrollPosition) {
    Fixture few(2);  // 200 points in a 280-point strip: nothing to scroll to
    EXPECT_FALSE(few.leftShown());
    EXPECT_FALSE(few.rightShown());

    Fixture many(10);
    // The largest scroll offset: ten tiles of 100 points less the 280-point strip gives 720.
    double end = many.view->carousel()->contentSize().width - many.view->carousel()->frame().size.width;
    // Keeps the three offsets apart, so that half of the end is a true middle position with tiles
    // hidden on both sides.
    ASSERT_GT(end, 100);
    struct Case {
        bool firstAndLastOnly;
        double offset;
        bool left, right;
    };
    // The modes differ only in the middle rows: at half the end the normal mode shows both arrows,
    // the other mode neither. At either end both modes show the one arrow that leads back into the
    // tiles.
    const Case cases[] = {
        {false, 0, false, true},  {false, end / 2, true, true},   {false, end, true, false},
        {true, 0, false, true},   {true, end / 2, false, false},  {true, end, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.firstAndLastOnly) + " at " + std::to_string(c.offset));
        // The mode is set before the scroll because scrollTo() is what triggers the arrow update
        // being checked.
        many.view->setDisplaysFirstAndLastArrowsOnly(c.firstAndLastOnly);
        many.scrollTo(c.offset);
        EXPECT_EQ(many.leftShown(), c.left);
        EXPECT_EQ(many.rightShown(), c.right);
    }
}

TEST(ZCTitledCarouselViewTest, TheIndicatorSitsTopRightAndFollowsThePage) {
    Fixture f(10);
    auto page = f.view->pageControl();
    EXPECT_EQ(page->numberOfPages(), f.view->carousel()->pageCount());
    os::Size dots = page->sizeForNumberOfPages(page->numberOfPages());
    EXPECT_DOUBLE_EQ(page->frame().size.width, dots.width + 20);
    EXPECT_DOUBLE_EQ(page->frame().origin.x + page->frame().size.width, 320);
    EXPECT_DOUBLE_EQ(page->frame().size.height, f.view->titleLabel()->frame().size.height);
    // The callback is called on the titled view as the carousel would call it. It must do two
    // things: move the indicator to page 2 and pass the event on once.
    f.view->carouselDidChangePage(*f.view->carousel(), 2);
    EXPECT_EQ(page->currentPage(), 2);
    EXPECT_EQ(f.tiles->pages, std::vector<unsigned>{2});
    f.view->carouselDidSelectIndex(*f.view->carousel(), 4);
    EXPECT_EQ(f.tiles->selected, std::vector<unsigned>{4});
    // The left arrow points left: turned half a circle.
    EXPECT_NEAR(f.view->leftArrow()->transform().a, -1, 1e-9);
    EXPECT_EQ(f.view->leftArrow()->type(), 2);
}

}  // namespace
