#pragma once
// Writes each line to the newest log file of its manager, rolling to a new file when the current
// one is `rollingFrequency` seconds old (on os::Clock) or has reached `fileSizeLimit`. At the
// first write it goes on with the newest existing file when that one is still young and small
// enough, so a relaunch within the day keeps writing the same file. Without a formatter of its own
// it uses the default one (time and text).
#include <cstdint>
#include <memory>
#include <string>

#include "kits/logging/LogFileManager.h"
#include "kits/logging/Logger.h"

namespace os::kit {

class FileLogger : public Logger {
public:
    explicit FileLogger(Ref<LogFileManager> manager = make<LogFileManager>());
    ~FileLogger() override;

    Ref<LogFileManager> logFileManager() const { return manager_; }

    double rollingFrequency() const;  // default 86,400 s; 0 or less: never by age
    void setRollingFrequency(double seconds);
    std::uint64_t fileSizeLimit() const;  // default 1 MiB; 0: no limit
    void setFileSizeLimit(std::uint64_t bytes);

    // Starts a new file with the next line.
    void rollOver();
    // The file the next line goes to (making or rolling it when due); empty when none can be made.
    std::string currentFilePath();

    void logMessage(const LogMessage& message) override;
    void flush() override;

private:
    struct Impl;
    Ref<LogFileManager> manager_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace os::kit
