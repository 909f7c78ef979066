/*
 * Turns a message into one line by splitting its time into whole seconds and milliseconds and
 * printing both in UTC.
 */
#include "kits/logging/DefaultLogFormatter.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace os::kit {

std::string DefaultLogFormatter::timestampText(double secondsSince1970) {
    // floor keeps the fraction positive before 1970: -0.25 gives -1 and 750 ms.
    double whole = std::floor(secondsSince1970);
    auto millis = static_cast<int>(std::lround((secondsSince1970 - whole) * 1000.0));
    // Rounding can reach a full second: 1.9996 gives 1 and 1000, carried to 2 and 000.
    if (millis >= 1000) {
        whole += 1;
        millis -= 1000;
    }
    std::time_t t = static_cast<std::time_t>(whole);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%03d", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, millis);
    return buffer;
}

std::optional<std::string> DefaultLogFormatter::formatLogMessage(const LogMessage& message) {
    std::string line = timestampText(message.timestamp);
    if (message.text) line += " " + *message.text;
    return line;
}

}  // namespace os::kit
