/*
 * Collects log lines and events while the process runs and writes a crash record when it is about
 * to end. log() and record() keep an entry in memory under mutex_ and hand a copy to the sandbox
 * queue. installUncaughtExceptionHandler() registers terminateHandler(), which finds the reporter
 * through gInstalled and runs handleUncaughtException() before aborting. crashRecords() reads
 * those files back, relying on their names for the order. mutex_ is not recursive, so the caller's
 * handler runs with it released.
 */
#include "kits/crashreport/CrashReporter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "kits/common/SandboxQueue.h"
#include "os/base/Exception.h"
#include "os/base/Singleton.h"
#include "os/json/JSONReader.h"
#include "os/json/JSONWriter.h"
#include "os/runtime/Clock.h"
#include "os/runtime/DispatchQueue.h"
#include "os/storage/FileManager.h"
#include "os/storage/Sandbox.h"

namespace os::kit {

namespace {

// Drops null values at the top level; a null inside a nested dictionary or array stays.
Dictionary withoutNulls(Dictionary attributes) {
    Dictionary kept;
    for (auto& [key, value] : attributes)
        if (!value.isNull()) kept.set(key, std::move(value));
    return kept;
}

// The process-wide handler calls through this.
std::mutex gHandlerMutex;
// Held weakly, so being installed does not keep a reporter alive; once it is gone, an uncaught
// exception just aborts.
Weak<CrashReporter> gInstalled;

void terminateHandler() {
    Ref<CrashReporter> reporter;
    {
        // The lock covers just the lookup: the handler run below may ask
        // isUncaughtExceptionHandlerInstalled(), which takes the same mutex.
        std::lock_guard lock(gHandlerMutex);
        reporter = gInstalled.lock();
    }
    if (reporter) {
        try {
            reporter->handleUncaughtException(std::current_exception());
        } catch (...) {
            std::fputs("crash reporter: the crash record could not be written\n", stderr);
        }
    }
    // A terminate handler must not return, so the process ends here whether or not a record was
    // written.
    std::abort();
}

}  // namespace

// The queue's file shares the folder of the crash records; queue_ is set here once and so is used
// without mutex_.
CrashReporter::CrashReporter() : queue_(make<SandboxQueue>("CrashReports", "events")) {}

CrashReporter::~CrashReporter() = default;

Ref<CrashReporter> CrashReporter::sharedInstance() { return sharedSingleton<CrashReporter>(); }

void CrashReporter::start(std::vector<std::string> components) {
    std::lock_guard lock(mutex_);
    if (started_) return;
    started_ = true;
    components_ = std::move(components);
}

bool CrashReporter::isStarted() const {
    std::lock_guard lock(mutex_);
    return started_;
}

std::vector<std::string> CrashReporter::components() const {
    std::lock_guard lock(mutex_);
    return components_;
}

void CrashReporter::log(std::string line) {
    {
        std::lock_guard lock(mutex_);
        lines_.push_back(line);
        // With 200 lines held, the 201st pushes out the first.
        if (lines_.size() > kMaximumLogLines) lines_.erase(lines_.begin());
    }
    queue_->append(Dictionary{{"kind", "log"}, {"line", std::move(line)}, {"time", Clock::now()}});
}

std::vector<std::string> CrashReporter::customLogLines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

// The three event methods end here, so nulls are dropped, and thread and time are taken on the
// caller's thread, before the event goes anywhere.
void CrashReporter::record(CrashEvent event) {
    event.attributes = withoutNulls(std::move(event.attributes));
    event.onMainThread = DispatchQueue::isMainThread();
    event.time = Clock::now();
    // Converted before the move below empties the event.
    queue_->append(event.toValue());
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
}

void CrashReporter::logContentView(std::optional<std::string> name, std::optional<std::string> contentType,
                                   std::optional<std::string> contentId, Dictionary attributes) {
    CrashEvent e;
    e.kind = CrashEvent::Kind::ContentView;
    e.name = std::move(name);
    e.contentType = std::move(contentType);
    e.contentId = std::move(contentId);
    e.attributes = std::move(attributes);
    record(std::move(e));
}

void CrashReporter::logSearch(std::optional<std::string> query, Dictionary attributes) {
    CrashEvent e;
    e.kind = CrashEvent::Kind::Search;
    e.query = std::move(query);
    e.attributes = std::move(attributes);
    record(std::move(e));
}

void CrashReporter::logShare(std::optional<std::string> method, std::optional<std::string> contentName,
                             std::optional<std::string> contentType, std::optional<std::string> contentId,
                             Dictionary attributes) {
    CrashEvent e;
    e.kind = CrashEvent::Kind::Share;
    e.method = std::move(method);
    e.name = std::move(contentName);
    e.contentType = std::move(contentType);
    e.contentId = std::move(contentId);
    e.attributes = std::move(attributes);
    record(std::move(e));
}

std::vector<CrashEvent> CrashReporter::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

std::vector<Value> CrashReporter::queuedRecords() const { return queue_->records(); }

// The reporter must be owned by a Ref, as shared_from_this() needs one. A second reporter that
// installs itself takes over from the first. handler_ is stored first, so a crash right after
// installation finds it.
void CrashReporter::installUncaughtExceptionHandler(Handler handler) {
    {
        std::lock_guard lock(mutex_);
        handler_ = std::move(handler);
    }
    std::lock_guard lock(gHandlerMutex);
    gInstalled = std::static_pointer_cast<CrashReporter>(shared_from_this());
    std::set_terminate(terminateHandler);
}

bool CrashReporter::isUncaughtExceptionHandlerInstalled() const {
    std::lock_guard lock(gHandlerMutex);
    return std::get_terminate() == terminateHandler && gInstalled.lock().get() == this;
}

UncaughtException CrashReporter::describe(std::exception_ptr exception) {
    UncaughtException e{"std::terminate", "terminate called without an active exception", ""};
    if (exception) {
        try {
            std::rethrow_exception(exception);
        } catch (const Exception& ex) {
            e.name = ex.name();
            e.reason = ex.reason();
        } catch (const std::exception& ex) {
            // typeid of the reference gives the thrown class, so a std::runtime_error is named as
            // such and not as std::exception.
            e.name = demangledClassName(typeid(ex));
            e.reason = ex.what();
        } catch (...) {
            e.name = "unknown exception";
            e.reason = "";
        }
    }
    // A thrown int has no reason, so its description is "unknown exception".
    e.description = e.reason.empty() ? e.name : e.reason;
    return e;
}

std::string CrashReporter::reportsFolder() {
    std::string library = Sandbox::libraryPath();
    return library.empty() ? std::string() : library + "/CrashReports";
}

CrashRecord CrashReporter::handleUncaughtException(std::exception_ptr exception) {
    UncaughtException e = describe(exception);
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        handler = handler_;
    }
    // Called without mutex_, since the handler may log and log() takes it; the recent lines are
    // read afterwards, so what it logs is in the record.
    if (handler) handler(e);

