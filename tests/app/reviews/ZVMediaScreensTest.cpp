// The photos and videos grid, the media gallery and its pages, driven as the shopper does.
#include <gtest/gtest.h>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/reviews/media/ZVMediaCollectionViewCell.h"
#include "app/reviews/media/ZVMediaGalleryViewController.h"
#include "app/reviews/media/ZVMediaNavigationViewController.h"
#include "app/reviews/media/ZVMediaViewController.h"
#include "app/reviews/media/ZVPhotosAndVideosViewController.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/images/ZCImageRepository.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "app/vehicles/media/ZVVehicleMediaList.h"
#include "app/widgets/views/ZCLoadFailedView.h"
#include "backend/testing/FixtureServer.h"
#include "os/base/NotificationCenter.h"
#include "os/device/Device.h"
#include "os/testing/SnapshotCheck.h"
#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/Application.h"
#include "os/ui/Button.h"
#include "os/ui/CollectionView.h"
#include "os/ui/GestureRecognizer.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/LayoutConstraint.h"
#include "os/ui/MoviePlayerController.h"
#include "os/ui/NavigationBar.h"
#include "os/ui/NavigationController.h"
#include "os/ui/ScrollView.h"
#include "os/ui/Storyboard.h"
#include "os/ui/Window.h"
#include "tests/app/TrackingLog.h"

