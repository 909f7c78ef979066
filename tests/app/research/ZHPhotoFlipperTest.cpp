// The photo flipper zoom-presented by a host and closed by Back, against the fixture back end:
// titles, the strip, load-ahead, full screen, videos, the ad after Back and the zoom tile's retry.
#include <gtest/gtest.h>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/research/photos/ZHCarouselViewZoomTile.h"
#include "app/research/photos/ZHPhotoAssetsController.h"
#include "app/research/photos/ZHPhotoFlipper.h"
#include "app/vehicles/media/ZCVideoAsset.h"
#include "backend/testing/FixtureServer.h"
#include "kits/video/VideoCatalogue.h"
#include "os/base/Singleton.h"
#include "os/testing/SnapshotCheck.h"
#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/Nib.h"
#include "os/ui/Window.h"
#include "tests/app/TrackingLog.h"

namespace {

// Each width of a photo adds its own ending to this stem, such as "_600.jpg". Patterns elsewhere
// in the tests append "_*", and the underscore keeps photo 1 from also matching photos 10 to 19.
std::string photoStem(int n) { return "/aurelia/solenne/2015/oem/2015_aurelia_solenne_flipper_oem_" + std::to_string(n); }

// The number is one-based while the carousels count from zero, so photo(4) sits at index 3 of
// photos(10). Paths and widths are parallel lists: the first path goes with 600, the second with
// 1280.
os::Ref<ZCAsset> photo(int n) {
    auto a = os::make<ZCAsset>();
    a->setAssetId("p" + std::to_string(n));
    a->setCaption("Front quarter view " + std::to_string(n));
    a->setAssetPaths({photoStem(n) + "_600.jpg", photoStem(n) + "_1280.jpg"});
    a->setAssetWidths({600, 1280});
    return a;
}

// Only the catalogue id differs between two of these; the asset id "v", the title and the still
// image, taken from photo stem 90, are shared.
os::Ref<ZCAsset> video(const std::string& id) {
    auto a = os::make<ZCVideoAsset>(os::Value(os::Dictionary{
        {"id", std::string("v")}, {"displayTitle", std::string("Walkaround")}, {"brightcoveVideoId", id}}));
    a->setAssetPaths({photoStem(90) + "_600.jpg"});
    a->setAssetWidths({600});
    return a;
}

// Index i holds photo(i + 1), which is why the tests check photo 3's requests when they mean index
// 2.
std::vector<os::Ref<ZCAsset>> photos(int n) {
    std::vector<os::Ref<ZCAsset>> out;
    for (int i = 0; i < n; ++i) out.push_back(photo(i + 1));
    return out;
}

// Zoom-presents the flipper and takes it off again when told it was dismissed.
class FlipperHost : public os::ViewController, public ZHPhotoFlipperDelegate {
public:
    // The count goes up before the flipper is taken off, so a test can tell one notice from a
    // repeated one. Dismissing without animation leaves no transition to wait for.
    void photoFlipperWasDismissed(os::ViewController&) override {
        ++dismissals;
        dismissViewControllerAnimated(false);
    }
    int dismissals = 0;
};

class ZHPhotoFlipperTest : public ::testing::Test {
protected:
    // The singletons are reset before the shared configuration and the kit back ends are
    // installed, so that each test starts from the same state. The nibs are registered before any
    // flipper is made, and the orientation is set to match the wide 1024 by 768 window.
    void SetUp() override {
        os::resetAllSingletons();
        server.installAsEnvironment("Local", {{"ZVW Pixel Test URL", ""}, {"Image Base URL", ""}});
        ZCNetworkConfiguration::setSharedConfiguration(
            os::make<ZCNetworkConfiguration>(os::Dictionary{{"Local", server.baseUrl()}}, "Local"));
        zvtest::provideKitBackends(log);
        ZHPhotoFlipper::registerNibs();
        window = os::make<os::Window>(os::Rect(0, 0, 1024, 768));
        host = os::make<FlipperHost>();
        window->setRootViewController(host);
        window->makeKeyAndVisible();
        os::ViewController::setCurrentOrientation(os::InterfaceOrientation::LandscapeLeft);
    }
    // The orientation is static state, so it is put back to portrait for whatever runs next. The
    // window goes first and settle() follows, which lets work left over from the screen finish
    // while the configuration and the server still exist; the configuration is cleared last.
    void TearDown() override {
        os::ViewController::setCurrentOrientation(os::InterfaceOrientation::Portrait);
        window.reset();
        settle();
        ZCNetworkConfiguration::setSharedConfiguration(nullptr);
    }
    // One round is not enough, because a finished reply can start an animation or a timer that in
    // turn starts more work. Three rounds move the driver's clock on by 1.5 seconds. A failed
    // ASSERT_TRUE returns from this method only, and the calling test goes on.
    void settle() {
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(os::testing::waitForIdle());
            driver.advance(0.5);
        }
        driver.finishTransitions();
        driver.layout();
    }
    // Assets, index and delegate are all set before the flipper is presented, so its first layout
    // and its first downloads already use them. The settle() at the end means that a test sees the
    // opened screen with its loads done or failed.
    os::Ref<ZHPhotoFlipper> open(std::vector<os::Ref<ZCAsset>> assets, unsigned index) {
        auto flipper = os::make<ZHPhotoFlipper>();
        flipper->setAssets(std::move(assets));
        flipper->setIndex(index);
        // This shared_ptr constructor shares ownership with the host but points at its delegate
        // base, so the pointer counts as a reference to the whole host.
        flipper->setDelegate(std::shared_ptr<ZHPhotoFlipperDelegate>(host, static_cast<ZHPhotoFlipperDelegate*>(host.get())));
        host->presentViewController(flipper, false);
        driver.finishTransitions();
        settle();
        return flipper;
    }
    // Counts requests for any width of photo n, where n is the one-based photo number and not the
    // carousel index.
    std::size_t requestsFor(int n) { return server.requestsTo(photoStem(n) + "_*").size(); }
    // The lines come from take(), so lines that do not contain the text are dropped here rather
    // than kept for a later call. Ask once for each stretch of activity.
    std::vector<std::string> events(const std::string& what) {
        std::vector<std::string> out;
        for (auto& line : log->take())
            if (line.find(what) != std::string::npos) out.push_back(line);
        return out;
    }

