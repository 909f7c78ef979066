#pragma once
// URL sessions. Every completion of a session runs on its delegate queue, one at a time; the
// shared session's queue is one serial background queue (never main). Redirects are followed,
// cookies attached and stored, and the URL cache consulted per the request's cache policy.
// A session with a queue of its own (the shared one, or made without a queue) runs a completion
// on the network thread when that queue is idle, sparing the hand-over to another thread: a
// completion that blocks there holds up every transfer until it returns.

#include <mutex>
#include <string_view>
#include <vector>

#include "os/net/URLSessionConfiguration.h"
#include "os/net/URLSessionTask.h"
#include "os/runtime/DispatchQueue.h"

namespace os {

class URLSession : public Object {
public:
    using DataCompletion = URLSessionDataTask::Completion;
    using DownloadCompletion = URLSessionDownloadTask::Completion;

    static Ref<URLSession> sharedSession();
    // `queue` null: a new serial queue of the session's own.
    static Ref<URLSession> sessionWithConfiguration(Ref<URLSessionConfiguration> configuration,
                                                   Ref<DispatchQueue> queue = nullptr);

    const Ref<URLSessionConfiguration>& configuration() const { return configuration_; }
    const Ref<DispatchQueue>& delegateQueue() const { return queue_; }

    // Tasks start suspended: call resume().
    Ref<URLSessionDataTask> dataTaskWithRequest(const URLRequest& request, DataCompletion completion);
    Ref<URLSessionDataTask> dataTaskWithURL(const Ref<URL>& url, DataCompletion completion);
    // A text that is not a URL: the completion runs at once on the calling thread with -1000,
    // nothing is sent, and the result is nullptr.
    Ref<URLSessionDataTask> dataTaskWithURLString(std::string_view text, DataCompletion completion);
    Ref<URLSessionDownloadTask> downloadTaskWithRequest(const URLRequest& request, DownloadCompletion completion);
    Ref<URLSessionDownloadTask> downloadTaskWithURL(const Ref<URL>& url, DownloadCompletion completion);

    // Cancels every task not yet completed.
    void invalidateAndCancel();

    // Requests handed to the network and not yet ended, across all sessions and connections.
    static long requestsInFlight();

    std::string className() const override { return "URLSession"; }

    // `queue` null: a new serial queue of the session's own, named `label`.
    URLSession(Ref<URLSessionConfiguration> configuration, Ref<DispatchQueue> queue,
               const char* label = "os.net.session");

private:
    friend class URLSessionTask;
    void track(const Ref<URLSessionTask>& task);
    URLRequest prepared(const URLRequest& request) const;

    Ref<URLSessionConfiguration> configuration_;
    Ref<DispatchQueue> queue_;
    bool ownsQueue_;  // nobody asked for a queue: completions may run on the network thread
    std::mutex mutex_;
    std::vector<Weak<URLSessionTask>> tasks_;
};

}  // namespace os
