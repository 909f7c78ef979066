#include "os/base/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <mutex>

namespace os {

namespace {

std::mutex gSinkMutex;
std::shared_ptr<LogSink> gSink;

std::shared_ptr<spdlog::logger> logger() {
    static std::shared_ptr<spdlog::logger> instance = [] {
        auto existing = spdlog::get("os");
        if (existing) return existing;
        auto l = std::make_shared<spdlog::logger>("os", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
        l->set_level(spdlog::level::debug);
        return l;
    }();
    return instance;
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
    std::shared_ptr<LogSink> sink;
    {
        std::lock_guard lock(gSinkMutex);
        sink = gSink;
    }
    if (sink) {
        (*sink)(level, message);
        return;
    }
    logger()->log(toSpdlog(level), "{}", message);
}

void setLogSink(LogSink sink) {
    std::lock_guard lock(gSinkMutex);
    gSink = sink ? std::make_shared<LogSink>(std::move(sink)) : nullptr;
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
