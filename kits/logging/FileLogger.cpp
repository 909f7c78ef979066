/*
 * Appends formatted lines to one open log file at a time and checks the choice of file before
 * every line. logMessage formats, asks currentFilePath for the file, then writes and adds to the
 * size count; currentFilePath closes a file that is gone or due, resumes the manager's newest one
 * or has a new one made. The mutex in Impl guards the open file and both limits, and the manager's
 * files are listed and made while it is held.
 */
#include "kits/logging/FileLogger.h"

#include <sys/stat.h>

#include <spdlog/logger.h>
#include <spdlog/sinks/basic_file_sink.h>

#include <mutex>

#include "kits/logging/DefaultLogFormatter.h"
#include "os/base/Log.h"
#include "os/runtime/Clock.h"
#include "os/storage/FileManager.h"

namespace os::kit {

// path and out go together: both are set while a file is open and both are empty otherwise. The
// methods here take no lock, so the caller must hold the mutex of a shared Impl.
struct FileLogger::Impl {
    std::mutex mutex;
    double rollingFrequency = 86400;
    std::uint64_t fileSizeLimit = 1024 * 1024;
    std::string path;
    double created = 0;
    std::uint64_t size = 0;
    std::shared_ptr<spdlog::logger> out;

    void close() {
        if (out) out->flush();
        out.reset();
        path.clear();
    }

    bool open(const std::string& file, double creationTime, std::uint64_t existingSize) {
        // A file an earlier run left readable by others is made the user's only before more is written.
        ::chmod(file.c_str(), 0600);
        try {
            // false means do not truncate, so a resumed file keeps its earlier lines.
            auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(file, false);
            out = std::make_shared<spdlog::logger>("kit.file", sink);
            out->set_pattern("%v");
            out->set_level(spdlog::level::trace);
            out->flush_on(spdlog::level::trace);
        } catch (const spdlog::spdlog_ex& e) {
            os::log(os::LogLevel::Warn, std::string("file logger: cannot open the log file: ") + e.what());
            out.reset();
            return false;
        }
        path = file;
        created = creationTime;
        size = existingSize;
        return true;
    }

    bool due(double now) const {
        // Created at 1000 with a frequency of 86400, a file is due from 87400 on.
        if (rollingFrequency > 0 && now - created >= rollingFrequency) return true;
        return fileSizeLimit > 0 && size >= fileSizeLimit;
    }
};

FileLogger::FileLogger(Ref<LogFileManager> manager)
    : manager_(manager ? std::move(manager) : make<LogFileManager>()), impl_(std::make_unique<Impl>()) {
    setFormatter(make<DefaultLogFormatter>());
}

FileLogger::~FileLogger() {
    std::lock_guard lock(impl_->mutex);
    impl_->close();
}

double FileLogger::rollingFrequency() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->rollingFrequency;
}

void FileLogger::setRollingFrequency(double seconds) {
    std::lock_guard lock(impl_->mutex);
    impl_->rollingFrequency = seconds;
}

std::uint64_t FileLogger::fileSizeLimit() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->fileSizeLimit;
}

void FileLogger::setFileSizeLimit(std::uint64_t bytes) {
    std::lock_guard lock(impl_->mutex);
    impl_->fileSizeLimit = bytes;
}

void FileLogger::rollOver() {
    std::lock_guard lock(impl_->mutex);
    impl_->close();
    // If no new file can be made, path stays empty and the next line tries again.
    if (auto path = manager_->startNewFile()) impl_->open(*path, Clock::now(), 0);
}

std::string FileLogger::currentFilePath() {
    std::lock_guard lock(impl_->mutex);
    auto& d = *impl_;
    double now = Clock::now();
    auto fm = FileManager::defaultManager();
    // The folder may have changed (a new sandbox) or the file may have gone.
    if (!d.path.empty() &&
        (d.path.rfind(manager_->folder() + "/", 0) != 0 || !fm->fileExistsAtPath(d.path)))
        d.close();
    if (!d.path.empty() && d.due(now)) d.close();
    if (d.path.empty()) {
        auto infos = manager_->logFilesNewestFirst();
        if (!infos.empty()) {
            const auto& newest = infos.front();
            // A throwaway Impl with the same limits lets due() judge a file that is not open yet.
            Impl probe;
            probe.rollingFrequency = d.rollingFrequency;
            probe.fileSizeLimit = d.fileSizeLimit;
            probe.created = newest.creationTime;
            probe.size = newest.size;
            if (!probe.due(now)) d.open(newest.path, newest.creationTime, newest.size);
        }
    }
    // Reached when there is no file, the newest is due, or opening it failed.
    if (d.path.empty()) {
        if (auto path = manager_->startNewFile()) d.open(*path, now, 0);
    }
    return d.path;
}

void FileLogger::logMessage(const LogMessage& message) {
    auto line = formattedLine(message);
    if (!line) return;
    // currentFilePath takes the same non-recursive mutex, so it must be called before the lock
    // below.
    if (currentFilePath().empty()) return;
    std::lock_guard lock(impl_->mutex);
    if (!impl_->out) return;
    impl_->out->info("{}", *line);
    // The extra byte is the line end: a line of 40 bytes adds 41.
    impl_->size += line->size() + 1;
}

void FileLogger::flush() {
    std::lock_guard lock(impl_->mutex);
    if (impl_->out) impl_->out->flush();
}

}  // namespace os::kit
