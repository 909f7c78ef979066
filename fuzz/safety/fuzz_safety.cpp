// Reads arbitrary bytes as a safety reply or stored "safetyRatings" entry: the reader may not
// fail, the rows are always four IIHS and four or five NHTSA, and what is written reads back to
// the same document.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/safety/ZVSafetyRatingAssembler.h"
#include "os/json/JSONReader.h"

namespace {

void check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "fuzz_safety: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto read = os::JSONReader::read(std::string_view(reinterpret_cast<const char*>(data), size));
    const os::Value* document = read.ok() ? &read.value() : nullptr;
    auto assembler = ZVSafetyRatingAssembler::sharedInstance();

    auto vehicle = ZVVehicle::vehicle();
    // The year comes from the same bytes, so both row sets are reached.
    if (document && document->isDictionary())
        if (const os::Value* year = document->find("year"); year && year->text()) vehicle->setYear(*year->text());
    assembler->updateVehicleWithSafetyRating(vehicle, document);
    auto rating = vehicle->safetyRatings();
    if (!rating) return 0;
    check(rating->vehicle() == vehicle, "the results point at no vehicle");
    check(rating->IIHSRatings().size() == 4, "IIHS rows");
    auto rows = rating->NHTSARatings().size();
    check(rows == (rating->isPre2011NHTSA() ? 5u : 4u), "NHTSA rows");
    for (const auto& row : rating->IIHSRatings()) {
        const std::string& g = row->ratingGrade();
        check(g == "Good" || g == "Acceptable" || g == "Marginal" || g == "Poor" || g == "Not Tested", "grade text");
    }

    auto written = assembler->writeSafetyRating(rating);
    check(written.has_value(), "nothing written");
    os::Value document2(*written);
    auto back = ZVVehicle::vehicle();
    assembler->updateVehicleWithSafetyRating(back, &document2);
    check(back->safetyRatings() != nullptr, "the written results read as none");
    check(os::Value(*assembler->writeSafetyRating(back->safetyRatings())) == document2, "the results read back differently");
    return 0;
}
