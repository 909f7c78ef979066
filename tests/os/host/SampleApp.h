#pragma once
// A small application for the host tests: a navigation controller over a table of cars whose
// header holds a name field (digits filtered out), a Greet button and a result label. A row tap
// asks in an alert; Open pushes a detail screen with the car's name in red.
#include <string>

#include "os/ui/ApplicationDelegate.h"

namespace hosttest {

inline constexpr const char* kSampleDelegateClass = "HostSampleDelegate";

// Registers the delegate class under kSampleDelegateClass (once).
void registerSampleApp();

}  // namespace hosttest
