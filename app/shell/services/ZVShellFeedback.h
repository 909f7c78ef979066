#pragma once
// The feedback prompt, started with the root screen as its owner.
#include "os/base/Object.h"

namespace os {
class ViewController;
}

class ZVShellFeedback {
public:
    static constexpr const char* kName = "ZVShellFeedback";
    virtual ~ZVShellFeedback() = default;
    virtual void initializeWithOwner(const os::Ref<os::ViewController>& owner) = 0;
};