    CrashRecord record;
    record.name = e.name;
    record.reason = e.reason;
    record.time = Clock::now();
    record.recentLog = customLogLines();

    std::string folder = reportsFolder();
    if (folder.empty()) return record;
    auto fm = FileManager::defaultManager();
    fm->createDirectoryAtPath(folder, true);
    Array lines;
    for (const auto& line : record.recentLog) lines.push_back(line);
    Dictionary d{{"name", record.name}, {"reason", record.reason}, {"time", record.time}, {"recentLog", lines}};
    auto text = JSONWriter::write(d, JSONWriter::Options{.pretty = true});
    // A time of 1700000000.5 gives crash-1700000000500-000.json, and a second record in the same
    // millisecond gets -001. Padding to thirteen digits makes the names sort by time as text. The
    // first free name gets one attempt; if the text or the write fails, path stays empty.
    for (int sequence = 0; sequence < 1000; ++sequence) {
        char name[64];
        std::snprintf(name, sizeof name, "/crash-%013lld-%03d.json", static_cast<long long>(record.time * 1000), sequence);
        std::string path = folder + name;
        if (fm->fileExistsAtPath(path)) continue;
        if (text && fm->writeText(text.value(), path, true)) record.path = path;
        break;
    }
    return record;
}

std::vector<CrashRecord> CrashReporter::crashRecords() const {
    std::vector<CrashRecord> records;
    std::string folder = reportsFolder();
    if (folder.empty()) return records;
    auto fm = FileManager::defaultManager();
    auto names = fm->contentsOfDirectoryAtPath(folder);
    if (!names) return records;
    // Sorting through reverse iterators puts the largest name, and so the newest record, first.
    std::sort(names->rbegin(), names->rend());
    for (const auto& name : *names) {
        // Passes over the queue's events.jsonl in the same folder.
        if (name.rfind("crash-", 0) != 0) continue;
        std::string path = folder + "/" + name;
        auto text = fm->textContentsAtPath(path);
        if (!text) continue;
        auto read = JSONReader::read(*text);
        if (!read || !read.value().isDictionary()) continue;  // a damaged record is skipped
        const Value& v = read.value();
        CrashRecord r;
        r.name = v["name"].stringValue();
        r.reason = v["reason"].stringValue();
        r.time = v["time"].doubleValue();
        if (auto lines = v["recentLog"].array())
            for (const auto& line : *lines) r.recentLog.push_back(line.stringValue());
        r.path = path;
        records.push_back(std::move(r));
    }
    return records;
}

void CrashReporter::deleteCrashRecords() {
    auto fm = FileManager::defaultManager();
    for (const auto& r : crashRecords()) fm->removeItemAtPath(r.path);
}

}  // namespace os::kit
