// Scenario scripts from any bytes: parsing either succeeds or names a line, never crashes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "os/host/Scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string script(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto scenario = os::Scenario::parse(script, &error);
    if (!scenario && error.rfind("line ", 0) != 0) std::abort();
    if (scenario)
        for (auto& c : scenario->commands())
            if (c.line < 1) std::abort();
    return 0;
}
