/*
 * Checks a small text format that scripts the device's movements, from parsing through to
 * playback. Text or a file becomes a list of steps, each with a position, an accuracy and the wait
 * before it; playing the route feeds those positions to the location driver as the test clock
 * advances. A location manager listening to the driver then sees them like real fixes. Parsing
 * reports its first problem as an error with a line number where one applies, and the command-line
 * entry point puts the file's path in front of it.
 */
#include "os/device/LocationRoute.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "os/device/LocationDriver.h"
#include "os/device/LocationManager.h"
#include "os/storage/Sandbox.h"
#include "os/testing/Testing.h"

namespace {

// Comments, blank lines, leading spaces and a carriage return at the end of a line are all
// accepted and make no step of their own, so seven lines give three steps.
TEST(LocationRoute, ParsesPositionsAndWaits) {
    os::Error error;
    auto route = os::LocationRoute::parse(
        "# drive to the lot\n"
        "33.70, -117.80\n"
        "\n"
        "wait 2.5\r\n"
        "  wait 0.5\n"
        "33.6846,-117.8265, 12\n"
        "+1e-3,-0\n",
        &error);
    ASSERT_TRUE(route) << error.localizedDescription();
    auto& steps = route->steps();
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].wait, 0);
    EXPECT_EQ(steps[0].accuracy, 5);
    // Consecutive waits add up on the next position: 2.5 + 0.5 = 3. The first step has no wait
    // before it and keeps 0, and a position without a third number gets accuracy 5.
    EXPECT_EQ(steps[1].wait, 3);
    EXPECT_EQ(steps[1].coordinate, (os::Coordinate{33.6846, -117.8265}));
    EXPECT_EQ(steps[1].accuracy, 12);
    // The -0 in the text compares equal to 0.
    EXPECT_EQ(steps[2].coordinate, (os::Coordinate{0.001, 0}));
}

TEST(LocationRoute, BadLinesFailWithTheirLineNumber) {
    // The second text is only the start of the expected message. 1e999 overflows a double and
    // "nan" is not a usable number, so both count as non-numeric. Two waits of 2e7 seconds each
    // pass alone but total 4e7, more than the roughly 3.15e7 seconds in a year, so the line of the
    // second one is blamed. A route without positions has no line to blame.
    const std::pair<const char*, const char*> cases[] = {
        {"1,2\nhello\n", "line 2: expected \"lat,lon[,accuracy]\" or \"wait SECONDS\""},
        {"1,2,3,4", "line 1: expected"},
        {"91,0", "line 1: latitude out of range"},
        {"0,-180.5", "line 1: longitude out of range"},
        {"0,x", "line 1: latitude and longitude must be numbers"},
        {"0,1e999", "line 1: latitude and longitude must be numbers"},
        {"0,nan", "line 1: latitude and longitude must be numbers"},
        {"0,0,-5", "line 1: accuracy must be"},
        {"0,0,\n", "line 1: accuracy must be"},
        {"0,0\nwait\n", "line 2: \"wait\" needs"},
        {"0,0\nwait -1\n", "line 2: \"wait\" needs"},
        {"0,0\nwait 2s\n", "line 2: \"wait\" needs"},
        {"0,0\nwait 2e7\nwait 2e7\n1,1\n", "line 3: the waits add up to more than a year"},
        {"# only a comment\nwait 3\n", "the route has no positions"},
        {"", "the route has no positions"},
    };
    for (auto [text, message] : cases) {
        os::Error error;
        EXPECT_FALSE(os::LocationRoute::parse(text, &error)) << text;
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(error.localizedDescription().rfind(message, 0), 0u) << text << " -> " << error.localizedDescription();
    }
    os::Error error;
    EXPECT_FALSE(os::LocationRoute::loadFile(os::Sandbox::root() + "/missing.route", &error));
    EXPECT_NE(error.localizedDescription().find("missing.route"), std::string::npos);
}

