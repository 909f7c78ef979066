/*
 * Checks which parts of the user's place, the search settings and a region survive a restart, and
 * which fall back to defaults. Values set on the shared instances are archived into the user
 * defaults; relaunch then discards the instances, and the next sharedInstance call builds new ones
 * from what was stored. A reference taken before relaunch still shows the old object, so the tests
 * fetch the instance again before checking.
 */
#include <gtest/gtest.h>

#include "app/vehicles/location/ZVLocationService.h"
#include "os/base/NotificationCenter.h"
#include "os/base/Singleton.h"
#include "os/storage/KeyedArchiver.h"
#include "os/storage/UserDefaults.h"

namespace {

// A new process over the same sandbox: stored defaults flushed, every shared instance made anew.
void relaunch() {
    // The flush has to come first: the next two calls throw away the shared instances and the
    // defaults object, and with them whatever had not been written.
    os::UserDefaults::standardUserDefaults()->synchronize();
    os::resetAllSingletons();
    os::UserDefaults::resetStandardUserDefaults();
}

// The id and name are fixed and only the position varies, so the tests can recognise the dealer by
// name and tell two of them apart by their coordinates.
os::Ref<ZVDealer> dealerAt(double lat, double lon) {
    auto d = ZVDealer::dealer();
    d->setLocationId(ZVLocationId("71"));
    d->setName(std::string("Capitol Aurelia"));
    d->setLatitude(lat);
    d->setLongitude(lon);
    return d;
}

TEST(ZVLocationTest, FirstLaunchDefaults) {
    auto location = ZVLocation::sharedInstance();
    EXPECT_FALSE(location->zipCode());
    EXPECT_FALSE(location->region());
    EXPECT_TRUE(location->nearestDealers().empty());
    EXPECT_FALSE(location->cityStateZipcode());
    location->setZipCode(std::string("62701"));
    EXPECT_FALSE(location->cityStateCode());  // no region, whatever the ZIP code
    auto settings = ZVLocationSettings::sharedInstance();
    // The pair of 50 and 0.1855 is also what the settings return to when the stored radius is 0,
    // as the archive test below expects.
    EXPECT_EQ(settings->searchRadius(), 50);
    EXPECT_EQ(settings->searchRadiusScale(), 0.1855);
    EXPECT_TRUE(settings->useCurrentLocation());
    EXPECT_TRUE(settings->allowsCoreLocation());
    EXPECT_FALSE(settings->debugMode());
}

TEST(ZVLocationTest, TestModeSavesAndRestoresThePlace) {
    auto location = ZVLocation::sharedInstance();
    location->updateWithLatLon(39.8, -89.6);
    location->setZipCode(std::string("62701"));
    location->setTestMode(true);
    // Test mode changes only the latitude and the ZIP code here. The longitude is checked as well,
    // to show that the whole place is put back.
    location->setLatitude(34.0);
    location->setZipCode(std::string("90012"));
    location->setTestMode(false);
    EXPECT_EQ(location->latitude(), 39.8);
    EXPECT_EQ(location->longitude(), -89.6);
    EXPECT_EQ(location->zipCode(), std::optional<std::string>("62701"));
    // The stored ZIP code must end up as the one from before too, or 90012 would return at the
    // next launch.
    EXPECT_EQ(location->storedZipcode(), std::optional<std::string>("62701"));
}

TEST(ZVLocationTest, RelaunchRestoresZipRegionAndTheTestModeDealerOnly) {
    int posted = 0;
    os::NotificationCenter::defaultCenter()->addObserver(this, [&](const os::Notification&) { ++posted; },
                                                         ZVLocation::kNearestDealerChangedNotification);
    {
        // The inner block ends this reference before the relaunch, so the checks after it can only
        // go through the new instance.
        auto location = ZVLocation::sharedInstance();
        auto region = ZVRegion::region();
        region->setCity(std::string("Springfield"));
        region->setStateCode(std::string("IL"));
        region->setUciDma(std::string("u648"));
        region->setZipLatitude(39.8017);
        location->setRegion(region);
        location->setZipCode(std::string("62701"));
        location->updateWithLatLon(39.8, -89.6);
        location->setNearestDealer(dealerAt(39.79, -89.67));
        location->setNearestDealer(nullptr);
        // Clearing the dealer posts a notice just as setting one does, which makes two so far.
        EXPECT_EQ(posted, 2);
        // Leaves a dealer in place at the relaunch. Its absence afterwards then shows that it was
        // not restored, and not that there was none.
        location->setNearestDealer(dealerAt(39.79, -89.67));
    }
    os::NotificationCenter::defaultCenter()->removeObserver(this);
    relaunch();
    {
        auto location = ZVLocation::sharedInstance();
        EXPECT_EQ(location->zipCode(), std::optional<std::string>("62701"));
        ASSERT_TRUE(location->region());
        EXPECT_EQ(location->region()->uciDma(), std::optional<std::string>("u648"));
        EXPECT_EQ(location->region()->zipLatitude(), 39.8017);
        EXPECT_EQ(location->cityStateZipcode(), std::optional<std::string>("Springfield, IL 62701"));
        // The ZIP code and region come back, but the position from before does not: outside test
        // mode it has to be found anew.
        EXPECT_FALSE(location->latitude());
        EXPECT_FALSE(location->nearestDealer());  // outside test mode it is not restored
        location->setTestMode(true);
        location->setNearestDealer(dealerAt(34.05, -118.24));
    }
    relaunch();
    auto location = ZVLocation::sharedInstance();
    EXPECT_TRUE(location->testMode());
    ASSERT_TRUE(location->nearestDealer());
    EXPECT_EQ(location->nearestDealer()->name(), std::optional<std::string>("Capitol Aurelia"));
    // Nobody set this position on the location directly. It comes from the dealer chosen in test
    // mode, whose coordinates become the user's.
    EXPECT_EQ(location->latitude(), 34.05);
    EXPECT_EQ(location->longitude(), -118.24);
    EXPECT_EQ(location->storedZipcode(), std::optional<std::string>("62701"));
}

TEST(ZVLocationTest, SettingsArchiveAcrossRelaunches) {
    // A scale of 0 is a real value and is kept next to a radius of 25. A radius of 0 counts as
    // nothing stored and takes the scale with it: {0, 0.4} reads back as 50 and 0.1855, not as 50
    // and 0.4.
    struct Case { std::int32_t radius; double scale; std::int32_t radiusBack; double scaleBack; } cases[] = {
        {25, 0.3, 25, 0.3}, {25, 0.0, 25, 0.0}, {0, 0.4, 50, 0.1855}};
    for (const auto& c : cases) {
        auto settings = ZVLocationSettings::sharedInstance();
        settings->setSearchRadiusWithScale(c.radius, c.scale);
        settings->setDebugMode(true);
        settings->setUserZipCode(std::string("62701"));
        settings->setUseCurrentLocation(false);
        relaunch();
        auto back = ZVLocationSettings::sharedInstance();
        EXPECT_EQ(back->searchRadius(), c.radiusBack) << c.radius << " " << c.scale;
        EXPECT_EQ(back->searchRadiusScale(), c.scaleBack) << c.radius << " " << c.scale;
        // Debug mode and the user's ZIP code last only for one run, whereas the choice not to use
        // the current location is kept.
        EXPECT_FALSE(back->debugMode());
        EXPECT_FALSE(back->useCurrentLocation());
        EXPECT_FALSE(back->userZipCode());
        // That choice is carried from one pass to the next, so it is put back to its default; the
        // following pass then has to store the change again.
        back->setUseCurrentLocation(true);
    }
}

TEST(ZVLocationTest, UndecodableArchivesReadAsNothingStored) {
    auto defaults = os::UserDefaults::standardUserDefaults();
    // Two kinds of damage are covered: bytes that are no archive, and a value that is not data at
    // all. Both must read as a first launch.
    defaults->setObjectForKey(os::Value(os::Data{'n', 'o', 'p', 'e'}), ZVLocation::kDefaultsKey);
    defaults->setObjectForKey(os::Value("not data"), ZVLocationSettings::kDefaultsKey);
    relaunch();
    auto location = ZVLocation::sharedInstance();
    EXPECT_FALSE(location->zipCode());
    EXPECT_EQ(ZVLocationSettings::sharedInstance()->searchRadius(), 50);
    // A broken archive must not block later saves, so a new ZIP code has to replace it and come
    // back after another relaunch.
    location->setZipCode(std::string("62704"));
    relaunch();
    EXPECT_EQ(ZVLocation::sharedInstance()->zipCode(), std::optional<std::string>("62704"));
}

TEST(ZVRegionTest, ArchiveAndValidity) {
    // The region is decoded directly here, without going through the shared location, so its class
    // is registered by hand first.
    ZVRegion::registerArchiveClass();
    auto region = ZVRegion::region();
    region->setRegionId(std::string("4101"));
    region->setCity(std::string("Springfield"));
    region->setStateCode(std::string("IL"));
    region->setDma(std::string("648"));
    region->setUciDma(std::string("u1"));
    region->setZipLatitude(39.8);
    region->setZipLongitude(-89.6);
    auto back = os::KeyedUnarchiver::unarchivedObjectOfClass<ZVRegion>(
        *os::KeyedArchiver::archivedDataWithRootObject(os::Value(region)));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->cityStateCode(), "Springfield, IL");
    EXPECT_EQ(back->dma(), region->dma());
    EXPECT_EQ(back->uciDma(), region->uciDma());
    EXPECT_EQ(back->zipLongitude(), -89.6);
    EXPECT_TRUE(back->isValid());
    // A city of "N/A" is enough to make a region invalid, even though its state code and
    // coordinates are still set.
    back->setCity(std::string("N/A"));
    EXPECT_FALSE(back->isValid());
}

}  // namespace