namespace {

// SetUp registers the gallery scenes under this storyboard name and the helpers instantiate
// screens from it by identifier, so both sides have to use the same string.
constexpr const char* kBoard = "iPhone_Flexible";

// Builds item n with three renditions that share one base path, so item(1) ends in oem_1_350.jpg,
// oem_1_700.jpg and oem_1_1000.jpg. Paths and widths are paired by position. The number in the
// path is what lets a test count or hold the requests of a single item.
os::Ref<ZVVehicleMedia> item(int n, bool video = false, std::optional<std::string> caption = std::string("Front quarter")) {
    auto m = ZVVehicleMedia::vehicleMedia();
    std::string base = "/aurelia/solenne/2015/oem/2015_aurelia_solenne_fq_oem_" + std::to_string(n);
    m->addPathAndWidths({base + "_350.jpg", base + "_700.jpg", base + "_1000.jpg"}, {"350", "700", "1000"});
    m->setCaption(std::move(caption));
    m->setAuthorNames(std::vector<std::string>{"Staff Photographer"});
    if (video) {
        m->setBrightcoveVideoId(std::string("bc-") + std::to_string(n));
        // A loopback address is enough here: the tests look at the player's state and end playback
        // themselves through reachEnd or stop.
        m->setVideoLocation(std::string("http://127.0.0.1:9/video/walkaround.mp4"));
    }
    return m;
}

// Videos come first and are numbered from 100, photos follow from 1, so roll(3, 1) yields items
// 100, 1, 2, 3. The separate ranges keep the image paths distinct for the short rolls used here,
// and tests rely on index 0 being the video.
std::vector<os::Ref<ZVVehicleMedia>> roll(int photos, int videosFirst = 0) {
    std::vector<os::Ref<ZVVehicleMedia>> out;
    for (int i = 0; i < videosFirst; ++i) out.push_back(item(100 + i, true));
    for (int i = 0; i < photos; ++i) out.push_back(item(i + 1));
    return out;
}

// A vehicle of the fixture catalogue, its photos still to load.
os::Ref<ZVVehicle> catalogueVehicle(std::int32_t state = 0) {
    // No media list is set, which is what makes the grid ask the back end for the roll. The state
    // shows up in the tracked page name: 0 is reported as new, while 1 and 2 are reported as used.
    auto v = ZVVehicle::vehicle();
    v->setMake(std::string("Aurelia"));
    v->setModel(std::string("Solenne"));
    v->setYear(std::string("2015"));
    v->setSubmodel(std::string("sedan"));
    v->setPublicationState(state);
    return v;
}

// Attaches a media list even when items is empty, so the vehicle differs from a catalogue one,
// whose list is absent and still has to be fetched.
os::Ref<ZVVehicle> vehicleWithRoll(std::vector<os::Ref<ZVVehicleMedia>> items, std::int32_t state = 0) {
    auto v = catalogueVehicle(state);
    auto list = ZVVehicleMediaList::vehicleMediaList();
    for (auto& m : items) list->addVehiclePhoto(m);
    v->setMediaList(list);
    return v;
}

// Screens are built from the storyboard, shown in one window and moved along by the driver, while
// a fixture server answers their requests, so tests can count, script, hold and release real round
// trips. showGrid and showGallery return a screen that has already settled, and currentPage and
// swipe then work on the gallery's pager. What the screens report is collected in the tracking log
// and in the swipes counter.
class ZVMediaScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The server goes in first: the configuration made next takes its base address, and a
        // screen may send requests as soon as it is shown.
        server.installAsEnvironment("Local", {{"ZVW Pixel Test URL", ""}, {"Image Base URL", ""}});
        ZCNetworkConfiguration::setSharedConfiguration(
            os::make<ZCNetworkConfiguration>(os::Dictionary{{"Local", server.baseUrl()}}, "Local"));
        tracking = std::make_shared<zvtest::TrackingLog>(false);
        // The tracking back end has to be in place before a screen appears, since entering a page
        // already logs an event.
        zvtest::provideKitBackends(tracking);
        ZVPhotosAndVideosViewController::registerScene();
        ZVMediaNavigationViewController::registerScenes(kBoard);
        window = os::make<os::Window>(os::Rect(0, 0, 320, 568));
        // The fixture itself is the observer token, which is how TearDown can remove the callback
        // again.
        os::NotificationCenter::defaultCenter()->addObserver(
            this, [this](const os::Notification&) { ++swipes; }, ZVMediaGalleryViewController::kSwipeNotification);
    }
    void TearDown() override {
        // The callback captures this fixture, so it must be gone before the fixture is destroyed;
        // a later notification would otherwise write to a dead counter.
        os::NotificationCenter::defaultCenter()->removeObserver(this);
        // Orientation is static state, and the ad area test ends in landscape. Without this reset
        // the next test would open its screens rotated.
        os::ViewController::setCurrentOrientation(os::InterfaceOrientation::Portrait);
        ZCNetworkConfiguration::setSharedConfiguration(nullptr);
    }
    // Runs three rounds because finishing one load can start another load or an animation. Each
    // round waits for idle and then moves the driver's clock by half a second, 1.5 seconds in all,
    // and the last layout applies the result. A failed wait leaves this helper early but does not
    // stop the calling test.
    void settle() {
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(os::testing::waitForIdle());
            driver.advance(0.5);
        }
        driver.layout();
    }
    os::Ref<ZVPhotosAndVideosViewController> showGrid(const os::Ref<ZVVehicle>& vehicle) {
        auto grid = std::dynamic_pointer_cast<ZVPhotosAndVideosViewController>(
            os::Storyboard::named(kBoard)->instantiateViewControllerWithIdentifier("PhotosAndVideosViewController"));
        // The vehicle is set before the window becomes visible, because showing the grid is what
        // starts the load for that vehicle.
        grid->setVehicle(vehicle);
        grid->setTitle("Photos & Videos");
        nav = os::make<os::NavigationController>(grid);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        driver.layout();
        settle();
        return grid;
    }
    // The gallery presented over a plain screen, as a presenter sets it up.
    os::Ref<ZVMediaGalleryViewController> showGallery(std::vector<os::Ref<ZVVehicleMedia>> list, long start = 0,
                                                      os::Ref<ZVVehicle> vehicle = nullptr,
                                                      os::Ref<ZVVehicleInventory> listing = nullptr) {
        // The plain root is made once and reused, so a test can show several galleries in turn.
        // Each one is presented from the same root, which is why tests close a gallery and finish
        // the transition before they show the next.
        if (!window->rootViewController()) {
            window->setRootViewController(os::make<os::NavigationController>(os::make<os::ViewController>()));
            window->makeKeyAndVisible();
        }
        galleryNav = std::dynamic_pointer_cast<ZVMediaNavigationViewController>(
            os::Storyboard::named(kBoard)->instantiateViewControllerWithIdentifier("MediaGalleryNavigationController"));
        if (!galleryNav) return nullptr;
        auto gallery = std::dynamic_pointer_cast<ZVMediaGalleryViewController>(galleryNav->topViewController());
        // List, start, vehicle and listing are all set before the presentation, since the first
        // page, the title and the tracked page name are derived from them when the gallery
        // appears.
        gallery->setMediaList(std::move(list));
        gallery->setStartingIndex(start);
        gallery->setVehicle(std::move(vehicle));
        gallery->setInventory(std::move(listing));
        window->rootViewController()->presentViewController(galleryNav, false);
        // The presentation is completed first, so that settle() then deals with the loads of a
        // gallery already on screen.
        driver.finishTransitions();
        settle();
        return gallery;
    }
    // Returns null when the pager holds no page, as happens with an empty list or a start outside
    // it; callers that go on to use the page need a valid start.
    static os::Ref<ZVMediaViewController> currentPage(const os::Ref<ZVMediaGalleryViewController>& gallery) {
        auto pager = gallery->pageViewController();
        if (!pager || pager->viewControllers().empty()) return nullptr;
        return std::dynamic_pointer_cast<ZVMediaViewController>(pager->viewControllers().front());
    }
    // Passing completed as false plays a turn that is begun and then falls back. The result tells
    // whether there was a page to turn to, not whether the turn went through: on the last of
    // twelve, a cancelled reverse turn returns true and the title stays "12 of 12".
    bool swipe(const os::Ref<ZVMediaGalleryViewController>& gallery, bool forward, bool completed = true) {
        bool moved = gallery->pageViewController()->swipe(
            forward ? os::PageViewControllerNavigationDirection::Forward : os::PageViewControllerNavigationDirection::Reverse,
            completed);
        settle();
        return moved;
    }
    // Keeps the log lines that contain "photo". Since take() also empties the log, the lines
    // filtered out here are gone as well, and a second call reports just what was logged in
    // between.
    std::vector<std::string> pageEvents() {
        std::vector<std::string> out;
        for (auto& line : tracking->take())
            if (line.find("photo") != std::string::npos) out.push_back(line);
        return out;
    }

    os::testing::FixtureServer server;
    std::shared_ptr<zvtest::TrackingLog> tracking;
    os::Ref<os::Window> window;
    os::Ref<os::NavigationController> nav;
    os::Ref<ZVMediaNavigationViewController> galleryNav;
    os::testing::UIDriver driver{nullptr};
    // Counts the gallery's swipe notices. Completed turns in portrait raise it; cancelled turns
    // and turns in landscape leave it alone.
    int swipes = 0;
};

