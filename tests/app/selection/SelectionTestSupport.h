#pragma once
// Shared pieces of the selection tests: vehicles with trims and styles, and a window fixture on
// the virtual clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "os/base/Object.h"
#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/ui/Animation.h"
#include "os/ui/ViewAnimation.h"
#include "os/ui/Window.h"

class ZVVehicle;

namespace selectiontest {

struct StyleSpec {
    const char* trim;
    std::int64_t id;
    const char* name;
    std::int64_t msrp;
    std::int64_t city = 0, highway = 0;
};

// A vehicle of the given make and model whose styles stand under their trims.
os::Ref<ZVVehicle> vehicleWith(const std::vector<StyleSpec>& specs, const char* make = "Aurelia",
                               const char* model = "Varo", std::int32_t state = 0);

class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        window = os::make<os::Window>(os::Rect(0, 0, 320, 568));
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        os::ViewAnimation::completeAll();
        os::Animation::finishAllRunning();
        window.reset();
        os::testing::runUntilIdle();
    }
    // Runs the running view animations to their end.
    void settle() {
        os::ViewAnimation::completeAll();
        os::testing::runUntilIdle();
    }
    os::Ref<os::Window> window;
};

}  // namespace selectiontest
