#include "os/net/internal/Transport.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "os/net/URLError.h"

namespace os::net {
namespace {

double monotonicNow() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

long urlErrorForCurl(CURLcode c) {
    switch (c) {
        case CURLE_OK: return 0;
        // The loader only hands over http and https, so this is a reply that is not HTTP (0.9).
        case CURLE_UNSUPPORTED_PROTOCOL: return URLErrorCode::BadServerResponse;
        case CURLE_URL_MALFORMAT: return URLErrorCode::BadURL;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return URLErrorCode::CannotFindHost;
        case CURLE_COULDNT_CONNECT: return URLErrorCode::CannotConnectToHost;
        case CURLE_OPERATION_TIMEDOUT: return URLErrorCode::TimedOut;
        case CURLE_PARTIAL_FILE:
        case CURLE_GOT_NOTHING:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM: return URLErrorCode::NetworkConnectionLost;
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_BAD_CONTENT_ENCODING: return URLErrorCode::BadServerResponse;
        case CURLE_FILESIZE_EXCEEDED: return URLErrorCode::DataLengthExceedsMaximum;
        case CURLE_PEER_FAILED_VERIFICATION: return URLErrorCode::ServerCertificateUntrusted;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE: return URLErrorCode::SecureConnectionFailed;
        case CURLE_TOO_MANY_REDIRECTS: return URLErrorCode::HTTPTooManyRedirects;
        default: return URLErrorCode::Unknown;
    }
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    return s;
}

}  // namespace

struct Transfer {
    std::uint64_t id = 0;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    TransferSpec spec;
    TransferHandlers handlers;
    std::shared_ptr<std::atomic<bool>> cancelled;
    int status = 0;
    HeaderList headers;
    bool headersDone = false;
    bool stopped = false;      // a handler ended it: no completion
    long overrideError = 0;    // a URL-domain error decided here (size limit, time-out)
    long long received = 0;
    curl_off_t uploaded = 0;
    double started = 0;
    double lastActivity = 0;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);  // still held: not given back to the pool
        if (headerList) curl_slist_free_all(headerList);
    }
    bool isCancelled() const { return cancelled->load(); }
};

struct Transport::Impl {
    std::atomic<CURLM*> multi{nullptr};  // made by the network thread before it first looks at the queues
    std::thread thread;
    std::thread::id threadId;
    std::mutex mutex;
    std::vector<std::unique_ptr<Transfer>> toAdd;
    std::vector<std::uint64_t> toCancel;
    std::vector<std::function<void()>> posts;
    std::unordered_map<std::uint64_t, std::shared_ptr<std::atomic<bool>>> flags;
    std::atomic<std::uint64_t> nextId{1};
    std::atomic<long> maxPerHost{6};
    long appliedMaxPerHost = 0;
    std::unordered_map<std::uint64_t, std::unique_ptr<Transfer>> active;

    // The library's global set-up (TLS included: configuration files, providers) is done by the
    // network thread, so the first request does not hold up its caller.
    Impl() {
        thread = std::thread([this] {
            curl_global_init(CURL_GLOBAL_ALL);
            CURLM* m = curl_multi_init();
            curl_multi_setopt(m, CURLMOPT_MAXCONNECTS, 32L);
            multi.store(m, std::memory_order_release);
            run();
        });
        threadId = thread.get_id();
    }

    // With no transfer running the thread sleeps until woken; the limit bounds the cost of a
    // wake-up lost to anything the handshake below does not cover (one look a second when idle).
    static constexpr long kIdleWaitMs = 1'000;
    // Easy handles kept for reuse (their connections live in the multi handle).
    static constexpr std::size_t kPooledHandles = 16;

    // Wake-up handshake: the thread announces `sleeping` and then looks at `hasQueued` once more
    // before it blocks; a caller sets `hasQueued` and then looks at `sleeping`. Both sides use
    // sequentially consistent order, so at least one of them sees the other's store: either the
    // thread does not block, or the caller wakes it (a wake-up before the poll starts is kept by
    // the wakeup socket). While the thread is awake no wake-up is written.
    std::atomic<bool> hasQueued{false};  // set with every push, cleared when the queues are taken
    std::atomic<bool> sleeping{false};
    bool queued() const { return hasQueued.load(std::memory_order_seq_cst); }

