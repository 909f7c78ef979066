#pragma once
// Delegate-style loading. The delegate's callbacks arrive on the run loop or queue the connection is
// scheduled on (by default the run loop of the thread that made it): a response, data, then finish or
// fail. After cancel() no callback arrives. The connection keeps itself and its delegate alive
// until it ends. Also: synchronous and one-shot asynchronous requests.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "os/base/Error.h"
#include "os/net/URLRequest.h"
#include "os/net/URLResponse.h"
#include "os/net/URLSessionConfiguration.h"

namespace os {

class DispatchQueue;
class RunLoop;
class URLConnection;

namespace net {
class Loader;
class ConnectionClient;
}  // namespace net

class URLConnectionDelegate {
public:
    virtual ~URLConnectionDelegate() = default;
    virtual void connectionDidReceiveResponse(URLConnection&, const Ref<URLResponse>&) {}
    virtual void connectionDidReceiveData(URLConnection&, const Data&) {}
    virtual void connectionDidFinishLoading(URLConnection&) {}
    virtual void connectionDidFailWithError(URLConnection&, const Error&) {}
};

class URLConnection : public Object {
public:
    // nullptr when the request has no URL.
    static Ref<URLConnection> connectionWithRequest(const URLRequest& request,
                                                    std::shared_ptr<URLConnectionDelegate> delegate,
                                                    bool startImmediately = true);

    // Where callbacks are delivered; set before start().
    void scheduleInRunLoop(const Ref<RunLoop>& runLoop);
    void setDelegateQueue(const Ref<DispatchQueue>& queue);

    void start();
    void cancel();

    const URLRequest& originalRequest() const { return original_; }
    URLRequest currentRequest() const;

    // Blocks the caller until the reply ends. Returns the body (also for statuses outside 2xx),
    // nullopt on a transport error.
    static std::optional<Data> sendSynchronousRequest(const URLRequest& request, Ref<URLResponse>* response,
                                                     std::optional<Error>* error);
    // The handler runs once on `queue` with the reply or the error.
    using AsyncHandler = std::function<void(Ref<URLResponse> response, std::optional<Data> data, std::optional<Error> error)>;
    static void sendAsynchronousRequest(const URLRequest& request, const Ref<DispatchQueue>& queue, AsyncHandler handler);

    // The settings connections use (the shared stores, default limits); tests may replace them.
    static Ref<URLSessionConfiguration> configuration();
    static void setConfiguration(Ref<URLSessionConfiguration> configuration);

    std::string className() const override { return "URLConnection"; }

    URLConnection(const URLRequest& request, std::shared_ptr<URLConnectionDelegate> delegate);
    ~URLConnection() override;

private:
    friend class net::ConnectionClient;
    void deliver(std::function<void()> block);
    void ended();
    std::shared_ptr<URLConnectionDelegate> activeDelegate();  // null once cancelled

    URLRequest original_;
    mutable std::mutex mutex_;
    std::shared_ptr<URLConnectionDelegate> delegate_;
    Ref<RunLoop> runLoop_;
    Ref<DispatchQueue> queue_;
    std::shared_ptr<net::Loader> loader_;
    bool started_ = false;
    std::atomic<bool> cancelled_{false};
    Ref<URLConnection> keepAlive_;
};

}  // namespace os
