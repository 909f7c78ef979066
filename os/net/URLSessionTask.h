/*
 * Pairs one URL request with the completion that reports its end. The abstract base keeps the
 * request, state, reply and error, while the two subclasses each keep a completion and differ in
 * what they hand it: body bytes or a file URL. net::TaskClient is a friend because it needs the
 * base's private members to pass a load's outcome to the task.
 */
#pragma once
// Tasks of a URL session. A task starts when resumed; cancel() ends it with a -999 error
// (its completion still runs, once).

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "os/base/Error.h"
#include "os/net/URLRequest.h"
#include "os/net/URLResponse.h"

namespace os {

namespace net {
// Forward declarations are enough: a shared_ptr member and a friend declaration both accept an
// incomplete type.
class Loader;
class TaskClient;
}  // namespace net

class URLSession;

enum class URLSessionTaskState { Running = 0, Suspended = 1, Canceling = 2, Completed = 3 };

class URLSessionTask : public Object {
public:
    unsigned long taskIdentifier() const { return identifier_; }
    const URLRequest& originalRequest() const { return original_; }
    URLRequest currentRequest() const;
    Ref<URLResponse> response() const;
    std::optional<Error> error() const;
    URLSessionTaskState state() const;

    void resume();
    void cancel();

    std::string className() const override { return "URLSessionTask"; }
    ~URLSessionTask() override;

protected:
    URLSessionTask(Ref<URLSession> session, URLRequest request, bool download);

private:
    friend class URLSession;
    friend class net::TaskClient;
    // Runs the completion on the session queue, once; `location` is the download file.
    void complete(std::optional<Data> data, const std::string& location, Ref<URLResponse> response,
                  std::optional<Error> error);
    // Takes the union of both kinds of result, since the completion signatures differ: a data
    // completion has no location and a download completion has no data.
    virtual void invokeCompletion(std::optional<Data> data, const std::string& location, Ref<URLResponse> response,
                                  std::optional<Error> error) = 0;

    // A strong reference, so a task keeps its session alive. The session lists its tasks as Weak,
    // which avoids a reference cycle.
    Ref<URLSession> session_;
    URLRequest original_;
    bool download_;
    unsigned long identifier_;
    // Mutable so that the const accessors can lock it.
    mutable std::mutex mutex_;
    URLSessionTaskState state_ = URLSessionTaskState::Suspended;
    Ref<URLResponse> response_;
    std::optional<Error> error_;
    // Shared ownership, because the network callbacks of a running load hold the loader too.
    std::shared_ptr<net::Loader> loader_;
    std::atomic<bool> completed_{false};
};

class URLSessionDataTask : public URLSessionTask {
public:
    using Completion = std::function<void(std::optional<Data> data, Ref<URLResponse> response, std::optional<Error> error)>;
    URLSessionDataTask(Ref<URLSession> session, URLRequest request, Completion completion);
    std::string className() const override { return "URLSessionDataTask"; }

private:
    void invokeCompletion(std::optional<Data> data, const std::string& location, Ref<URLResponse> response,
                          std::optional<Error> error) override;
    Completion completion_;
};

class URLSessionDownloadTask : public URLSessionTask {
public:
    // `location`: a file URL of the downloaded body, removed when the completion returns; nullptr on error.
    using Completion = std::function<void(Ref<URL> location, Ref<URLResponse> response, std::optional<Error> error)>;
    URLSessionDownloadTask(Ref<URLSession> session, URLRequest request, Completion completion);
    std::string className() const override { return "URLSessionDownloadTask"; }

private:
    void invokeCompletion(std::optional<Data> data, const std::string& location, Ref<URLResponse> response,
                          std::optional<Error> error) override;
    Completion completion_;
};

}  // namespace os
