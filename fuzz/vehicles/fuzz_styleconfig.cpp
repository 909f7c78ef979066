// The style-configuration and configurator replies: options, benefits and prices of a style.
#include "app/pricing/ZVCPOBenefitAssembler.h"
#include "app/pricing/ZVPriceAssembler.h"
#include "app/pricing/ZVStyleOptionAssembler.h"
#include "app/vehicles/styles/ZVStyle.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "fuzz/vehicles/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto value = fuzzJSON(data, size);
    if (!value) return 0;
    auto vehicle = ZVVehicle::vehicle();
    auto style = ZVStyle::styleWithTrim(nullptr);
    // The same id is passed as the text "101" to the price reader below, so the price is looked up
    // for this style.
    style->setStyleId(101);
    // The style joins a vehicle and gets a price before any options are read, so the readers see
    // it with both in place.
    vehicle->addStyleWithTrimName(style, std::string("LX"));
    style->setPrice(ZVPrice::stylePrice());
    auto options = ZVStyleOptionAssembler::newInstance();
    options->updateStyleOptionsJson(style, &*value);
    options->updateStyleUsedOptionsJson(style, &*value);
    // Applying the same reply again exercises the case where used options are already on the
    // style.
    options->updateStyleUsedOptionsJson(style, &*value);
    // The new-car options may be missing after the update, and the selection step is then skipped.
    if (auto current = style->optionsNew())
        options->updateStyleOptionsStyleCurrentOptionsSelectedOption(*value, *style, current, nullptr);
    (void)ZVCPOBenefitAssembler::sharedInstance()->createCPOBenefitsFromStyleConfig(&*value);
    (void)ZVPriceAssembler::sharedInstance()->createPriceWithConfigurationDtoAndStyleId(*value, "101");
    // What is written is the used-car options left by the second pass, and they are read back for
    // the same style.
    if (auto written = options->writeStyleOptions(style->optionsUsed())) {
        os::Value back(*written);
        (void)options->createStyleOptions(&back, style);
    }
    return 0;
}