    std::shared_ptr<zvtest::TrackingLog> log = std::make_shared<zvtest::TrackingLog>(false);
    os::testing::FixtureServer server;
    os::Ref<os::Window> window;
    os::Ref<FlipperHost> host;
    os::testing::UIDriver driver{nullptr};
};

// The table fixes the rule for neighbours: the previous page comes first, then the next one, but a
// next page that is the last of all is left out. Index 3 of 10 gives 2 and 4, index 8 of 10 gives
// only 7, and index 0 of 2 gives nothing.
TEST(ZHPhotoFlipperRulesTest, TitlesAndLoadAhead) {
    EXPECT_EQ(ZHPhotoFlipper::titleFor(4, 10), "4 of 10");
    struct Case { long index; std::size_t count; std::vector<long> ahead; };
    for (auto c : std::vector<Case>{{0, 10, {1}}, {1, 10, {0, 2}}, {8, 10, {7}}, {9, 10, {8}},
                                    {0, 1, {}}, {0, 2, {}}, {1, 2, {0}}, {0, 0, {}}, {3, 10, {2, 4}}})
        EXPECT_EQ(ZHPhotoFlipper::loadAheadIndexes(c.index, c.count), c.ahead) << c.index << " of " << c.count;
}

TEST_F(ZHPhotoFlipperTest, OpensAtItsIndexWithTitleCaptionAndStrip) {
    auto flipper = open(photos(10), 3);
    EXPECT_EQ(flipper->titleLabel->text(), "4 of 10");
    EXPECT_EQ(flipper->caption->text(), "Front quarter view 4");
    // Both carousels hold the zero-based index 3, while the title shows the one-based number 4.
    EXPECT_EQ(flipper->enlargementCarousel->index(), 3);
    EXPECT_EQ(flipper->thumbCarousel->highlightedIndex(), 3);
    EXPECT_FALSE(flipper->loading());
    EXPECT_GT(flipper->thumbTileSize().width, 0);
    auto page = os::cast<ZHCarouselViewZoomTile>(flipper->enlargementCarousel->visibleTileWithIndex(3));
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->imageView()->image());
    // The spinner and the video arrow lie on the same tile as the image, so a loaded photo has to
    // leave both hidden.
    EXPECT_TRUE(page->activitySpinner()->isHidden());
    EXPECT_TRUE(page->videoArrow()->isHidden());
    // The page entry must be the first flipper event in the log; other flipper events may follow
    // it.
    auto views = events("photoflipper");
    ASSERT_FALSE(views.empty());
    EXPECT_EQ(views.front(), "mobile_app_new_model_photoflipper_photos_all:page_enter:caption_visible=false");
    // The whole screen is compared with a stored picture, so an intended change of layout needs a
    // new reference as well.
    EXPECT_TRUE(os::testing::matchesReference(driver.snapshot(), "tests/app/research/reference/PhotoFlipper.png"));
}

