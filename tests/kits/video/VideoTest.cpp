/*
 * Checks the lookup of scripted videos and the state changes of the player. Scripted videos are
 * registered statically and so reach any catalogue, while the request record belongs to one
 * catalogue. Lookups answer through a callback on the main thread, which the find helper turns
 * into a plain return value.
 */
#include "kits/video/VideoCatalogue.h"

#include <gtest/gtest.h>

#include "kits/video/VideoPlayer.h"
#include "os/runtime/DispatchQueue.h"
#include "os/testing/Testing.h"

namespace {

using namespace os::kit;

struct Answer {
    std::optional<VideoInfo> video;
    std::optional<os::Error> error;
    bool onMain = false;
};

// The callback writes to locals by reference, so it has to run before this function returns;
// waitForIdle gives it the chance to.
Answer find(VideoCatalogue& catalogue, const std::string& id) {
    Answer answer;
    bool called = false;
    catalogue.lookUpVideo(id, [&](std::optional<VideoInfo> v, std::optional<os::Error> e) {
        answer = {std::move(v), std::move(e), os::DispatchQueue::isMainThread()};
        called = true;
    });
    EXPECT_FALSE(called);  // never synchronously
    os::testing::waitForIdle();
    EXPECT_TRUE(called);
    return answer;
}

TEST(VideoCatalogue, LooksUpScriptedVideosAndRecordsRequests) {
    VideoCatalogue::addScriptedVideo({"v1", "Walkaround", "https://media.example/v1.mp4", 95});
    VideoCatalogue catalogue("token-abc");
    auto found = find(catalogue, "v1");
    ASSERT_TRUE(found.video);
    EXPECT_EQ(found.video->name, "Walkaround");
    EXPECT_TRUE(found.onMain);
    auto missing = find(catalogue, "v2");
    EXPECT_FALSE(missing.video);
    EXPECT_EQ(missing.error->code, kVideoNotFound);

    VideoCatalogue noToken("");
    // v1 is scripted, yet this catalogue reports the token error, and it still records the
    // request.
    EXPECT_EQ(find(noToken, "v1").error->code, kVideoMissingToken);

    auto requests = catalogue.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].videoId, "v2");
    EXPECT_TRUE(requests[0].hadToken);
    EXPECT_FALSE(noToken.requests()[0].hadToken);
}

TEST(VideoPlayer, PlaysOnlyALoadedVideo) {
    VideoPlayer player;
    EXPECT_FALSE(player.play());
    EXPECT_EQ(player.state(), VideoPlayer::State::Idle);
    player.load({"v1", "Walkaround", "", 0});
    player.setControlsVisible(false);
    EXPECT_TRUE(player.play());
    EXPECT_TRUE(player.play());  // already playing: not counted again
    player.pause();
    EXPECT_EQ(player.state(), VideoPlayer::State::Paused);
    player.play();
    player.stop();
    EXPECT_EQ(player.state(), VideoPlayer::State::Stopped);
    EXPECT_FALSE(player.controlsVisible());
    // One entry per actual start: the refused play and the repeated play add nothing, while
    // resuming after a pause adds a second v1.
    EXPECT_EQ(player.playedVideoIds(), (std::vector<std::string>{"v1", "v1"}));
}

}  // namespace
