#pragma once
// The tablet finder section, as the tablet root reaches it.
#include "os/base/Object.h"

namespace os {
class ViewController;
}

class ZVShellFinder {
public:
    static constexpr const char* kName = "ZVShellFinder";
    virtual ~ZVShellFinder() = default;
    // Dismisses the style-detail screen the finder shows; false when it shows none.
    virtual bool dismissStyleDetail(const os::Ref<os::ViewController>& finder) = 0;
    // Hands a finder result to the finder's facet tray.
    virtual void setFinderResult(const os::Ref<os::ViewController>& finder, const os::Ref<os::Object>& result) = 0;
};
