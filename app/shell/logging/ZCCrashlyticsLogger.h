#pragma once
// Copies the messages it receives into the crash reporter's custom log, so that a crash report
// carries the last problems the application logged. Attached at level 3 (errors and warnings).
#include "kits/crashreport/CrashReporter.h"
#include "kits/logging/Logger.h"

class ZCCrashlyticsLogger : public os::kit::Logger {
public:
    // Formatted by a ZCCrashlyticsFormatter; lines go to CrashReporter::sharedInstance().
    static os::Ref<ZCCrashlyticsLogger> sharedInstance();

    // Tests and the shell may send the lines to another reporter.
    os::Ref<os::kit::CrashReporter> crashReporter() const;
    void setCrashReporter(os::Ref<os::kit::CrashReporter> reporter);

    void logMessage(const os::kit::LogMessage& message) override;

private:
    mutable std::mutex reporterMutex_;
    os::Ref<os::kit::CrashReporter> reporter_;
};
