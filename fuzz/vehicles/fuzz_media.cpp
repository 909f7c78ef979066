// Media lists: read into a vehicle's and a listing's rolls and written back without failing.
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/media/ZVVehicleMediaAssembler.h"
#include "fuzz/vehicles/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto value = fuzzJSON(data, size);
    if (!value) return 0;
    auto assembler = ZVVehicleMediaAssembler::sharedInstance();
    auto vehicle = ZVVehicle::vehicle();
    assembler->updateVehicleWithMediaList(*vehicle, &*value);
    // Starts as a null reference, so the photo reader begins without an existing list, while the
    // vehicle above keeps its own.
    os::Ref<ZVVehicleMediaList> photos;
    assembler->updatePhotoListWithMediaList(photos, &*value);
    if (auto list = vehicle->mediaList()) {
        for (const auto& m : list->allMedia()) {
            (void)m->thumbnailPath();
            (void)m->pathForSizeRetina(123.5, true);
            (void)m->videoURL();
        }
        // The written list goes back into the same vehicle, so this second update meets media that
        // is already there, unlike the first. The local list reference keeps the old list alive
        // meanwhile.
        auto written = assembler->writeVehicleMediaList(list);
        os::Value back(written);
        assembler->updateVehicleWithMediaList(*vehicle, &back);
    }
    return 0;
}
