/*
 * Runs data and download tasks. A session makes a task and remembers it weakly; resume() starts a
 * loader whose TaskClient gathers the reply in memory or in a temporary file. The end of the load
 * and cancel() both lead to complete(), where the first caller wins and the completion is sent to
 * the session's queue. Each task's mutex guards its state, response, error and loader, which the
 * caller, the network thread and the queue all touch.
 */
#include "os/net/URLSession.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <random>

#include "os/base/Singleton.h"
#include "os/net/URLError.h"
#include "os/net/internal/Loader.h"
#include "os/net/internal/Transport.h"
#include "os/runtime/WorkTracker.h"
#include "os/storage/Sandbox.h"

namespace os {

namespace net {

// Collects a task's reply on the network thread and hands the end to the task.
class TaskClient : public LoadClient {
public:
    // The strong reference keeps the task alive as long as its client exists, even if the caller
    // has dropped the task.
    TaskClient(Ref<URLSessionTask> task, bool download) : task_(std::move(task)), download_(download) {}
    ~TaskClient() override {
        // Covers a client that is destroyed with its file still open; both ending methods set
        // file_ to null after closing, so it is not closed twice.
        if (file_) std::fclose(file_);
    }

    void loadDidReceiveResponse(const Ref<URLResponse>& response) override {
        {
            std::lock_guard lock(task_->mutex_);
            task_->response_ = response;
        }
        // A second response replaces the first, so body bytes gathered so far must not be mixed
        // with the new ones.
        data_.clear();
        if (download_ && !file_ && !fileFailed_) {
            static std::atomic<unsigned long> counter{0};
            std::string dir = Sandbox::root().empty() ? std::filesystem::temp_directory_path().string() : Sandbox::temporaryPath();
            std::error_code ec;
            std::filesystem::create_directories(dir, ec);
            // The counter is shared by all downloads in the process and raised before use, so
            // names do not repeat within a run: if task 7 is the fourth to open a file, it gets
            // "download-7-4.tmp".
            path_ = dir + "/download-" + std::to_string(task_->taskIdentifier()) + "-" + std::to_string(++counter) + ".tmp";
            file_ = std::fopen(path_.c_str(), "wb");
            if (!file_) fileFailed_ = true;
        } else if (download_ && file_) {
            // A new reply (served from the cache after all): start the file over.
            std::fclose(file_);
            // Mode "wb" empties the file, and the path stays the same.
            file_ = std::fopen(path_.c_str(), "wb");
            if (!file_) fileFailed_ = true;
        }
    }

    void loadDidReceiveData(const char* data, std::size_t size) override {
        if (!download_) {
            data_.insert(data_.end(), data, data + size);
            return;
        }
        // A short write is only noted here; the load goes on, and loadDidFinish() turns the flag
        // into an error.
        if (file_ && std::fwrite(data, 1, size, file_) != size) fileFailed_ = true;
    }

    void loadDidFinish() override {
        if (!download_) {
            task_->complete(std::move(data_), {}, currentResponse(), std::nullopt);
            return;
        }
        if (!file_) {  // an empty reply never opened... or failed to open
            if (!fileFailed_ && !path_.empty()) file_ = std::fopen(path_.c_str(), "wb");
        }
        // Flushing before the close brings out write errors still hidden in the buffer, such as a
        // full disk, while the result can still be changed to a failure.
        bool ok = file_ && !fileFailed_ && std::fflush(file_) == 0;
        if (file_) std::fclose(file_);
        file_ = nullptr;
        if (!ok) {
            removeFile();
            task_->complete(std::nullopt, {}, currentResponse(), makeURLError(URLErrorCode::CannotWriteToFile));
            return;
        }
        // From here complete() is responsible for the file at path_ and deletes it in the end.
        task_->complete(std::nullopt, path_, currentResponse(), std::nullopt);
    }

    void loadDidFail(const Error& error) override {
        if (file_) std::fclose(file_);
        file_ = nullptr;
        // A partial download is never handed on, so the file goes before the failure is reported.
        removeFile();
        task_->complete(std::nullopt, {}, currentResponse(), error);
    }

private:
    // Copies the reference under the lock and releases it on return, so complete(), which locks
    // the same mutex, is called without it held.
    Ref<URLResponse> currentResponse() {
        std::lock_guard lock(task_->mutex_);
        return task_->response_;
    }
    void removeFile() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove(path_, ec);
    }

    Ref<URLSessionTask> task_;
    bool download_;
    Data data_;
    std::FILE* file_ = nullptr;
    bool fileFailed_ = false;
    std::string path_;
};

}  // namespace net

namespace {
// Shared by all sessions, so a task's number is unique in the process, not just in its session.
std::atomic<unsigned long> nextTaskIdentifier{1};
}

