#pragma once
// "2026-01-15 12:00:00.000 text": the time in UTC to the millisecond, a blank and the text.
// A message without text gives the time alone.
#include "kits/logging/LogFormatter.h"

namespace os::kit {

class DefaultLogFormatter : public LogFormatter {
public:
    std::optional<std::string> formatLogMessage(const LogMessage& message) override;
    static std::string timestampText(double secondsSince1970);
};

}  // namespace os::kit
