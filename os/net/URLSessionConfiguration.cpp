/*
 * Builds session configurations and decides which cookie, cache and credential store a request
 * gets. The Loader asks the effective...() methods again for each attempt, so the choice between a
 * configuration's own store and the shared one is made at the time of use.
 */
#include "os/net/URLSessionConfiguration.h"

namespace os {

Ref<URLSessionConfiguration> URLSessionConfiguration::defaultSessionConfiguration() {
    return make<URLSessionConfiguration>();
}

Ref<URLSessionConfiguration> URLSessionConfiguration::ephemeralSessionConfiguration() {
    auto c = make<URLSessionConfiguration>();
    // With this off, setting one of the stores below to null means no store at all instead of the
    // shared one.
    c->usesSharedStores = false;
    c->cookieStorage = make<os::HTTPCookieStorage>();
    c->urlCache = make<os::URLCache>(URLCache::kDefaultMemoryCapacity, 0, std::string());
    c->credentialStorage = make<os::URLCredentialStorage>();
    return c;
}

Ref<HTTPCookieStorage> URLSessionConfiguration::effectiveCookieStorage() const {
    // A store set here wins; a null result means the caller has to do without cookies.
    if (cookieStorage || !usesSharedStores) return cookieStorage;
    return HTTPCookieStorage::sharedHTTPCookieStorage();
}

Ref<URLCache> URLSessionConfiguration::effectiveURLCache() const {
    if (urlCache || !usesSharedStores) return urlCache;
    return URLCache::sharedURLCache();
}

Ref<URLCredentialStorage> URLSessionConfiguration::effectiveCredentialStorage() const {
    if (credentialStorage || !usesSharedStores) return credentialStorage;
    return URLCredentialStorage::sharedCredentialStorage();
}

Ref<URLSessionConfiguration> URLSessionConfiguration::copy() const {
    // The stores are copied as references, so both configurations use the same store objects. A
    // setting added to the class must be added here too, or copies silently get its default.
    auto c = make<URLSessionConfiguration>();
    c->timeoutIntervalForRequest = timeoutIntervalForRequest;
    c->timeoutIntervalForResource = timeoutIntervalForResource;
    c->HTTPMaximumConnectionsPerHost = HTTPMaximumConnectionsPerHost;
    c->maximumResponseSize = maximumResponseSize;
    c->maximumRedirects = maximumRedirects;
    c->requestCachePolicy = requestCachePolicy;
    c->HTTPShouldSetCookies = HTTPShouldSetCookies;
    c->HTTPAdditionalHeaders = HTTPAdditionalHeaders;
    c->usesSharedStores = usesSharedStores;
    c->cookieStorage = cookieStorage;
    c->urlCache = urlCache;
    c->credentialStorage = credentialStorage;
    return c;
}

}  // namespace os
