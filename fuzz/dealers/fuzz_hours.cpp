// Opening hours of any shape: a dictionary of day names to values, and raw text as one value,
// shaped without failing.
#include <string>

#include "app/dealers/ZVDealerText.h"
#include "fuzz/vehicles/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string raw(reinterpret_cast<const char*>(data), size);
    (void)zvdealers::shapedHoursValue(raw);
    (void)zvdealers::starLine(std::optional<std::string>(raw));
    auto value = fuzzJSON(data, size);
    if (value && value->isDictionary()) (void)zvdealers::weekHours(*value->dictionary());
    return 0;
}