TEST_F(ZHPhotoFlipperTest, PagingLoadsAheadAndAThumbnailTapJumps) {
    auto flipper = open(photos(20), 0);
    // Opening the flipper has already logged events and requested images. Both records are emptied
    // so that the checks below count only what paging causes.
    log->take();
    server.clearRequests();
    // The index is set in code, and the delegate call that follows plays the part of the carousel
    // reporting a page change. The title, the strip, the load-ahead and the swipe event are
    // checked after that call.
    flipper->enlargementCarousel->setIndex(1);
    flipper->carouselDidChangePage(*flipper->enlargementCarousel, 1);
    settle();
    EXPECT_EQ(flipper->titleLabel->text(), "2 of 20");
    EXPECT_GE(requestsFor(3), 1u);  // the next one, index 2
    EXPECT_EQ(flipper->thumbCarousel->highlightedIndex(), 1);
    EXPECT_FALSE(events(":swipe").empty());

    // Cleared again so that the zero expected below covers this jump alone. With 20 photos, page
    // 18 has index 19 after it, which is photo 20 and the last one, and so it is not loaded ahead.
    server.clearRequests();
    flipper->enlargementCarousel->setIndex(18);
    flipper->carouselDidChangePage(*flipper->enlargementCarousel, 18);
    settle();
    EXPECT_EQ(requestsFor(20), 0u);  // the second-to-last page loads nothing after it
    // The strip follows a page far out of its visible part.
    EXPECT_GT(flipper->thumbCarousel->contentOffset().x, 0);

    // The same delegate method serves both carousels and tells them apart by its first argument.
    // From the strip, a tap on index 2 moves the large carousel there; from the large carousel, it
    // acts on the page itself.
    flipper->carouselDidSelectIndex(*flipper->thumbCarousel, 2);
    settle();
    EXPECT_EQ(flipper->enlargementCarousel->index(), 2);
    EXPECT_EQ(flipper->titleLabel->text(), "3 of 20");
}

TEST_F(ZHPhotoFlipperTest, APhotoTapTogglesFullScreenAndTheLandscapeAdHidesWithTheHeader) {
    auto flipper = open(photos(3), 0);
    flipper->carouselDidSelectIndex(*flipper->enlargementCarousel, 0);
    // The toggle is animated, so the flag is already up right after the tap and drops once
    // settle() has run the transition to its end.
    EXPECT_TRUE(flipper->isToggling());
    settle();
    EXPECT_FALSE(flipper->isToggling());
    EXPECT_TRUE(flipper->headerView->isHidden());
    EXPECT_TRUE(flipper->thumbnailCaptionBox->isHidden());
    EXPECT_TRUE(flipper->adView->isHidden());
    flipper->carouselDidSelectIndex(*flipper->enlargementCarousel, 0);
    settle();
    EXPECT_FALSE(flipper->headerView->isHidden());
    EXPECT_FALSE(flipper->thumbnailCaptionBox->isHidden());
    // Being visible is not enough: a transform left over from the animation would still show the
    // header out of place.
    EXPECT_TRUE(flipper->headerView->transform().isIdentity());
}

