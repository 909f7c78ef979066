// The features document: read, ordered, flattened, matched to photos and written back.
#include "app/vehicles/media/ZCPhotoAsset.h"
#include "app/vehicles/styles/ZVStyleAssembler.h"
#include "app/vehicles/styles/ZVStyleFeatures.h"
#include "fuzz/vehicles/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto value = fuzzJSON(data, size);
    if (!value) return 0;
    auto assembler = ZVStyleAssembler::sharedInstance();
    auto features = assembler->createFeatures(&*value);
    for (const auto& group : features->groups()) {
        // The loop goes one step past both ends: with a rowCount of 3 it asks for -1, 0, 1, 2, 3,
        // so the lookups must cope with indexes outside the rows.
        for (long i = -1; i <= group->rowCount(); ++i) {
            (void)group->flatIndexIsCategory(i);
            (void)group->featureForFlatIndex(i);
            (void)group->featureAtIndex(i);
        }
    }
    auto photo = os::make<ZCPhotoAsset>(*value);
    // Set after construction, so the photo has this code whatever the JSON held.
    photo->setShotTypeCode(std::string("TDS"));
    features->assignExteriorColorPhotoAssets({photo});
    // Writing follows the photo matching, so features that have been given photos are what gets
    // written.
    if (auto written = assembler->writeFeatures(features)) {
        os::Value back(*written);
        (void)assembler->createFeatures(&back);
    }
    return 0;
}
