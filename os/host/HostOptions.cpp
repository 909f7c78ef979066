/*
 * Turns argv into a HostOptions in one pass from left to right, or stops at the first problem with
 * a message for the user. The launch URL is looked up before the pass, so that the pass knows
 * whether to accept a first argument that is no option. The device name is checked after the pass,
 * so when --device is repeated the last one counts. --help does not end the parsing: a bad option
 * beside it is still refused.
 */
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
        // Takes the next argument as the value and moves i past it, so that the loop does not read
        // it again as an option. A missing or empty argument, or one that starts with "--", is no
        // value: "--sandbox --headless" fails instead of naming a folder "--headless".
        auto value = [&](std::string& out) {
            if (i + 1 >= argc || !argv[i + 1] || std::string_view(argv[i + 1]).empty() ||
                std::string_view(argv[i + 1]).rfind("--", 0) == 0)
                return false;
            out = argv[++i];
            return true;
        };
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--device" || arg == "--sandbox" || arg == "--scenario" || arg == "--snapshot-dir" ||
                   arg == "--location") {
            std::string* target = arg == "--device"     ? &o.device
                                  : arg == "--sandbox"  ? &o.sandbox
                                  : arg == "--scenario" ? &o.scenario
                                  : arg == "--location" ? &o.location
                                                        : &o.snapshotDirectory;
            if (!value(*target)) return fail(std::string(arg) + " needs a value");
        } else if (arg.rfind("--location=", 0) == 0) {
            // The prefix "--location=" has 11 characters, so "--location=walk.txt" gives
            // "walk.txt".
            o.location = std::string(arg.substr(11));
            if (o.location.empty()) return fail("--location needs a value");
        } else if (i == 1 && o.launchURL) {
            // the launch URL
        } else if (arg.rfind("-", 0) == 0) {
            return fail("unknown option \"" + std::string(arg) + "\" (--help lists the options)");
        } else {
            return fail("unexpected argument \"" + std::string(arg) + "\" (--help lists the options)");
        }
    }
    if (o.device != "phone" && o.device != "tablet")
        return fail("--device must be phone or tablet, not \"" + o.device + "\"");
    return o;
}

// The words in parentheses at the line ends are mostly defaults; "phone" has to stay in step with
// HostOptions::device.
std::string HostOptions::usage(const std::string& program) {
    return "usage: " + program +
           " [zemvale://...] [options]\n"
           "  --device phone|tablet   the device to run as (phone)\n"
           "  --sandbox DIR           the folder that keeps the application's data\n"
           "  --headless              run without a window\n"
           "  --scenario FILE         walk through the application as the file says, then end with --headless\n"
           "  --snapshot-dir DIR      where the scenario's snapshots go (the working folder)\n"
           "  --location FILE         a route for the device to follow (lat,lon[,accuracy] and wait SECONDS lines)\n"
           "  --help                  this text\n";
}

}  // namespace os
