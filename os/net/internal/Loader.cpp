/*
 * Carries one request from start to end, across as many attempts as cache checks, redirects,
 * authentication and a retry need. start() posts the first attempt to the network thread, where
 * attempt() fails, answers from a file or the cache, or starts a transfer whose handlers come back
 * to onHeaders(), onData() and onComplete(). onHeaders() may call attempt() again with a changed
 * request, so the client sees only the reply that is finally accepted. Each load ends through
 * end() once, by finish(), fail() or cancel(); the remembered challenges are shared by all loaders
 * under a mutex.
 */
#include "os/net/internal/Loader.h"

#include <filesystem>
#include <fstream>
#include <random>

#include "os/base/Singleton.h"
#include "os/net/URLError.h"
#include "os/net/internal/HTTPAuth.h"
#include "os/net/internal/Transport.h"
#include "os/runtime/Clock.h"
#include "os/runtime/WorkTracker.h"

namespace os::net {
namespace {

// Raised in start() and lowered in end(), whose ended_ guard keeps the two in balance.
std::atomic<long> gInFlight{0};

// Challenges answered before, by origin, so later requests authenticate at once.
struct AuthMemo {
    std::string origin;
    AuthChallenge challenge;
    std::string method;  // kURLAuthenticationMethod...
    // Uses of this nonce so far. It is stored as 0 and raised before use, so the first answer
    // carries 00000001.
    unsigned nonceCount = 0;
};
// Guards the list and the nonce counts in it.
std::mutex authMutex;
std::vector<AuthMemo> authMemos;

void registerAuthMemoReset() {
    // A static local is initialised once even with several threads, so the reset hook is
    // registered a single time however many loads start.
    static const bool registered = (registerSingletonReset("os.net.authMemos", [] {
                                        std::lock_guard lock(authMutex);
                                        authMemos.clear();
                                    }),
                                    true);
    (void)registered;
}

bool isRedirect(int s) { return s == 301 || s == 302 || s == 303 || s == 307 || s == 308; }

std::string cnonce() {
    // One generator per thread, so no lock is needed.
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    char buf[24];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(rng()));
    return buf;
}

// Used both when a challenge arrives and when a later request repeats the answer, so both look up
// the credential under the same space.
URLProtectionSpace spaceFor(const URL& url, const std::string& realm, const std::string& method) {
    URLProtectionSpace s;
    s.host = url.host();
    s.port = url.port();
    s.protocol = url.scheme();
    s.realm = realm;
    s.authenticationMethod = method;
    return s;
}

std::string mimeForExtension(const std::string& ext) {
    std::string e = ext;
    for (char& c : e)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (e == "html" || e == "htm") return "text/html";
    if (e == "json") return "application/json";
    if (e == "txt") return "text/plain";
    if (e == "png") return "image/png";
    if (e == "jpg" || e == "jpeg") return "image/jpeg";
    if (e == "plist" || e == "xml") return "application/xml";
    if (e == "css") return "text/css";
    if (e == "js") return "application/javascript";
    return "application/octet-stream";
}

}  // namespace

long Loader::inFlight() { return gInFlight.load(); }

Loader::Loader(const URLRequest& request, Ref<URLSessionConfiguration> configuration, std::shared_ptr<LoadClient> client)
    : original_(request), current_(request), config_(std::move(configuration)), client_(std::move(client)) {}

Loader::~Loader() = default;

std::shared_ptr<Loader> Loader::start(const URLRequest& request, Ref<URLSessionConfiguration> configuration,
                                      std::shared_ptr<LoadClient> client) {
    if (!configuration) configuration = URLSessionConfiguration::defaultSessionConfiguration();
    registerAuthMemoReset();
    auto loader = std::make_shared<Loader>(request, std::move(configuration), std::move(client));
    // Counted before the post, so a load waiting for the network thread is already in flight.
    ++gInFlight;
    WorkTracker::begin();
    // The lambda holds a reference, keeping the loader alive until the first attempt runs even if
    // the caller drops its own.
    Transport::shared().post([loader] {
        if (loader->cancelled_) return;
        loader->attempt(loader->original_);
    });
    return loader;
}

