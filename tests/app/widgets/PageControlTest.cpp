/*
 * Drives the page dots, the arrow shapes and the centring scroll view through their public calls,
 * then checks the resulting numbers, paths and rendered pixels. The page control is touched both
 * directly with touchAtX() and by a simulated tap in a window, while PageLog collects what its
 * delegate hears. Each test builds its own views, so none depends on another having run.
 */
#include <gtest/gtest.h>

#include "app/widgets/views/ZCArrowView.h"
#include "app/widgets/scrolling/ZCCenteringScrollView.h"
#include "app/widgets/views/ZCPageControl.h"
#include "os/gfx/Context.h"
#include "os/testing/UIDriver.h"
#include "os/ui/Renderer.h"
#include "os/ui/Window.h"

namespace {

// Reads currentPage() during the callback, so the control must already have moved when it
// notifies.
struct PageLog : ZCPageControlDelegate {
    std::vector<int> pages;
    void pageChanged(ZCPageControl& c) override { pages.push_back(c.currentPage()); }
};

TEST(PageControlTest, PagesClampAndTouchesMoveOnePage) {
    auto control = os::make<ZCPageControl>(os::Rect(0, 0, 200, 20));
    control->setNumberOfPages(-4);
    EXPECT_EQ(control->numberOfPages(), 0);
    EXPECT_EQ(control->currentPage(), -1);
    control->setNumberOfPages(3);
    control->setCurrentPage(9);
    EXPECT_EQ(control->currentPage(), 2);

    auto log = std::make_shared<PageLog>();
    control->touchAtX(10);  // no delegate: nothing
    EXPECT_EQ(control->currentPage(), 2);
    control->setDelegate(log);
    control->setNumberOfPages(5);
    control->setCurrentPage(2);
    // Five 7-point dots with 7-point gaps span 63 points and start at 100 - 31.5 = 68.5, which
    // puts this edge at 96.5.
    const double edge = control->dotRect(2).origin.x;
    control->touchAtX(edge);
    EXPECT_TRUE(log->pages.empty());
    control->touchAtX(edge - 1);
    control->touchAtX(190);
    control->touchAtX(190);
    control->touchAtX(190);
    // Page 4 is the last of five, so this touch moves nothing and adds no entry.
    control->touchAtX(190);
    EXPECT_EQ(log->pages, (std::vector<int>{1, 2, 3, 4}));

    auto window = os::make<os::Window>(os::Rect(0, 0, 320, 480));
    window->makeKeyAndVisible();
    window->addSubview(control);
    os::testing::UIDriver driver(window);
    driver.tap(control);  // the middle lies left of the last page's dot: one page back
    EXPECT_EQ(log->pages.back(), 3);
}

TEST(PageControlTest, DotsAreCentredAndTheCurrentOneIsActive) {
    auto control = os::make<ZCPageControl>(os::Rect(0, 0, 100, 20));
    control->setNumberOfPages(3);
    control->setCurrentPage(1);
    EXPECT_EQ(control->dotRect(0), os::Rect(50 - 17.5, 6.5, 7, 7));
    // At scale 2 points double to pixels: the dots start at 32.5, 46.5 and 60.5, so page 1's
    // centre (50, 10) is pixel (100, 20).
    auto image = os::Renderer::imageOfView(*control, 2);
    EXPECT_TRUE(image->pixelAt(100, 20).isClose(os::Color::black()));       // page 1, centre
    EXPECT_TRUE(image->pixelAt(72, 20).isClose(os::Color::lightGray()));    // page 0
}

TEST(ArrowViewTest, ShapesFollowTheirTypeAndWidths) {
    auto arrow = os::make<ZCArrowView>(os::Rect(0, 0, 40, 20));
    EXPECT_EQ(arrow->arrowWidth(), 10);
    EXPECT_EQ(arrow->strokeWidth(), 2);
    auto path = arrow->arrowPath(arrow->bounds());
    EXPECT_TRUE(path.contains({5, 10}));     // the shaft
    EXPECT_FALSE(path.contains({5, 3}));     // beside the shaft
    EXPECT_TRUE(path.contains({30, 10}));    // the head
    auto chevron = os::make<ZCArrowView>(os::Rect(0, 0, 40, 40), 1);
    EXPECT_EQ(chevron->arrowWidth(), 10);
    auto triangle = os::make<ZCArrowView>(os::Rect(0, 0, 20, 20), 2);
    EXPECT_EQ(triangle->trianglePath().boundingBox(), os::Rect(1, 1, 18, 18));
    triangle->setFillColor(os::Color::white());
    auto image = os::Renderer::imageOfView(*triangle, 1);
    EXPECT_TRUE(image->pixelAt(6, 10).isClose(os::Color::white()));
    EXPECT_EQ(image->pixelAt(15, 2).a(), 0);
}

TEST(CenteringScrollViewTest, SmallContentIsCentredAndLargeContentStaysAtTheOrigin) {
    auto scroll = os::make<ZCCenteringScrollView>(os::Rect(0, 0, 300, 200));
    // The odd width leaves a half point to drop: (300 - 101) / 2 = 99.5 becomes 99, while (200 -
    // 50) / 2 = 75 is exact.
    auto content = os::make<os::View>(os::Rect(0, 0, 101, 50));
    scroll->addSubview(content);
    scroll->setCenteringView(content);
    scroll->layoutSubviews();
    EXPECT_EQ(content->frame(), os::Rect(99, 75, 101, 50));
    // Larger than the scroll view both ways, where plain centring would give x = (300 - 600) / 2 =
    // -150; the layout must use 0 instead.
    content->setFrame(os::Rect(40, 40, 600, 400));
    scroll->layoutSubviews();
    EXPECT_EQ(content->frame(), os::Rect(0, 0, 600, 400));
}

}  // namespace
