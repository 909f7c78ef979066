/*
 * Passes each formatted line to a spdlog logger on standard error, which adds only the line end.
 */
#include "kits/logging/ConsoleLogger.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/stdout_sinks.h>

#include "kits/logging/DefaultLogFormatter.h"
#include "os/base/Singleton.h"

namespace os::kit {

struct ConsoleLogger::Impl {
    std::shared_ptr<spdlog::logger> out =
        std::make_shared<spdlog::logger>("kit.console", std::make_shared<spdlog::sinks::stderr_sink_mt>());
};

ConsoleLogger::ConsoleLogger() : impl_(std::make_unique<Impl>()) {
    // The formatter has already put the time in, so the pattern is the bare text.
    impl_->out->set_pattern("%v");
    impl_->out->set_level(spdlog::level::trace);
    setFormatter(make<DefaultLogFormatter>());
}

ConsoleLogger::~ConsoleLogger() = default;

Ref<ConsoleLogger> ConsoleLogger::sharedInstance() { return sharedSingleton<ConsoleLogger>(); }

void ConsoleLogger::logMessage(const LogMessage& message) {
    // The line goes in as an argument, so braces in it are not read as format fields.
    if (auto line = formattedLine(message)) impl_->out->info("{}", *line);
}

void ConsoleLogger::flush() { impl_->out->flush(); }

}  // namespace os::kit