void Loader::end() {
    // Cancelling can coincide with a normal end; the exchange lets just one of them lower the
    // counters.
    if (ended_.exchange(true)) return;
    --gInFlight;
    WorkTracker::end();
}

void Loader::cancel() {
    // The flag is set before the transfer id is read, while attempt() stores the id before it
    // reads the flag. Whichever comes second sees the other, so a transfer that is just starting
    // is cancelled too. The client gets no call from here.
    cancelled_ = true;
    if (auto id = transferId_.load()) Transport::shared().cancel(id);
    end();
}

URLRequest Loader::currentRequest() const {
    std::lock_guard lock(requestMutex_);
    return current_;
}

void Loader::fail(long code, const std::string& detail, int transportCode) {
    if (cancelled_ || ended_) return;
    std::string url;
    {
        std::lock_guard lock(requestMutex_);
        if (current_.url()) url = current_.url()->absoluteString();
    }
    Error e = makeURLError(code, url, detail);
    if (transportCode) e.userInfo.set(kURLErrorTransportCodeKey, Value(transportCode));
    // The client is told before end(), so the load still counts as in flight while the client
    // handles the failure.
    client_->loadDidFail(e);
    end();
}

void Loader::finish() {
    if (cancelled_ || ended_) return;
    client_->loadDidFinish();
    end();
}

