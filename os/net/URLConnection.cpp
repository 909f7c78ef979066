/*
 * Runs URL loads through net::Loader and hands the outcome to callers in three styles: delegate
 * callbacks, a blocking call and a one-shot handler. For a delegate, ConnectionClient turns each
 * loader event into a block that URLConnection::deliver() posts to the chosen queue or run loop,
 * where activeDelegate() decides whether anyone is still listening. The other two styles gather
 * the reply in a SyncClient, whose end() wakes the waiter or runs onEnd. A started connection
 * holds a reference to itself, and ended() must run to release it.
 */
#include "os/net/URLConnection.h"

#include <condition_variable>

#include "os/base/Singleton.h"
#include "os/net/URLError.h"
#include "os/net/internal/Loader.h"
#include "os/net/internal/Transport.h"
#include "os/runtime/DispatchQueue.h"
#include "os/runtime/RunLoop.h"

namespace os {

namespace {
std::mutex configMutex;
Ref<URLSessionConfiguration> connectionConfig;
}  // namespace

namespace net {

// Forwards a load to the connection's delegate on its run loop or queue. Data pieces that pile up
// before the delegate thread takes them are handed over together.
class ConnectionClient : public LoadClient {
public:
    explicit ConnectionClient(Ref<URLConnection> c) : connection_(std::move(c)) {}

    void loadDidReceiveResponse(const Ref<URLResponse>& response) override {
        auto c = connection_;
        c->deliver([c, response] {
            if (auto d = c->activeDelegate()) d->connectionDidReceiveResponse(*c, response);
        });
    }
    // Bytes go into the shared buffer, and a block is posted only when the buffer was empty, as
    // otherwise one is already on its way. If 100 and then 50 bytes arrive before that block runs,
    // the delegate gets one chunk of 150.
    void loadDidReceiveData(const char* data, std::size_t size) override {
        bool post;
        {
            std::lock_guard lock(state_->mutex);
            post = state_->pending.empty();
            state_->pending.insert(state_->pending.end(), data, data + size);
        }
        if (!post) return;
        auto c = connection_;
        auto state = state_;
        c->deliver([c, state] {
            Data chunk;
            {
                std::lock_guard lock(state->mutex);
                // Swapping empties the buffer under the lock, so the next piece posts a new block,
                // and the delegate runs with the lock free.
                chunk.swap(state->pending);
            }
            if (chunk.empty()) return;
            if (auto d = c->activeDelegate()) d->connectionDidReceiveData(*c, chunk);
        });
    }
    void loadDidFinish() override {
        auto c = connection_;
        c->deliver([c] {
            if (auto d = c->activeDelegate()) d->connectionDidFinishLoading(*c);
            // Comes after the last callback, since ended() drops the delegate and the
            // self-reference.
            c->ended();
        });
    }
    void loadDidFail(const Error& error) override {
        auto c = connection_;
        c->deliver([c, error] {
            if (auto d = c->activeDelegate()) d->connectionDidFailWithError(*c, error);
            c->ended();
        });
    }

private:
    struct Pending {
        std::mutex mutex;
        Data pending;
    };
    Ref<URLConnection> connection_;
    std::shared_ptr<Pending> state_ = std::make_shared<Pending>();
};

// Collects a reply for a caller that waits.
class SyncClient : public LoadClient {
public:
    void loadDidReceiveResponse(const Ref<URLResponse>& r) override {
        std::lock_guard lock(mutex);
        response = r;
        data.clear();
    }
    void loadDidReceiveData(const char* d, std::size_t n) override {
        std::lock_guard lock(mutex);
        data.insert(data.end(), d, d + n);
    }
    void loadDidFinish() override { end(std::nullopt); }
    void loadDidFail(const Error& e) override { end(e); }
    // onEnd is moved out under the lock and called once it is released. The move also breaks the
    // cycle that sendAsynchronousRequest() makes by capturing the client in its own onEnd.
    void end(std::optional<Error> e) {
        std::function<void()> then;
        {
            std::lock_guard lock(mutex);
            error = std::move(e);
            done = true;
            then = std::move(onEnd);
        }
        cv.notify_all();
        if (then) then();
    }

