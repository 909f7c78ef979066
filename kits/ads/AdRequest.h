#pragma once
// One ad request: the extra targeting parameters sent with it.
#include <string>

#include "os/base/Object.h"
#include "os/base/Value.h"

namespace os::kit {

class AdRequest : public Object {
public:
    static Ref<AdRequest> request() { return make<AdRequest>(); }

    const Dictionary& extras() const { return extras_; }
    void setExtras(Dictionary extras) { extras_ = std::move(extras); }

    // "<AdRequest extras={key=value, ...}>", keys in the order they were set.
    std::string description() const override;

private:
    Dictionary extras_;
};

}  // namespace os::kit