// Runs once per try: the first, each redirect, each authentication answer and the connection
// retry. The request is taken by value because callers pass current_ itself, which is overwritten
// below.
void Loader::attempt(URLRequest request) {
    if (cancelled_) return;
    {
        std::lock_guard lock(requestMutex_);
        current_ = request;
    }
    const Ref<URL>& url = request.url();
    if (!url) return fail(URLErrorCode::BadURL);
    if (url->isFileURL()) return loadFile(*url);
    if (url->scheme() != "http" && url->scheme() != "https") return fail(URLErrorCode::UnsupportedURL);
    if (url->host().empty()) return fail(URLErrorCode::BadURL, "no host");

    attemptGotHeaders_ = false;
    // Cache.
    validating_ = nullptr;
    storing_ = false;
    // A request's own policy wins unless it is the protocol default, which defers to the
    // configuration.
    auto policy = request.cachePolicy() == URLRequestCachePolicy::UseProtocolCachePolicy ? config_->requestCachePolicy
                                                                                          : request.cachePolicy();
    Ref<URLCache> cache = config_->effectiveURLCache();
    if (cache && request.HTTPMethod() == "GET" && policy != URLRequestCachePolicy::ReloadIgnoringLocalCacheData) {
        Ref<CachedURLResponse> hit = cache->cachedResponseForRequest(request);
        if (policy == URLRequestCachePolicy::ReturnCacheDataDontLoad && !hit)
            return fail(URLErrorCode::ResourceUnavailable, "not in the cache");
        if (hit) {
            auto reqCC = request.valueForHTTPHeaderField("Cache-Control");
            bool requestNoCache = reqCC && reqCC->find("no-cache") != std::string::npos;
            // Any other policy that gets here accepts a hit whatever its age. The protocol policy
            // wants it fresh, and a no-cache in the request rules it out.
            if (policy != URLRequestCachePolicy::UseProtocolCachePolicy || (!requestNoCache && hit->isFreshAt(Clock::now())))
                return serveCached(hit);
            // A stale entry is kept aside to be revalidated; without validators the request goes
            // out as if nothing were cached.
            if (hit->hasValidators()) validating_ = hit;
        }
    }

    TransferSpec spec;
    spec.url = url->absoluteStringWithoutFragment();  // as the application built it
    spec.method = request.HTTPMethod();
    spec.headers = request.headerFieldList();
    // Looks at the list as it grows, so a Cookie or Authorization field from the additional
    // headers also stops the automatic one below.
    auto has = [&](std::string_view name) {
        for (auto& [k, v] : spec.headers)
            if (equalsIgnoringCase(k, name)) return true;
        return false;
    };
    for (auto& [k, v] : config_->HTTPAdditionalHeaders)
        if (!has(k)) spec.headers.emplace_back(k, v.stringValue());
    if (config_->HTTPShouldSetCookies && request.HTTPShouldHandleCookies() && !has("Cookie")) {
        if (auto store = config_->effectiveCookieStorage()) {
            std::string cookies = HTTPCookie::cookieHeaderValue(store->cookiesForURL(*url));
            if (!cookies.empty()) spec.headers.emplace_back("Cookie", cookies);
        }
    }
    if (!has("Authorization")) {
        if (auto creds = config_->effectiveCredentialStorage()) {
            std::lock_guard lock(authMutex);
            // The origin is worked out only when there is something to compare it with.
            std::string origin = authMemos.empty() ? std::string() : url->origin();
            for (auto& memo : authMemos) {
                if (memo.origin != origin) continue;
                // The memo holds no credential. It is looked up for each request, so a change in
                // the store takes effect at once.
                auto cred = creds->defaultCredentialForProtectionSpace(spaceFor(*url, memo.challenge.param("realm"), memo.method));
                if (!cred) continue;
                // The count is raised under the lock, so two requests cannot use the same nonce
                // with the same count.
                std::string value =
                    memo.method == kURLAuthenticationMethodHTTPBasic
                        ? basicAuthorization(cred->user(), cred->password())
                        : digestAuthorization(memo.challenge, cred->user(), cred->password(), spec.method,
                                              url->requestTarget(), ++memo.nonceCount, cnonce());
                if (!value.empty()) spec.headers.emplace_back("Authorization", value);
                break;
            }
        }
    }
    // Makes the request conditional, so the server may answer 304 in place of a full body.
    if (validating_) {
        if (auto etag = validating_->eTag()) spec.headers.emplace_back("If-None-Match", *etag);
        if (auto lm = validating_->lastModified()) spec.headers.emplace_back("If-Modified-Since", *lm);
    }
    spec.body = request.HTTPBody();
    spec.idleTimeout = request.timeoutInterval();
    // A request set to exactly the default time-out cannot be told from one that set none, so it
    // gets the configuration's value as well.
    if (spec.idleTimeout == URLRequest::kDefaultTimeoutInterval) spec.idleTimeout = config_->timeoutIntervalForRequest;
    // Written as a negation so that NaN is caught along with zero and negative values.
    if (!(spec.idleTimeout > 0)) spec.idleTimeout = URLRequest::kDefaultTimeoutInterval;
    spec.resourceTimeout = config_->timeoutIntervalForResource;
    spec.maxResponseSize = config_->maximumResponseSize;

    // Tested with an invented 200 reply, since the real one is not known yet. One body may take a
    // twentieth of the larger capacity: 10,000,000 bytes allow 500,000. A limit of 0 turns storing
    // off.
    if (cache && URLCache::isStorable(request, HTTPURLResponse(nullptr, 200, {})))
        storeLimit_ = std::max(cache->memoryCapacity(), cache->diskCapacity()) / 20;
    else
        storeLimit_ = 0;

    // The handlers share ownership, so the loader lives as long as the transfer keeps them.
    auto self = shared_from_this();
    TransferHandlers h;
    h.onHeaders = [self](int status, HeaderList headers) { return self->onHeaders(status, std::move(headers)); };
    h.onData = [self](const char* d, std::size_t n) { return self->onData(d, n); };
    h.onComplete = [self](const TransferResult& r) { self->onComplete(r.transportCode, r.urlErrorCode, r.message); };
    transferId_ = Transport::shared().start(std::move(spec), std::move(h));
    // Catches a cancel() that came before the id was stored and so had nothing to cancel.
    if (cancelled_) Transport::shared().cancel(transferId_);
}

