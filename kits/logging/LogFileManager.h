#pragma once
// The log files of a file logger: one folder (by default Library/Caches/Logs of the current
// sandbox), files named "log-YYYYMMDD-HHMMSS-NNN.log" after the time they were made (UTC, on
// os::Clock; NNN tells apart files made in the same second), at most `maximumNumberOfLogFiles`
// kept: making a new file deletes the oldest beyond that number.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "os/base/Object.h"

namespace os::kit {

struct LogFile {
    std::string path;
    std::string name;
    double creationTime = 0;  // seconds since 1970, from the name
    std::uint64_t size = 0;
};

class LogFileManager : public Object {
public:
    // An empty folder means the default one, worked out at each use.
    explicit LogFileManager(std::string folder = {});

    // Empty when the sandbox has no Caches folder (no file is then written).
    std::string folder() const;

    std::size_t maximumNumberOfLogFiles() const;  // default 5; 0 keeps every file
    void setMaximumNumberOfLogFiles(std::size_t count);

    // Newest first. Files in the folder whose names are not log-file names are left out.
    std::vector<LogFile> logFilesNewestFirst() const;
    std::vector<std::string> logFilePathsNewestFirst() const;

    // Makes a new empty log file and deletes the oldest beyond the maximum. nullopt when the
    // folder cannot be made or the file cannot be written.
    std::optional<std::string> startNewFile();
    void pruneOldFiles();

    // The creation time a log-file name carries; nullopt for any other name.
    static std::optional<double> creationTimeFromName(const std::string& name);

private:
    std::string directory_;
    mutable std::mutex mutex_;
    std::size_t maximum_ = 5;
};

}  // namespace os::kit
