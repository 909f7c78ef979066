/*
 * Keeps the record of the log files in their names: creation time and order are read back from
 * them, so no index is stored between runs. startNewFile makes a name from the clock, creates an
 * empty file and then prunes; pruneOldFiles lists the folder through logFilesNewestFirst and
 * deletes past the limit. The folder is worked out on each call, and the mutex guards only the
 * maximum, not the files.
 */
#include "kits/logging/LogFileManager.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include <sys/stat.h>

#include "os/runtime/Clock.h"
#include "os/storage/FileManager.h"
#include "os/storage/Sandbox.h"

namespace os::kit {

namespace {

constexpr std::size_t kNameLength = 27;  // "log-YYYYMMDD-HHMMSS-NNN.log"

bool allDigits(const std::string& s, std::size_t from, std::size_t count) {
    for (std::size_t i = from; i < from + count; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// Callers check with allDigits first, since std::stoi throws on text that does not start with a
// number.
int number(const std::string& s, std::size_t from, std::size_t count) { return std::stoi(s.substr(from, count)); }

}  // namespace

LogFileManager::LogFileManager(std::string folder) : directory_(std::move(folder)) {}

std::string LogFileManager::folder() const {
    if (!directory_.empty()) return directory_;
    std::string caches = Sandbox::cachesPath();
    return caches.empty() ? std::string() : caches + "/Logs";
}

std::size_t LogFileManager::maximumNumberOfLogFiles() const {
    std::lock_guard lock(mutex_);
    return maximum_;
}

void LogFileManager::setMaximumNumberOfLogFiles(std::size_t count) {
    {
        // The lock ends with this block because pruneOldFiles takes the same non-recursive mutex
        // to read the maximum.
        std::lock_guard lock(mutex_);
        maximum_ = count;
    }
    pruneOldFiles();
}

std::optional<double> LogFileManager::creationTimeFromName(const std::string& name) {
    // The length is compared first, which keeps the fixed positions used below in range.
    if (name.size() != kNameLength || name.compare(0, 4, "log-") != 0 || name[12] != '-' || name[19] != '-' ||
        name.compare(23, 4, ".log") != 0)
        return std::nullopt;
    if (!allDigits(name, 4, 8) || !allDigits(name, 13, 6) || !allDigits(name, 20, 3)) return std::nullopt;
    std::tm tm{};
    // For log-20260115-120000-000.log the fields become year 126, month 0, day 15 and hour 12, as
    // std::tm counts years from 1900 and months from 0.
    tm.tm_year = number(name, 4, 4) - 1900;
    tm.tm_mon = number(name, 8, 2) - 1;
    tm.tm_mday = number(name, 10, 2);
    tm.tm_hour = number(name, 13, 2);
    tm.tm_min = number(name, 15, 2);
    tm.tm_sec = number(name, 17, 2);
    // Second 60 is let through for a leap second; timegm carries it into the next minute.
    if (tm.tm_mon > 11 || tm.tm_mday < 1 || tm.tm_mday > 31 || tm.tm_hour > 23 || tm.tm_min > 59 || tm.tm_sec > 60)
        return std::nullopt;
    // timegm reads the fields as UTC, matching gmtime_r in startNewFile; mktime would shift them
    // by the local zone.
    return static_cast<double>(timegm(&tm));
}

std::vector<LogFile> LogFileManager::logFilesNewestFirst() const {
    std::vector<LogFile> infos;
    std::string dir = folder();
    if (dir.empty()) return infos;
    auto fm = FileManager::defaultManager();
    auto names = fm->contentsOfDirectoryAtPath(dir);
    if (!names) return infos;
    for (const auto& name : *names) {
        auto created = creationTimeFromName(name);
        if (!created) continue;
        LogFile info{dir + "/" + name, name, *created, 0};
        // When the attributes cannot be read the file is still listed, with size 0.
        if (auto attributes = fm->attributesOfItemAtPath(info.path)) {
            if (attributes->isDirectory) continue;
            info.size = attributes->size;
        }
        infos.push_back(std::move(info));
    }
    // The names sort by time and then by their sequence number.
    std::sort(infos.begin(), infos.end(), [](const LogFile& a, const LogFile& b) { return a.name > b.name; });
    return infos;
}

std::vector<std::string> LogFileManager::logFilePathsNewestFirst() const {
    std::vector<std::string> paths;
    for (const auto& info : logFilesNewestFirst()) paths.push_back(info.path);
    return paths;
}

std::optional<std::string> LogFileManager::startNewFile() {
    std::string dir = folder();
    if (dir.empty()) return std::nullopt;
    auto fm = FileManager::defaultManager();
    // Log lines may hold personal data (a ZIP, a position): the folder and files are the user's only.
    if (!fm->createDirectoryAtPath(dir, true, nullptr, 0700)) return std::nullopt;

    std::time_t t = static_cast<std::time_t>(Clock::now());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    // Tries 000 to 999 for this second and takes the first free number; with all of them taken it
    // gives up.
    for (int sequence = 0; sequence < 1000; ++sequence) {
        char name[96];
        std::snprintf(name, sizeof name, "log-%s-%03d.log", stamp, sequence);
        std::string path = dir + "/" + name;
        if (fm->fileExistsAtPath(path)) continue;
        // The empty file claims the name and lets the prune below count it.
        if (!fm->writeData(Data(), path, true, nullptr, 0600)) return std::nullopt;
        pruneOldFiles();
        return path;
    }
    return std::nullopt;
}

void LogFileManager::pruneOldFiles() {
    std::size_t keep = maximumNumberOfLogFiles();
    auto infos = logFilesNewestFirst();
    // Files an earlier run left readable by others are narrowed too.
    for (const auto& info : infos) ::chmod(info.path.c_str(), 0600);
    // This check comes after the narrowing, so permissions are set even when every file is kept.
    if (keep == 0) return;
    auto fm = FileManager::defaultManager();
    // With 5 kept and 6 files present, only index 5, the oldest, is removed.
    for (std::size_t i = keep; i < infos.size(); ++i) fm->removeItemAtPath(infos[i].path);
}

}  // namespace os::kit
