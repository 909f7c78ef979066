#pragma once
// Views and controllers belong to the main thread. In checked builds (tests, sanitizers) a
// mutator called from another thread ends the process with the caller's name, so a completion
// that forgot to hop back to the main queue fails loudly; elsewhere the check costs nothing.

namespace os {

#if defined(ZV_CHECKED_BUILD)
void checkMainThread(const char* what);
#else
inline void checkMainThread(const char*) {}
#endif

}  // namespace os
