// The banner ad: its load gate, ad-unit names, targeting extras and slot names as tables, reloads
// on page views, swipes and resizing, and the failure that hides it.
#include <gtest/gtest.h>

#include "app/core/ZCSessionManager.h"
#include "app/shell/abtests/ABTestConstants.h"
#include "app/shell/abtests/ZCABTestingService.h"
#include "app/shell/ads/ZCAdView.h"
#include "kits/ads/AdNetwork.h"
#include "tests/app/shell/ScreenTestSupport.h"

namespace {

// Lets a test steer the delegate's say in a load: false vetoes it, std::nullopt leaves the
// decision to the view's own checks.
struct Gate : ZCAdViewDelegate {
    std::optional<bool> answer;
    std::optional<bool> adViewShouldLoadWithParams(ZCAdView&, const os::Dictionary&) override { return answer; }
};

class ZCAdViewTest : public ShellScreenTest {
protected:
    // Builds a state in which a page view does load an ad: the view sits in the top screen of a
    // navigation stack, inside the key window. Tests then take away one condition at a time.
    void SetUp() override {
        ShellScreenTest::SetUp();
        makeWindow();
        screen = os::make<os::ViewController>();
        nav = os::make<os::NavigationController>(screen);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        settle();
        ad = os::make<ZCAdView>(os::Rect(0, 518, 320, 50));
        screen->view()->addSubview(ad);
        ad->setViewController(screen);
        // The view is made in code, so the call that loading from a nib would bring is made by
        // hand, once the view has its superview and its screen.
        ad->awakeFromNib();
        // Clear of the session limit, which the gate test finds between 2 and 3.
        ZCSessionManager::sharedInstance()->setSessionCount(5);
        // These three values come back in the requests as the extras zip, dma and st.
        location->location.zipCode = "90210";
        location->location.dma = "803";
        location->location.stateCode = "CA";
    }
    // Announces a page view through the session tracker's notification, then settles so that a
    // load it starts is counted when the caller looks.
    void pageView(os::Dictionary params) {
        os::NotificationCenter::defaultCenter()->post(ZCSessionManager::ZCSessionTrackerNotification(), nullptr, std::move(params));
        settle();
    }
    std::size_t loads() { return ad->internalAdView()->loads().size(); }
    // Needs at least one load, since back() on an empty list is undefined.
    std::string lastUnit() { return ad->internalAdView()->loads().back().adUnitID; }

    os::Ref<os::ViewController> screen;
    os::Ref<ZCAdView> ad;
};

}  // namespace

