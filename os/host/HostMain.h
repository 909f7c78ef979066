#pragma once
// The application's entry point with every host option: parses the options (HostOptions), sets
// the sandbox, starts the --location route (LocationRoute), launches the delegate class headless,
// then runs the scenario when one is given and keeps running in a window unless --headless is
// given or no display can be opened.
//
// Exit status: 0 on success, 1 when the scenario fails or the delegate class is unknown, 2 for bad
// options or a --location route that cannot be read. With --headless --scenario the process ends
// after the scenario.
#include <string>

namespace os {

int hostMain(int argc, const char* const* argv, const std::string& delegateClass);

}  // namespace os
