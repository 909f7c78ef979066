/*
 * Turns one log message into a single line by masking its text, adding a level prefix and putting
 * the time in front. Levels other than warning and error get no prefix.
 */
#include "app/shell/logging/ZCCrashlyticsFormatter.h"

#include "app/tracking/ZVLogMasking.h"

ZCCrashlyticsFormatter::ZCCrashlyticsFormatter() : dateFormatter_(os::make<os::DateFormatter>()) {
    dateFormatter_->setDateFormat("MM-dd-yyyy HH:mm:ss");
    dateFormatter_->setLocale(os::Locale::current());
    dateFormatter_->setTimeZone(os::TimeZone::defaultTimeZone());
}

std::optional<std::string> ZCCrashlyticsFormatter::formatLogMessage(const os::kit::LogMessage& message) {
    std::string line = ZVLogMasking::maskedText(message.text.value_or(""));
    // The prefix follows the level value of the call, not the flag.
    if (message.level == os::kit::kLogLevelWarning) {
        line = "WARN: " + line;
    } else if (message.level == os::kit::kLogLevelError) {
        line = "ERROR: " + line;
    }
    // The setter can leave the date formatter null; the line then starts with " - ". A message
    // without text still gives a line.
    std::string stamp = dateFormatter_ ? dateFormatter_->stringFromDate(os::Date{message.timestamp}) : std::string();
    return stamp + " - " + line;
}
