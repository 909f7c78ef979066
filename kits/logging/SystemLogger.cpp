/*
 * Turns each message into a line through formattedLine() and passes it to os::log; a message that
 * yields no line is dropped, and a flag without a case of its own goes out as debug.
 */
#include "kits/logging/SystemLogger.h"

#include "os/base/Log.h"
#include "os/base/Singleton.h"

namespace os::kit {

Ref<SystemLogger> SystemLogger::sharedInstance() { return sharedSingleton<SystemLogger>(); }

void SystemLogger::logMessage(const LogMessage& message) {
    auto line = formattedLine(message);
    if (!line) return;
    os::LogLevel level = os::LogLevel::Debug;
    switch (message.flag) {
        case kLogFlagError: level = os::LogLevel::Error; break;
        case kLogFlagWarning: level = os::LogLevel::Warn; break;
        case kLogFlagInfo: level = os::LogLevel::Info; break;
        default: break;
    }
    os::log(level, *line);
}

}  // namespace os::kit
