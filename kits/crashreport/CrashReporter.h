#pragma once
// The crash reporter: a custom log of recent lines, content-view, search and share events, and a
// crash record written by the uncaught-exception handler. Lines and events are kept in memory for
// inspection and queued in the sandbox (Library/CrashReports/events.jsonl); crash records are files
// of their own in Library/CrashReports, written synchronously by the handler. Calls are accepted
// from any thread.
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "kits/crashreport/CrashEvent.h"
#include "os/base/Object.h"

namespace os::kit {

class SandboxQueue;

struct UncaughtException {
    std::string name;         // the os::Exception's name, or "std::exception" and the like
    std::string reason;
    std::string description;  // what the application logs: the reason, else the name
};

class CrashReporter : public Object {
public:
    static constexpr std::size_t kMaximumLogLines = 200;

    CrashReporter();
    ~CrashReporter() override;
    static Ref<CrashReporter> sharedInstance();

    // Starting again does nothing; the components are the reporting parts the caller names.
    void start(std::vector<std::string> components = {});
    bool isStarted() const;
    std::vector<std::string> components() const;

    // Custom log: keeps the last kMaximumLogLines lines.
    void log(std::string line);
    std::vector<std::string> customLogLines() const;

    // Null attribute values are left out.
    void logContentView(std::optional<std::string> name, std::optional<std::string> contentType,
                        std::optional<std::string> contentId, Dictionary attributes = {});
    void logSearch(std::optional<std::string> query, Dictionary attributes = {});
    void logShare(std::optional<std::string> method, std::optional<std::string> contentName,
                  std::optional<std::string> contentType, std::optional<std::string> contentId,
                  Dictionary attributes = {});
    std::vector<CrashEvent> events() const;
    // The lines and events queued in the sandbox, oldest first.
    std::vector<Value> queuedRecords() const;

    // Installs the process-wide handler for exceptions that nothing catches: it calls `handler`
    // (the application logs there), writes the crash record and ends the process.
    using Handler = std::function<void(const UncaughtException&)>;
    void installUncaughtExceptionHandler(Handler handler = {});
    bool isUncaughtExceptionHandlerInstalled() const;
    // What the handler does before the process ends; public so that tests can run it.
    CrashRecord handleUncaughtException(std::exception_ptr exception);
    static UncaughtException describe(std::exception_ptr exception);

    // The crash records in the sandbox, newest first (those of earlier runs included).
    std::vector<CrashRecord> crashRecords() const;
    void deleteCrashRecords();

    static std::string reportsFolder();  // empty without a Library folder

private:
    mutable std::mutex mutex_;
    bool started_ = false;
    std::vector<std::string> components_;
    std::vector<std::string> lines_;
    std::vector<CrashEvent> events_;
    Handler handler_;
    Ref<SandboxQueue> queue_;

    void record(CrashEvent event);
};

}  // namespace os::kit
