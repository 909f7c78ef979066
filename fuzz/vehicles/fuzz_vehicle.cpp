// The vehicle summary and the stored vehicles: read, written and read again without failing.
#include "app/vehicles/catalogue/ZVVehicleAssembler.h"
#include "fuzz/vehicles/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto value = fuzzJSON(data, size);
    if (!value) return 0;
    auto assembler = ZVVehicleAssembler::sharedInstance();
    auto vehicle = ZVVehicle::vehicle();
    assembler->updateVehicleWithSummary(*vehicle, &*value);
    vehicle->sortTrims();
    // The list starts with the summary vehicle, so it is never empty, even when the input holds no
    // stored vehicles.
    std::vector<os::Ref<ZVVehicle>> all{vehicle};
    if (auto stored = assembler->createVehicles(*value)) all.insert(all.end(), stored->begin(), stored->end());
    if (auto one = assembler->createVehicle(*value)) all.push_back(one);
    // Vehicles from all three readers are written as one document, which is then read again; the
    // result is not compared.
    if (auto written = assembler->writeVehicles(all)) (void)assembler->createVehicles(os::Value(*written));
    return 0;
}