TEST_F(ZCAdViewTest, TheGateKeepsAdsFromEarlyAdFreeSessionsAndHiddenScreens) {
    // Replaces the registered tests with a single one on the ad_free recipe; the session counts
    // below are tried under it.
    ZCABTestingService::sharedInstance()->setAbTests(
        {{"ad_free", ZCABTest::create("ad_free", {ABTestConstants::AdFreeRecipeAdFree, ABTestConstants::AdFreeRecipeMoreAds})}});
    ZCABTestingService::sharedInstance()->abTests()["ad_free"]->setAssignedRecipe("ad_free");

    // Nothing before the first page view, even on a swipe.
    os::NotificationCenter::defaultCenter()->post(ZCAdView::kSwipeNotification);
    EXPECT_EQ(loads(), 0u);

    // The limit from both sides: two sessions load nothing, the third brings the first ad.
    ZCSessionManager::sharedInstance()->setSessionCount(2);
    pageView({{"zvwpg", "home"}});
    EXPECT_EQ(loads(), 0u);
    ZCSessionManager::sharedInstance()->setSessionCount(3);
    pageView({{"zvwpg", "home"}});
    EXPECT_EQ(loads(), 1u);

    auto gate = std::make_shared<Gate>();
    ad->setDelegate(gate);
    // The same page view loaded an ad a moment ago, so the veto alone keeps the count at 1.
    gate->answer = false;
    pageView({{"zvwpg", "home"}});
    EXPECT_EQ(loads(), 1u);
    // With no opinion from the delegate, the refusals that follow come from the state of the
    // screen.
    gate->answer = std::nullopt;

    // Another screen on top of the navigation stack, a presented screen, a hidden view.
    nav->pushViewControllerAnimated(os::make<os::ViewController>(), false);
    settle();
    os::NotificationCenter::defaultCenter()->post(ZCAdView::kSwipeNotification);
    EXPECT_EQ(loads(), 1u);
    // Each obstacle is removed before the next is set up, so every unchanged count has a single
    // cause.
    nav->popViewControllerAnimated(false);
    settle();
    screen->presentViewController(os::make<os::ViewController>(), false);
    settle();
    os::NotificationCenter::defaultCenter()->post(ZCAdView::kSwipeNotification);
    EXPECT_EQ(loads(), 1u);
    screen->dismissViewControllerAnimated(false);
    settle();
    screen->view()->setHidden(true);
    os::NotificationCenter::defaultCenter()->post(ZCAdView::kSwipeNotification);
    EXPECT_EQ(loads(), 1u);
    screen->view()->setHidden(false);
    // With nothing in the way the same swipe loads, which shows that the earlier ones were refused
    // and not simply unheard.
    os::NotificationCenter::defaultCenter()->post(ZCAdView::kSwipeNotification);
    EXPECT_EQ(loads(), 2u);

    // Out of a window, page views are not even kept.
    ad->removeFromSuperview();
    pageView({{"zvwpg", "elsewhere"}});
    EXPECT_EQ(ad->pageLoadParams()->get("zvwpg").stringValue(), "home");
}

TEST_F(ZCAdViewTest, AdUnitsAreNamedAfterThePageView) {
    // A name is lower-cased and loses its spaces, so "Vela Motors" becomes "velamotors". A model
    // selects mdl over make, and so does a used page without a model, as the "new,used" row shows.
    // The numeric make in the last row is ignored and "orrin" stays from the row before.
    struct Case {
        os::Dictionary params;
        std::string unit;
    } cases[] = {
        {{{"zvwpg", "home"}}, "/1000001/app.landing"},
        {{{"zvwmk", "Vela Motors"}, {"zvwmdl", "Tern"}}, "/1000001/app.new.mdl/velamotors"},
        {{{"zvwmdl", "Tern GT"}}, "/1000001/app.new.mdl/velamotors"},  // the last make stays
        {{{"zvwmk", "Orrin"}, {"zvwmdl", "Kestrel"}, {"zvwusein", "used"}}, "/1000001/app.used.mdl/orrin"},
        {{{"zvwmk", "Orrin"}, {"zvwusein", "new,used"}}, "/1000001/app.used.mdl/orrin"},
        {{{"zvwmk", "Orrin"}}, "/1000001/app.new.make/orrin"},
        {{{"zvwmk", os::Value(std::int64_t{7})}, {"zvwmdl", "Kestrel"}}, "/1000001/app.new.mdl/orrin"},  // not a text
    };
    for (auto& c : cases) {
        // The rows share one ad view that remembers the last make, so their order is part of the
        // test.
        pageView(c.params);
        EXPECT_EQ(lastUnit(), c.unit) << os::Value(c.params).description();
    }
}

