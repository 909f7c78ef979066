/*
 * Checks distances on a sphere, the reverse step from a distance and bearing to a point, and the
 * circular regions built on them. Coordinates are in degrees with latitude first, and distances
 * are in metres. The region test places its points with coordinateAtDistance, so it relies on that
 * function and distanceBetween agreeing with each other.
 */
#include "os/device/Coordinate.h"

#include <gtest/gtest.h>

#include <cmath>

#include "os/device/Region.h"

namespace {

TEST(Coordinate, HaversineDistancesOnTheOneEarthRadius) {
    struct Case {
        os::Coordinate a, b;
        double metres;
    };
    const double degree = 2 * M_PI * os::kEarthRadiusMetres / 360;  // 111,194.93 m
    const Case cases[] = {
        {{40, -74}, {40, -74}, 0},
        {{0, 0}, {1, 0}, degree},
        {{0, 0}, {0, 1}, degree},
        {{0, 179.5}, {0, -179.5}, degree},             // across the date line
        {{0, 0}, {0, 180}, M_PI * os::kEarthRadiusMetres},  // antipodes
        {{90, 0}, {90, 120}, 0},                        // the pole, any longitude
    };
    for (const auto& c : cases) {
        // The tolerance scales with the distance but never drops below a micrometre: for one
        // degree it is about 0.11 m.
        EXPECT_NEAR(os::distanceBetween(c.a, c.b), c.metres, 1e-6 * std::max(1.0, c.metres))
            << c.a.description() << " -> " << c.b.description();
        EXPECT_NEAR(os::distanceBetween(c.b, c.a), c.metres, 1e-6 * std::max(1.0, c.metres));
    }
    // A latitude beyond 90 or a coordinate that isn't a number gives NaN, so callers must not take
    // the result for a distance without checking.
    EXPECT_TRUE(std::isnan(os::distanceBetween({91, 0}, {0, 0})));
    EXPECT_TRUE(std::isnan(os::distanceBetween({0, 0}, {0, NAN})));
    EXPECT_NEAR(os::metresToMiles(5471.8), 3.4, 0.001);
}

TEST(Coordinate, PointsAtAChosenDistanceMeasureBackTheSame) {
    os::Coordinate lot{33.6846, -117.8265};
    for (double metres : {1.0, 75.0, 101.0, 200.0, 50000.0})
        for (double bearing : {0.0, 90.0, 225.0})
            EXPECT_NEAR(os::distanceBetween(lot, os::coordinateAtDistance(lot, metres, bearing)), metres, 1e-6);
}

// The distance is cut to whole metres before it is compared with the radius: 75.9 becomes 75 and
// is inside, while 76.01 becomes 76 and is outside.
TEST(Region, ContainsByWholeMetresFromTheCentre) {
    os::Region region({33.6846, -117.8265}, 75, "dealer-1");
    const std::pair<double, bool> cases[] = {{0, true},     {74.0, true},  {75.0, true},   {75.9, true},
                                             {76.01, false}, {101, false}, {200, false}};
    for (auto [metres, inside] : cases)
        EXPECT_EQ(region.containsCoordinate(os::coordinateAtDistance(region.center(), metres, 45)), inside) << metres;
    EXPECT_FALSE(region.containsCoordinate({NAN, 0}));
}

TEST(Region, PersistedFormRoundTripsAndRejectsMalformedEntries) {
    os::Region region({33.5, -117.5}, 75, "d7");
    region.setNotifyOnExit(false);
    auto back = os::Region::fromDictionary(region.dictionary());
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isEqual(region));

    // Each entry fails in one way: not a dictionary, an empty identifier, a latitude above 90, a
    // negative radius, and a latitude stored as text. The last is refused even though "1" could be
    // converted.
    const os::Value bad[] = {
        os::Value("text"),
        os::Dictionary{{"identifier", ""}, {"latitude", 1.0}, {"longitude", 1.0}, {"radius", 75.0}},
        os::Dictionary{{"identifier", "x"}, {"latitude", 95.0}, {"longitude", 1.0}, {"radius", 75.0}},
        os::Dictionary{{"identifier", "x"}, {"latitude", 1.0}, {"longitude", 1.0}, {"radius", -3.0}},
        os::Dictionary{{"identifier", "x"}, {"latitude", "1"}, {"longitude", 1.0}, {"radius", 75.0}},
    };
    for (const auto& v : bad) EXPECT_FALSE(os::Region::fromDictionary(v)) << v.description();
}

}  // namespace