// Tasks.

URLSessionTask::URLSessionTask(Ref<URLSession> session, URLRequest request, bool download)
    : session_(std::move(session)), original_(std::move(request)), download_(download), identifier_(nextTaskIdentifier++) {}

URLSessionTask::~URLSessionTask() = default;

URLRequest URLSessionTask::currentRequest() const {
    std::lock_guard lock(mutex_);
    // While a loader exists it is asked for the request; before resume() and after the completion
    // has run, the answer is the original one.
    return loader_ ? loader_->currentRequest() : original_;
}

Ref<URLResponse> URLSessionTask::response() const {
    std::lock_guard lock(mutex_);
    return response_;
}

std::optional<Error> URLSessionTask::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

URLSessionTaskState URLSessionTask::state() const {
    std::lock_guard lock(mutex_);
    return state_;
}

// Starts a task at most once: a task that is running, cancelled or completed is left as it is.
void URLSessionTask::resume() {
    std::lock_guard lock(mutex_);
    if (state_ != URLSessionTaskState::Suspended || loader_) return;
    state_ = URLSessionTaskState::Running;
    auto client = std::make_shared<net::TaskClient>(self<URLSessionTask>(), download_);
    loader_ = net::Loader::start(session_->prepared(original_), session_->configuration(), client);
}

// Also works on a task that was never resumed: there is no loader to stop, but the completion
// still runs with the Cancelled error. If the load has already ended and its completion is merely
// waiting, that first result stands.
void URLSessionTask::cancel() {
    std::shared_ptr<net::Loader> loader;
    {
        std::lock_guard lock(mutex_);
        if (state_ == URLSessionTaskState::Completed || state_ == URLSessionTaskState::Canceling) return;
        state_ = URLSessionTaskState::Canceling;
        // Copied under the lock because the completion block resets loader_, perhaps before
        // cancel() gets to use it.
        loader = loader_;
    }
    // The cancelled completion is queued before the load lets go, so the work never looks finished
    // in between.
    std::string url = original_.url() ? original_.url()->absoluteString() : std::string();
    complete(std::nullopt, {}, response(), makeURLError(URLErrorCode::Cancelled, url));
    if (loader) loader->cancel();
}

// Records the outcome and arranges for the completion to run exactly once. The atomic exchange
// picks the winner, so callers on different threads need no common lock.
void URLSessionTask::complete(std::optional<Data> data, const std::string& location, Ref<URLResponse> response,
                              std::optional<Error> error) {
    if (completed_.exchange(true)) {
        // Lost the race with a cancel: only the file is left to clean up.
        std::error_code ec;
        if (!location.empty()) std::filesystem::remove(location, ec);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        error_ = error;
        // A null response does not wipe out one that was received earlier.
        if (response) response_ = response;
    }
    auto task = self<URLSessionTask>();
    // The block owns a reference to the task, so the task outlives the wait in the queue.
    DispatchQueue::Block block = [task, data = std::move(data), location, response, error]() mutable {
        {
            std::lock_guard lock(task->mutex_);
            // Set before the handler runs, so a handler that asks for state() sees Completed; the
            // lock is dropped first so that it can ask.
            task->state_ = URLSessionTaskState::Completed;
        }
        task->invokeCompletion(std::move(data), location, response, error);
        std::error_code ec;
        // The downloaded file lasts only as long as the handler's call. A handler that wants to
        // keep it must move or copy it before returning.
        if (!location.empty()) std::filesystem::remove(location, ec);
        std::lock_guard lock(task->mutex_);
        task->loader_.reset();
    };
    auto& transport = net::Transport::shared();
    // A queue supplied by the caller always gets the block by async(), as does a call from outside
    // the network thread, such as a cancel from the application.
    if (!session_->ownsQueue_ || !transport.isNetworkThread()) {
        session_->delegateQueue()->async(std::move(block));
        return;
    }
    // Later on this turn of the network thread, once the load has ended: on that thread when the
    // session's queue is idle. Counted as work until then, as a queued block is.
    WorkTracker::begin();
    transport.post([queue = session_->delegateQueue(), block = std::move(block)]() mutable {
        queue->runHereOrAsync(std::move(block));
        // Ends the count only after the block has run or been queued; ending it sooner would leave
        // a gap in which the work looks finished.
        WorkTracker::end();
    });
}

URLSessionDataTask::URLSessionDataTask(Ref<URLSession> session, URLRequest request, Completion completion)
    : URLSessionTask(std::move(session), std::move(request), false), completion_(std::move(completion)) {}