// Returns true only if the body of this reply is for the client. False means that the load has
// ended or that another attempt or a cached answer has replaced this reply.
bool Loader::onHeaders(int status, HeaderList headers) {
    if (cancelled_) return false;
    attemptGotHeaders_ = true;
    // Only the network thread changes current_, and this runs there: no copy, no lock.
    const URLRequest& request = current_;
    const Ref<URL>& url = request.url();
    auto response = make<HTTPURLResponse>(url, status, std::move(headers));

    // Done before redirects and challenges are handled, so the next attempt can already send a
    // cookie set by this reply.
    if (config_->HTTPShouldSetCookies && request.HTTPShouldHandleCookies())
        if (auto store = config_->effectiveCookieStorage())
            store->storeSetCookieHeaders(response->valuesForHTTPHeaderField("Set-Cookie"), *url);

    if (isRedirect(status) && config_->maximumRedirects > 0) {
        if (auto location = response->valueForHTTPHeaderField("Location")) {
            // With a limit of 16, sixteen redirects are followed and the seventeenth fails.
            if (redirects_ >= config_->maximumRedirects) {
                fail(URLErrorCode::HTTPTooManyRedirects);
                return false;
            }
            Ref<URL> next = URL::URLWithStringRelativeToURL(*location, url);
            // Refusing other schemes matters because attempt() also loads file URLs: a server must
            // not be able to redirect a request to a local file.
            if (!next || (next->scheme() != "http" && next->scheme() != "https")) {
                fail(URLErrorCode::BadServerResponse, "unusable redirect location");
                return false;
            }
            URLRequest r = request;
            r.setURL(next);
            // A POST answered with 302 is repeated as a GET without body, while a PUT answered
            // with 302 stays a PUT. 307 and 308 keep method and body.
            if (status == 303 || ((status == 301 || status == 302) && r.HTTPMethod() == "POST")) {
                if (r.HTTPMethod() != "HEAD") r.setHTTPMethod("GET");
                r.setHTTPBody(Data{});
                r.setValueForHTTPHeaderField(std::nullopt, "Content-Type");
                r.setValueForHTTPHeaderField(std::nullopt, "Content-Length");
            }
            // An Authorization field the application set was meant for the first host, so it is
            // not passed on to another host or port.
            if (!equalsIgnoringCase(next->host(), url->host()) || next->port() != url->port())
                r.setValueForHTTPHeaderField(std::nullopt, "Authorization");
            ++redirects_;
            // The new target may ask for credentials of its own, so its tries are counted from
            // zero.
            authAttempts_ = 0;
            // This overwrites current_, to which request and url refer; neither may be used after
            // the call.
            attempt(std::move(r));
            return false;
        }
    }

    // Looks at the application's own field only. A value added from a memo sits in the transfer's
    // headers, so an outdated memo still leads to a new answer here.
    if (status == 401 && authAttempts_ < 2 && !request.valueForHTTPHeaderField("Authorization")) {
        if (auto creds = config_->effectiveCredentialStorage()) {
            auto challenges = parseChallenges(response->valuesForHTTPHeaderField("WWW-Authenticate"));
            // Digest is tried first whatever order the server lists, as Basic sends the password
            // itself.
            for (const char* method : {kURLAuthenticationMethodHTTPDigest, kURLAuthenticationMethodHTTPBasic}) {
                std::string scheme = method == kURLAuthenticationMethodHTTPDigest ? "digest" : "basic";
                for (auto& c : challenges) {
                    if (c.scheme != scheme) continue;
                    auto cred = creds->defaultCredentialForProtectionSpace(spaceFor(*url, c.param("realm"), method));
                    if (!cred) continue;
                    bool stale = equalsIgnoringCase(c.param("stale"), "true");
                    // The first 401 may use any matching credential. The second is answered only
                    // when marked stale, meaning that the nonce was old and not the password
                    // wrong; a third goes to the client.
                    if (authAttempts_ > 0 && !stale) continue;  // the credential was refused
                    {
                        std::lock_guard lock(authMutex);
                        std::string origin = url->origin();
                        // The old memo goes first, leaving one per origin, and the new nonce
                        // starts its count afresh.
                        authMemos.erase(std::remove_if(authMemos.begin(), authMemos.end(),
                                                       [&](const AuthMemo& m) { return m.origin == origin; }),
                                        authMemos.end());
                        authMemos.push_back({origin, c, method, 0});
                    }
                    ++authAttempts_;
                    // The request is unchanged: attempt() finds the memo just stored and adds the
                    // Authorization field from it.
                    attempt(request);
                    return false;
                }
            }
        }
    }

    // Only for a validation started here; a 304 to the application's own conditional request is
    // delivered as it is. The client gets the stored reply, and the new time restarts its age.
    if (status == 304 && validating_) {
        Ref<CachedURLResponse> refreshed = make<CachedURLResponse>(validating_->response(), validating_->data(), Clock::now());
        if (auto cache = config_->effectiveURLCache()) cache->storeCachedResponseForRequest(refreshed, request);
        serveCached(refreshed);
        return false;
    }

    response_ = response;
    body_.clear();
    // A reply that is never fresh and has no validator could only serve the offline policies;
    // it is not worth a disk write per request.
    storing_ = storeLimit_ > 0 && URLCache::isStorable(request, *response);
    if (storing_) {
        // Only the headers are examined, so an empty body and time 0 will do.
        CachedURLResponse probe(response, {}, 0);
        storing_ = probe.hasValidators() || probe.freshnessLifetime() > 0;
    }
    client_->loadDidReceiveResponse(response);
    return !cancelled_;
}

