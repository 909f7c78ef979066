#pragma once
// A small application for the host tests: a navigation controller over a table of cars whose
// header holds a name field (digits filtered out), a Greet button, a result label and Help (opens
// kHelpPageURL outside the application). A row tap
// asks in an alert; Open pushes a detail screen with the car's name in red.
#include <string>

#include "os/ui/ApplicationDelegate.h"

namespace hosttest {

inline constexpr const char* kSampleDelegateClass = "HostSampleDelegate";
inline constexpr const char* kHelpPageURL = "http://127.0.0.1:1/help";

// Registers the delegate class under kSampleDelegateClass (once).
void registerSampleApp();

}  // namespace hosttest
