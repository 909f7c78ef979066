#pragma once
// One log line from the storage module.
#include <string>

namespace os::storage_detail {

void logLine(const std::string& line);

}  // namespace os::storage_detail
