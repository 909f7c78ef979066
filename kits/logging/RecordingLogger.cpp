/*
 * Stores messages with their formatted lines in one list under a mutex; readers get copies.
 */
#include "kits/logging/RecordingLogger.h"

namespace os::kit {

void RecordingLogger::logMessage(const LogMessage& message) {
    // Formatted before locking, so a formatter that logs can re-enter this method without locking
    // up.
    auto line = formattedLine(message);
    std::lock_guard lock(mutex_);
    // A message the formatter drops is kept too, without a line.
    entries_.push_back({message, std::move(line)});
}

std::vector<RecordingLogger::Entry> RecordingLogger::entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

std::vector<std::string> RecordingLogger::lines() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> result;
    for (const auto& entry : entries_)
        if (entry.line) result.push_back(*entry.line);
    return result;
}

bool RecordingLogger::contains(const std::string& fragment) const {
    // lines() takes the lock itself, so it must not be held here.
    for (const auto& line : lines())
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

void RecordingLogger::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace os::kit
