/*
 * Feeds simulated positions, authorisation changes and failures into the device driver and checks
 * what location managers pass on to their delegates. A test typically acts on a manager or the
 * driver, drains the main queue with runUntilIdle(), then compares the recorder's event strings,
 * because delegate calls are queued rather than made at once. Managers share the driver's
 * authorisation, position and monitored regions, so a change made there can be heard by several of
 * them. Events caused by the setup have to be drained first and then cleared, or they appear in
 * the list under test. resetAllSingletons() stands for a relaunch: it drops the driver's state in
 * memory, while the monitored regions come back from disk.
 */
#include "os/device/LocationManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "os/base/Singleton.h"
#include "os/device/LocationDriver.h"
#include "os/runtime/DispatchQueue.h"
#include "os/storage/Sandbox.h"
#include "os/testing/Testing.h"

namespace {

// away() measures from this point and lotRegion() centres on it, so the distance given to away()
// is also the distance from the region's centre.
const os::Coordinate kLot{33.6846, -117.8265};

// Records every delegate call as "<event>[ <detail>]", with the manager that reported it.
class Recorder : public os::LocationManagerDelegate {
public:
    struct Call {
        std::string event;
        // Kept only to compare addresses; the recorder does not keep the manager alive through it.
        os::LocationManager* manager;
        bool onMain;
    };
    std::vector<Call> calls;
    // Replaced by each update, so it holds the latest batch only; the sizes of earlier batches
    // survive in the event strings.
    std::vector<os::Ref<os::Location>> lastLocations;
    // Shared by both failure callbacks and untouched by calls.clear(). Check the events first, or
    // an error from an earlier step could be mistaken for a new one.
    os::Error lastError;

