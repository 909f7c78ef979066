#pragma once
// Line format of the crash-log copy: "MM-dd-yyyy HH:mm:ss - " in the device's locale and time
// zone, then "ERROR: " for the level value 1 or "WARN: " for the level value 3, then the text.
// Secret and personal values in the text are masked first.
#include <optional>
#include <string>

#include "kits/logging/LogFormatter.h"
#include "os/text/DateFormatter.h"

class ZCCrashlyticsFormatter : public os::kit::LogFormatter {
public:
    ZCCrashlyticsFormatter();

    os::Ref<os::DateFormatter> dateFormatter() const { return dateFormatter_; }
    void setDateFormatter(os::Ref<os::DateFormatter> formatter) { dateFormatter_ = std::move(formatter); }

    std::optional<std::string> formatLogMessage(const os::kit::LogMessage& message) override;

private:
    os::Ref<os::DateFormatter> dateFormatter_;
};