// ---- Grid ----

TEST_F(ZVMediaScreensTest, GridShowsVideosFullWidthAndPhotosTwoARow) {
    auto grid = showGrid(vehicleWithRoll(roll(3, 1)));
    auto view = grid->collectionView();
    ASSERT_EQ(view->numberOfItemsInSection(0), 4);
    // Expected frames in a 320-point-wide grid with gaps of 2 points. The video spans the width
    // and is two thirds as high, 213.33, so the photos start at 213.33 + 2 = 215.33. Two photos
    // share a row at (320 - 2) / 2 = 159 wide and 106 high, the second at x = 161. The third
    // starts the next row at 215.33 + 106 + 2 = 323.33.
    struct Case {
        long item;
        double x, y, w, h;
    } cases[] = {{0, 0, 0, 320, 320 * 0.6666667}, {1, 0, 215.33, 159, 106}, {2, 161, 215.33, 159, 106}, {3, 0, 323.33, 159, 106}};
    for (const auto& c : cases) {
        auto attributes = view->layoutAttributesForItemAtIndexPath(os::IndexPath(0, c.item));
        ASSERT_TRUE(attributes) << c.item;
        EXPECT_NEAR(attributes->frame.origin.x, c.x, 0.01) << c.item;
        EXPECT_NEAR(attributes->frame.origin.y, c.y, 0.01) << c.item;
        EXPECT_NEAR(attributes->frame.size.width, c.w, 0.01) << c.item;
        EXPECT_NEAR(attributes->frame.size.height, c.h, 0.01) << c.item;
    }
    EXPECT_DOUBLE_EQ(view->contentInset().bottom, 50);
    auto video = std::dynamic_pointer_cast<ZVMediaCollectionViewCell>(view->cellForItemAtIndexPath(os::IndexPath(0, 0)));
    auto photo = std::dynamic_pointer_cast<ZVMediaCollectionViewCell>(view->cellForItemAtIndexPath(os::IndexPath(0, 1)));
    // Both casts are checked together before use; cellForItemAtIndexPath can yield nothing for an
    // item that has no tile on screen.
    ASSERT_TRUE(video && photo);
    EXPECT_FALSE(video->playButtonImage()->isHidden());
    EXPECT_TRUE(photo->playButtonImage()->isHidden());
    // The tiles' pictures came from the back end, at the tile's own size.
    EXPECT_TRUE(photo->imageView()->image());
    EXPECT_TRUE(grid->noContentLabel()->isHidden());
    EXPECT_FALSE(grid->activityIndicator()->isAnimating());
    // The whole log is compared, not just the photo lines, so a page entry reported twice or an
    // extra event fails the test.
    EXPECT_EQ(tracking->take(), (std::vector<std::string>{"mobile_app_new_model_photo_gallery:page_enter"}));
}

TEST_F(ZVMediaScreensTest, GridLoadsTheRollFromTheBackEndAndShowsTheEmptyStates) {
    auto loaded = showGrid(catalogueVehicle(1));
    EXPECT_GT(loaded->mediaList().size(), 3u);
    EXPECT_TRUE(loaded->noContentLabel()->isHidden());
    // Exactly one request: showing the grid and settling it must not ask for the same roll again.
    EXPECT_EQ(server.requestsTo("/mobilerest/mobile-rest-media/*").size(), 1u);
    EXPECT_EQ(pageEvents(), (std::vector<std::string>{"mobile_app_used_model_photo_gallery:page_enter"}));

    // An empty roll says there is none; a failed request and a malformed reply leave the vehicle
    // without a media list, which says that they could not be loaded (with Try Again).
    struct Case {
        const char* name;
        backend::ScriptedReply reply;
        bool failed;
    } cases[] = {{"empty", {.body = std::string("[]")}, false}, {"failed", {.status = 500}, true},
                 {"malformed", {.malformed = true}, true}};
    for (auto& c : cases) {
        // The script is set before the grid is shown, because the request goes out at that moment.
        // Each round uses a fresh vehicle, so a list from the round before cannot stand in for the
        // reply.
        server.backend().script("GET", "/mobilerest/mobile-rest-media/*", c.reply);
        auto grid = showGrid(catalogueVehicle());
        EXPECT_TRUE(grid->mediaList().empty()) << c.name;
        // The two messages exclude each other. For the empty roll failed is false, so the label
        // shows and the failure view is hidden; for the other two cases it is the other way round.
        EXPECT_EQ(grid->noContentLabel()->isHidden(), c.failed) << c.name;
        EXPECT_EQ(grid->loadFailedView()->isHidden(), !c.failed) << c.name;
        if (c.failed) { EXPECT_EQ(grid->loadFailedView()->message(), ZVPhotosAndVideosViewController::kLoadFailedText); }
        EXPECT_FALSE(grid->activityIndicator()->isAnimating()) << c.name;
        EXPECT_EQ(grid->collectionView()->numberOfItemsInSection(0), 0) << c.name;
        // Removes this round's reply, so it does not linger behind the script set by the next
        // round or outlive the loop.
        server.backend().clearScripts();
    }
}