TEST_F(ZHPhotoFlipperTest, InPortraitTheAdStaysAtTheBottomThroughFullScreen) {
    // SetUp() left landscape behind. The orientation and the window's size are both changed before
    // open(), so that the flipper is laid out for portrait from the start.
    os::ViewController::setCurrentOrientation(os::InterfaceOrientation::Portrait);
    window->setFrame(os::Rect(0, 0, 768, 1024));
    auto flipper = open(photos(3), 0);
    // The ad is 90 points high and ends at the bottom edge, so it starts at 1024 - 90 = 934. The
    // caption box below is expected to end at that same 934, with no gap or overlap.
    EXPECT_EQ(flipper->adView->frame(), os::Rect(0, 1024 - 90, 768, 90));
    // The ad is a direct child of the flipper's own view here, so hiding the header does not take
    // it along.
    EXPECT_EQ(flipper->adView->superview(), flipper->view());
    EXPECT_EQ(flipper->thumbnailCaptionBox->frame().origin.y + flipper->thumbnailCaptionBox->frame().size.height, 1024 - 90);
    flipper->toggleFullscreen();
    settle();
    EXPECT_TRUE(flipper->headerView->isHidden());
    EXPECT_FALSE(flipper->adView->isHidden());
}

TEST_F(ZHPhotoFlipperTest, VideosPlayWhenFoundAndThePlayerLeavesWhenNot) {
    // The catalogue must know the video before it is asked to play. "cat-1" is registered and
    // "cat-missing" is left out on purpose, to give one lookup that succeeds and one that fails.
    os::kit::VideoCatalogue::addScriptedVideo({"cat-1", "Walkaround", "http://127.0.0.1:9/v.mp4", 60});
    auto flipper = open({video("cat-1"), video("cat-missing"), photo(1)}, 0);
    auto page = os::cast<ZHCarouselViewZoomTile>(flipper->enlargementCarousel->visibleTileWithIndex(0));
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->videoArrow()->isHidden());
    // On a video page a tap plays the video, where on a photo page it toggles full screen.
    flipper->carouselDidSelectIndex(*flipper->enlargementCarousel, 0);
    settle();
    EXPECT_TRUE(flipper->moviePlayerView->superview());
    EXPECT_EQ(flipper->moviePlayerController->state(), os::kit::VideoPlayer::State::Playing);
    // The player starts 44 points down and is 768 - 136 = 632 high, so it ends at 676 and leaves
    // 92 points free at the bottom.
    EXPECT_EQ(flipper->moviePlayerView->frame(), os::Rect(0, 44, 1024, 768 - 136));
    ASSERT_TRUE(driver.tapLabel("Stop Video"));
    settle();
    EXPECT_FALSE(flipper->moviePlayerView->superview());

    // The lookup of this id fails, so the player's view must have left the screen by the time
    // things settle, and the list of played videos still holds just the first id.
    flipper->carouselDidSelectIndex(*flipper->enlargementCarousel, 1);
    settle();
    EXPECT_FALSE(flipper->moviePlayerView->superview());
    EXPECT_EQ(flipper->moviePlayerController->playedVideoIds(), std::vector<std::string>{"cat-1"});
}

TEST_F(ZHPhotoFlipperTest, BackTellsTheHostAndTheAdAsksNoMore) {
    auto flipper = open(photos(2), 1);
    // Asked before Back, the flipper lets the ad load. The same question after closing has to give
    // false, so that a flipper on its way out requests no more ads.
    EXPECT_EQ(flipper->adViewShouldLoadWithParams(*flipper->adView, {}), std::optional<bool>(true));
    ASSERT_TRUE(driver.tapLabel("Back"));
    settle();
    EXPECT_EQ(host->dismissals, 1);
    // The flipper can still be questioned after its dismissal because the test holds its own
    // reference to it.
    EXPECT_TRUE(flipper->isClosing());
    EXPECT_EQ(flipper->adViewShouldLoadWithParams(*flipper->adView, {}), std::optional<bool>(false));
    EXPECT_FALSE(host->presentedViewController());
}

