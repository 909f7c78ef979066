#pragma once
// The application's command-line options: --device phone|tablet, --sandbox DIR, --headless,
// --scenario FILE, --snapshot-dir DIR, --location FILE (or --location=FILE), --help. An
// own-scheme URL as the first argument is kept as the launch URL. An unknown option, any other
// argument, an option that needs a value and has none, or an unknown device is an error.
#include <optional>
#include <string>

namespace os {

class HostOptions {
public:
    std::string device = "phone";
    std::string sandbox;           // empty: keep the current root
    bool headless = false;
    bool help = false;
    std::string scenario;          // empty: none
    std::string snapshotDirectory; // empty: the working folder
    std::string location;          // a route file for the device to follow; empty: none
    std::optional<std::string> launchURL;

    // Parses argv; on failure returns nullopt and sets `error` to a message naming the option.
    static std::optional<HostOptions> parse(int argc, const char* const* argv, std::string* error = nullptr);

    // The --help text, naming the program as `program`.
    static std::string usage(const std::string& program);
};

}  // namespace os
