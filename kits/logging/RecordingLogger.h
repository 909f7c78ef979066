#pragma once
// Keeps every message it receives, and the line its formatter made of it, for tests to read.
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "kits/logging/Logger.h"

namespace os::kit {

class RecordingLogger : public Logger {
public:
    struct Entry {
        LogMessage message;
        std::optional<std::string> line;  // the formatted line (the bare text without a formatter)
    };

    void logMessage(const LogMessage& message) override;

    std::vector<Entry> entries() const;
    std::vector<std::string> lines() const;  // the lines written, dropped ones left out
    // True when a written line contains `fragment`.
    bool contains(const std::string& fragment) const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

}  // namespace os::kit
