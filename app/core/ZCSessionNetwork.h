#pragma once
// The HTTP client of the newer request layer: GET on the selected environment's base URL plus a
// path, GET on a complete URL, POST with a body, and a download to a temporary file, all on the
// platform's shared URL session.
//
// Exactly one outcome reaches a completion: (data, none) on success (status 200 through 399);
// (none, error) on a transport error, a URL that cannot be built (URL domain, -1000; called at
// once on the calling thread) or a failed POST (URL domain, the status as code); (none, none) when
// a GET or download is answered outside 200 to 399 or without an HTTP response. Every other
// completion runs on the session's serial callback queue, never on the main thread.

#include <functional>
#include <optional>
#include <string_view>

#include "app/core/ZCNetworkUtil.h"
#include "os/base/Error.h"
#include "os/net/URL.h"
#include "os/net/URLSession.h"

class ZCSessionNetwork {
public:
    using DataCallback = std::function<void(std::optional<os::Data> data, std::optional<os::Error> error)>;
    // `location`: the downloaded file, valid until the callback returns.
    using DownloadCallback = std::function<void(os::Ref<os::URL> location, std::optional<os::Error> error)>;
    using Parameters = ZCNetworkUtil::Parameters;

    static os::Ref<ZCSessionNetwork> newInstance();
    ZCSessionNetwork();

    const os::Ref<os::URLSession>& session() const { return session_; }
    // GETs neither read from nor are stored in the URL cache (for replies that carry credentials
    // or personal data); off by default.
    void setBypassesURLCache(bool bypass) { bypassesURLCache_ = bypass; }

    void getDataWithURLParametersCallback(std::string_view path, const Parameters& parameters, DataCallback callback);
    void getDataWithBaseURLParametersCallback(std::string_view url, const Parameters& parameters,
                                              DataCallback callback);
    void postDataWithURLParametersUploadDataCallback(std::string_view path, const Parameters& parameters,
                                                     const std::optional<os::Data>& uploadData, DataCallback callback);
    void downloadDataWithURLParametersCallback(std::string_view path, const Parameters& parameters,
                                               DownloadCallback callback);

private:
    void startGet(std::optional<os::URLRequest> request, const Parameters& parameters, DataCallback callback);

    const os::Ref<os::URLSession> session_;
    bool bypassesURLCache_ = false;
};