TEST_F(ZHPhotoFlipperTest, AFailedPageShowsRetryAndATapLoadsItAgain) {
    backend::ScriptedReply fail;
    fail.status = 500;
    // The failure is scripted before open(), because opening already requests the image. The
    // pattern covers both widths, so trying the other one cannot succeed either.
    server.backend().script("GET", photoStem(1) + "_*", fail);
    auto flipper = open(photos(1), 0);
    auto page = os::cast<ZHCarouselViewZoomTile>(flipper->enlargementCarousel->visibleTileWithIndex(0));
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->imageView()->image());
    EXPECT_EQ(page->activitySpinner()->state(), 2);
    // The script goes away before the tap; otherwise the second request would get the same 500
    // reply. State 2 above is what the spinner reports after a failed load.
    server.backend().clearScripts();
    page->activitySpinner()->tapped();
    settle();
    EXPECT_TRUE(page->imageView()->image());
    EXPECT_TRUE(page->activitySpinner()->isHidden());
}

TEST_F(ZHPhotoFlipperTest, AReusedTileDropsTheLateImage) {
    auto flipper = open(photos(2), 0);
    auto page = os::cast<ZHCarouselViewZoomTile>(flipper->enlargementCarousel->visibleTileWithIndex(0));
    ASSERT_TRUE(page);
    const std::string held = photoStem(5) + "_*";
    // Holding the reply on the server fixes the order of events: the request is out, the tile
    // changes its asset, and only then does the image arrive.
    server.backend().hold(held);
    page->setUserObject(photo(5));
    page->downloadImageWithAnimation(true);
    // Without this wait the asset could change before the request was sent, and no late reply
    // would be tested at all.
    ASSERT_TRUE(server.backend().waitForHeld(held, 1));
    page->setUserObject(photo(6));
    // The tile still shows photo 1 from opening. It is emptied by hand so that an image found at
    // the end would be one that arrived late.
    page->imageView()->setImage(nullptr);
    server.backend().release(held);
    settle();
    EXPECT_FALSE(page->imageView()->image());
}

TEST_F(ZHPhotoFlipperTest, AssetsScreenShowsOneAssetPerTileAndIgnoresSelection) {
    // The builder gets the nib's owner. When that is a carousel, the tile is also handed over
    // through setNibTile, besides being returned in the list of top-level objects.
    os::Nib::registerNib("PlainAssetTile", [](const os::Ref<os::Object>& owner) -> std::vector<os::Ref<os::Object>> {
        auto tile = os::make<ZCCarouselViewTile>(os::Rect(0, 0, 400, 300));
        auto image = os::make<os::ImageView>(os::Rect(0, 0, 400, 300));
        tile->addSubview(image);
        // Adding the image view as a subview only displays it; the tile also has to be told which
        // view is its image view.
        tile->setImageView(image);
        if (auto carousel = os::cast<ZCCarouselView>(owner)) carousel->setNibTile(tile);
        return {tile};
    });
    auto screen = os::make<ZHPhotoAssetsController>();
    screen->view()->setFrame(os::Rect(0, 0, 400, 300));
    auto carousel = os::make<ZCCarouselView>(os::Rect(0, 0, 400, 300));
    screen->view()->addSubview(carousel);
    screen->setCarousel(carousel);
    screen->setTileNibName("PlainAssetTile");
    screen->reload();
    EXPECT_EQ(screen->numberOfTilesInCarousel(*carousel), 0u);
    // Index 0 is out of range while there are no assets, and the call has to leave the screen
    // usable for the checks that follow.
    screen->carouselDidSelectIndex(*carousel, 0);
    auto a = video("cat-2");
    // Replaces the path that video() set, so this tile's picture comes from photo stem 7.
    a->setAssetPaths({photoStem(7) + "_500.jpg"});
    screen->setAssets({a});
    screen->reload();
    EXPECT_EQ(screen->carouselSizeForTileAtIndex(*carousel, 0), os::Size(400, 300));
    // The tile is requested directly from the data source method. Its image loads in the
    // background, so it is checked only after settle().
    auto tile = os::cast<ZCCarouselViewTile>(screen->carouselTileForIndex(*carousel, 0));
    ASSERT_TRUE(tile);
    settle();
    EXPECT_EQ(tile->userObject(), a);
    EXPECT_TRUE(tile->imageView()->image());
}

}  // namespace
