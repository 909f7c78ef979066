#pragma once
// The base of every logger: it keeps a formatter and receives the messages that pass its level,
// one at a time on the logging queue.
#include <mutex>
#include <optional>
#include <string>

#include "kits/logging/LogFormatter.h"
#include "kits/logging/LogMessage.h"
#include "os/base/Object.h"

namespace os::kit {

class Logger : public Object {
public:
    virtual void logMessage(const LogMessage& message) = 0;
    // Writes out anything buffered; the framework calls it from Logging::flush().
    virtual void flush() {}

    Ref<LogFormatter> formatter() const;
    void setFormatter(Ref<LogFormatter> formatter);

protected:
    // The formatter's line when a formatter is set, else the bare text; nullopt: write nothing.
    std::optional<std::string> formattedLine(const LogMessage& message) const;

private:
    mutable std::mutex mutex_;
    Ref<LogFormatter> formatter_;
};

}  // namespace os::kit
