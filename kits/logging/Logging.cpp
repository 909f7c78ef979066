/*
 * Takes log calls and hands each message to the attached loggers on one serial queue. log drops a
 * call whose level lacks its flag, stamps the message, copies the logger list and passes both to
 * deliver, waiting for it or not. The list is shared under a mutex that is released before a
 * logger runs, so a logger may attach, detach or log from inside its own call.
 */
#include "kits/logging/Logging.h"

#include <cstdio>
#include <exception>
#include <mutex>

#include "os/base/Singleton.h"
#include "os/runtime/Clock.h"
#include "os/runtime/DispatchQueue.h"

namespace os::kit {

namespace {

struct State {
    std::mutex mutex;
    std::vector<Logging::Attachment> loggers;
    Ref<DispatchQueue> queue = DispatchQueue::serial("kit.logging");
};

State& state() {
    // Never destroyed: logging stays usable while the process exits.
    static State* s = [] {
        auto* created = new State;
        // The reset must not run during this initialiser, because removeAllLoggers calls state()
        // again.
        registerSingletonReset("kit.logging.loggers", [] { Logging::removeAllLoggers(); });
        return created;
    }();
    return *s;
}

void deliver(const std::vector<Logging::Attachment>& loggers, const LogMessage& message) {
    for (const auto& attachment : loggers) {
        // Attached at kLogLevelWarning (3), a logger takes flag 2 but not flag 4, as 3 & 4 is 0.
        if ((attachment.level & message.flag) == 0) continue;
        try {
            attachment.logger->logMessage(message);
        } catch (const std::exception& e) {
            // A failing logger must not take the others (or the caller) down with it.
            std::fprintf(stderr, "logging: a logger failed: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "logging: a logger failed\n");
        }
    }
}

}  // namespace

void Logging::addLogger(const Ref<Logger>& logger, int level) {
    if (!logger) return;
    auto& s = state();
    std::lock_guard lock(s.mutex);
    for (auto& attachment : s.loggers) {
        if (attachment.logger == logger) {
            // The level changes in place, so the logger keeps its turn in the delivery order.
            attachment.level = level;
            return;
        }
    }
    s.loggers.push_back({logger, level});
}

void Logging::removeLogger(const Ref<Logger>& logger) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.loggers, [&](const Attachment& a) { return a.logger == logger; });
}

void Logging::removeAllLoggers() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.loggers.clear();
}

std::vector<Logging::Attachment> Logging::allLoggers() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.loggers;
}

void Logging::log(int level, int flag, std::optional<std::string> text, int context, const char* file,
                  const char* function, int line) {
    log(flag == kLogFlagError, level, flag, std::move(text), context, file, function, line);
}

void Logging::log(bool synchronous, int level, int flag, std::optional<std::string> text, int context,
                  const char* file, const char* function, int line) {
    if ((level & flag) == 0) return;
    LogMessage message;
    message.text = std::move(text);
    message.flag = flag;
    message.level = level;
    message.context = context;
    // Taken on the calling thread, so a wait in the queue does not shift the time.
    message.timestamp = Clock::now();
    message.file = file ? file : "";
    message.function = function ? function : "";
    message.line = line;

    // This copy fixes who receives the message: a logger removed afterwards still gets it.
    auto loggers = allLoggers();
    if (loggers.empty()) return;
    auto& queue = state().queue;
    if (isLoggingQueue()) {
        // A logger that logs: hand it out in place rather than wait on our own queue.
        deliver(loggers, message);
    } else if (synchronous) {
        // Capturing by reference works because sync returns only after the block has run.
        queue->sync([&] { deliver(loggers, message); });
    } else {
        // The call may return before this runs, so the block owns the list and the message.
        queue->async([loggers = std::move(loggers), message = std::move(message)] { deliver(loggers, message); });
    }
}

void Logging::flush() {
    auto flushAll = [] {
        // The list is read when the flush runs, so a logger attached while it waited is flushed
        // too.
        for (const auto& attachment : allLoggers()) attachment.logger->flush();
    };
    if (isLoggingQueue()) {
        flushAll();
    } else {
        state().queue->sync(flushAll);
    }
}

bool Logging::isLoggingQueue() { return state().queue->isCurrent(); }

}  // namespace os::kit
