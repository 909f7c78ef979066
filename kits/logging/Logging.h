#pragma once
// The logging framework: loggers attached with a level, and the log calls.
//
// A call passes a level value and one flag; it is dropped at once when the level lacks the flag.
// Otherwise the message goes to every logger whose attached level has the flag, on the framework's
// serial logging queue, in call order. Messages with the error flag are written synchronously (the
// call returns once every logger has taken them), all others asynchronously.
#include <optional>
#include <string>
#include <vector>

#include "kits/logging/Logger.h"
#include "kits/logging/LogMessage.h"

namespace os::kit {

class Logging {
public:
    // Attaching a logger again replaces its level.
    static void addLogger(const Ref<Logger>& logger, int level = kLogLevelAll);
    static void removeLogger(const Ref<Logger>& logger);
    static void removeAllLoggers();
    struct Attachment {
        Ref<Logger> logger;
        int level;
    };
    static std::vector<Attachment> allLoggers();

    static void log(int level, int flag, std::optional<std::string> text, int context = 0,
                    const char* file = "", const char* function = "", int line = 0);
    // The same with the synchronous choice made by the caller.
    static void log(bool synchronous, int level, int flag, std::optional<std::string> text, int context,
                    const char* file, const char* function, int line);

    static void error(int level, std::string text) { log(level, kLogFlagError, std::move(text)); }
    static void warning(int level, std::string text) { log(level, kLogFlagWarning, std::move(text)); }
    static void info(int level, std::string text) { log(level, kLogFlagInfo, std::move(text)); }
    static void debug(int level, std::string text) { log(level, kLogFlagDebug, std::move(text)); }
    static void verbose(int level, std::string text) { log(level, kLogFlagVerbose, std::move(text)); }

    // Waits until every message queued so far has been handed out, then flushes every logger.
    static void flush();

    // True on the logging queue (where loggers and formatters run).
    static bool isLoggingQueue();
};

}  // namespace os::kit