// The path may follow the flag or be joined to it with an equals sign. A flag with nothing after
// it gives no path, just like no flag at all.
TEST(LocationRoute, LocationArgument) {
    struct Case {
        std::vector<const char*> argv;
        std::optional<std::string> path;
    };
    const Case cases[] = {
        {{"zemvale", "--location", "a.route"}, "a.route"},
        {{"zemvale", "--device", "phone", "--location=b.route"}, "b.route"},
        {{"zemvale", "--location"}, std::nullopt},
        {{"zemvale", "zemvale://x"}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(os::LocationRoute::pathFromArguments(static_cast<int>(c.argv.size()), c.argv.data()), c.path);

    std::string bad = os::Sandbox::root() + "/bad.route";
    std::ofstream(bad) << "1,1\nwait soon\n";
    const char* withBad[] = {"zemvale", "--location", bad.c_str()};
    // A returned error means failure and an empty result means there was nothing to complain
    // about, including when no route was asked for.
    auto error = os::LocationRoute::playFromArguments(3, withBad);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->localizedDescription(), bad + ": line 2: \"wait\" needs a number of seconds, 0 or more");
    const char* dangling[] = {"zemvale", "--location"};
    // Here the dangling flag is an error, although pathFromArguments() gives the same empty answer
    // for it as for a missing flag.
    EXPECT_TRUE(os::LocationRoute::playFromArguments(2, dangling));
    const char* none[] = {"zemvale", "--device", "tablet"};
    EXPECT_FALSE(os::LocationRoute::playFromArguments(3, none));
    // The first line of the bad file is a valid position. Draining the queue proves that it was
    // not played before the second line was rejected.
    os::testing::runUntilIdle();
    EXPECT_FALSE(os::LocationDriver::currentLocation()) << "a bad route plays nothing";
}

// Notes only the newest position of each batch, and relies on a batch never being empty.
class Positions : public os::LocationManagerDelegate {
public:
    std::vector<os::Coordinate> seen;
    void locationManagerDidUpdateLocations(os::LocationManager&, const std::vector<os::Ref<os::Location>>& l) override {
        seen.push_back(l.back()->coordinate());
    }
};

TEST(LocationRoute, PlaysOnTheClockThroughTheDevice) {
    std::string path = os::Sandbox::root() + "/drive.route";
    std::ofstream(path) << "1,1\nwait 10\n2,2\nwait 5\n3,3\n";
    os::Error error;
    auto route = os::LocationRoute::loadFile(path, &error);
    ASSERT_TRUE(route) << error.localizedDescription();

    os::LocationDriver::setAuthorizationStatus(os::kAuthorizationStatusAuthorizedWhenInUse);
    auto manager = os::make<os::LocationManager>();
    auto positions = os::make<Positions>();
    manager->setDelegate(positions);
    // Listening starts before play(), so the manager receives the first position as an update and
    // not as an already known one.
    manager->startUpdatingLocation();

    route->play();
    route.reset();  // playing keeps it alive
    // The first step has no wait, so it is taken without moving the clock.
    os::testing::runUntilIdle();
    EXPECT_EQ(positions->seen, (std::vector<os::Coordinate>{{1, 1}}));
    // Stops just short of the 10 second wait; the next 0.1 completes it. The 5 seconds after that
    // count from the second position, which puts the third at 15 seconds in total.
    os::testing::advance(9.9);
    EXPECT_EQ(positions->seen.size(), 1u);
    os::testing::advance(0.1);
    EXPECT_EQ(positions->seen.size(), 2u);
    os::testing::advance(5);
    EXPECT_EQ(positions->seen, (std::vector<os::Coordinate>{{1, 1}, {2, 2}, {3, 3}}));
    EXPECT_EQ(os::LocationDriver::currentLocation()->coordinate(), (os::Coordinate{3, 3}));
}

TEST(LocationRoute, StopDropsThePositionsNotYetTaken) {
    auto route = os::LocationRoute::parse("1,1\nwait 10\n2,2\n");
    ASSERT_TRUE(route);
    route->play();
    os::testing::runUntilIdle();
    route->stop();
    // Goes well past the 10 second mark, where the second position would have been taken had the
    // route not been stopped.
    os::testing::advance(20);
    EXPECT_EQ(os::LocationDriver::currentLocation()->coordinate(), (os::Coordinate{1, 1}));
}

}  // namespace
