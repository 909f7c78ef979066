/*
 * Passes a line to os::log, at Warn level whatever it says.
 */
#include "os/storage/StorageLog.h"

#include "os/base/Log.h"

namespace os::storage_detail {

void logLine(const std::string& line) { os::log(LogLevel::Warn, line); }

}  // namespace os::storage_detail
