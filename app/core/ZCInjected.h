#pragma once
// Collaborators a screen or service may be given (tests inject fakes) and otherwise makes on first use.

#include "os/base/Object.h"

namespace zcinject {

// The collaborator in `slot`, the shared instance of T once none was given.
template <class T> const os::Ref<T>& orShared(os::Ref<T>& slot) {
    if (!slot) slot = T::sharedInstance();
    return slot;
}

// The collaborator in `slot`, made by `make()` once none was given.
template <class T, class Make> const os::Ref<T>& orMake(os::Ref<T>& slot, Make&& make) {
    if (!slot) slot = make();
    return slot;
}

}  // namespace zcinject
