// The movie player's playback state and its two notifications, heard from any player, and the
// full-screen player screen that dismisses itself when playback finishes.
#include "ControllerTestSupport.h"
#include "os/base/NotificationCenter.h"
#include "os/net/URL.h"
#include "os/testing/ComposerDriver.h"
#include "os/ui/MoviePlayerController.h"
#include "os/ui/MoviePlayerViewController.h"

namespace {

using os::MoviePlaybackState;

// Turns both notifications into short strings in one list, so a test can compare their order and
// values together. The numbers are the enum values: 0 for stopped, 1 for playing and 2 for paused.
class MoviePlayerTest : public uitest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        auto center = os::NotificationCenter::defaultCenter();
        center->addObserver(this, [this](const os::Notification& n) {
            // The notification is read for its player alone and the state is asked of that player,
            // so a player has to change state before it posts.
            auto p = os::cast<os::MoviePlayerController>(n.object);
            events.push_back("state:" + std::to_string(static_cast<int>(p->playbackState())));
        }, os::kMoviePlayerPlaybackStateDidChangeNotification);
        center->addObserver(this, [this](const os::Notification& n) {
            events.push_back("finish:" + std::to_string(n.userInfo.get(os::kMoviePlayerPlaybackDidFinishReasonUserInfoKey).integerValue()));
        }, os::kMoviePlayerPlaybackDidFinishNotification);
    }
    void TearDown() override {
        // The blocks capture this, so they must be gone before the fixture is. One removal covers
        // both, as both were added under the same observer.
        os::NotificationCenter::defaultCenter()->removeObserver(this);
        UIFixture::TearDown();
    }
    std::vector<std::string> events;
};

TEST_F(MoviePlayerTest, AutoplayRepeatOneLoopsWithoutFinishing) {
    auto player = os::make<os::MoviePlayerController>(os::URL::fileURLWithPath("/bundle/IntroductionBackground.mp4"));
    player->setControlStyle(os::MovieControlStyle::None);
    player->setRepeatMode(os::MovieRepeatMode::One);
    player->setScalingMode(os::MovieScalingMode::AspectFill);
    EXPECT_TRUE(player->view()->subviews().at(0)->isHidden());  // no controls
    // Autoplay is left at its default here, so preparing is enough to start playback without a
    // call to play.
    player->prepareToPlay();
    EXPECT_EQ(player->playbackState(), MoviePlaybackState::Playing);
    // Each end adds a completed play and starts over without leaving Playing, so two ends add
    // nothing to the single "state:1".
    player->reachEnd();
    player->reachEnd();
    EXPECT_EQ(player->completedPlays(), 2);
    EXPECT_EQ(player->playbackState(), MoviePlaybackState::Playing);
    EXPECT_EQ(events, std::vector<std::string>{"state:1"});
}

TEST_F(MoviePlayerTest, EndErrorAndStopPostStateThenFinish) {
    // Each case ends a playing player in its own way. The finish reason is 0 at the end of the
    // content, 1 after an error and 2 when the user leaves; a stop from code changes the state but
    // posts no finish.
    struct Case {
        std::function<void(os::MoviePlayerController&)> end;
        std::vector<std::string> expected;
    } cases[] = {
        {[](auto& p) { p.reachEnd(); }, {"state:1", "state:0", "finish:0"}},
        {[](auto& p) { p.failWithError(os::Error("Media", -11800)); }, {"state:1", "state:0", "finish:1"}},
        {[](auto& p) { p.userExit(); }, {"state:1", "state:0", "finish:2"}},
        {[](auto& p) { p.pause(); p.stop(); }, {"state:1", "state:2", "state:0"}},
    };
    for (auto& c : cases) {
        // All cases log to the same list, so it is emptied before each player is made.
        events.clear();
        auto player = os::make<os::MoviePlayerController>(os::URL::URLWithString("http://127.0.0.1/v.mp4"));
        // Without autoplay, preparing leaves the player stopped, so the "state:1" in every
        // expected list comes from play().
        player->setShouldAutoplay(false);
        player->prepareToPlay();
        EXPECT_EQ(player->playbackState(), MoviePlaybackState::Stopped);
        player->play();
        c.end(*player);
        EXPECT_EQ(events, c.expected);
    }
}

TEST_F(MoviePlayerTest, PlayerWithoutContentNeverPlays) {
    auto player = os::make<os::MoviePlayerController>();
    // With no URL the preparation does not take, and play and reachEnd then change no state and
    // post nothing.
    player->prepareToPlay();
    player->play();
    player->reachEnd();
    EXPECT_FALSE(player->isPreparedToPlay());
    EXPECT_EQ(player->playbackState(), MoviePlaybackState::Stopped);
    EXPECT_TRUE(events.empty());
}

TEST_F(MoviePlayerTest, ScreenPlaysOnAppearanceAndDismissesWhenTheUserIsDone) {
    auto root = os::make<os::ViewController>();
    window->setRootViewController(root);
    auto screen = os::make<os::MoviePlayerViewController>(os::URL::URLWithString("http://127.0.0.1/v.mp4"));
    root->presentViewController(screen, true);
    os::testing::UIDriver ui;
    os::testing::ComposerDriver drivers(ui);
    ui.finishTransitions();
    ASSERT_EQ(drivers.moviePlayerScreen(), screen);
    EXPECT_EQ(screen->moviePlayer()->playbackState(), MoviePlaybackState::Playing);
    EXPECT_EQ(screen->moviePlayer()->view()->frame(), screen->view()->bounds());
    // Done ends playback with reason 2, as userExit does. The test never dismisses the screen
    // itself, so the empty presentedViewController shows that the screen did.
    ASSERT_TRUE(ui.tapLabel("Done"));
    ui.finishTransitions();
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"state:1", "state:0", "finish:2"}));
}

}  // namespace