TEST_F(ZVMediaScreensTest, GridLeftBeforeASlowReplyIsNotTouchedByIt) {
    // Holding the reply opens a gap between request and answer in which the grid can be taken
    // away.
    server.backend().hold("/mobilerest/mobile-rest-media/*");
    os::Weak<ZVPhotosAndVideosViewController> weak;
    {
        auto grid = std::dynamic_pointer_cast<ZVPhotosAndVideosViewController>(
            os::Storyboard::named(kBoard)->instantiateViewControllerWithIdentifier("PhotosAndVideosViewController"));
        grid->setVehicle(catalogueVehicle());
        window->setRootViewController(os::make<os::NavigationController>(grid));
        window->makeKeyAndVisible();
        driver.layout();
        EXPECT_TRUE(grid->activityIndicator()->isAnimating());
        EXPECT_TRUE(grid->noContentLabel()->isHidden());  // nothing shown before the load ends
        // The request must have reached the server before the grid goes; otherwise the test could
        // pass without a load ever being under way.
        ASSERT_TRUE(server.backend().waitForHeld("/mobilerest/mobile-rest-media/*", 1));
        // Replacing the root drops the window's hold on the grid, and the end of this block drops
        // the test's own, leaving the pending request as the one remaining suspect.
        window->setRootViewController(os::make<os::ViewController>());
        weak = grid;
    }
    // This is checked while the reply is still held, which shows that the running request does not
    // own the grid. The release below then delivers the answer with no grid left to receive it.
    EXPECT_TRUE(weak.expired());
    server.backend().release("/mobilerest/mobile-rest-media/*");
    ASSERT_TRUE(os::testing::waitForIdle());
}

