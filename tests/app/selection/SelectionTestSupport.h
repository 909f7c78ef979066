#pragma once
// Shared pieces of the selection tests: vehicles with trims and styles, and a window fixture on
// the virtual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/vehicles/styles/ZVStyle.h"
#include "app/vehicles/styles/ZVStyleName.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/ui/Animation.h"
#include "os/ui/ViewAnimation.h"
#include "os/ui/Window.h"

namespace selectiontest {

struct StyleSpec {
    const char* trim;
    std::int64_t id;
    const char* name;
    std::int64_t msrp;
    std::int64_t city = 0, highway = 0;
};

inline os::Ref<ZVVehicle> vehicleWith(const std::vector<StyleSpec>& specs, const char* make = "Aurelia",
                                      const char* model = "Varo", std::int32_t state = 0) {
    auto v = ZVVehicle::vehicle();
    v->setMake(std::string(make));
    v->setModel(std::string(model));
    v->setYear(std::string("2025"));
    v->setSubmodel(std::string("Sedan"));
    v->setPublicationState(state);
    for (const auto& s : specs) {
        auto style = ZVStyle::styleWithTrim(nullptr);
        style->setStyleId(s.id);
        style->setName(std::string(s.name));
        auto name = ZVStyleName::styleName();
        name->setShortName(std::string(s.name));
        name->setEngines(std::vector<std::string>{"2.0L I4"});
        name->setTransmissions(std::vector<std::string>{"8-speed automatic"});
        style->setStyleName(name);
        style->setMsrp(s.msrp);
        style->setUsedGrp(s.msrp / 2);
        style->setCityMPG(s.city);
        style->setHighwayMPG(s.highway);
        v->addStyleWithTrimName(style, std::string(s.trim));
    }
    return v;
}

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
