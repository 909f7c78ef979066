/*
 * Hands log messages to a crash reporter as finished lines. The reporter can be exchanged while
 * logging goes on, so access to it is guarded by a mutex.
 */
#include "app/shell/logging/ZCCrashlyticsLogger.h"

#include "app/core/ZCLocked.h"
#include "app/shell/logging/ZCCrashlyticsFormatter.h"
#include "app/tracking/ZVLogMasking.h"
#include "os/base/Singleton.h"

os::Ref<ZCCrashlyticsLogger> ZCCrashlyticsLogger::sharedInstance() {
    return os::sharedSingleton<ZCCrashlyticsLogger>([] {
        auto logger = os::make<ZCCrashlyticsLogger>();
        logger->setFormatter(os::make<ZCCrashlyticsFormatter>());
        return logger;
    });
}

os::Ref<os::kit::CrashReporter> ZCCrashlyticsLogger::crashReporter() const {
    std::lock_guard lock(reporterMutex_);
    // The reference is copied under the lock, so the reporter stays alive for the caller even if
    // another is set meanwhile. Setting null brings back the shared one.
    return reporter_ ? reporter_ : os::kit::CrashReporter::sharedInstance();
}

void ZCCrashlyticsLogger::setCrashReporter(os::Ref<os::kit::CrashReporter> reporter) {
    zclocked::write(reporterMutex_, reporter_, std::move(reporter));
}

void ZCCrashlyticsLogger::logMessage(const os::kit::LogMessage& message) {
    if (!message.text) return;
    std::optional<std::string> line =
        formatter() ? formattedLine(message) : ZVLogMasking::maskedText(*message.text);
    if (!line) return;
    crashReporter()->log(*line);
}
