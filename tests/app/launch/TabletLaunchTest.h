#pragma once
// A launch on a tablet with the shopper's position known, past the start-up gate to the tablet
// root, for the tests that then open a tablet screen by hand: the settling step between their
// taps and the finder's styles to open it with.
#include <string>
#include <vector>

#include "LaunchTestSupport.h"
#include "app/finder/model/ZHFinderRepository.h"
#include "app/finder/model/ZHStyle.h"
#include "app/shell/assembly/ZVSceneRegistry.h"
#include "os/device/LocationDriver.h"
#include "os/testing/UIDriver.h"
#include "tests/app/TrackingLog.h"

class TabletLaunchTest : public LaunchTest {
protected:
    void SetUp() override {
        LaunchTest::SetUp();
        zvtest::provideKitBackends(log);
    }
    std::unique_ptr<os::HeadlessHost> startAt(double latitude, double longitude) {
        os::LocationDriver::setAuthorizationStatus(os::kAuthorizationStatusAuthorizedAlways);
        os::LocationDriver::moveTo(latitude, longitude);
        auto host = launch({.device = "tablet"});
        EXPECT_TRUE(gateOpened);
        for (int i = 0; i < 4; ++i) {  // past the start-up gate to the tablet root
            os::testing::advance(ZVAppDelegate::kGateDelay);
            host->runUntilIdle();
            os::testing::waitForIdle();
        }
        ZVSceneRegistry::registerPlaceholderScenes();  // as the first storyboard the shell takes does
        return host;
    }
    // Rounds of the queues running dry, the main loop running (what is due, or `step` seconds) and
    // the key window laid out.
    static void settle(os::HeadlessHost& host, int rounds = 5, double step = 0) {
        for (int i = 0; i < rounds; ++i) {
            os::testing::waitForIdle();
            if (step > 0)
                host.runFor(step);
            else
                host.runUntilIdle();
            os::testing::UIDriver(host.keyWindow()).layout();
        }
    }
    // The finder's styles with no facet chosen.
    static std::vector<os::Ref<ZHStyle>> finderStyles() {
        os::Ref<ZHFinderResult> result;
        ZHFinderRepository::sharedInstance()->finderResultWithSelectedFacetsCompletion(
            {}, [&](os::Ref<ZHFinderResult> r, std::optional<os::Error>) { result = r; });
        os::testing::waitForIdle();
        return result ? result->styles() : std::vector<os::Ref<ZHStyle>>{};
    }
    static os::Ref<ZHStyle> styleNamed(const std::string& model, long year) {
        for (const auto& s : finderStyles())
            if (s->modelName() == model && s->year() == year) return s;
        return nullptr;
    }
    static os::Ref<ZHStyle> styleNamedOrFirst(const std::string& model, long year) {
        auto styles = finderStyles();
        for (const auto& s : styles)
            if (s->modelName() == model && s->year() == year) return s;
        return styles.empty() ? nullptr : styles[0];
    }
    static os::Ref<ZHStyle> firstStyle() {
        auto styles = finderStyles();
        return styles.empty() ? nullptr : styles[0];
    }

    std::shared_ptr<zvtest::TrackingLog> log = std::make_shared<zvtest::TrackingLog>(false);
};
