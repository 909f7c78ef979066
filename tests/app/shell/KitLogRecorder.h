/*
 * Keeps the text of logged messages in arrival order under a mutex, and flushes the kit before
 * searching or clearing, so messages still queued are counted.
 */
#pragma once
// Records what reaches the logging kit, for the shell's screen tests.
#include <mutex>
#include <string>
#include <vector>

#include "kits/logging/Logger.h"
#include "kits/logging/Logging.h"

struct KitLogRecorder : os::kit::Logger {
    void logMessage(const os::kit::LogMessage& message) override {
        std::lock_guard lock(mutex);
        lines.push_back(message.text.value_or(""));
    }
    bool contains(const std::string& text) {
        // Flushed before locking: logMessage takes the same mutex, so flushing while holding it
        // could deadlock.
        os::kit::Logging::flush();
        std::lock_guard lock(mutex);
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    void clear() {
        os::kit::Logging::flush();
        std::lock_guard lock(mutex);
        lines.clear();
    }
    std::mutex mutex;
    std::vector<std::string> lines;
};
