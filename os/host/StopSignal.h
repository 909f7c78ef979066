#pragma once
// SIGTERM and SIGINT as a request to stop: the host's loops see it on their next turn and return,
// so that the application terminates and writes what it keeps, instead of being cut off. A second
// signal while stopping ends the process at once.
namespace os {

// Also forgets an earlier request.
void installStopSignals();
bool stopRequested();
// Sets the request as a signal would (tests).
void requestStop();
void clearStopRequest();

}  // namespace os