    // Called after queueing (`hasQueued` already set). Before the multi handle is made the thread
    // never sleeps, so there is nothing to wake.
    void wakeIfSleeping() {
        if (!sleeping.load(std::memory_order_seq_cst)) return;
        if (CURLM* m = multi.load(std::memory_order_acquire)) curl_multi_wakeup(m);
    }

    // Blocks in the poll for at most `ms`, unless something was queued meanwhile.
    void sleep(long ms) {
        sleeping.store(true, std::memory_order_seq_cst);
        if (!queued()) curl_multi_poll(multi, nullptr, 0, static_cast<int>(ms), nullptr);
        sleeping.store(false, std::memory_order_seq_cst);
    }

    // Handles kept for reuse hold the options every transfer shares, and nothing else: only a
    // handle that did a plain GET (no body, no method, no progress callback) goes back to the pool.
    std::vector<CURL*> pool;

    CURL* takeHandle() {
        if (!pool.empty()) {
            CURL* e = pool.back();
            pool.pop_back();
            return e;
        }
        CURL* e = curl_easy_init();
        if (!e) return nullptr;
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Impl::onHeaderLine);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::onBody);
        curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Impl::onProgress);
        return e;
    }

    static bool isPlainGet(const TransferSpec& s) { return s.method == "GET" && s.body.empty(); }

    void giveBack(Transfer& t) {
        if (!t.easy) return;
        if (isPlainGet(t.spec) && pool.size() < kPooledHandles) {
            pool.push_back(t.easy);
        } else {
            curl_easy_cleanup(t.easy);
        }
        t.easy = nullptr;
    }

    static std::size_t onHeaderLine(char* data, std::size_t size, std::size_t n, void* user) {
        auto* t = static_cast<Transfer*>(user);
        std::size_t len = size * n;
        if (t->isCancelled()) return 0;
        t->lastActivity = monotonicNow();
        std::string_view line(data, len);
        if (line.rfind("HTTP/", 0) == 0) {
            t->headers.clear();
            t->headersDone = false;
            std::size_t sp = line.find(' ');
            int status = 0;
            if (sp != std::string_view::npos) {
                std::string_view code = line.substr(sp + 1, 3);
                std::from_chars(code.data(), code.data() + code.size(), status);
            }
            t->status = status;
            return len;
        }
        if (line == "\r\n" || line == "\n") {
            if (t->status >= 200 || t->status == 0) {
                t->headersDone = true;
                if (t->spec.maxResponseSize > 0) {
                    for (auto& [k, v] : t->headers) {
                        if (k.size() == 14 && curl_strequal(k.c_str(), "Content-Length")) {
                            char* end = nullptr;
                            long long cl = std::strtoll(v.c_str(), &end, 10);
                            if (end != v.c_str() && cl > t->spec.maxResponseSize) {
                                t->overrideError = URLErrorCode::DataLengthExceedsMaximum;
                                return 0;
                            }
                        }
                    }
                }
                // The block is handed over; any lines after it (trailers) start a new one.
                if (t->handlers.onHeaders && !t->handlers.onHeaders(t->status, std::move(t->headers))) {
                    t->stopped = true;
                    return 0;
                }
                t->headers.clear();
            }
            return len;
        }
        if ((line[0] == ' ' || line[0] == '\t') && !t->headers.empty()) {
            t->headers.back().second.append(" ").append(trimmed(line));
            return len;
        }
        std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) return len;  // a malformed line is skipped
        if (t->headers.empty()) t->headers.reserve(16);  // one allocation for a usual block
        t->headers.emplace_back(trimmed(line.substr(0, colon)), trimmed(line.substr(colon + 1)));
        return len;
    }

    static std::size_t onBody(char* data, std::size_t size, std::size_t n, void* user) {
        auto* t = static_cast<Transfer*>(user);
        std::size_t len = size * n;
        if (t->isCancelled()) return 0;
        t->lastActivity = monotonicNow();
        t->received += static_cast<long long>(len);
        if (t->spec.maxResponseSize > 0 && t->received > t->spec.maxResponseSize) {
            t->overrideError = URLErrorCode::DataLengthExceedsMaximum;
            return 0;
        }
        if (t->handlers.onData && !t->handlers.onData(data, len)) {
            t->stopped = true;
            return 0;
        }
        return len;
    }

    static int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t ulnow) {
        auto* t = static_cast<Transfer*>(user);
        if (t->isCancelled()) return 1;
        if (ulnow != t->uploaded) {
            t->uploaded = ulnow;
            t->lastActivity = monotonicNow();
        }
        return 0;
    }

    void add(std::unique_ptr<Transfer> t) {
        if (t->isCancelled()) {
            std::lock_guard lock(mutex);
            flags.erase(t->id);
            return;
        }
        CURL* e = takeHandle();
        if (!e) {
            complete(*t, CURLE_OUT_OF_MEMORY);
            return;
        }
        t->easy = e;
        auto& s = t->spec;
        // Every option a transfer may change is set here each time (see takeHandle for the rest).
        curl_easy_setopt(e, CURLOPT_URL, s.url.c_str());
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
        long connectMs = static_cast<long>(std::max(1.0, s.idleTimeout * 1000.0));
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, connectMs);

        bool hasEncoding = false;
        std::string line;
        for (auto& [k, v] : s.headers) {
            if (k.size() == 15 && curl_strequal(k.c_str(), "Accept-Encoding")) hasEncoding = true;
            line.assign(k);
            if (v.empty()) {
                line += ';';
            } else {
                line += ": ";
                line += v;
            }
            t->headerList = curl_slist_append(t->headerList, line.c_str());
        }
        const bool sendsBody = s.method != "GET" && s.method != "HEAD";
        if (sendsBody) t->headerList = curl_slist_append(t->headerList, "Expect:");
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headerList);
        // Compressed replies are decoded; brotli is not offered (costly for a loopback server).
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, hasEncoding ? nullptr : "gzip, deflate");

        if (!isPlainGet(s)) {
            // Such a handle is not pooled afterwards, so none of this outlives the transfer.
            if (!s.body.empty()) {
                // Upload progress counts as activity for the idle time-out.
                curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
                curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
            }
            if (s.method == "HEAD") {
                curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
            } else if (s.method == "POST") {
                curl_easy_setopt(e, CURLOPT_POST, 1L);
            } else if (s.method != "GET") {
                curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, s.method.c_str());
            }
            if (sendsBody) {
                curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(s.body.size()));
                curl_easy_setopt(e, CURLOPT_POSTFIELDS,
                                 s.body.empty() ? "" : reinterpret_cast<const char*>(s.body.data()));
            }
        }
        t->started = t->lastActivity = monotonicNow();
        if (curl_multi_add_handle(multi, e) != CURLM_OK) {
            complete(*t, CURLE_FAILED_INIT);
            return;
        }
        active.emplace(t->id, std::move(t));
    }

    void complete(Transfer& t, CURLcode code) {
        {
            std::lock_guard lock(mutex);
            flags.erase(t.id);
        }
        if (t.stopped || t.isCancelled() || !t.handlers.onComplete) return;
        TransferResult r;
        if (t.overrideError) {
            r.transportCode = code == CURLE_OK ? -1 : static_cast<int>(code);
            r.urlErrorCode = t.overrideError;
            r.message = t.overrideError == URLErrorCode::TimedOut ? "timed out" : "response too large";
        } else {
            r.transportCode = static_cast<int>(code);
            r.urlErrorCode = urlErrorForCurl(code);
            r.message = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(code);
        }
        t.handlers.onComplete(r);
    }

    void finish(std::uint64_t id, CURLcode code) {
        auto it = active.find(id);
        if (it == active.end()) return;
        std::unique_ptr<Transfer> t = std::move(it->second);
        active.erase(it);
        curl_multi_remove_handle(multi, t->easy);
        giveBack(*t);
        complete(*t, code);
    }

    // Time-outs by the real clock; returns seconds until the nearest deadline.
    double checkDeadlines() {
        double now = monotonicNow();
        double nearest = 1.0;
        std::vector<std::uint64_t> expired;
        for (auto& [id, t] : active) {
            double idleLeft = t->lastActivity + t->spec.idleTimeout - now;
            double left = idleLeft;
            if (t->spec.resourceTimeout > 0) left = std::min(left, t->started + t->spec.resourceTimeout - now);
            if (left <= 0) expired.push_back(id);
            else nearest = std::min(nearest, left);
        }
        for (auto id : expired) {
            active[id]->overrideError = URLErrorCode::TimedOut;
            finish(id, CURLE_OPERATION_TIMEDOUT);
        }
        return nearest;
    }

    void run() {
        while (true) turn(nullptr);
    }

    // One look at the queues and the transfers, then a wait for more unless `until` holds. Turns
    // may nest: a block run by one (a completion) can run others until its own reply is in.
    void turn(const std::function<bool()>* until) {
        {
            std::vector<std::unique_ptr<Transfer>> adds;
            std::vector<std::uint64_t> cancels;
            std::vector<std::function<void()>> blocks;
            {
                std::lock_guard lock(mutex);
                adds.swap(toAdd);
                cancels.swap(toCancel);
                blocks.swap(posts);
                hasQueued.store(false, std::memory_order_seq_cst);
            }
            long perHost = maxPerHost.load();
            if (perHost != appliedMaxPerHost) {
                curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, perHost);
                appliedMaxPerHost = perHost;
            }
            for (auto id : cancels) {
                auto it = active.find(id);
                if (it == active.end()) continue;  // not added yet: add() drops it
                std::unique_ptr<Transfer> t = std::move(it->second);
                active.erase(it);
                curl_multi_remove_handle(multi, t->easy);
                giveBack(*t);
                std::lock_guard lock(mutex);
                flags.erase(id);
            }
            // A block may post more (a completion run here resuming the next task posts its
            // load): those run this turn too, once; anything they post in turn waits for the next.
            for (int pass = 0; pass < 2 && !blocks.empty(); ++pass) {
                for (auto& b : blocks) b();
                blocks.clear();
                if (pass == 0) {
                    std::lock_guard lock(mutex);
                    blocks.swap(posts);
                }
            }
            {
                // Transfers the blocks just started join this turn.
                std::lock_guard lock(mutex);
                for (auto& t : toAdd) adds.push_back(std::move(t));
                toAdd.clear();
                hasQueued.store(!toCancel.empty() || !posts.empty(), std::memory_order_seq_cst);
            }
            for (auto& t : adds) add(std::move(t));

            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                Transfer* t = nullptr;
                curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
                if (t) finish(t->id, msg->data.result);
            }
            double wait = checkDeadlines();
            long curlWait = -1;
            curl_multi_timeout(multi, &curlWait);
            long waitMs = active.empty() ? kIdleWaitMs : static_cast<long>(wait * 1000.0) + 1;
            if (curlWait >= 0) waitMs = std::min(waitMs, curlWait);
            if (queued() || (until && (*until)())) waitMs = 0;
            if (waitMs > 0) sleep(waitMs);
        }
    }
};

