#include "os/base/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>

namespace os {

namespace {

// Never destroyed: logging stays usable while the process exits.
struct LogState {
    std::mutex mutex;
    // Every sink ever set is kept (they are few), so that log() reads the current one without a
    // lock: threads that log at once do not queue behind each other.
    std::deque<LogSink> sinks;
    std::atomic<const LogSink*> sink{nullptr};
    std::shared_ptr<spdlog::logger> logger =
        std::make_shared<spdlog::logger>("os", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    LogState() { logger->set_level(spdlog::level::debug); }
};

LogState& state() {
    static LogState* s = new LogState;
    return *s;
}

spdlog::level::level_enum toSpdlog(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return spdlog::level::debug;
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warn: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

void log(LogLevel level, const std::string& message) {
    auto& s = state();
    if (const LogSink* sink = s.sink.load(std::memory_order_acquire)) {
        (*sink)(level, message);
        return;
    }
    s.logger->log(toSpdlog(level), "{}", message);
}

void setLogSink(LogSink sink) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.sink.store(sink ? &s.sinks.emplace_back(std::move(sink)) : nullptr, std::memory_order_release);
}

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warn: return "warn";
        case LogLevel::Error: return "error";
    }
    return "info";
}

}  // namespace os
