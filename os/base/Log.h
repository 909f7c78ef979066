#pragma once
// Minimal logging front for the platform layer.

#include <functional>
#include <string>

namespace os {

enum class LogLevel { Debug, Info, Warn, Error };

void log(LogLevel level, const std::string& message);

// Replaces the output with `sink` (tests capture lines this way); nullptr restores it.
using LogSink = std::function<void(LogLevel level, const std::string& message)>;
void setLogSink(LogSink sink);

const char* logLevelName(LogLevel level);  // "debug", "info", "warn", "error"

}  // namespace os
