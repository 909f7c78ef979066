/*
 * Stops a checked build with abort() when a call arrives off the main thread, after printing the
 * caller's name.
 */
#include "os/ui/MainThreadCheck.h"

#include <cstdio>
#include <cstdlib>

#include "os/runtime/RunLoop.h"

namespace os {

#if defined(ZV_CHECKED_BUILD)
void checkMainThread(const char* what) {
    if (RunLoop::isMainThread()) return;
    std::fprintf(stderr, "fatal: %s called off the main thread\n", what);
    std::fflush(stderr);
    std::abort();
}
#endif

}  // namespace os
