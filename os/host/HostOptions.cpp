#include "os/host/HostOptions.h"

#include <string_view>

#include "os/ui/Application.h"

namespace os {

std::optional<HostOptions> HostOptions::parse(int argc, const char* const* argv, std::string* error) {
    auto fail = [&](std::string message) -> std::optional<HostOptions> {
        if (error) *error = std::move(message);
        return std::nullopt;
    };
    HostOptions o;
    if (argv && argc > 0)
        if (auto url = Application::launchURLFromArguments(argc, argv)) o.launchURL = *url;
    for (int i = 1; argv && i < argc; ++i) {
        if (!argv[i]) continue;
        std::string_view arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc || !argv[i + 1] || std::string_view(argv[i + 1]).empty() ||
                std::string_view(argv[i + 1]).rfind("--", 0) == 0)
                return false;
            out = argv[++i];
            return true;
        };
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--device" || arg == "--sandbox" || arg == "--scenario" || arg == "--snapshot-dir") {
            std::string* target = arg == "--device"     ? &o.device
                                  : arg == "--sandbox"  ? &o.sandbox
                                  : arg == "--scenario" ? &o.scenario
                                                        : &o.snapshotDirectory;
            if (!value(*target)) return fail(std::string(arg) + " needs a value");
        }
    }
    if (o.device != "phone" && o.device != "tablet")
        return fail("--device must be phone or tablet, not \"" + o.device + "\"");
    return o;
}

}  // namespace os
