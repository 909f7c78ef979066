#pragma once
// The HTTP transport: one curl multi handle driven by one network thread. Internal to os/net:
// transfers are plain exchanges (no redirects, cookies, cache or authentication; the loader above
// does those). Every callback runs on the network thread.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "os/base/Value.h"

namespace os::net {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct TransferSpec {
    std::string url;
    std::string method = "GET";
    HeaderList headers;
    Data body;
    double idleTimeout = 60;        // seconds without any progress
    double resourceTimeout = 0;     // whole transfer; 0: none
    long long maxResponseSize = 0;  // body bytes; 0: no limit
};

struct TransferResult {
    // 0 on success, else the transport's code; `urlErrorCode` is its URL-domain translation.
    int transportCode = 0;
    long urlErrorCode = 0;
    std::string message;
};

struct TransferHandlers {
    // The final header block. Return false to end the transfer there (no further callback).
    std::function<bool(int status, HeaderList headers)> onHeaders;
    // A piece of the body. Return false to end the transfer (no further callback).
    std::function<bool(const char* data, std::size_t size)> onData;
    // The end: success or an error. Not called after a handler returned false or after cancel.
    std::function<void(const TransferResult& result)> onComplete;
};

class Transport {
public:
    static Transport& shared();

    // Queues a transfer and returns its id.
    std::uint64_t start(TransferSpec spec, TransferHandlers handlers);
    // Ends a transfer. Handlers stop soon after, but one may already be running on the network
    // thread: callers that promise "nothing after cancel" check their own flag when delivering.
    void cancel(std::uint64_t id);
    // Runs `block` on the network thread.
    void post(std::function<void()> block);
    bool isNetworkThread() const;
    // On the network thread (a completion running there that waits for a reply): runs the
    // thread's turns until `done` holds, then returns true. Elsewhere returns false at once.
    bool runUntil(const std::function<bool()>& done);
    // Upper bound on simultaneous connections to one host.
    void setMaxConnectionsPerHost(long n);

    struct Impl;
    Transport();
    ~Transport();

private:
    Impl* impl_;
};

}  // namespace os::net
