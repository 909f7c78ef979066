/*
 * Collects log lines in memory through a sink that appends under a mutex, so threads can log while
 * a test reads; readers get copies, not references into the shared list.
 */
#include "os/testing/LogCapture.h"

namespace os::testing {

LogCapture::LogCapture() {
    setLogSink([this](LogLevel level, const std::string& line) {
        std::lock_guard lock(mutex_);
        lines_.emplace_back(level, line);
    });
}

// The sink holds this, so it is removed before the members are destroyed.
LogCapture::~LogCapture() { setLogSink(nullptr); }

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    out.reserve(lines_.size());
    for (const auto& entry : lines_) out.push_back(entry.second);
    return out;
}

std::vector<std::string> LogCapture::linesAt(LogLevel level) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& [l, text] : lines_)
        if (l == level) out.push_back(text);
    return out;
}

}  // namespace os::testing
