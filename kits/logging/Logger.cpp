/*
 * Keeps the formatter under a mutex and runs messages through it.
 */
#include "kits/logging/Logger.h"

namespace os::kit {

Ref<LogFormatter> Logger::formatter() const {
    std::lock_guard lock(mutex_);
    return formatter_;
}

void Logger::setFormatter(Ref<LogFormatter> formatter) {
    std::lock_guard lock(mutex_);
    formatter_ = std::move(formatter);
}

std::optional<std::string> Logger::formattedLine(const LogMessage& message) const {
    // The lock is held only while fetching the formatter, so a running formatter may call
    // setFormatter.
    if (auto current = formatter()) return current->formatLogMessage(message);
    return message.text;
}

}  // namespace os::kit