    std::mutex mutex;
    std::condition_variable cv;
    bool done = false;
    Ref<URLResponse> response;
    Data data;
    std::optional<Error> error;
    std::function<void()> onEnd;
};

}  // namespace net

Ref<URLSessionConfiguration> URLConnection::configuration() {
    static const bool registered = (registerSingletonReset("os.net.URLConnection.configuration", [] { setConfiguration(nullptr); }), true);
    (void)registered;
    std::lock_guard lock(configMutex);
    if (!connectionConfig) {
        connectionConfig = URLSessionConfiguration::defaultSessionConfiguration();
    }
    return connectionConfig;
}

// Null makes the next configuration() call build the default again. start() and the request
// functions read the setting when they begin a load, so a replacement reaches later loads only.
void URLConnection::setConfiguration(Ref<URLSessionConfiguration> configuration) {
    std::lock_guard lock(configMutex);
    connectionConfig = std::move(configuration);
}

URLConnection::URLConnection(const URLRequest& request, std::shared_ptr<URLConnectionDelegate> delegate)
    : original_(request), delegate_(std::move(delegate)), runLoop_(RunLoop::current()) {}

URLConnection::~URLConnection() = default;

Ref<URLConnection> URLConnection::connectionWithRequest(const URLRequest& request,
                                                        std::shared_ptr<URLConnectionDelegate> delegate,
                                                        bool startImmediately) {
    if (!request.url()) return nullptr;
    auto c = make<URLConnection>(request, std::move(delegate));
    if (startImmediately) c->start();
    return c;
}

// Clears the queue because deliver() prefers a queue over a run loop.
void URLConnection::scheduleInRunLoop(const Ref<RunLoop>& runLoop) {
    std::lock_guard lock(mutex_);
    runLoop_ = runLoop;
    queue_ = nullptr;
}

// A null queue leaves the run loop as it is. If an earlier queue had already cleared it, both are
// null and deliver() falls back to the main run loop.
void URLConnection::setDelegateQueue(const Ref<DispatchQueue>& queue) {
    std::lock_guard lock(mutex_);
    queue_ = queue;
    if (queue) runLoop_ = nullptr;
}

void URLConnection::start() {
    std::lock_guard lock(mutex_);
    if (started_ || cancelled_) return;
    started_ = true;
    // This reference keeps the connection alive while it loads, even if the caller drops its own;
    // ended() gives it up.
    keepAlive_ = self<URLConnection>();
    loader_ = net::Loader::start(original_, configuration(), std::make_shared<net::ConnectionClient>(keepAlive_));
}

void URLConnection::cancel() {
    std::shared_ptr<net::Loader> loader;
    {
        std::lock_guard lock(mutex_);
        if (cancelled_.exchange(true)) return;
        loader = std::move(loader_);
        delegate_.reset();
    }
    // Called without mutex_, so a callback the loader might make from here can still enter
    // deliver(), which locks it.
    if (loader) loader->cancel();
    // Blocks already posted find the flag set; the last of them lets the connection go.
    deliver([c = self<URLConnection>()] { c->ended(); });
}

URLRequest URLConnection::currentRequest() const {
    std::lock_guard lock(mutex_);
    // The loader is gone after ended() or cancel(), and the original request is returned again.
    return loader_ ? loader_->currentRequest() : original_;
}

std::shared_ptr<URLConnectionDelegate> URLConnection::activeDelegate() {
    std::lock_guard lock(mutex_);
    if (cancelled_) return nullptr;
    return delegate_;
}

// The target is copied under the lock and used after it, so a block may call back into the
// connection.
void URLConnection::deliver(std::function<void()> block) {
    Ref<RunLoop> loop;
    Ref<DispatchQueue> queue;
    {
        std::lock_guard lock(mutex_);
        loop = runLoop_;
        queue = queue_;
    }
    if (queue) queue->async(std::move(block));
    else if (loop) loop->perform(std::move(block));
    else RunLoop::main()->perform(std::move(block));
}

void URLConnection::ended() {
    // Declared before the lock so that it is destroyed after it: dropping what may be the last
    // reference while mutex_ is held would destroy a locked mutex.
    Ref<URLConnection> self;
    std::lock_guard lock(mutex_);
    delegate_.reset();
    loader_.reset();
    self.swap(keepAlive_);
}

std::optional<Data> URLConnection::sendSynchronousRequest(const URLRequest& request, Ref<URLResponse>* response,
                                                          std::optional<Error>* error) {
    if (!request.url()) {
        if (response) *response = nullptr;
        if (error) *error = makeURLError(URLErrorCode::BadURL);
        return std::nullopt;
    }
    auto client = std::make_shared<net::SyncClient>();
    auto loader = net::Loader::start(request, configuration(), client);
    // From a completion running on the network thread, that thread carries the load meanwhile.
    net::Transport::shared().runUntil([&] {
        std::lock_guard lock(client->mutex);
        return client->done;
    });
    std::unique_lock lock(client->mutex);
    client->cv.wait(lock, [&] { return client->done; });
    if (response) *response = client->response;
    if (error) *error = client->error;
    // An error discards any partial body, though a response received before it is still handed
    // out.
    if (client->error) return std::nullopt;
    return std::move(client->data);
}

void URLConnection::sendAsynchronousRequest(const URLRequest& request, const Ref<DispatchQueue>& queue,
                                            AsyncHandler handler) {
    auto client = std::make_shared<net::SyncClient>();
    Ref<DispatchQueue> target = queue ? queue : DispatchQueue::main();
    if (!request.url()) {
        target->async([handler] {
            if (handler) handler(nullptr, std::nullopt, makeURLError(URLErrorCode::BadURL));
        });
        return;
    }
    // Set before the load starts, as the end may come on another thread at once. The captured
    // client keeps the reply alive until the handler has run.
    client->onEnd = [client, target, handler] {
        target->async([client, handler] {
            if (!handler) return;
            if (client->error) handler(client->response, std::nullopt, client->error);
            else handler(client->response, client->data, std::nullopt);
        });
    };
    net::Loader::start(request, configuration(), client);
}

}  // namespace os