TEST_F(ZCAdViewTest, RequestsCarryTheTargetingExtras) {
    // Model and submodel are squeezed like the make ("Tern GT" to "terngt") and sent as mdl and
    // sub, and ts leaves as timestamp. The make itself is not among the extras. The scale stays a
    // number.
    pageView({{"zvwmk", "Vela Motors"},
              {"zvwmdl", "Tern GT"},
              {"submodel", "Sport Wagon"},
              {"year", "2026"},
              {"zvwpg", "overview"},
              {"zvwcat", "research"},
              {"ts", "1768478400000"},
              {"zvwzvck", "device-1"},
              {"zvwck", "42"},
              {"scale", os::Value(2.0)}});
    auto extras = ad->lastRequest()->extras();
    os::Dictionary expected{{"mdl", "terngt"},       {"sub", "sportwagon"}, {"year", "2026"},    {"zvwpg", "overview"},
                            {"zvwcat", "research"},  {"timestamp", "1768478400000"},            {"zvwzvck", "device-1"},
                            {"zvwck", "42"},         {"device", "iphone"},  {"scale", os::Value(2.0)},
                            {"dma", "803"},          {"st", "CA"},          {"zip", "90210"},    {"adname", "appbanner"}};
    EXPECT_EQ(os::Value(extras).description(), os::Value(expected).description());

    // Missing values leave their keys out.
    location->location = {};
    pageView({{"zvwpg", "home"}});
    // Model, year and scale of the first page view are gone too: unlike the make in the ad unit,
    // extras do not carry over.
    EXPECT_EQ(ad->lastRequest()->extras().keys(), (std::vector<std::string>{"zvwpg", "device", "adname"}));
}

TEST_F(ZCAdViewTest, SlotNamesFollowTheLayoutSize) {
    // Nothing loads before the first page view, so the size changes below need this one.
    pageView({{"zvwpg", "home"}});
    struct Case {
        double w, h;
        // A size without a slot name, 728 by 90, still reloads. So does 300 by 50, although it
        // shares its name with 320 by 50.
        std::string name;
    } cases[] = {{320, 50, "appbanner"}, {300, 50, "appbanner"}, {728, 90, ""},
                 {768, 90, "vbanner"},   {1024, 90, "hbanner"},  {512, 45, "pfbanner"}};
    for (const auto& c : cases) {
        auto before = loads();
        ad->setFrame(os::Rect(0, 0, c.w, c.h));
        ui.layout();
        EXPECT_EQ(ad->getAdDiagnosticData().get("adname").stringValue(), c.name) << c.w << "x" << c.h;
        // A new size reloads (the first case keeps the size it had).
        if (c.w != 320) { EXPECT_EQ(loads(), before + 1) << c.w << "x" << c.h; }
    }
}

TEST_F(ZCAdViewTest, AFailedLoadHidesTheBannerAndTheNextPageViewTriesAgain) {
    os::kit::AdNetwork::sharedInstance()->setFailure(os::Error(os::kit::kAdErrorDomain, os::kit::AdErrorNoFill));
    pageView({{"zvwpg", "home"}});
    EXPECT_TRUE(ad->isHidden());
    os::kit::AdNetwork::sharedInstance()->setFailure(std::nullopt);
    pageView({{"zvwpg", "home"}});
    EXPECT_FALSE(ad->isHidden());
    EXPECT_TRUE(ad->internalAdView()->hasAd());
    // The failed attempt counts as a load as well: one that failed, one that brought the ad.
    EXPECT_EQ(loads(), 2u);
}

// The targeting through the vehicle data's own location: a ZIP the back end knows brings its
// state and market area.
TEST_F(ZCAdViewTest, TheTargetingCarriesTheZipAndMarketAreaOfTheUserLocation) {
    os::testing::FixtureServer server;
    useRealProviders(server);
    // Starts out holding an error, so the assertion below passes only if the callback has run and
    // reported none.
    std::optional<os::Error> refused = os::Error("pending", 1);
    ZVInstaller::shared().service<ZVShellLocation>()->validateAndSetZip("62701", [&](auto error) { refused = error; });
    settle();
    ASSERT_FALSE(refused);
    pageView({{"zvwpg", "home"}});
    auto extras = ad->lastRequest()->extras();
    EXPECT_EQ(extras.get("zip"), os::Value("62701"));
    // The test gives only the ZIP. State and market area differ from the CA and 803 of SetUp, so
    // values left over from there would fail.
    EXPECT_EQ(extras.get("st"), os::Value("IL"));
    EXPECT_EQ(extras.get("dma"), os::Value("648"));
}
