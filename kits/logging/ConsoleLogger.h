#pragma once
// Writes each line to the debugging console (standard error). Without a formatter of its own it
// uses the default one (time and text).
#include <memory>

#include "kits/logging/Logger.h"

namespace os::kit {

class ConsoleLogger : public Logger {
public:
    ConsoleLogger();
    ~ConsoleLogger() override;
    static Ref<ConsoleLogger> sharedInstance();

    void logMessage(const LogMessage& message) override;
    void flush() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace os::kit
