#pragma once
// The shared rolling log file (one day per file, one file kept) and the reading of its files for
// the admin screen's "errorLog.txt" mail.
#include <vector>

#include "kits/logging/FileLogger.h"
#include "os/base/Value.h"

class ZVLogFileManager {
public:
    // Made on first call (thread-safe); its lines are masked (see ZVLogMasking).
    static os::Ref<os::kit::FileLogger> fileLogger();
    // One block per kept log file, newest first, at most 10; unreadable files are skipped.
    static std::vector<os::Data> errorLogData();
};
