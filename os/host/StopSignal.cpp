#include "os/host/StopSignal.h"

#include <signal.h>

#include <atomic>

namespace os {

namespace {

std::atomic<bool> gStopRequested{false};

extern "C" void onStopSignal(int) { gStopRequested.store(true); }

}  // namespace

void installStopSignals() {
    gStopRequested.store(false);
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // Back to the default after the first: a second signal is not ignored while stopping.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool stopRequested() { return gStopRequested.load(); }
void requestStop() { gStopRequested.store(true); }
void clearStopRequest() { gStopRequested.store(false); }

}  // namespace os
