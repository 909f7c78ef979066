#pragma once
// Writes each message to the platform's system log (os::log), at the severity of its flag:
// error, warning, info; debug and verbose both as debug. Bare text unless a formatter is set.
#include "kits/logging/Logger.h"

namespace os::kit {

class SystemLogger : public Logger {
public:
    static Ref<SystemLogger> sharedInstance();
    void logMessage(const LogMessage& message) override;
};

}  // namespace os::kit
