/*
 * Sets up one shared file logger on first use and reads its files back as raw data. Both paths go
 * through fileLogger, so the reading follows the same file manager as the writing.
 */
#include "app/shell/logging/ZVLogFileManager.h"

#include <algorithm>

#include "app/tracking/ZVLogMasking.h"
#include "kits/logging/DefaultLogFormatter.h"
#include "os/base/Singleton.h"
#include "os/storage/FileManager.h"

namespace {

// A type private to this file, so the singleton is requested under it and not under FileLogger
// itself.
struct SharedFileLogger : os::Object {
    os::Ref<os::kit::FileLogger> logger;
};

constexpr std::size_t kMaximumFilesRead = 10;

}  // namespace

os::Ref<os::kit::FileLogger> ZVLogFileManager::fileLogger() {
    return os::sharedSingleton<SharedFileLogger>([] {
               auto holder = os::make<SharedFileLogger>();
               auto manager = os::make<os::kit::LogFileManager>();
               manager->setMaximumNumberOfLogFiles(1);
               holder->logger = os::make<os::kit::FileLogger>(manager);
               // In seconds: 24 x 60 x 60 = 86400.
               holder->logger->setRollingFrequency(86400);
               holder->logger->setFormatter(
                   os::make<ZVMaskingLogFormatter>(os::make<os::kit::DefaultLogFormatter>()));
               return holder;
           })
        ->logger;
}

std::vector<os::Data> ZVLogFileManager::errorLogData() {
    auto logger = fileLogger();
    // Flushed before reading, so that lines still waiting are in the file.
    logger->flush();
    auto manager = logger->logFileManager();
    std::size_t count = manager->maximumNumberOfLogFiles();
    // 0 keeps every file: read as many as the cap allows.
    count = count == 0 ? kMaximumFilesRead : std::min(count, kMaximumFilesRead);
    std::vector<os::Data> blocks;
    auto files = manager->logFilePathsNewestFirst();
    auto fm = os::FileManager::defaultManager();
    // The limit counts files tried, so an unreadable file uses up its place.
    for (std::size_t i = 0; i < files.size() && i < count; ++i) {
        if (auto data = fm->contentsAtPath(files[i])) blocks.push_back(std::move(*data));
    }
    return blocks;
}
