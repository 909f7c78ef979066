#pragma once
// The application's entry point with every host option: parses the options (HostOptions), sets
// and checks the sandbox, reads the --location route and the scenario, launches the delegate class
// headless with the route playing from start-up, then runs the scenario when one is given and keeps running in a
// window unless --headless is given. A scenario whose first command is `clock` runs the whole
// application at that time and in that time zone. --help prints the options and starts nothing.
//
// Exit status: 0 on success; 1 when the scenario fails, the delegate class is unknown, or a window
// is wanted and there is no display; 2 for bad options: an unknown option or argument, a sandbox
// folder that cannot be created or written, a route or scenario file that cannot be read or parsed
// (a folder included). Each refusal is one line on standard error. With --headless --scenario the
// process ends after the scenario.
#include <string>

namespace os {

int hostMain(int argc, const char* const* argv, const std::string& delegateClass);

}  // namespace os
