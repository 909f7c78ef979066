/*
 * Connects the app's log outputs and feeds the platform log into them. Attaching gives the system
 * and console loggers masking formatters, registers four loggers and then installs a sink that
 * turns each os::log line into a Logging call. Detaching undoes this in the opposite direction:
 * sink first, then a flush, then the loggers.
 */
#include "app/shell/ZVLogSetup.h"

#include <cstdio>

#include "app/shell/ZCCrashlyticsLogger.h"
#include "app/shell/ZVLogFileManager.h"
#include "app/shell/ZVLogMasking.h"
#include "kits/logging/ConsoleLogger.h"
#include "kits/logging/DefaultLogFormatter.h"
#include "kits/logging/Logging.h"
#include "kits/logging/SystemLogger.h"
#include "os/base/Log.h"

namespace {

// Set while this thread hands a line to Logging, so an os::log call made during that hand-over
// goes to standard error and does not re-enter the sink.
thread_local bool tForwarding = false;

int flagFor(os::LogLevel level) {
    switch (level) {
        case os::LogLevel::Error: return os::kit::kLogFlagError;
        case os::LogLevel::Warn: return os::kit::kLogFlagWarning;
        case os::LogLevel::Info: return os::kit::kLogFlagInfo;
        case os::LogLevel::Debug: return os::kit::kLogFlagDebug;
    }
    // Reached only by a value outside the four enumerators, which is then treated as Info.
    return os::kit::kLogFlagInfo;
}

}  // namespace

void ZVLogSetup::attachLoggers() {
    using namespace os::kit;
    auto system = SystemLogger::sharedInstance();
    system->setFormatter(std::make_shared<ZVMaskingLogFormatter>());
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
    // The sink goes first so that no further platform lines enter Logging, and the flush runs
    // while the loggers are still registered to receive what is queued.
    unroutePlatformLog();
    Logging::flush();
    Logging::removeLogger(SystemLogger::sharedInstance());
    Logging::removeLogger(ConsoleLogger::sharedInstance());
    Logging::removeLogger(ZCCrashlyticsLogger::sharedInstance());
    Logging::removeLogger(ZVLogFileManager::fileLogger());
}

void ZVLogSetup::routePlatformLog() {
    os::setLogSink([](os::LogLevel level, const std::string& message) {
        // The system-log logger itself writes through os::log: its lines (and anything logged
        // while a line is being handed on) go straight to standard error.
        if (tForwarding || os::kit::Logging::isLoggingQueue()) {
            std::fprintf(stderr, "[%s] %s\n", os::logLevelName(level), message.c_str());
            return;
        }
        tForwarding = true;
        // Only the flag varies with the line: an Error goes in with kLogFlagError, while the level
        // argument is kLogLevelAll for every line.
        os::kit::Logging::log(os::kit::kLogLevelAll, flagFor(level), message);
        tForwarding = false;
    });
}

void ZVLogSetup::unroutePlatformLog() { os::setLogSink(nullptr); }
