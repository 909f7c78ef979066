// The banner ad view through what it records and what it tells its delegates: loads and their
// answers on the main queue, sizes, failures, and the ad's full-screen page driven by taps.
#include <gtest/gtest.h>

#include "os/device/URLOpener.h"

#include <cmath>

#include "kits/ads/AdURLProtocol.h"
#include "kits/ads/BannerView.h"
#include "os/net/URLProtocol.h"
#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/ui/ViewController.h"
#include "os/ui/Window.h"

namespace {

// Flattens the callbacks of both delegate interfaces into one list of strings, so a test can check
// their order across the two, such as "size:320x50" coming before "received". A failure keeps only
// its code, not its domain.
class Recorder : public os::kit::BannerViewDelegate, public os::kit::AdSizeDelegate {
public:
    void adViewDidReceiveAd(os::kit::BannerView&) override { calls.push_back("received"); }
    void adViewDidFailToReceiveAdWithError(os::kit::BannerView&, const os::Error& e) override {
        calls.push_back("failed:" + std::to_string(e.code));
    }
    void adViewWillPresentScreen(os::kit::BannerView&) override { calls.push_back("willPresent"); }
    void adViewWillDismissScreen(os::kit::BannerView&) override { calls.push_back("willDismiss"); }
    void adViewDidDismissScreen(os::kit::BannerView&) override { calls.push_back("didDismiss"); }
    void adViewWillLeaveApplication(os::kit::BannerView&) override { calls.push_back("willLeave"); }
    void adViewWillChangeAdSizeTo(os::kit::BannerView&, os::kit::AdSize s) override { calls.push_back("size:" + s.description()); }
    std::vector<std::string> calls;
};

class BannerViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = os::make<os::Window>(os::Rect(0, 0, 320, 568));
        window->makeKeyAndVisible();
        root = os::make<os::ViewController>();
        window->setRootViewController(root);
        // The banner fills the bottom edge of the window: 518 + 50 = 568, the window's height.
        // Tests that look at pixels or tap rely on this place.
        banner = os::make<os::kit::BannerView>(os::Rect(0, 518, 320, 50));
        banner->setValidAdSizes(os::kit::AdSize::standardSizes());
        banner->setRootViewController(root);
        banner->setDelegate(recorder);
        banner->setAdSizeDelegate(recorder);
        banner->setAdUnitID("/1234/app.new.mdl/aurelia");
        root->view()->addSubview(banner);
    }
    // Takes the controller off the window first, then drains the main queue, so that work a test
    // left behind runs while the fixture's members still exist.
    void TearDown() override {
        window->setRootViewController(nullptr);
        os::testing::runUntilIdle();
    }
    os::Ref<os::kit::AdRequest> request(os::Dictionary extras) {
        auto r = os::kit::AdRequest::request();
        r->setExtras(std::move(extras));
        return r;
    }
    os::Ref<os::Window> window;
    os::Ref<os::ViewController> root;
    os::Ref<os::kit::BannerView> banner;
    // This is the owning reference. The banner holds its delegates weakly, so the recorder has to
    // be kept alive here for callbacks to arrive.
    os::Ref<Recorder> recorder = os::make<Recorder>();
};

TEST_F(BannerViewTest, LoadIsRecordedAndAnsweredLaterWithTheHouseBanner) {
    EXPECT_TRUE(os::URLProtocol::isRegistered(typeid(os::kit::AdURLProtocol)));
    banner->loadRequest(request({{"mdl", os::Value("varo")}, {"adname", os::Value("appbanner")}}));
    EXPECT_TRUE(recorder->calls.empty());  // never inside loadRequest
    os::testing::runUntilIdle();
    // The size is announced before the ad, so a delegate can adjust its layout before it hears
    // that the ad is there.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"size:320x50", "received"}));
    ASSERT_EQ(banner->loads().size(), 1u);
    EXPECT_EQ(banner->loads()[0].adUnitID, "/1234/app.new.mdl/aurelia");
    EXPECT_EQ(banner->loads()[0].request->extras().get("mdl").stringValue(), "varo");
    EXPECT_EQ(os::kit::AdNetwork::sharedInstance()->loads().size(), 1u);
    EXPECT_TRUE(banner->hasAd());

    os::testing::UIDriver ui(window);
    // The point lies inside the banner, 4 from its left edge and 540 - 518 = 22 below its top, so
    // the colour comes from the drawn ad and not from the window behind it.
    EXPECT_TRUE(ui.pixelAt(os::Point(4, 540)).isClose(os::Color::withRGBA(0, 77.0 / 255, 153.0 / 255), 0.02));

    banner->loadRequest(request({}));  // same size again: no size callback
    os::testing::runUntilIdle();
    EXPECT_EQ(recorder->calls.back(), "received");
    // Two calls from the first load plus a single "received" from the second make three.
    EXPECT_EQ(recorder->calls.size(), 3u);
}

