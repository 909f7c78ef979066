#pragma once
// Turns a message into the line a logger writes. Runs on the logging queue.
#include <optional>
#include <string>

#include "kits/logging/LogMessage.h"
#include "os/base/Object.h"

namespace os::kit {

class LogFormatter : public Object {
public:
    // nullopt drops the message for the logger that asked.
    virtual std::optional<std::string> formatLogMessage(const LogMessage& message) = 0;
};

}  // namespace os::kit