TEST_F(ZVMediaScreensTest, ThumbnailsAreCachedAndALateOneKeepsOutOfAReusedTile) {
    auto items = roll(2);
    auto grid = showGrid(vehicleWithRoll(items));
    auto view = grid->collectionView();
    // Two photos cost two requests. This count is the yardstick for the reload below, which must
    // not raise it.
    auto before = server.requestsTo("/aurelia/solenne/2015/oem/*").size();
    EXPECT_EQ(before, 2u);
    EXPECT_EQ(grid->photosCache().size(), 2u);
    // Filling the tiles again serves them from the cache.
    view->reloadData();
    driver.layout();
    settle();
    EXPECT_EQ(server.requestsTo("/aurelia/solenne/2015/oem/*").size(), before);

    // A tile reused for another item while its download runs keeps the other item's picture.
    const std::string held = "/aurelia/solenne/2015/oem/2015_aurelia_solenne_fq_oem_7_*";
    // The pattern covers item 7 in whichever width is asked for, and the underscore before the
    // star keeps it from matching an item such as 70.
    server.backend().hold(held);
    auto fresh = item(7);
    grid->vehicle()->mediaList()->addVehiclePhoto(fresh);
    // The item was added to the vehicle's list after the grid had been shown; syncUI makes the
    // grid take up the longer roll, which brings the count to three.
    grid->syncUI();
    // A short advance takes the place of settle(), which waits for idle while this download is
    // still being held.
    driver.advance(0.1);
    driver.layout();
    ASSERT_TRUE(server.backend().waitForHeld(held, 1));
    ASSERT_EQ(view->numberOfItemsInSection(0), 3);
    auto cell = std::dynamic_pointer_cast<ZVMediaCollectionViewCell>(view->cellForItemAtIndexPath(os::IndexPath(0, 2)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->url(), *fresh->thumbnailPath());
    // These two calls act out a reuse: the tile is cleared and given another address while the old
    // download is still running. A finished download may fill a tile just when the tile still
    // carries the address it was started for.
    cell->prepareForReuse();
    cell->setUrl("elsewhere");
    server.backend().release(held);
    settle();
    EXPECT_FALSE(cell->imageView()->image());
    // The late picture is still stored under its thumbnail path, so the download is not wasted and
    // the item can be served from the cache next time.
    EXPECT_EQ(grid->photosCache().count(*fresh->thumbnailPath()), 1u);
}

TEST_F(ZVMediaScreensTest, TappingATileOpensTheGalleryThere) {
    auto vehicle = vehicleWithRoll(roll(4));
    auto grid = showGrid(vehicle);
    grid->collectionView()->userSelectItemAtIndexPath(os::IndexPath(0, 2));
    driver.finishTransitions();
    settle();
    auto presented = std::dynamic_pointer_cast<ZVMediaNavigationViewController>(nav->presentedViewController());
    ASSERT_TRUE(presented);
    auto gallery = std::dynamic_pointer_cast<ZVMediaGalleryViewController>(presented->topViewController());
    ASSERT_TRUE(gallery);
    // The index handed over is zero-based and the title counts from one, so tile 2 opens as "3 of
    // 4".
    EXPECT_EQ(gallery->startingIndex(), 2);
    // The gallery receives the full roll and not just the tapped item, so the shopper can turn
    // both ways from there.
    EXPECT_EQ(gallery->mediaList(), vehicle->mediaList()->photoRoll());
    EXPECT_EQ(gallery->vehicle(), vehicle);
    EXPECT_FALSE(gallery->inventory());
    EXPECT_EQ(gallery->title(), "3 of 4");
    gallery->close();
    driver.finishTransitions();
    settle();
    EXPECT_FALSE(nav->presentedViewController());
}

// ---- Gallery ----

TEST_F(ZVMediaScreensTest, GalleryTitlesAndEdgesDoNotWrap) {
    auto one = showGallery(roll(1));
    ASSERT_TRUE(one);
    EXPECT_EQ(one->title(), "1 of 1");
    // With a single item neither direction has a neighbour, so both turns are refused and do not
    // come round to the same page.
    EXPECT_FALSE(swipe(one, true));
    EXPECT_FALSE(swipe(one, false));
    one->close();
    driver.finishTransitions();

    // Start 11 is the last valid index of twelve, which puts the gallery right at its far edge.
    auto twelve = showGallery(roll(12), 11);
    EXPECT_EQ(twelve->title(), "12 of 12");
    EXPECT_FALSE(swipe(twelve, true));
    EXPECT_TRUE(swipe(twelve, false, false));  // a turn that went back changes nothing
    EXPECT_EQ(twelve->title(), "12 of 12");
    EXPECT_EQ(swipes, 0);
    EXPECT_TRUE(swipe(twelve, false));
    EXPECT_EQ(twelve->title(), "11 of 12");
    EXPECT_EQ(galleryNav->navigationBar()->title(), "11 of 12");
    // The completed turn moves the index from 11 to 10, and the title, the navigation bar and the
    // page have to agree on it. The counter checked next reaches 1 because the cancelled turn
    // before it did not count.
    EXPECT_EQ(currentPage(twelve)->pageIndex(), 10);
    EXPECT_EQ(swipes, 1);
}

TEST_F(ZVMediaScreensTest, AStartOutsideTheListOrAnEmptyListInstallsNoPage) {
    // For three items the valid starts are 0 to 2. The values tried are one below, the first one
    // past the end, and one far beyond it.
    for (long start : {-1L, 3L, 40L}) {
        auto gallery = showGallery(roll(3), start);
        EXPECT_FALSE(currentPage(gallery)) << start;
        EXPECT_EQ(gallery->title(), "") << start;
        gallery->close();
        driver.finishTransitions();
    }
    auto empty = showGallery({});
    EXPECT_FALSE(currentPage(empty));
    // The log still holds the entries of the three galleries above, so just the last one is
    // compared.
    EXPECT_EQ(pageEvents().back(), "mobile_app_model_photoflipperEmpty:page_enter");
}

TEST_F(ZVMediaScreensTest, PageNamesFollowTheVehicleOrTheListing) {
    auto listing = [](std::int32_t type) {
        auto l = ZVVehicleInventory::vehicleInventory();
        l->setType(type);
        return l;
    };
    // When both are given the vehicle decides: state 2 with a listing of type 0 is reported as
    // used. Without a vehicle the listing's type does, 0 for new and 1 for used, and with neither
    // the name starts at "model". The ending follows the item shown first, "videos" for a video
    // and "photos_all" for a photo.
    struct Case {
        os::Ref<ZVVehicle> vehicle;
        os::Ref<ZVVehicleInventory> listing;
        bool video;
        const char* page;
    } cases[] = {
        {vehicleWithRoll({}, 0), nullptr, false, "new_model_photoflipper_photos_all"},
        {vehicleWithRoll({}, 2), listing(0), false, "used_model_photoflipper_photos_all"},
        {nullptr, listing(0), true, "new_model_photoflipper_videos"},
        {nullptr, listing(1), false, "used_model_photoflipper_photos_all"},
        {nullptr, nullptr, false, "model_photoflipper_photos_all"},
    };
    for (const auto& c : cases) {
        // The video case puts one video before one photo, so the gallery opens on a video while
        // its last item is a photo. Either way the list has two items.
        auto list = c.video ? roll(1, 1) : roll(2);
        auto gallery = showGallery(list, 0, c.vehicle, c.listing);
        EXPECT_EQ(pageEvents(), (std::vector<std::string>{std::string("mobile_app_") + c.page + ":page_enter"})) << c.page;
        // Reports a swipe to index 1 directly, without turning a page. That item is a photo, so
        // the expected name is the page's stem with the photo ending:
        // new_model_photoflipper_videos is cut to new_model_photoflipper and gets _photos_all.
        gallery->trackSwipeWithPageIndex(list.size() - 1);
        // pageEvents() has already emptied the log, so what remains here is the swipe alone.
        auto swipe = tracking->take();
        ASSERT_EQ(swipe.size(), 1u);
        // The last item is a photo in every case.
        std::string base = std::string(c.page).substr(0, std::string(c.page).rfind("_photos_all") == std::string::npos
                                                               ? std::string(c.page).rfind("_videos")
                                                               : std::string(c.page).rfind("_photos_all"));
        // The log prints numbers as "?": pageload is the number 1.
        EXPECT_EQ(swipe[0], "mobile_app_" + base + "_photos_all:swipe:pageload=?");
        gallery->close();
        driver.finishTransitions();
        settle();
    }
}

TEST_F(ZVMediaScreensTest, TheChromeTogglesAndLaterPagesFollowIt) {
    auto gallery = showGallery(roll(3));
    auto page = currentPage(gallery);
    ASSERT_TRUE(page);
    EXPECT_DOUBLE_EQ(page->informationView()->alpha(), 1);
    // The tap lands on the page, but its effect runs through the gallery: the gallery keeps the
    // hidden flag, the navigation bar goes, and the page's information view fades out with it.
    // Advancing the clock by 0.3 seconds lets that fade finish before the alpha is read.
    page->toggleUserInterface(page->toggleUserInterfaceTapGestureRecognizer());
    driver.advance(0.3);
    EXPECT_TRUE(gallery->userInterfaceHidden());
    EXPECT_TRUE(galleryNav->isNavigationBarHidden());
    EXPECT_DOUBLE_EQ(page->informationView()->alpha(), 0);
    ASSERT_TRUE(swipe(gallery, true));
    auto next = currentPage(gallery);
    // The hidden state belongs to the gallery and not to one page, so the next page has to come up
    // without its caption too.
    EXPECT_DOUBLE_EQ(next->informationView()->alpha(), 0);
    // Toggling from the second page must bring back the shared bar as well, though a different
    // page hid it.
    next->toggleUserInterface(next->toggleUserInterfaceTapGestureRecognizer());
    driver.advance(0.3);
    EXPECT_DOUBLE_EQ(next->informationView()->alpha(), 1);
    EXPECT_FALSE(galleryNav->isNavigationBarHidden());
    // The zoom tap never also toggles the chrome.
    ASSERT_FALSE(next->toggleUserInterfaceTapGestureRecognizer()->failureRequirements().empty());
    // The requirements are weak references, so the entry is locked before it is compared. A double
    // tap would otherwise fire the single tap first.
    EXPECT_EQ(next->toggleUserInterfaceTapGestureRecognizer()->failureRequirements().front().lock(),
              next->zoomTapGestureRecognizer());
}

TEST_F(ZVMediaScreensTest, TheAdAreaFollowsIdiomAndOrientation) {
    auto gallery = showGallery(roll(3));
    EXPECT_DOUBLE_EQ(gallery->adViewHeight(), 50);
    EXPECT_DOUBLE_EQ(gallery->adViewHeightConstraint()->constant(), 50);
    EXPECT_TRUE(gallery->shouldLoadAds());
    // The ad view asks its delegate before it loads, and the answer has to match shouldLoadAds()
    // in both orientations.
    EXPECT_EQ(gallery->adViewShouldLoadWithParams(*gallery->adView(), {}), std::optional<bool>(true));

    galleryNav->rotateTo(os::InterfaceOrientation::LandscapeLeft);
    settle();
    EXPECT_FALSE(gallery->shouldLoadAds());
    // The area is collapsed through its constraint in landscape, so the page gains the room, and
    // it gets its 50 points back after the turn to portrait.
    EXPECT_DOUBLE_EQ(gallery->adViewHeightConstraint()->constant(), 0);
    EXPECT_EQ(gallery->adViewShouldLoadWithParams(*gallery->adView(), {}), std::optional<bool>(false));
    // Turning pages still works in landscape and updates the title; it is just the notice that
    // stays out.
    ASSERT_TRUE(swipe(gallery, true));
    EXPECT_EQ(gallery->title(), "2 of 3");
    EXPECT_EQ(swipes, 0);  // no swipe notice in landscape
    galleryNav->rotateTo(os::InterfaceOrientation::Portrait);
    settle();
    EXPECT_DOUBLE_EQ(gallery->adViewHeightConstraint()->constant(), 50);
    ASSERT_TRUE(swipe(gallery, true));
    EXPECT_EQ(swipes, 1);
    gallery->close();
    driver.finishTransitions();

    // A tablet gets 90 points; opened in landscape the area starts collapsed.
    os::Device::currentDevice()->setUserInterfaceIdiom(os::UserInterfaceIdiom::Pad);
    os::ViewController::setCurrentOrientation(os::InterfaceOrientation::LandscapeRight);
    auto tablet = showGallery(roll(2));
    EXPECT_DOUBLE_EQ(tablet->adViewHeight(), 90);
    EXPECT_DOUBLE_EQ(tablet->adViewHeightConstraint()->constant(), 0);
    EXPECT_FALSE(tablet->shouldLoadAds());
    EXPECT_TRUE(galleryNav->shouldAutorotate());
    EXPECT_EQ(galleryNav->supportedInterfaceOrientations(), 30u);
    // The device object is shared, so the phone idiom is put back here; TearDown takes care of the
    // orientation.
    os::Device::currentDevice()->setUserInterfaceIdiom(os::UserInterfaceIdiom::Phone);
}

TEST_F(ZVMediaScreensTest, VideosPlayAtOnceAndTheirPlayerLeavesWhenDone) {
    auto list = roll(2, 1);
    auto gallery = showGallery(list);
    auto player = gallery->moviePlayerController();
    // The roll opens on its video at index 0, and the gallery has created and started a player
    // without a tap on the play button.
    ASSERT_TRUE(player);
    EXPECT_TRUE(player->isFullscreen());
    EXPECT_EQ(player->playbackState(), os::MoviePlaybackState::Playing);
    EXPECT_EQ(player->view()->superview(), gallery->view());
    EXPECT_TRUE(os::Application::sharedApplication()->isStatusBarHidden());
    // Plays the film's natural end. The gallery keeps the player object but takes its view out, so
    // the page underneath can be seen again.
    player->reachEnd();
    EXPECT_FALSE(player->view()->superview());

    // The page's play button asks the gallery for its own item.
    auto page = currentPage(gallery);
    EXPECT_FALSE(page->playButton()->isHidden());
    page->playVideo();
    // A finished player is not used again: each playback gets a new one. Stopping it halfway
    // cleans up in the same way as reaching the end.
    ASSERT_NE(gallery->moviePlayerController(), player);
    gallery->moviePlayerController()->stop();
    EXPECT_FALSE(gallery->moviePlayerController()->view()->superview());

    // A video whose address cannot be formed starts nothing; photos show no play button.
    auto broken = item(9, true);
    broken->setVideoLocation(std::nullopt);
    // The current player is remembered because the proof that nothing started is that the gallery
    // still holds this same one.
    auto kept = gallery->moviePlayerController();
    gallery->playVideoWithMedia(broken);
    EXPECT_EQ(gallery->moviePlayerController(), kept);
    // Index 1 is a photo, the first item after the video.
    ASSERT_TRUE(swipe(gallery, true));
    EXPECT_TRUE(currentPage(gallery)->playButton()->isHidden());
    gallery->close();
    driver.finishTransitions();
    settle();
    // Playback hid the status bar for the application as a whole, so it has to be visible again
    // once the gallery is closed.
    EXPECT_FALSE(os::Application::sharedApplication()->isStatusBarHidden());
}

// ---- Page ----

TEST_F(ZVMediaScreensTest, ZoomTapsZoomInAroundTheTapAndBackOut) {
    // Zooming from scale 1 to 2 shows half of a 320 by 480 view, a rectangle of 160 by 240 centred
    // on the tap, with a negative origin moved to zero. A tap at (300, 40) gives x = 300 - 80 =
    // 220 and y = 40 - 120 = -80, which becomes 0. A tap at (10, 10) gives -70 and -110, so both
    // become 0.
    struct Case {
        os::Point tap;
        os::Rect rect;
    } cases[] = {{{300, 40}, os::Rect(220, 0, 160, 240)}, {{10, 10}, os::Rect(0, 0, 160, 240)}};
    for (const auto& c : cases) {
        auto r = ZVMediaViewController::zoomRectForTap(os::Size{320, 480}, 1, c.tap);
        EXPECT_EQ(r.origin, c.rect.origin) << c.tap.x;
        EXPECT_EQ(r.size, c.rect.size) << c.tap.x;
    }
    auto gallery = showGallery(roll(2));
    auto page = currentPage(gallery);
    auto scroll = page->scrollView();
    EXPECT_DOUBLE_EQ(scroll->maximumZoomScale(), 2);
    EXPECT_TRUE(page->isAtMaximumZoom());  // further zoom is possible
    // The first zoom goes through the recognizer, which also proves that it is wired to the page.
    // The later ones call zoom directly with the same recognizer.
    page->zoomTapGestureRecognizer()->simulateState(os::GestureRecognizerState::Ended, os::Point{160, 200});
    driver.advance(0.5);
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 2);
    EXPECT_FALSE(page->isAtMaximumZoom());
    // At the maximum the same tap goes the other way, back to scale 1.
    page->zoom(page->zoomTapGestureRecognizer());
    driver.advance(0.5);
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 1);
    // From a pinched 1.5 the tap ends at the maximum, not 3.
    scroll->setZoomScale(1.5);
    // A scale of 1.5 is still below the maximum, so the tap zooms in; doubling would give 3, and
    // the limit of 2 holds it.
    page->zoom(page->zoomTapGestureRecognizer());
    driver.advance(0.5);
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 2);
}