bool Loader::onData(const char* data, std::size_t size) {
    if (cancelled_) return false;
    if (storing_) {
        // Past the limit the copy is dropped, not cut short, and the client still gets its data.
        // The swap releases the memory, which clear() would keep.
        if (body_.size() + size > storeLimit_) {
            storing_ = false;
            Data().swap(body_);
        } else {
            body_.insert(body_.end(), data, data + size);
        }
    }
    client_->loadDidReceiveData(data, size);
    return !cancelled_;
}

void Loader::onComplete(int transportCode, long urlErrorCode, const std::string& message) {
    if (transportCode != 0 || urlErrorCode != 0) {
        // A kept-alive connection the server closed meanwhile: an idempotent request that got no
        // reply at all is sent once more, on a fresh connection.
        const std::string& m = current_.HTTPMethod();  // network thread: see onHeaders
        // POST is missing because the server may have acted on it before the connection was lost,
        // and a repeat would do it twice.
        bool idempotent = m == "GET" || m == "HEAD" || m == "PUT" || m == "DELETE" || m == "OPTIONS";
        if (urlErrorCode == URLErrorCode::NetworkConnectionLost && !attemptGotHeaders_ && idempotent &&
            connectionRetries_ == 0 && !cancelled_) {
            // Counted for the whole load, so there is one such retry even across redirects.
            ++connectionRetries_;
            attempt(current_);
            return;
        }
        return fail(urlErrorCode ? urlErrorCode : URLErrorCode::Unknown, message, transportCode);
    }
    // Stored only after a complete transfer, so a broken one leaves no partial entry, and before
    // finish(), so a client that repeats the request at once can find it.
    if (storing_ && response_) {
        if (auto cache = config_->effectiveURLCache())
            cache->storeCachedResponseForRequest(make<CachedURLResponse>(response_, std::move(body_), Clock::now()),
                                                 current_);
    }
    finish();
}

void Loader::serveCached(const Ref<CachedURLResponse>& cached) {
    if (cancelled_) return;
    client_->loadDidReceiveResponse(cached->response());
    // The client may cancel from within the previous call, hence the second check. An empty body
    // brings no data call.
    if (!cached->data().empty() && !cancelled_)
        client_->loadDidReceiveData(reinterpret_cast<const char*>(cached->data().data()), cached->data().size());
    finish();
}

void Loader::loadFile(const URL& url) {
    std::string path = url.path();
    std::error_code ec;
    // The error_code form does not throw. A directory counts as a missing file, as does a file
    // that cannot be opened.
    if (!std::filesystem::is_regular_file(path, ec)) return fail(URLErrorCode::FileDoesNotExist, path);
    std::ifstream f(path, std::ios::binary);
    if (!f) return fail(URLErrorCode::FileDoesNotExist, path);
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // Checked before the client hears anything, so a file over the limit yields just the error.
    if (config_->maximumResponseSize > 0 && static_cast<long long>(bytes.size()) > config_->maximumResponseSize)
        return fail(URLErrorCode::DataLengthExceedsMaximum);
    // The response needs a counted reference and only a plain one is at hand, so the URL is built
    // again from its text.
    auto urlRef = URL::URLWithString(url.absoluteString());
    client_->loadDidReceiveResponse(make<URLResponse>(urlRef, mimeForExtension(url.pathExtension()),
                                                      static_cast<long long>(bytes.size())));
    if (!bytes.empty() && !cancelled_) client_->loadDidReceiveData(bytes.data(), bytes.size());
    finish();
}

}  // namespace os::net