void URLSessionDataTask::invokeCompletion(std::optional<Data> data, const std::string&, Ref<URLResponse> response,
                                          std::optional<Error> error) {
    // With an error the handler gets no data, even if some was passed in.
    if (completion_) completion_(error ? std::nullopt : std::move(data), std::move(response), std::move(error));
    // Dropping the handler frees what it captured, which breaks the cycle when it holds its own
    // task.
    completion_ = nullptr;
}

URLSessionDownloadTask::URLSessionDownloadTask(Ref<URLSession> session, URLRequest request, Completion completion)
    : URLSessionTask(std::move(session), std::move(request), true), completion_(std::move(completion)) {}

void URLSessionDownloadTask::invokeCompletion(std::optional<Data>, const std::string& location, Ref<URLResponse> response,
                                              std::optional<Error> error) {
    // The handler gets either a file URL or an error: an empty location or any error gives a null
    // URL.
    Ref<URL> file = location.empty() || error ? nullptr : URL::fileURLWithPath(location);
    if (completion_) completion_(file, std::move(response), std::move(error));
    completion_ = nullptr;
}

// Session.

URLSession::URLSession(Ref<URLSessionConfiguration> configuration, Ref<DispatchQueue> queue, const char* label)
    : configuration_(configuration ? std::move(configuration) : URLSessionConfiguration::defaultSessionConfiguration()),
      queue_(queue ? queue : DispatchQueue::serial(label)),
      ownsQueue_(!queue) {
    net::Transport::shared().setMaxConnectionsPerHost(configuration_->HTTPMaximumConnectionsPerHost);
}

Ref<URLSession> URLSession::sharedSession() {
    return sharedSingleton<URLSession>([] {
        return make<URLSession>(URLSessionConfiguration::defaultSessionConfiguration(), nullptr,
                                "os.net.shared-session");
    });
}

Ref<URLSession> URLSession::sessionWithConfiguration(Ref<URLSessionConfiguration> configuration, Ref<DispatchQueue> queue) {
    // The session works from a copy of the configuration given; with null the constructor takes
    // the default one.
    return make<URLSession>(configuration ? configuration->copy() : nullptr, std::move(queue));
}

URLRequest URLSession::prepared(const URLRequest& request) const { return request; }

// Tasks hold their session strongly, so the session holds them weakly to avoid a cycle. Expired
// entries are swept on each call, which keeps the list from growing with every request made.
void URLSession::track(const Ref<URLSessionTask>& task) {
    std::lock_guard lock(mutex_);
    tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(), [](auto& w) { return w.expired(); }), tasks_.end());
    tasks_.push_back(task);
}

// The task is only created and tracked here; nothing is loaded until resume() is called on it.
Ref<URLSessionDataTask> URLSession::dataTaskWithRequest(const URLRequest& request, DataCompletion completion) {
    auto task = make<URLSessionDataTask>(self<URLSession>(), request, std::move(completion));
    track(task);
    return task;
}

Ref<URLSessionDataTask> URLSession::dataTaskWithURL(const Ref<URL>& url, DataCompletion completion) {
    return dataTaskWithRequest(URLRequest(url), std::move(completion));
}

Ref<URLSessionDataTask> URLSession::dataTaskWithURLString(std::string_view text, DataCompletion completion) {
    Ref<URL> url = URL::URLWithString(text);
    if (!url) {
        // For text that is no URL the handler runs at once, on the calling thread and before the
        // return, not on the session's queue. The caller then gets null and must check for it
        // before calling resume().
        if (completion) completion(std::nullopt, nullptr, makeURLError(URLErrorCode::BadURL, std::string(text)));
        return nullptr;
    }
    return dataTaskWithURL(url, std::move(completion));
}

Ref<URLSessionDownloadTask> URLSession::downloadTaskWithRequest(const URLRequest& request, DownloadCompletion completion) {
    auto task = make<URLSessionDownloadTask>(self<URLSession>(), request, std::move(completion));
    track(task);
    return task;
}

Ref<URLSessionDownloadTask> URLSession::downloadTaskWithURL(const Ref<URL>& url, DownloadCompletion completion) {
    return downloadTaskWithRequest(URLRequest(url), std::move(completion));
}

// Gathers strong references under the lock and cancels after releasing it, so the session's mutex
// is not held while tasks complete. Tasks that were never resumed are cancelled too, and their
// handlers get the Cancelled error.
void URLSession::invalidateAndCancel() {
    std::vector<Ref<URLSessionTask>> live;
    {
        std::lock_guard lock(mutex_);
        for (auto& w : tasks_)
            if (auto t = w.lock()) live.push_back(t);
        tasks_.clear();
    }
    for (auto& t : live) t->cancel();
}

// The number comes from the loader class as a whole and is not limited to one session.
long URLSession::requestsInFlight() { return net::Loader::inFlight(); }

}  // namespace os
