#include "os/base/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <mutex>

namespace os {

namespace {

// Never destroyed: logging stays usable while the process exits.
struct LogState {
    std::mutex mutex;
    std::shared_ptr<LogSink> sink;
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
    std::shared_ptr<LogSink> sink;
    {
        std::lock_guard lock(s.mutex);
        sink = s.sink;
    }
    if (sink) {
        (*sink)(level, message);
        return;
    }
    s.logger->log(toSpdlog(level), "{}", message);
}

void setLogSink(LogSink sink) {
    auto replacement = sink ? std::make_shared<LogSink>(std::move(sink)) : nullptr;
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.sink.swap(replacement);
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