Transport& Transport::shared() {
    static Transport* t = new Transport;  // lives for the process: the network thread never stops
    return *t;
}

Transport::Transport() : impl_(new Impl) {}
Transport::~Transport() = default;

std::uint64_t Transport::start(TransferSpec spec, TransferHandlers handlers) {
    auto t = std::make_unique<Transfer>();
    t->id = impl_->nextId++;
    t->spec = std::move(spec);
    t->handlers = std::move(handlers);
    t->cancelled = std::make_shared<std::atomic<bool>>(false);
    std::uint64_t id = t->id;
    {
        std::lock_guard lock(impl_->mutex);
        impl_->flags.emplace(id, t->cancelled);
        impl_->toAdd.push_back(std::move(t));
        impl_->hasQueued.store(true, std::memory_order_seq_cst);
    }
    impl_->wakeIfSleeping();
    return id;
}

void Transport::cancel(std::uint64_t id) {
    {
        std::lock_guard lock(impl_->mutex);
        auto it = impl_->flags.find(id);
        if (it == impl_->flags.end()) return;
        it->second->store(true);
        impl_->toCancel.push_back(id);
        impl_->hasQueued.store(true, std::memory_order_seq_cst);
    }
    impl_->wakeIfSleeping();
}

void Transport::post(std::function<void()> block) {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->posts.push_back(std::move(block));
        impl_->hasQueued.store(true, std::memory_order_seq_cst);
    }
    impl_->wakeIfSleeping();
}

bool Transport::isNetworkThread() const { return std::this_thread::get_id() == impl_->threadId; }

bool Transport::runUntil(const std::function<bool()>& done) {
    if (!isNetworkThread()) return false;
    while (!done()) impl_->turn(&done);
    return true;
}

void Transport::setMaxConnectionsPerHost(long n) {
    impl_->maxPerHost = std::max(1L, n);
    {
        std::lock_guard lock(impl_->mutex);  // the thread applies it on its next turn
        impl_->hasQueued.store(true, std::memory_order_seq_cst);
    }
    impl_->wakeIfSleeping();
}

}  // namespace os::net
