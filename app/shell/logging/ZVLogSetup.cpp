#include "app/shell/logging/ZVLogSetup.h"

#include <cstdio>
#include <utility>

#include "app/shell/logging/ZCCrashlyticsLogger.h"
#include "app/shell/logging/ZVLogFileManager.h"
#include "app/tracking/ZVLogMasking.h"
#include "kits/logging/ConsoleLogger.h"
#include "kits/logging/DefaultLogFormatter.h"
#include "kits/logging/Logging.h"
#include "kits/logging/SystemLogger.h"
#include "os/base/Log.h"

namespace {

thread_local bool tForwarding = false;
// Set between the system logger formatting a line and handing it to os::log on the same thread.
thread_local bool tSystemLine = false;

// The system logger's formatter: marks the line it returns as the system log's own.
class SystemLineFormatter : public os::kit::LogFormatter {
public:
    std::optional<std::string> formatLogMessage(const os::kit::LogMessage& message) override {
        auto line = masking_.formatLogMessage(message);
        tSystemLine = line.has_value();
        return line;
    }

private:
    ZVMaskingLogFormatter masking_;
};

int flagFor(os::LogLevel level) {
    switch (level) {
        case os::LogLevel::Error: return os::kit::kLogFlagError;
        case os::LogLevel::Warn: return os::kit::kLogFlagWarning;
        case os::LogLevel::Info: return os::kit::kLogFlagInfo;
        case os::LogLevel::Debug: return os::kit::kLogFlagDebug;
    }
    return os::kit::kLogFlagInfo;
}

}  // namespace

void ZVLogSetup::attachLoggers() {
    using namespace os::kit;
    auto system = SystemLogger::sharedInstance();
    system->setFormatter(std::make_shared<SystemLineFormatter>());
    Logging::addLogger(system, kLogLevelWarning);

    auto console = ConsoleLogger::sharedInstance();
    console->setFormatter(std::make_shared<ZVMaskingLogFormatter>(std::make_shared<DefaultLogFormatter>()));
    Logging::addLogger(console, kLogLevelWarning);

    Logging::addLogger(ZCCrashlyticsLogger::sharedInstance(), kLogLevelWarning);
    Logging::addLogger(ZVLogFileManager::fileLogger());
    routePlatformLog();
}

void ZVLogSetup::detachLoggers() {
    using namespace os::kit;
    unroutePlatformLog();
    Logging::flush();
    Logging::removeLogger(SystemLogger::sharedInstance());
    Logging::removeLogger(ConsoleLogger::sharedInstance());
    Logging::removeLogger(ZCCrashlyticsLogger::sharedInstance());
    Logging::removeLogger(ZVLogFileManager::fileLogger());
}

void ZVLogSetup::routePlatformLog() {
    os::setLogSink([](os::LogLevel level, const std::string& message) {
        // The system log is standard error here, where the console logger already writes each
        // line: the system logger's own lines are not printed a second time.
        if (std::exchange(tSystemLine, false)) return;
        // Anything logged while a line is being handed on goes straight to standard error.
        if (tForwarding || os::kit::Logging::isLoggingQueue()) {
            std::fprintf(stderr, "[%s] %s\n", os::logLevelName(level), message.c_str());
            return;
        }
        tForwarding = true;
        os::kit::Logging::log(os::kit::kLogLevelAll, flagFor(level), message);
        tForwarding = false;
    });
}

void ZVLogSetup::unroutePlatformLog() { os::setLogSink(nullptr); }
