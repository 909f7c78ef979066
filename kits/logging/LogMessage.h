#pragma once
// One log message: its text, its severity flag, the level value of the call and when it was made.
#include <optional>
#include <string>

namespace os::kit {

// Severity flags: a message carries exactly one.
enum LogFlag : int {
    kLogFlagError = 1,
    kLogFlagWarning = 2,
    kLogFlagInfo = 4,
    kLogFlagDebug = 8,
    kLogFlagVerbose = 16,
};

// Level values: masks of flags. A call passes one with its flag (and is dropped when the mask
// lacks the flag); a logger is attached with one and takes only the flags in it.
enum LogLevelValue : int {
    kLogLevelOff = 0,
    kLogLevelError = 1,
    kLogLevelWarning = 3,  // errors and warnings
    kLogLevelInfo = 7,
    kLogLevelDebug = 15,
    kLogLevelVerbose = 31,
    kLogLevelAll = 31,
};

struct LogMessage {
    // nullopt: a message without any text, as opposed to one with the empty text.
    std::optional<std::string> text;
    int flag = kLogFlagInfo;
    int level = kLogLevelAll;
    int context = 0;
    double timestamp = 0;  // os::Clock seconds since 1970
    std::string file;
    std::string function;
    int line = 0;
};

}  // namespace os::kit
