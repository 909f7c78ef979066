#pragma once
// Reads the texting service's answer for one dealer rooftop.
#include <string>

#include "os/base/Value.h"

class ZVTalkrowSMSAssembler {
public:
    ZVTalkrowSMSAssembler() = default;
    // The "smsNumber" text unchanged (also when empty); "" when it is absent or not a text.
    std::string createSMSNumber(const os::Dictionary& json) const;
};
