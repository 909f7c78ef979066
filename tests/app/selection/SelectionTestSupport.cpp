/*
 * Turns a flat list of style specs into a vehicle for the selection tests, filling in names,
 * prices and mileage and filing each style under its trim.
 */
#include "SelectionTestSupport.h"

#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/styles/ZVStyle.h"
#include "app/vehicles/styles/ZVStyleName.h"

namespace selectiontest {

os::Ref<ZVVehicle> vehicleWith(const std::vector<StyleSpec>& specs, const char* make, const char* model,
                               std::int32_t state) {
    // Year and submodel are fixed; callers vary the make, model, state and styles.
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
        // Integer division rounds an odd price down: 24001 gives 12000.
        style->setUsedGrp(s.msrp / 2);
        style->setCityMPG(s.city);
        style->setHighwayMPG(s.highway);
        // Added last, once the style is complete, and in the order of the specs.
        v->addStyleWithTrimName(style, std::string(s.trim));
    }
    return v;
}

}  // namespace selectiontest
