#pragma once
// Captures every log line (from any thread) for as long as it lives; the sink is reset after.

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "os/base/Log.h"

namespace os::testing {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;                // every line, in order
    std::vector<std::string> linesAt(LogLevel level) const;  // the lines of one level

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<LogLevel, std::string>> lines_;
};

}  // namespace os::testing