TEST_F(ZVMediaScreensTest, PagesPickTheRenditionAndSurviveOddItems) {
    // A 320-point image at scale 2 asks for the 700-wide rendition.
    auto gallery = showGallery(roll(2));
    auto page = currentPage(gallery);
    // 320 points at scale 2 are 640 pixels: the 350 rendition falls short, and 700 is the first
    // that covers them.
    EXPECT_EQ(server.requestsTo("/aurelia/solenne/2015/oem/2015_aurelia_solenne_fq_oem_1_700.jpg").size(), 1u);
    EXPECT_TRUE(page->mediaImage()->image());
    EXPECT_FALSE(page->activityIndicator()->isAnimating());
    EXPECT_EQ(page->titleLabel()->text(), "Front quarter");
    EXPECT_EQ(page->detailLabel()->text(), "Staff Photographer");
    gallery->close();
    driver.finishTransitions();

    // No renditions, no caption, a caption without authors.
    auto bare = ZVVehicleMedia::vehicleMedia();
    auto silent = item(3, false, std::nullopt);
    auto anonymous = item(4);
    anonymous->setAuthorNames(std::nullopt);
    // Each item lacks a different part, so one gallery walks through all three cases by swiping.
    auto odd = showGallery({bare, silent, anonymous});
    auto first = currentPage(odd);
    // With no rendition there is nothing to download, so no reply would ever stop the spinner; it
    // must not be left running.
    EXPECT_FALSE(first->activityIndicator()->isAnimating());
    EXPECT_FALSE(first->mediaImage()->image());
    ASSERT_TRUE(swipe(odd, true));
    // Without a caption the whole information view goes, even though this item does have an
    // author.
    EXPECT_TRUE(currentPage(odd)->informationView()->isHidden());
    ASSERT_TRUE(swipe(odd, true));
    EXPECT_EQ(currentPage(odd)->titleLabel()->text(), "Front quarter");
    // Missing authors leave an empty detail line under a caption that still shows.
    EXPECT_EQ(currentPage(odd)->detailLabel()->text(), "");
}

