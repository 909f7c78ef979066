#pragma once
// Settings of a URL session: time-outs, limits, and the cookie, cache and credential stores it uses.

#include "os/base/Value.h"
#include "os/net/HTTPCookieStorage.h"
#include "os/net/URLCache.h"
#include "os/net/URLCredentialStorage.h"
#include "os/net/URLRequest.h"

namespace os {

class URLSessionConfiguration : public Object {
public:
    // The shared stores of the process (looked up per request, so a reset store is picked up),
    // 60 s request time-out, 6 connections per host, 64 MiB per response, 16 redirects.
    static Ref<URLSessionConfiguration> defaultSessionConfiguration();
    // Private stores in memory only.
    static Ref<URLSessionConfiguration> ephemeralSessionConfiguration();

    // Seconds without progress before a request fails with a time-out (a request's own
    // time-out, when not the default, wins).
    double timeoutIntervalForRequest = URLRequest::kDefaultTimeoutInterval;
    // Seconds for a whole transfer; 0: no limit.
    double timeoutIntervalForResource = 7 * 24 * 3600.0;
    long HTTPMaximumConnectionsPerHost = 6;
    // A body over this many bytes fails with -1103 (0: no limit).
    long long maximumResponseSize = 64LL * 1024 * 1024;
    // Redirects followed per request; over it the request fails with -1007. 0: none followed
    // (the 3xx reply itself is delivered).
    int maximumRedirects = 16;
    URLRequestCachePolicy requestCachePolicy = URLRequestCachePolicy::UseProtocolCachePolicy;
    bool HTTPShouldSetCookies = true;
    // Added to every request that does not set the same field.
    Dictionary HTTPAdditionalHeaders;

    // A null store means the shared one when `usesSharedStores`, else none.
    bool usesSharedStores = true;
    Ref<os::HTTPCookieStorage> cookieStorage;
    Ref<os::URLCache> urlCache;
    Ref<os::URLCredentialStorage> credentialStorage;

    Ref<URLSessionConfiguration> copy() const;
    Ref<os::HTTPCookieStorage> effectiveCookieStorage() const;
    Ref<os::URLCache> effectiveURLCache() const;
    Ref<os::URLCredentialStorage> effectiveCredentialStorage() const;
    std::string className() const override { return "URLSessionConfiguration"; }
};

}  // namespace os
