#pragma once
// The Yard Mate link screen the phone root presents for the nearest dealers.
#include <vector>

#include "os/base/Object.h"

namespace os {
class ViewController;
}

class ZVShellNearestDealerLink {
public:
    static constexpr const char* kName = "ZVShellNearestDealerLink";
    virtual ~ZVShellNearestDealerLink() = default;
    // Hands the dealers to the link screen before it is presented.
    virtual void setNearestDealers(const os::Ref<os::ViewController>& linkScreen,
                                   const std::vector<os::Ref<os::Object>>& dealers) = 0;
};
