// The four phone dealer screens' banner, in the screens as their scenes build them: a ZCAdView
// along the bottom, connected to `adView` and to the screen, that the lists scroll clear of, and
// that loads a new ad on every page view and every swipe while its screen is in front.
#include <functional>

#include "app/core/ZCSessionManager.h"
#include "app/dealers/screens/ZVDealerDetailViewController.h"
#include "app/dealers/screens/ZVDealerListViewController.h"
#include "app/dealers/screens/ZVDealerReviewsViewController.h"
#include "app/dealers/screens/ZVDealerSearchViewController.h"
#include "app/shell/ads/ZCAdView.h"
#include "os/base/NotificationCenter.h"
#include "os/ui/ScrollView.h"
#include "os/ui/TableView.h"
#include "tests/app/dealers/DealersTestSupport.h"

namespace {

// Checks that four scene-built dealer screens each own one ad banner at the bottom edge and that
// the banner loads at the right moments. The fixture supplies a dealer with coordinates, a way to
// post a page view, and a count of loads read from the banner's inner ad view. The first test runs
// the same steps over a table of screens, whose lambdas hide the differences in type and setup;
// the second stacks two screens to show that loading follows the one in front. The counts are
// cumulative, so a check depends on the events sent before it.
class ZVDealerBannerTest : public dealerstest::DealersTest {
protected:
    os::Ref<ZVDealer> dealer() {
        auto d = os::make<ZVDealer>();
        d->setDealerId(ZVDealerId("3000101"));
        d->setLocationId(ZVLocationId("5001"));
        d->setName(std::string("Metro Kelmont 0"));
        d->setMake(std::string("Kelmont"));
        d->setLatitude(39.75);
        d->setLongitude(-105.0);
        return d;
    }
    void pageViewed() {
        // Goes through the notification center with no sender object, so the banner is reached the
        // way a tracked page view reaches it. The settling afterwards lets the load happen before
        // it is counted.
        os::NotificationCenter::defaultCenter()->post(ZCSessionManager::ZCSessionTrackerNotification(), nullptr,
                                                      os::Dictionary{{"zvwpg", "dealers"}});
        settle();
    }
    std::size_t loads(const os::Ref<ZCAdView>& banner) { return banner->internalAdView()->loads().size(); }
};

struct Screen {
    const char* identifier;
    std::function<void(os::ViewController&, const os::Ref<ZVDealer>&)> prepare;
    std::function<os::Ref<ZCAdView>(os::ViewController&)> adView;
    std::function<os::Ref<os::ScrollView>(os::ViewController&)> list;
};

// The cast is unchecked: a row's lambdas must name the class that its scene identifier builds, or
// the behaviour is undefined instead of a failed assertion.
template <class T> T& as(os::ViewController& c) { return static_cast<T&>(c); }

TEST_F(ZVDealerBannerTest, EachScreenHasABannerThatLoadsOnPageViewsAndSwipes) {
    const Screen screens[] = {
        {"DealerSearch", [](os::ViewController&, const os::Ref<ZVDealer>&) {},
         [](os::ViewController& c) { return as<ZVDealerSearchViewController>(c).adView(); },
         [](os::ViewController& c) -> os::Ref<os::ScrollView> { return as<ZVDealerSearchViewController>(c).tableView(); }},
        {"DealerListViewController",
         [](os::ViewController& c, const os::Ref<ZVDealer>&) {
             auto make = ZVMake::make();
             make->setName(std::string("Kelmont"));
             as<ZVDealerListViewController>(c).setMake(make);
         },
         [](os::ViewController& c) { return as<ZVDealerListViewController>(c).adView(); },
         [](os::ViewController& c) -> os::Ref<os::ScrollView> { return as<ZVDealerListViewController>(c).tableView(); }},
        {"DealerDetailViewController",
         [](os::ViewController& c, const os::Ref<ZVDealer>& d) { as<ZVDealerDetailViewController>(c).setDealer(d); },
         [](os::ViewController& c) { return as<ZVDealerDetailViewController>(c).adView(); },
         [](os::ViewController& c) -> os::Ref<os::ScrollView> { return as<ZVDealerDetailViewController>(c).scrollView(); }},
        {"DealerReviewsViewController",
         [](os::ViewController& c, const os::Ref<ZVDealer>& d) { as<ZVDealerReviewsViewController>(c).setDealer(d); },
         [](os::ViewController& c) { return as<ZVDealerReviewsViewController>(c).adView(); },
         [](os::ViewController& c) -> os::Ref<os::ScrollView> { return as<ZVDealerReviewsViewController>(c).tableView(); }},
    };
    for (const auto& s : screens) {
        SCOPED_TRACE(s.identifier);
        auto screen = scene<os::ViewController>(s.identifier);
        ASSERT_TRUE(screen);
        // The make or dealer is handed over before the screen is shown, so whatever the screen
        // does on appearing already has it.
        s.prepare(*screen, dealer());
        show(screen);
        auto banner = ui.find<ZCAdView>();
        ASSERT_TRUE(banner);
        // The banner found by searching the interface must be the same object that the screen's
        // own accessor returns.
        EXPECT_EQ(s.adView(*screen), banner);
        EXPECT_EQ(banner->viewController(), screen);
        EXPECT_EQ(banner->frame().size.height, 50);
        EXPECT_EQ(banner->frame().maxY(), screen->view()->bounds().size.height);
        EXPECT_EQ(s.list(*screen)->contentInset().bottom, 50);
        // Showing the screen loads nothing by itself. The count then goes 0, 1 after the page
        // view, 2 after the swipe.
        EXPECT_EQ(loads(banner), 0u);
        pageViewed();
        EXPECT_EQ(loads(banner), 1u);
        // Unlike the page view, the swipe carries the screen as its object, the same one the
        // banner holds as its viewController.
        os::NotificationCenter::defaultCenter()->post(ZCAdView::kSwipeNotification, screen);
        settle();
        EXPECT_EQ(loads(banner), 2u);
    }
}

TEST_F(ZVDealerBannerTest, DraggingTheListsReloadsTheBannerAndAScreenBehindLoadsNone) {
    auto list = scene<ZVDealerListViewController>("DealerListViewController");
    auto make = ZVMake::make();
    make->setName(std::string("Kelmont"));
    list->setMake(make);
    show(list);
    auto banner = list->adView();
    ASSERT_TRUE(banner);
    pageViewed();
    ASSERT_EQ(loads(banner), 1u);
    // Called directly in place of a real drag, so it is the screen's own handling of the drag that
    // has to bring the load.
    list->scrollViewWillBeginDragging(*list->tableView());
    settle();
    EXPECT_EQ(loads(banner), 2u);

    // The dealer page pushed over the list: only the page's banner loads.
    auto page = scene<ZVDealerDetailViewController>("DealerDetailViewController");
    page->setDealer(dealer());
    // Pushed without animation. The list stays in the navigation stack and its banner stays alive,
    // so it could still react to the next page view and has to hold at 2.
    nav->pushViewControllerAnimated(page, false);
    settle();
    pageViewed();
    EXPECT_EQ(loads(banner), 2u);
    ASSERT_TRUE(page->adView());
    // This banner counts from its own zero, so the same page view gives 1 here while the list's
    // banner stays at 2.
    EXPECT_EQ(loads(page->adView()), 1u);
    page->scrollViewWillBeginDragging(*page->scrollView());
    settle();
    EXPECT_EQ(loads(page->adView()), 2u);
    EXPECT_EQ(loads(banner), 2u);
}

}  // namespace