    std::vector<std::string> events() const {
        std::vector<std::string> out;
        for (auto& c : calls) out.push_back(c.event);
        return out;
    }
    // Has to run directly inside the delegate callback, because the thread is sampled here and not
    // when the test reads the list.
    void add(std::string event, os::LocationManager& m) {
        calls.push_back({std::move(event), &m, os::DispatchQueue::isMainThread()});
    }
    // The status is written as its number, so the expected strings read "auth 2" for denied, "auth
    // 3" for always and "auth 4" for when in use.
    void locationManagerDidChangeAuthorizationStatus(os::LocationManager& m, os::AuthorizationStatus s) override {
        add("auth " + std::to_string(s), m);
    }
    void locationManagerDidUpdateLocations(os::LocationManager& m,
                                           const std::vector<os::Ref<os::Location>>& locations) override {
        lastLocations = locations;
        add("update " + std::to_string(locations.size()), m);
    }
    void locationManagerDidFailWithError(os::LocationManager& m, const os::Error& e) override {
        lastError = e;
        add("fail " + std::to_string(e.code), m);
    }
    void locationManagerDidEnterRegion(os::LocationManager& m, const os::Ref<os::Region>& r) override {
        add("enter " + r->identifier(), m);
    }
    void locationManagerDidExitRegion(os::LocationManager& m, const os::Ref<os::Region>& r) override {
        add("exit " + r->identifier(), m);
    }
    void locationManagerDidStartMonitoringForRegion(os::LocationManager& m, const os::Ref<os::Region>& r) override {
        add("start " + r->identifier(), m);
    }
    void locationManagerMonitoringDidFailForRegion(os::LocationManager& m, const os::Ref<os::Region>& r,
                                                   const os::Error& e) override {
        lastError = e;
        // A monitoring failure may come without a region, which is written as "-"; the other
        // region callbacks dereference theirs unchecked.
        add("monitorfail " + (r ? r->identifier() : std::string("-")), m);
    }
};

// Both members are built before the constructor body runs, so the recorder is attached before a
// test can cause an event. Holding a reference here also keeps the recorder readable for as long
// as the test needs it.
struct Managed {
    os::Ref<os::LocationManager> manager = os::make<os::LocationManager>();
    os::Ref<Recorder> recorder = os::make<Recorder>();
    Managed() { manager->setDelegate(recorder); }
};

// A negative accuracy makes the fix invalid. Tests that also need an older fix call the driver
// directly with an age as the fourth argument.
void moveTo(const os::Coordinate& c, double accuracy = 5) {
    os::LocationDriver::moveTo(c.latitude, c.longitude, accuracy);
}

// The last argument is fixed, so the points differ only in their distance from the lot.
os::Coordinate away(double metres) { return os::coordinateAtDistance(kLot, metres, 30); }

// Keeps the order it is given, so comparing the result also checks the order in which the manager
// lists its regions.
std::vector<std::string> identifiers(const std::vector<os::Ref<os::Region>>& regions) {
    std::vector<std::string> out;
    for (auto& r : regions) out.push_back(r->identifier());
    return out;
}

TEST(LocationManager, UpdatesAreDeliveredOnMainWithTheReportingManagerAsTheDriverGivesThem) {
    Managed a, b;
    os::LocationDriver::setAuthorizationStatus(os::kAuthorizationStatusAuthorizedWhenInUse);
    // The status change is reported to both managers through the queue. Draining before clearing
    // keeps those reports out of the lists compared below.
    os::testing::runUntilIdle();
    a.recorder->calls.clear();
    b.recorder->calls.clear();
    a.manager->startUpdatingLocation();

    // With no fix yet the location is null but the coordinate still reads 0,0, so only location()
    // tells "unknown" from a real position there.
    EXPECT_EQ(a.manager->location(), nullptr);
    EXPECT_EQ(a.manager->coordinate(), (os::Coordinate{0, 0}));

    // An old fix and an invalid one are delivered as they are: the caller judges them.
    os::LocationDriver::moveTo(kLot.latitude, kLot.longitude, 250, 120);
    os::LocationDriver::moveTo(kLot.latitude, kLot.longitude, -1, 0);
    EXPECT_TRUE(a.recorder->calls.empty()) << "delegate calls wait for the main queue";
    os::testing::runUntilIdle();

    ASSERT_EQ(a.recorder->events(), (std::vector<std::string>{"update 1", "update 1"}));
    for (auto& c : a.recorder->calls) {
        EXPECT_EQ(c.manager, a.manager.get());
        EXPECT_TRUE(c.onMain);
    }
    EXPECT_TRUE(b.recorder->calls.empty()) << "a manager that is not updating hears nothing";
    // The invalid fix came last, so it replaces the one with accuracy 250 as the manager's
    // location.
    EXPECT_DOUBLE_EQ(a.manager->location()->horizontalAccuracy(), -1);
    EXPECT_NEAR(a.manager->coordinate().latitude, kLot.latitude, 1e-12);

    // Age follows the test clock. The last fix was made with age 0, so 30 seconds later it reads
    // 30; the first one, made 120 seconds old, would read 150.
    os::testing::advance(30);
    EXPECT_NEAR(a.recorder->lastLocations.back()->age(), 30, 1e-6);

    a.manager->stopUpdatingLocation();
    moveTo(kLot);
    os::testing::runUntilIdle();
    EXPECT_EQ(a.recorder->calls.size(), 2u);
}

// A device that already knows where it is tells a manager that starts, without waiting for a move;
// only while authorised, and only on the start (not on starting again).
TEST(LocationManager, StartingHandsOverTheNewestKnownPosition) {
    struct Case {
        const char* name;
        os::AuthorizationStatus status;
        bool positionKnown;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"authorised, known", os::kAuthorizationStatusAuthorizedWhenInUse, true, {"update 1"}},
        {"authorised, unknown", os::kAuthorizationStatusAuthorizedAlways, false, {}},
        {"not determined, known", os::kAuthorizationStatusNotDetermined, true, {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // The driver remembers its position, so without a reset the first case's move would make
        // the position known in the second, which expects no update.
        os::resetAllSingletons();
        Managed m;
        // The undetermined case relies on the status the reset leaves behind.
        if (k.status != os::kAuthorizationStatusNotDetermined) os::LocationDriver::setAuthorizationStatus(k.status);
        if (k.positionKnown) moveTo(kLot);
        // Drained and cleared before starting, so an update seen later can only come from the
        // start itself.
        os::testing::runUntilIdle();
        m.recorder->calls.clear();

        m.manager->startUpdatingLocation();
        // Both starts happen before the queue runs, so this also shows that two pending starts do
        // not queue two hand-overs.
        m.manager->startUpdatingLocation();  // again: nothing more
        os::testing::runUntilIdle();
        EXPECT_EQ(m.recorder->events(), k.events);
        if (!k.events.empty()) {
            EXPECT_EQ(m.manager->location(), os::LocationDriver::currentLocation());
            EXPECT_TRUE(m.recorder->calls[0].onMain);
        }
    }
}

TEST(LocationManager, DistanceFilterDropsSmallMoves) {
    Managed m;
    os::LocationDriver::setAuthorizationStatus(os::kAuthorizationStatusAuthorizedAlways);
    // The filter measures from the last delivered fix, not the last one received. Of the moves to
    // 0, 30, 49.9 and 60 m, the first and last are delivered: 60 m is far enough from the fix at
    // 0, though only 10.1 m from the dropped one before it.
    m.manager->setDistanceFilter(50);
    m.manager->startUpdatingLocation();
    os::testing::runUntilIdle();
    m.recorder->calls.clear();

    moveTo(kLot);        // first fix: delivered
    moveTo(away(30));    // 30 m from the last delivered: dropped
    moveTo(away(49.9));  // still under 50 m from the first
    moveTo(away(60));    // delivered
    os::testing::runUntilIdle();
    EXPECT_EQ(m.recorder->calls.size(), 2u);
    EXPECT_NEAR(os::distanceBetween(m.manager->location()->coordinate(), away(60)), 0, 1e-6);

    // Batches from the driver keep their order; the last is the newest.
    m.manager->setDistanceFilter(os::kDistanceFilterNone);
    m.recorder->calls.clear();
    // Two fixes handed over together arrive in one delegate call, hence a single "update 2" rather
    // than two events. The older fix, aged 10 seconds, goes first.
    os::LocationDriver::deliverLocations(
        m.manager, {os::LocationDriver::makeLocation(1, 1, 5, 10), os::LocationDriver::makeLocation(2, 2)});
    os::testing::runUntilIdle();
    ASSERT_EQ(m.recorder->events(), std::vector<std::string>{"update 2"});
    EXPECT_EQ(m.recorder->lastLocations.back()->coordinate(), (os::Coordinate{2, 2}));
}

TEST(LocationManager, NoUpdatesWithoutAuthorisationAndStartingWhenDeniedFails) {
    Managed m;
    m.manager->startUpdatingLocation();  // not determined: no failure, but no fixes either
    moveTo(kLot);
    os::testing::runUntilIdle();
    EXPECT_TRUE(m.recorder->calls.empty());

    // The manager is told of the new status before its start fails, so "auth 2" comes ahead of
    // "fail 1".
    os::LocationDriver::setAuthorizationStatus(os::kAuthorizationStatusDenied);
    m.manager->startUpdatingLocation();
    os::testing::runUntilIdle();
    EXPECT_EQ(m.recorder->events(), (std::vector<std::string>{"auth 2", "fail 1"}));
    EXPECT_EQ(m.recorder->lastError.domain, os::kLocationErrorDomain);

    m.recorder->calls.clear();
    os::LocationDriver::setAuthorizationStatus(os::kAuthorizationStatusAuthorizedAlways);
    // Switching location services off gives the same code 1 as a denial, even though the app is
    // authorised, and the move that follows yields no update.
    os::LocationDriver::setLocationServicesEnabled(false);
    moveTo(kLot);
    m.manager->startUpdatingLocation();
    os::testing::runUntilIdle();
    EXPECT_EQ(m.recorder->events(), (std::vector<std::string>{"auth 3", "fail 1"}));

    m.recorder->calls.clear();
    // No manager is named here, yet this one hears the error, and does so while location services
    // are still off.
    os::LocationDriver::failWithError(nullptr, os::LocationDriver::locationUnknownError());
    os::testing::runUntilIdle();
    EXPECT_EQ(m.recorder->events(), std::vector<std::string>{"fail 0"});
}

TEST(LocationManager, AuthorisationRequests) {
    Managed m;
    EXPECT_EQ(os::LocationManager::authorizationStatus(), os::kAuthorizationStatusNotDetermined);

    // Held: the request waits for the device's answer.
    os::LocationDriver::setAuthorizationRequestsHeld(true);
    // The driver counts the request as soon as it arrives, but nothing is reported while answers
    // are held.
    m.manager->requestAlwaysAuthorization();
    os::testing::runUntilIdle();
    EXPECT_TRUE(m.recorder->calls.empty());
    EXPECT_EQ(os::LocationDriver::authorizationRequestCount(), 1);

    // Answered with what was asked for, by default.
    os::LocationDriver::setAuthorizationRequestsHeld(false);
    // Exactly one report follows, with the status this second request asked for. The held request
    // for always does not add an "auth 3" of its own.
    m.manager->requestWhenInUseAuthorization();
    os::testing::runUntilIdle();
    EXPECT_EQ(m.recorder->events(), std::vector<std::string>{"auth 4"});

    // Once determined, a request changes nothing.
    os::LocationDriver::setAuthorizationAnswer(os::kAuthorizationStatusDenied);
    // The prepared answer is a denial, so a request that was wrongly put to the device again would
    // show up as a changed status.
    m.manager->requestAlwaysAuthorization();
    os::testing::runUntilIdle();
    EXPECT_EQ(os::LocationManager::authorizationStatus(), os::kAuthorizationStatusAuthorizedWhenInUse);
    EXPECT_EQ(m.recorder->calls.size(), 1u);
}

TEST(LocationManager, DeviceWithoutRequestAlwaysIgnoresIt) {
    Managed m;
    os::LocationDriver::setRequestAlwaysAuthorizationAvailable(false);
    EXPECT_FALSE(m.manager->respondsToRequestAlwaysAuthorization());
    // The request stops before the device: the count stays 0 and no default answer is given, so
    // the status remains undetermined.
    m.manager->requestAlwaysAuthorization();
    os::testing::runUntilIdle();
    EXPECT_EQ(os::LocationDriver::authorizationRequestCount(), 0);
    EXPECT_EQ(os::LocationManager::authorizationStatus(), os::kAuthorizationStatusNotDetermined);
}

// Gives the region tests a device that is authorised for always, which monitoring needs: starting
// while denied fails with its own error code.
class RegionMonitoring : public ::testing::Test {
protected:
    // Runs before the test makes its managers and drains the queue, so "auth 3" does not open
    // their event lists. A test that resets the singletons loses this status and has to set it
    // again.
    void SetUp() override {
        os::LocationDriver::setAuthorizationStatus(os::kAuthorizationStatusAuthorizedAlways);
        os::testing::runUntilIdle();
    }
    // Returns a new object on each call. Tests that start or stop "the same" region therefore pass
    // a different object with an equal identifier, which is what the manager matches on.
    os::Ref<os::Region> lotRegion(const std::string& id = "dealer-42", double radius = 75) {
        return os::make<os::Region>(kLot, radius, id);
    }
};

TEST_F(RegionMonitoring, EnteringAndLeavingA75MetreCircleAsPositionsMove) {
    Managed yard, other;
    yard.manager->startMonitoringForRegion(lotRegion());
    os::testing::runUntilIdle();
    EXPECT_EQ(yard.recorder->events(), std::vector<std::string>{"start dealer-42"});
    yard.recorder->calls.clear();
    other.recorder->calls.clear();

    // Distances are cut to whole metres before being compared with the radius: 75.5 counts as 75
    // and is inside, 76.5 counts as 76 and is outside. Only a change of side is reported, so the
    // first position, being outside, merely sets the state.
    const std::pair<double, const char*> walk[] = {
        {200, nullptr},         // outside from the start: no exit
        {101, nullptr},
        {75.5, "enter"},        // 75 whole metres: inside
        {10, nullptr},          // still inside
        {76.5, "exit"},
        {0, "enter"},
        {200, "exit"},
    };
    std::vector<std::string> expected;
    for (auto [metres, event] : walk) {
        moveTo(away(metres));
        // Draining after each move ties a wrong or missing event to the distance that caused it.
        os::testing::runUntilIdle();
        if (event) expected.push_back(std::string(event) + " dealer-42");
        EXPECT_EQ(yard.recorder->events(), expected) << "at " << metres << " m";
    }
    EXPECT_EQ(other.recorder->events(), expected) << "every manager's delegate hears region events";
    // The other manager hears the same crossings, but the manager passed to this delegate is still
    // its own.
    for (auto& c : yard.recorder->calls) {
        EXPECT_EQ(c.manager, yard.manager.get());
        EXPECT_TRUE(c.onMain);
    }
}

TEST_F(RegionMonitoring, StartingWhileInsideIsAnEntryButStartingTheSameRegionAgainIsNot) {
    Managed m;
    // The position is known before monitoring starts, so the entry needs no further move; it is
    // reported after the start.
    moveTo(away(20));
    m.manager->startMonitoringForRegion(lotRegion());
    os::testing::runUntilIdle();
    EXPECT_EQ(m.recorder->events(), (std::vector<std::string>{"start dealer-42", "enter dealer-42"}));

    // Starting again repeats the "start" report but keeps the inside state, so neither this call
    // nor the move to 30 m gives a second entry. "far" is first judged from outside its circle,
    // which is not an exit.
    m.manager->startMonitoringForRegion(lotRegion());  // the same again: still inside
    m.manager->startMonitoringForRegion(os::make<os::Region>(os::coordinateAtDistance(kLot, 500, 0), 75, "far"));
    moveTo(away(30));
    os::testing::runUntilIdle();
    EXPECT_EQ(m.recorder->events(),
              (std::vector<std::string>{"start dealer-42", "enter dealer-42", "start dealer-42", "start far"}));
}

TEST_F(RegionMonitoring, InvalidFixesAndFlagsAndExplicitCrossings) {
    Managed m;
    // It has the same circle as the other region but no entry report. Its state is tracked all the
    // same, which is why leaving later gives "exit quiet" without an earlier "enter quiet".
    auto quiet = lotRegion("quiet");
    quiet->setNotifyOnEntry(false);
    m.manager->startMonitoringForRegion(lotRegion());
    m.manager->startMonitoringForRegion(quiet);
    os::testing::runUntilIdle();
    m.recorder->calls.clear();

    moveTo(kLot, -1);  // invalid: ignored for regions
    os::testing::runUntilIdle();
    EXPECT_TRUE(m.recorder->calls.empty());

    // A coarse accuracy of 30 m does not disqualify a fix; only the negative one above was
    // ignored.
    moveTo(kLot, 30);
    moveTo(away(500), 30);
    os::testing::runUntilIdle();
    EXPECT_EQ(m.recorder->events(), (std::vector<std::string>{"enter dealer-42", "exit dealer-42", "exit quiet"}));

    m.recorder->calls.clear();
    // Crosses by name without moving: the device is still 500 m away. The result tells whether the
    // identifier is monitored, and an unknown one reports nothing.
    EXPECT_TRUE(os::LocationDriver::enterRegion("dealer-42"));
    EXPECT_FALSE(os::LocationDriver::enterRegion("unknown"));
    os::testing::runUntilIdle();
    EXPECT_EQ(m.recorder->events(), std::vector<std::string>{"enter dealer-42"});
}

TEST_F(RegionMonitoring, StoppingTakesEffectAtOnceAndTheSetSurvivesARelaunch) {
    {
        Managed m;
        m.manager->startMonitoringForRegion(lotRegion("b"));
        m.manager->startMonitoringForRegion(lotRegion("a"));
        m.manager->startMonitoringForRegion(lotRegion("c"));
        m.manager->startMonitoringForRegion(lotRegion("a", 50));  // same identifier: replaces
        // Read before the queue is drained, so the set itself changes at once and only the reports
        // wait. The regions were started as b, a, c and are listed by identifier.
        EXPECT_EQ(identifiers(m.manager->monitoredRegions()), (std::vector<std::string>{"a", "b", "c"}));
        // Stopping matches on the identifier, so a newly built region is enough to remove the
        // stored one.
        m.manager->stopMonitoringForRegion(lotRegion("b"));
        EXPECT_EQ(identifiers(m.manager->monitoredRegions()), (std::vector<std::string>{"a", "c"}));
        // Lets the pending reports run while the manager and its recorder still exist.
        os::testing::runUntilIdle();
    }
    os::resetAllSingletons();  // relaunch

    auto manager = os::make<os::LocationManager>();
    auto regions = manager->monitoredRegions();
    ASSERT_EQ(identifiers(regions), (std::vector<std::string>{"a", "c"}));
    // The radius is 50, not 75, so it was the replacement for "a" that reached the disk.
    EXPECT_DOUBLE_EQ(regions[0]->radius(), 50);
    EXPECT_NEAR(os::distanceBetween(regions[0]->center(), kLot), 0, 1e-6);

    // After the relaunch the state is unknown again: being inside counts as an entry.
    auto recorder = os::make<Recorder>();
    manager->setDelegate(recorder);
    // The relaunch dropped the authorisation. It is set after the manager exists this time, so
    // "auth 3" leads the events.
    os::LocationDriver::setAuthorizationStatus(os::kAuthorizationStatusAuthorizedAlways);
    moveTo(kLot);
    os::testing::runUntilIdle();
    EXPECT_EQ(recorder->events(), (std::vector<std::string>{"auth 3", "enter a", "enter c"}));
}

TEST_F(RegionMonitoring, AnUnreadableRegionsFileIsSetAsideAndStartsEmpty) {
    std::string folder = os::Sandbox::libraryPath() + "/Location";
    // One file is broken markup, the other is blank and one byte longer than 1 MiB; both are to be
    // set aside in the same way.
    for (std::string damaged : {std::string("<plist><dict><key>oops"), std::string(1024 * 1024 + 1, ' ')}) {
        // Cut to ten characters so that a failure does not print a megabyte of spaces.
        SCOPED_TRACE(damaged.substr(0, 10));
        os::resetAllSingletons();  // relaunch
        os::LocationDriver::setAuthorizationStatus(os::kAuthorizationStatusAuthorizedAlways);
        os::testing::runUntilIdle();
        // Removes the copy set aside in the previous round; otherwise the second round would find
        // two.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // The temporary stream closes at the end of the statement, so the whole text is on disk
        // before the manager looks for it.
        std::ofstream(folder + "/regions.plist") << damaged;
        Managed m;
        EXPECT_TRUE(m.manager->monitoredRegions().empty());
        // The damaged copy is kept for inspection, not overwritten by the next save.
        std::vector<std::string> aside;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            if (e.path().filename().string().rfind("regions.plist.corrupt-", 0) == 0) aside.push_back(e.path().string());
        ASSERT_EQ(aside.size(), 1u);
        // An equal size shows that the oversized file was kept whole and not cut at a limit.
        EXPECT_EQ(std::filesystem::file_size(aside[0]), damaged.size());
        m.manager->startMonitoringForRegion(lotRegion());
        EXPECT_EQ(m.manager->monitoredRegions().size(), 1u);
    }
}

TEST_F(RegionMonitoring, FailuresLeaveTheSetUnchanged) {
    struct Case {
        const char* name;
        // Runs after "kept" is being monitored, so the restriction meets a set that already holds
        // one region. A limit of 1 is then full, and a maximum of 60 rejects the new radius of 75
        // without having blocked "kept".
        std::function<void()> arrange;
        os::Ref<os::Region> region;
        long code;
    };
    const Case cases[] = {
        {"unavailable", [] { os::LocationDriver::setMonitoringAvailable(false); }, lotRegion("x"),
         os::kLocationErrorRegionMonitoringFailure},
        {"denied", [] { os::LocationDriver::setAuthorizationStatus(os::kAuthorizationStatusDenied); }, lotRegion("x"),
         os::kLocationErrorRegionMonitoringDenied},
        {"over the maximum", [] { os::LocationDriver::setMaximumRegionMonitoringDistance(60); }, lotRegion("x"),
         os::kLocationErrorRegionMonitoringFailure},
        {"set full", [] { os::LocationDriver::setMonitoredRegionLimit(1); }, lotRegion("x"),
         os::kLocationErrorRegionMonitoringFailure},
        {"zero radius", [] {}, lotRegion("x", 0), os::kLocationErrorRegionMonitoringFailure},
        {"bad centre", [] {}, os::make<os::Region>(os::Coordinate{NAN, 0}, 75, "x"),
         os::kLocationErrorRegionMonitoringFailure},
        {"no identifier", [] {}, lotRegion(""), os::kLocationErrorRegionMonitoringFailure},
    };
    for (const auto& c : cases) {
        os::resetAllSingletons();
        // The reset undid the fixture's authorisation, so it is called by hand for each case.
        SetUp();
        Managed m;
        // Stored regions survive a reset, so after the first case this start replaces the "kept"
        // read back from disk instead of adding a second one.
        m.manager->startMonitoringForRegion(lotRegion("kept"));
        c.arrange();
        os::testing::runUntilIdle();
        // Drops the start report of "kept" and, in the denied case, the "auth 2" that arranging it
        // caused.
        m.recorder->calls.clear();
        m.manager->startMonitoringForRegion(c.region);
        os::testing::runUntilIdle();
        // A rejected region gives this one event and no "start". For the empty identifier the
        // expected string simply ends after the space.
        EXPECT_EQ(m.recorder->events(), std::vector<std::string>{"monitorfail " + c.region->identifier()}) << c.name;
        EXPECT_EQ(m.recorder->lastError.code, c.code) << c.name;
        EXPECT_EQ(identifiers(m.manager->monitoredRegions()), std::vector<std::string>{"kept"}) << c.name;
    }
}

TEST_F(RegionMonitoring, TheMonitoredRegionIsACopyAndTheLimitAllowsReplacing) {
    Managed m;
    os::LocationDriver::setMonitoredRegionLimit(1);
    auto region = lotRegion();
    m.manager->startMonitoringForRegion(region);
    // The limit counts identifiers, so a replacement fits where the "set full" case, with a new
    // identifier, is refused.
    m.manager->startMonitoringForRegion(lotRegion("dealer-42", 60));  // same identifier, set full: replaces
    region->setNotifyOnExit(false);
    auto kept = m.manager->monitoredRegions();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_DOUBLE_EQ(kept[0]->radius(), 60);
    EXPECT_TRUE(kept[0]->notifyOnExit());
}

}  // namespace