TEST_F(ZVMediaScreensTest, ACachedImageIsInPlaceBeforeThePageAppearsAndALateOneFindsNoPage) {
    auto media = item(5);
    auto path = media->pathForSizeRetina(320, false);
    ASSERT_TRUE(path);
    auto board = os::Storyboard::named(kBoard);
    auto cachedPage = std::dynamic_pointer_cast<ZVMediaViewController>(
        board->instantiateViewControllerWithIdentifier("MediaViewController"));
    ASSERT_TRUE(cachedPage);
    auto size = os::Device::currentDevice()->screenBounds().size;
    auto image = os::Image::filled(os::Size{8, 8}, os::Color::red());
    // The key combines the path with the screen size, so the picture is found just when the page
    // looks it up with the same pair. It is stored before the page's view is loaded.
    ZCImageRepository::sharedInstance()->memCache().setObjectForKey(image, ZCImageRepository::memCacheKeyForPathSize(*path, size));
    cachedPage->setMedia(media);
    // Asking for the view loads it without a window. The picture must therefore be set while the
    // view loads and not when the page appears.
    cachedPage->view();
    EXPECT_EQ(cachedPage->mediaImage()->image(), image);
    EXPECT_FALSE(cachedPage->activityIndicator()->isAnimating());

    // A page dropped while its image loads is not kept alive and nothing lands anywhere.
    server.backend().hold("/aurelia/solenne/2015/oem/2015_aurelia_solenne_fq_oem_6_*");
    os::Weak<ZVMediaViewController> weak;
    {
        auto late = std::dynamic_pointer_cast<ZVMediaViewController>(board->instantiateViewControllerWithIdentifier("MediaViewController"));
        late->setMedia(item(6));
        late->view();
        EXPECT_TRUE(late->activityIndicator()->isAnimating());
        weak = late;
    }
    // Waiting until the server holds the request makes sure that the load was really under way
    // when the page was dropped.
    ASSERT_TRUE(server.backend().waitForHeld("/aurelia/solenne/2015/oem/2015_aurelia_solenne_fq_oem_6_*", 1));
    server.backend().release("/aurelia/solenne/2015/oem/2015_aurelia_solenne_fq_oem_6_*");
    ASSERT_TRUE(os::testing::waitForIdle());
    // By now the reply has been delivered and the work has drained, so a page that is still alive
    // would mean something had kept a lasting reference to it.
    EXPECT_TRUE(weak.expired());
}

}  // namespace