TEST_F(BannerViewTest, FailuresReachTheDelegate) {
    // The failure is set on the shared network object, not on the banner, and stays in force until
    // it is cleared below. The two later failures therefore come from the loads themselves, which
    // is why they carry code 0 and not the no-fill code 1.
    os::kit::AdNetwork::sharedInstance()->setFailure(os::Error(os::kit::kAdErrorDomain, os::kit::AdErrorNoFill));
    banner->loadRequest(request({}));
    os::testing::runUntilIdle();
    os::kit::AdNetwork::sharedInstance()->setFailure(std::nullopt);
    banner->setAdUnitID("");
    banner->loadRequest(request({}));
    os::testing::runUntilIdle();
    banner->setAdUnitID("/1234/app.landing");
    // A null request is accepted and answered through the delegate like any other failure; it does
    // not throw.
    banner->loadRequest(nullptr);
    os::testing::runUntilIdle();
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"failed:1", "failed:0", "failed:0"}));
    EXPECT_FALSE(banner->hasAd());
}

TEST_F(BannerViewTest, ALaterLoadSupersedesOneNotYetAnswered) {
    banner->loadRequest(request({}));
    // Started before the queue has run, so the first load is still waiting. Its answer is dropped
    // and the delegate hears one result, yet both loads stay in the banner's record.
    banner->loadRequest(request({}));
    os::testing::runUntilIdle();
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"size:320x50", "received"}));
    EXPECT_EQ(banner->loads().size(), 2u);
}

TEST_F(BannerViewTest, AdSizeIsTheLargestValidSizeThatFits) {
    struct Case {
        os::Size frame;
        // "Largest" goes by area, not height: in an 800x60 frame 512 x 45 = 23040 beats 320 x 50 =
        // 16000, while 768x90 is too tall. A 100x20 frame is smaller than the size it gets, so
        // 320x50 also serves as the fallback when nothing fits.
        const char* expected;
    } cases[] = {{{320, 50}, "320x50"}, {{768, 90}, "768x90"}, {{1024, 90}, "1024x90"}, {{800, 60}, "512x45"}, {{100, 20}, "320x50"}};
    for (const auto& c : cases) {
        banner->setFrame(os::Rect(os::Point(0, 0), c.frame));
        banner->loadRequest(request({}));
        // The size is settled by the load's answer, so the queue must run before adSize is read
        // for the new frame.
        os::testing::runUntilIdle();
        ASSERT_TRUE(banner->adSize());
        EXPECT_EQ(banner->adSize()->description(), c.expected) << c.frame.width << "x" << c.frame.height;
    }
    // Entries with a zero or NaN side are dropped when the list is set, which leaves only 300x50.
    banner->setValidAdSizes({{0, 50}, {std::nan(""), 1}, {300, 50}});
    EXPECT_EQ(banner->validAdSizes().size(), 1u);
}

TEST_F(BannerViewTest, TappingTheAdPresentsItsPageWhichCanLeaveAndClose) {
    os::testing::UIDriver ui(window);
    ui.tap(banner);  // no ad yet: nothing
    EXPECT_EQ(root->presentedViewController(), nullptr);
    banner->loadRequest(request({}));
    os::testing::runUntilIdle();
    // Forgets the size and received calls of the load, so the final comparison holds only what the
    // full-screen page caused.
    recorder->calls.clear();

    ui.tap(banner);
    // The page has to finish appearing before its labels can be tapped.
    ui.finishTransitions();
    EXPECT_TRUE(banner->isShowingFullScreenAd());
    EXPECT_NE(root->presentedViewController(), nullptr);
    ASSERT_TRUE(ui.tapLabel("Visit"));
    // The page opens outside, through the URL opener.
    auto opened = os::URLOpener::sharedInstance()->records();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].url, os::kit::BannerView::kHouseAdURL);
    EXPECT_EQ(opened[0].disposition, os::URLOpener::Disposition::External);
    EXPECT_TRUE(opened[0].result);
    // Visiting the link leaves the page up, so it still has to be closed. That puts "willLeave"
    // between the present and dismiss calls.
    ASSERT_TRUE(ui.tapLabel("Close"));
    ui.finishTransitions();
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"willPresent", "willLeave", "willDismiss", "didDismiss"}));
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_FALSE(banner->isShowingFullScreenAd());
}

TEST_F(BannerViewTest, AGoneDelegateOrBannerIsNotCalled) {
    banner->loadRequest(request({}));
    // Drops the only strong reference while an answer is pending; the answer then has to find both
    // delegate roles empty.
    recorder.reset();
    os::testing::runUntilIdle();  // the delegates are held weakly
    banner->loadRequest(request({}));
    // The superview owns the banner too. Without this step, resetting the fixture's reference
    // would not destroy it and the weak pointer below would not expire.
    banner->removeFromSuperview();
    std::weak_ptr gone = banner;
    banner.reset();
    os::testing::runUntilIdle();  // the load in flight ends without a banner to report to
    EXPECT_TRUE(gone.expired());
}

}  // namespace
