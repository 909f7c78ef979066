#pragma once
// One logical load: cache lookup, cookies, redirects and authentication over the transport.
// Internal to os/net. Client callbacks run on the network thread: a response, data, then exactly
// one of finish or fail, unless the load is cancelled (then nothing more).

#include <atomic>
#include <memory>
#include <mutex>

#include "os/base/Error.h"
#include "os/net/URLCache.h"
#include "os/net/URLRequest.h"
#include "os/net/URLResponse.h"
#include "os/net/URLSessionConfiguration.h"

namespace os::net {

class LoadClient {
public:
    virtual ~LoadClient() = default;
    virtual void loadDidReceiveResponse(const Ref<URLResponse>& response) = 0;
    virtual void loadDidReceiveData(const char* data, std::size_t size) = 0;
    virtual void loadDidFinish() = 0;
    virtual void loadDidFail(const Error& error) = 0;
};

class Loader : public std::enable_shared_from_this<Loader> {
public:
    static std::shared_ptr<Loader> start(const URLRequest& request, Ref<URLSessionConfiguration> configuration,
                                         std::shared_ptr<LoadClient> client);
    void cancel();
    URLRequest currentRequest() const;

    // Loads started and not yet ended, across the process.
    static long inFlight();

    Loader(const URLRequest& request, Ref<URLSessionConfiguration> configuration, std::shared_ptr<LoadClient> client);
    ~Loader();

private:
    void attempt(URLRequest request);
    bool onHeaders(int status, std::vector<std::pair<std::string, std::string>> headers);
    bool onData(const char* data, std::size_t size);
    void onComplete(int transportCode, long urlErrorCode, const std::string& message);
    void serveCached(const Ref<CachedURLResponse>& cached);
    void loadFile(const URL& url);
    void fail(long code, const std::string& detail = {}, int transportCode = 0);
    void finish();
    void end();

    URLRequest original_;
    URLRequest current_;
    mutable std::mutex requestMutex_;
    Ref<URLSessionConfiguration> config_;
    std::shared_ptr<LoadClient> client_;
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> ended_{false};
    std::atomic<std::uint64_t> transferId_{0};
    int redirects_ = 0;
    int authAttempts_ = 0;
    int connectionRetries_ = 0;
    bool attemptGotHeaders_ = false;
    Ref<CachedURLResponse> validating_;  // the stored reply a conditional request may confirm
    Ref<HTTPURLResponse> response_;
    bool storing_ = false;
    std::size_t storeLimit_ = 0;
    Data body_;
};

}  // namespace os::net
