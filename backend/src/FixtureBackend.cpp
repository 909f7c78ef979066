/*
 * Runs an HTTP server on its own thread that logs each ordinary request and answers it from the
 * routes, with replies that can be scripted, delayed, held back or cut off. A request passes
 * through handle() in a fixed order: control paths, the log, the offline switch, the digest check,
 * the script, the hold, and then the route or scripted body. The public methods and the HTTP
 * control paths change the same state, which lives in Impl. One mutex guards the log, scripts,
 * holds and flags, and one condition variable announces their changes to waiting threads.
 */
#include "backend/src/FixtureBackend.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <signal.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include <httplib.h>

#include "backend/src/DataStore.h"
#include "backend/src/DigestGuard.h"
#include "backend/src/Query.h"
#include "backend/src/Router.h"
#include "backend/src/ServerState.h"
#include "backend/src/routes/Routes.h"

namespace backend {

bool pathMatches(const std::string& pattern, const std::string& path) {
    if (!pattern.empty() && pattern.back() == '*') {
        return path.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
    }
    return pattern == path;
}

namespace {

// Shuts down the accepted connection with these ports (the handler has no other way to it).
void shutdownConnection(int localPort, int remotePort, bool reset) {
    // Walks the process's open descriptors to find the socket. This needs Linux's /proc; without
    // it the function returns and the connection stays open.
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return;
    while (dirent* entry = readdir(dir)) {
        int fd = std::atoi(entry->d_name);
        // The entries "." and ".." turn into 0 and are skipped along with the standard streams.
        // The descriptor used for this listing is left out too.
        if (fd <= 2 || fd == dirfd(dir)) continue;
        sockaddr_storage local{}, peer{};
        socklen_t localLen = sizeof local, peerLen = sizeof peer;
        // Files and pipes fail this call, and a listening socket fails the next one, so only
        // connected sockets are compared.
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLen) != 0) continue;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLen) != 0) continue;
        auto portOf = [](const sockaddr_storage& a) {
            if (a.ss_family == AF_INET) return int(ntohs(reinterpret_cast<const sockaddr_in&>(a).sin_port));
            if (a.ss_family == AF_INET6) return int(ntohs(reinterpret_cast<const sockaddr_in6&>(a).sin6_port));
            return -1;
        };
        // The order of the ports matters: a client in the same process has a socket with the two
        // swapped, and that one must not match.
        if (portOf(local) == localPort && portOf(peer) == remotePort) {
            if (reset) {
                linger hard{1, 0};  // the close that follows sends a reset
                setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
            }
            // Shuts down without closing, because the descriptor belongs to the server library.
            // Closing it here would free its number for reuse while the library still holds it.
            shutdown(fd, SHUT_RDWR);
        }
    }
    closedir(dir);
}

Json recordToJson(const RecordedRequest& r) {
    // Parameters and headers become arrays of [name, value] pairs, so repeated names and their
    // order survive, which an object would lose.
    Json params = Json::array(), headers = Json::array();
    for (const auto& [k, v] : r.params) params.push_back({k, v});
    for (const auto& [k, v] : r.headers) headers.push_back({k, v});
    return {{"sequence", r.sequence}, {"method", r.method}, {"path", r.path}, {"target", r.target},
            {"query", r.query}, {"params", params}, {"headers", headers}, {"body", r.body}};
}

// Fields tested with contains() are ignored when they have the wrong type, while value() throws
// for a field that is present with a type it cannot convert. Absent fields take the default given
// here or the one in ScriptedReply.
ScriptedReply replyFromJson(const Json& j) {
    ScriptedReply r;
    if (j.contains("status") && j["status"].is_number_integer()) r.status = j["status"].get<int>();
    r.delay = std::chrono::milliseconds(j.value("delayMs", 0));
    if (j.contains("body") && j["body"].is_string()) r.body = j["body"].get<std::string>();
    r.truncated = j.value("truncated", false);
    r.malformed = j.value("malformed", false);
    if (j.contains("contentType") && j["contentType"].is_string()) r.contentType = j["contentType"].get<std::string>();
    r.closeConnection = j.value("closeConnection", false);
    // Caps the padding at 256 << 20, that is 268435456 bytes, to bound the memory one script can
    // take.
    r.padTo = std::min<std::size_t>(j.value("padTo", std::size_t{0}), std::size_t{256} << 20);
    r.dripInterval = std::chrono::milliseconds(j.value("dripIntervalMs", 0));
    // At least one byte per step, or a dripped reply would make no progress.
    r.dripBytes = std::max<std::size_t>(1, j.value("dripBytes", std::size_t{256}));
    if (j.contains("headers") && j["headers"].is_object()) {
        for (const auto& [k, v] : j["headers"].items()) {
            if (v.is_string()) r.headers[k] = v.get<std::string>();
        }
    }
    if (j.contains("times") && j["times"].is_number_integer()) r.times = j["times"].get<int>();
    return r;
}

// Puts a date for every "${TODAY}", "${TODAY+N}" and "${TODAY-N}" in `body`: the UTC day of `now`
// moved by N days, as YYYY-MM-DD ("January 5, 2016" for the same token ending ":long}"). A token
// of another form stays as it is.
void putDays(std::string& body, double now) {
    static const std::string kToken = "${TODAY";
    for (std::size_t at = body.find(kToken); at != std::string::npos; at = body.find(kToken, at + 1)) {
        // For "${TODAY+1}" i starts at the plus sign and ends at the closing brace. With now = 0
        // the whole token becomes 1970-01-02.
        std::size_t i = at + kToken.size();
        long days = 0;
        if (i < body.size() && (body[i] == '+' || body[i] == '-')) {
            bool minus = body[i++] == '-';
            // Up to six digits are read. A seventh is then found where the brace should be and the
            // token stays as it is, which also keeps the sum below from overflowing.
            std::size_t digits = i;
            while (i < body.size() && i - digits < 6 && body[i] >= '0' && body[i] <= '9') days = days * 10 + (body[i++] - '0');
            if (i == digits) continue;
            if (minus) days = -days;
        }
        static const std::string kLong = ":long}";
        bool longForm = body.compare(i, kLong.size(), kLong) == 0;
        // Moves i to the closing brace, where the short form already has it, so that one replace
        // below removes either token completely.
        if (longForm) i += kLong.size() - 1;
        else if (i >= body.size() || body[i] != '}') continue;
        // floor() keeps times before 1970 on the right day: -0.5 becomes -1, which is 31 December
        // 1969, where plain truncation would give 1 January 1970.
        std::time_t t = static_cast<std::time_t>(std::floor(now)) + static_cast<std::time_t>(days) * 86400;
        std::tm tm{};
        // The reentrant form is needed because several worker threads can be answering at once.
        gmtime_r(&t, &tm);
        char date[32];
        static const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                              "July",    "August",   "September", "October", "November", "December"};
        if (longForm)
            std::snprintf(date, sizeof date, "%s %d, %04d", kMonths[tm.tm_mon], tm.tm_mday, tm.tm_year + 1900);
        else
            std::snprintf(date, sizeof date, "%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
        body.replace(at, i + 1 - at, date);
    }
}

double systemSeconds() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

// Holds what the server's worker threads and the callers of the public methods share. The data and
// the routes are set up before the listening thread starts; the members from log to offline change
// while requests run and are used under the mutex.
class FixtureBackend::Impl {
public:
    explicit Impl(Options o) : options(std::move(o)) {}

    Options options;
    std::shared_ptr<const DataStore> data;
    ServerState state;
    DigestGuard digest;
    Router router;
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;

    mutable std::mutex mutex;
    // One signal serves new requests, holds, held counts, going offline and stopping. Each waiter
    // therefore tests its own condition, and changes are announced with notify_all.
    std::condition_variable changed;
    std::vector<RecordedRequest> log;
    std::uint64_t sequence = 0;
    struct Script {
        std::string method, path;
        ScriptedReply reply;
    };
    // In order of arrival; takeScript() searches from the back.
    std::vector<Script> scripts;
    std::set<std::string> holds;
    // How many requests wait now, counted by the hold pattern that caught them and not by their
    // own path.
    std::map<std::string, std::size_t> held;
    bool stopping = false;
    bool running = false;
    bool offline = false;  // every request but a control one is closed without a reply
    std::function<double()> clock;       // empty: the system clock
    // Atomic because a control request can set it while other workers read the time without the
    // mutex.
    std::atomic<double> clockShift{0.0};  // added to it

    double now() const { return (clock ? clock() : systemSeconds()) + clockShift.load(); }

    std::string baseUrl() const { return "http://" + options.host + ":" + std::to_string(port); }

    // Waits up to `d`; returns false when the server is stopping.
    bool pause(std::chrono::milliseconds d) {
        std::unique_lock<std::mutex> lock(mutex);
        // Going offline also ends the wait and gives false, so a delayed reply does not outlive
        // the connection it was meant for.
        changed.wait_for(lock, d, [&] { return stopping || offline; });
        return !stopping && !offline;
    }

    std::optional<ScriptedReply> takeScript(const RecordedRequest& rec) {
        std::lock_guard<std::mutex> lock(mutex);
        // The newest matching script wins, so a later script can override a broader or older one
        // until its uses run out.
        for (auto it = scripts.rbegin(); it != scripts.rend(); ++it) {
            if ((it->method != "*" && it->method != rec.method) || !pathMatches(it->path, rec.path)) continue;
            ScriptedReply reply = it->reply;
            // A script with times = 2 drops to 1 on its first use and is removed on its second;
            // one without a count stays. erase() needs a forward iterator, and next(it).base() is
            // the one for the element that it refers to. The loop must end here since the
            // iterators are no longer valid.
            if (it->reply.times && --*it->reply.times <= 0) scripts.erase(std::next(it).base());
            return reply;
        }
        return std::nullopt;
    }

    void waitWhileHeld(const std::string& path) {
        std::unique_lock<std::mutex> lock(mutex);
        std::string pattern;
        for (const std::string& h : holds) {
            // When several holds match, the last in sorted order is used: "/a/b*" comes after
            // "/a*". Releasing that one lets the request go on even if the other still stands.
            if (pathMatches(h, path)) pattern = h;
        }
        if (pattern.empty()) return;
        // Counted before the notification, so a thread in waitForHeld() sees the new number when
        // it wakes.
        ++held[pattern];
        changed.notify_all();
        // The wait gives up the mutex, which lets other requests and the release itself go ahead.
        changed.wait(lock, [&] { return stopping || offline || !holds.count(pattern); });
        --held[pattern];
    }

    void handle(const httplib::Request& req, httplib::Response& res) {
        RecordedRequest rec;
        rec.receivedAt = std::chrono::steady_clock::now();
        rec.method = req.method;
        rec.target = req.target;
        auto q = req.target.find('?');
        // Scripts, holds and routes see the decoded path, while target stays as sent because the
        // digest check compares it with the uri field. Without a question mark the position is
        // npos and substr takes the whole target.
        rec.path = Query::decode(req.target.substr(0, q));
        rec.query = q == std::string::npos ? "" : req.target.substr(q + 1);
        rec.params = Query::parse(rec.query);
        for (const auto& [k, v] : req.headers) {
            // The server library adds these entries itself; the client did not send them.
            if (k == "REMOTE_ADDR" || k == "REMOTE_PORT" || k == "LOCAL_ADDR" || k == "LOCAL_PORT") continue;
            rec.headers.emplace_back(k, v);
        }
        rec.body = req.body;

        std::string base = baseUrl();
        // Links in the reply should lead back to the address the client used, which can differ
        // from the one the server is bound to.
        if (auto host = rec.header("Host"); host && !host->empty()) base = "http://" + *host;

        // Control requests are answered before the log and the offline switch, so they work while
        // offline and do not appear among the recorded requests.
        if (options.controlOverHttp && rec.path.rfind("/__control/", 0) == 0) {
            control(rec, res);
            return;
        }
        bool down;
        {
            // The number, the log entry and the offline flag are taken under one lock, so the log
            // stays in sequence order.
            std::lock_guard<std::mutex> lock(mutex);
            rec.sequence = ++sequence;
            log.push_back(rec);
            down = offline;
        }
        // Wakes waitForRequest() as soon as the request is logged, before there is a reply.
        changed.notify_all();
        // Whichever way the handler returns, the logged request takes the time its reply was made.
        struct Answered {
            Impl& impl;
            std::uint64_t sequence;
            ~Answered() {
                // For a truncated or dripped reply this is the moment it was set up, since the
                // library sends the body after the handler returns.
                auto at = std::chrono::steady_clock::now();
                std::lock_guard<std::mutex> lock(impl.mutex);
                // Searches from the newest entry, as the request was logged a moment ago. If the
                // log was cleared in between, nothing is found and nothing changes.
                for (auto it = impl.log.rbegin(); it != impl.log.rend(); ++it)
                    if (it->sequence == sequence) {
                        it->answeredAt = at;
                        break;
                    }
            }
        } answered{*this, rec.sequence};
        if (down) {
            shutdownConnection(req.local_port, req.remote_port, true);
            // The connection is already shut, so the client does not get this status; it only
            // gives the library a finished response.
            res.status = 500;
            return;
        }

        // Checked before a script is taken, so a challenged request does not use up one of a
        // script's times.
        if (auto challenge = digest.check(rec)) {
            res.status = 401;
            res.set_header("WWW-Authenticate", *challenge);
            res.set_header("Cache-Control", "no-store");
            res.set_content(R"({"error":"authentication required"})", "application/json");
            return;
        }
        // Taken before the hold, so the script is settled on arrival and changes made while the
        // request waits do not affect it.
        std::optional<ScriptedReply> script = takeScript(rec);
        waitWhileHeld(rec.path);
        if (script && script->delay.count() > 0) pause(script->delay);
        bool stop;
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Read again because either flag may have changed during the hold or the delay.
            stop = stopping || offline;
        }
        if (stop || (script && script->closeConnection)) {
            shutdownConnection(req.local_port, req.remote_port, true);
            res.status = 500;
            return;
        }

        Answer answer;
        // A write scripted to fail changes nothing: the route does not run.
        bool refusedWrite = script && script->status && (*script->status < 200 || *script->status > 299) &&
                            rec.method != "GET" && rec.method != "HEAD";
        // A scripted body replaces the route completely, for reads and successful writes too. A
        // script without a body lets the route run and changes its result below, so a GET scripted
        // with status 503 still carries the route's body.
        if (script && script->body) {
            answer.body = *script->body;
        } else if (refusedWrite) {
            answer = Answer::error(*script->status, "scripted failure");
        } else {
            try {
                if (auto routed = router.dispatch(rec, base)) answer = std::move(*routed);
                else answer = Answer::error(404, "no such resource: " + rec.path);
            } catch (const std::exception& e) {
                // A request the routes did not expect (a key of the wrong JSON type, say).
                answer = Answer::error(400, std::string("cannot answer this request: ") + e.what());
            }
        }
        // Each search resumes after the inserted text, so a Host header that itself contains the
        // token cannot keep the loop going. The 7 below is the token's length.
        for (std::size_t at = answer.body.find("${BASE}"); at != std::string::npos;
             at = answer.body.find("${BASE}", at + base.size())) {
            answer.body.replace(at, 7, base);
        }
        putDays(answer.body, now());

        res.status = answer.status;
        // Later entries replace earlier ones of the same spelling: the default first, then the
        // route's headers, then the script's.
        std::map<std::string, std::string> headers = {{"Cache-Control", "no-store"}};
        for (const auto& [k, v] : answer.headers) headers[k] = v;
        std::string contentType = answer.contentType;
        if (script) {
            if (script->status) res.status = *script->status;
            if (script->contentType) contentType = *script->contentType;
            for (const auto& [k, v] : script->headers) {
                // The content type is handed over together with the body, so a scripted one is
                // kept out of the map to avoid sending it twice.
                if (strcasecmp(k.c_str(), "Content-Type") == 0) contentType = v;
                else headers[k] = v;
            }
            if (script->malformed) {
                // Keeps the first half and adds text that breaks JSON: of the seven characters
                // {"a":1} the first three remain.
                answer.body = answer.body.substr(0, answer.body.size() / 2) + "\x01<<not json]]";
            }
            // Trailing spaces leave JSON valid. A 10-byte body with padTo 64 gains 54 of them, and
            // a longer body is not shortened.
            if (answer.body.size() < script->padTo) answer.body.append(script->padTo - answer.body.size(), ' ');
        }
        for (const auto& [k, v] : headers) res.set_header(k.c_str(), v);

        // Shared because the content providers below run after this function has returned. They
        // also copy the ports, for the same reason.
        auto body = std::make_shared<std::string>(std::move(answer.body));
        if (script && script->truncated) {
            int local = req.local_port, remote = req.remote_port;
            // Announces the full length but sends half: a 100-byte body ends after 50. The client
            // sees a connection that closed too early.
            res.set_content_provider(body->size(), contentType,
                                     [body, local, remote](std::size_t, std::size_t, httplib::DataSink& sink) {
                                         sink.write(body->data(), body->size() / 2);
                                         // No reset here, so that the bytes already written can
                                         // still reach the client before the end of the stream.
                                         shutdownConnection(local, remote, false);
                                         return false;
                                     });
        } else if (script && script->dripInterval.count() > 0) {
            std::size_t chunk = std::max<std::size_t>(1, script->dripBytes);
            auto interval = script->dripInterval;
            res.set_content_provider(body->size(), contentType,
                                     [this, body, chunk, interval](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         // The first piece goes out at once and each later one
                                         // after a pause. A 600-byte body in pieces of 256 is sent
                                         // as 256, 256 and 88 with two pauses. Stopping or going
                                         // offline ends the transfer.
                                         if (offset > 0 && !pause(interval)) return false;
                                         std::size_t n = std::min(chunk, body->size() - offset);
                                         return sink.write(body->data() + offset, n);
                                     });
        } else {
            res.set_content(*body, contentType.c_str());
        }
    }

    void control(const RecordedRequest& rec, httplib::Response& res) {
        auto reply = [&](const Json& j, int status = 200) {
            res.status = status;
            res.set_header("Cache-Control", "no-store");
            // Recorded bodies can hold bytes that are not UTF-8. These are replaced in the output,
            // where the default setting would throw.
            res.set_content(j.dump(-1, ' ', false, Json::error_handler_t::replace), "application/json");
        };
        const std::string what = rec.path.substr(std::string("/__control/").size());
        const std::string path = rec.param("path").value_or("");
        if (what == "health") return reply({{"ok", true}, {"port", port}});
        if (what == "requests" && rec.method == "GET") {
            Json out = Json::array();
            std::lock_guard<std::mutex> lock(mutex);
            for (const RecordedRequest& r : log) {
                if (path.empty() || pathMatches(path, r.path)) out.push_back(recordToJson(r));
            }
            return reply(out);
        }
        if (what == "requests" && rec.method == "DELETE") {
            std::lock_guard<std::mutex> lock(mutex);
            log.clear();
            return reply({{"ok", true}});
        }
        if (what == "scripts" && rec.method == "POST") {
            // Bad JSON gives a discarded value, which is not an object and so gets the same 400 as
            // a missing path.
            Json j = Json::parse(rec.body, nullptr, false);
            if (!j.is_object() || !j.contains("path") || !j["path"].is_string()) {
                return reply({{"error", "expected {\"path\": ..., ...}"}}, 400);
            }
            std::lock_guard<std::mutex> lock(mutex);
            // A body of {"path":"/x","status":503,"times":1} makes the next request to /x fail
            // once, with any method.
            scripts.push_back({j.value("method", "*"), j["path"].get<std::string>(), replyFromJson(j)});
            return reply({{"ok", true}});
        }
        if (what == "scripts" && rec.method == "DELETE") {
            std::lock_guard<std::mutex> lock(mutex);
            scripts.clear();
            return reply({{"ok", true}});
        }
        if ((what == "hold" || what == "release") && rec.method == "POST" && !path.empty()) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (what == "hold") holds.insert(path); else holds.erase(path);
            }
            changed.notify_all();
            return reply({{"ok", true}});
        }
        if (what == "held" && rec.method == "GET") {
            std::lock_guard<std::mutex> lock(mutex);
            // The path must be the text of the hold pattern, as the counts are kept under it.
            // Testing first avoids adding an entry for an unknown one.
            return reply({{"count", held.count(path) ? held[path] : 0}});
        }
        if (what == "ab" && rec.method == "POST" && rec.param("campaign")) {
            state.setAbRoute(*rec.param("campaign"), rec.param("url").value_or(""));
            return reply({{"ok", true}});
        }
        if (what == "digest" && rec.method == "POST") {
            digest.require({rec.param("realm").value_or(""), rec.param("user").value_or(""),
                            rec.param("password").value_or(""), path.empty() ? "*" : path});
            return reply({{"ok", true}});
        }
        if (what == "digest" && rec.method == "DELETE") {
            digest.clear();
            return reply({{"ok", true}});
        }
        if (what == "clock" && rec.method == "POST") {
            auto seconds = rec.param("now");
            char* end = nullptr;
            double value = seconds ? std::strtod(seconds->c_str(), &end) : 0;
            // The whole text must be a finite number: "12x" leaves end on the x, and "nan" and
            // "inf" fail isfinite. The empty text needs its own test because strtod leaves end on
            // its terminator. The test of seconds comes first, as end is null without it.
            if (!seconds || seconds->empty() || *end || !std::isfinite(value))
                return reply({{"error", "expected now=SECONDS since 1970"}}, 400);
            // Stores a difference, so time keeps running from the value set. If the clock reads
            // 1000 and now is 5000, the shift is 4000, and ten seconds later now() gives 5010.
            clockShift = value - (clock ? clock() : systemSeconds());
            return reply({{"ok", true}});
        }
        if (what == "clock" && rec.method == "DELETE") {
            clockShift = 0;
            return reply({{"ok", true}});
        }
        if (what == "offline" && (rec.method == "POST" || rec.method == "DELETE")) {
            setOffline(rec.method == "POST");
            return reply({{"ok", true}});
        }
        if (what == "reset" && rec.method == "POST") {
            resetAll();
            return reply({{"ok", true}});
        }
        reply({{"error", "unknown control request"}}, 404);
    }

    void setOffline(bool down) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            offline = down;
        }
        // Held and delayed requests wake up, find the flag and close their connections without
        // waiting for a release.
        changed.notify_all();
    }

    void resetAll() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            offline = false;
            log.clear();
            scripts.clear();
            // held is not cleared, because the requests woken by this still have to take
            // themselves off the count. The sequence goes on as well, so numbers are not used
            // twice.
            holds.clear();
        }
        state.clearAbRoutes();
        state.clearCollected();
        digest.clear();
        changed.notify_all();
    }
};

FixtureBackend::FixtureBackend() : FixtureBackend(Options{}) {}

FixtureBackend::FixtureBackend(Options options) : impl_(std::make_unique<Impl>(std::move(options))) {}

// The listening thread refers to Impl and must be joined before Impl is destroyed.
FixtureBackend::~FixtureBackend() { stop(); }

void FixtureBackend::start() {
    if (isRunning()) return;
    static std::once_flag sigpipe;
    // Writing to a connection the client has closed would otherwise end the process. The setting
    // holds for the whole process, so once is enough.
    std::call_once(sigpipe, [] { signal(SIGPIPE, SIG_IGN); });

    Impl& d = *impl_;
    // Data and routes survive stop(), so a restart does not install the routes a second time.
    if (!d.data) {
        std::string dir = d.options.dataDirectory.empty() ? DataStore::defaultDirectory() : d.options.dataDirectory;
        d.data = DataStore::load(dir);
        Routes::install(d.router, RouteContext{d.data, d.state});
    }
    d.server = std::make_unique<httplib::Server>();
    httplib::Server& s = *d.server;
    // A held or delayed request keeps its worker for as long as it waits, so 24 is also the limit
    // on requests in progress, control requests included.
    s.new_task_queue = [] { return new httplib::ThreadPool(24); };
    // One request per connection: no idle keep-alive connection can delay stop().
    s.set_keep_alive_max_count(1);
    auto handler = [&d](const httplib::Request& req, httplib::Response& res) { d.handle(req, res); };
    // A port in use is an error: no SO_REUSEPORT, which would let two servers split its connections.
    s.set_socket_options([](socket_t sock) {
        // Lets a restarted server take its port again while old connections on it are still in
        // TIME_WAIT.
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // A request with neither Content-Length nor chunked coding has an empty body (RFC 9112 6.3);
    // the server library would answer it 400 without reaching the routes.
    s.set_pre_routing_handler([&d](const httplib::Request& req, httplib::Response& res) {
        bool bodyless = req.method == "POST" || req.method == "PUT" || req.method == "PATCH" || req.method == "DELETE";
        if (!bodyless || req.has_header("Content-Length") || req.has_header("Transfer-Encoding"))
            return httplib::Server::HandlerResponse::Unhandled;
        // Handled tells the library to skip its own body reading and routing, so handle() runs
        // once for the request.
        d.handle(req, res);
        return httplib::Server::HandlerResponse::Handled;
    });
    // The library sends HEAD requests to the Get handlers too.
    s.Get(".*", handler);
    s.Post(".*", handler);
    s.Put(".*", handler);
    s.Patch(".*", handler);
    s.Delete(".*", handler);
    s.Options(".*", handler);

    // Port 0 lets the system choose a free port; a failed bind on a fixed port becomes -1.
    int port = d.options.port == 0 ? s.bind_to_any_port(d.options.host)
                                   : (s.bind_to_port(d.options.host, d.options.port) ? d.options.port : -1);
    if (port <= 0) {
        // running is still false at this point, so start() can be called again after the error.
        d.server.reset();
        throw std::runtime_error("fixture back end cannot listen on " + d.options.host + ":" +
                                 std::to_string(d.options.port));
    }
    {
        // Set before the thread starts, so the first handler finds the real port and no stopping
        // flag left from an earlier run.
        std::lock_guard<std::mutex> lock(d.mutex);
        d.port = port;
        d.stopping = false;
        d.running = true;
    }
    // Shared with the thread, and tells the loop below to give up when listening ends before the
    // server was seen running.
    auto ended = std::make_shared<std::atomic<bool>>(false);
    d.thread = std::thread([&s, ended] {
        s.listen_after_bind();
        *ended = true;
    });
    // stop() only reaches a server that has begun listening.
    while (!s.is_running() && !*ended) std::this_thread::yield();
}

void FixtureBackend::stop() {
    Impl& d = *impl_;
    {
        std::lock_guard<std::mutex> lock(d.mutex);
        if (!d.running) return;
        // Set and announced before the server is stopped. Handlers waiting in a hold or a pause
        // would otherwise keep their workers, and the join below would not return.
        d.stopping = true;
    }
    d.changed.notify_all();
    d.server->stop();
    if (d.thread.joinable()) d.thread.join();
    // Only after the join, since the thread uses the server until listen_after_bind() returns.
    d.server.reset();
    {
        std::lock_guard<std::mutex> lock(d.mutex);
        d.running = false;
        d.holds.clear();
        // Cleared once the workers are done, because a released request still lowers its count
        // after it wakes.
        d.held.clear();
    }
    // Wakes the threads in wait(), which look for running to be false.
    d.changed.notify_all();
}

bool FixtureBackend::isRunning() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->running;
}

void FixtureBackend::wait() {
    std::unique_lock<std::mutex> lock(impl_->mutex);
    impl_->changed.wait(lock, [&] { return !impl_->running; });
}

int FixtureBackend::port() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->port;
}

std::string FixtureBackend::baseUrl() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->baseUrl();
}

std::string FixtureBackend::refusingBaseUrl() {
    // Bind a port and close it again: nothing listens there afterwards.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    // The port is left at 0, so the system picks a free one and getsockname() reports which.
    // Without a socket or a bind the fallback below is used.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = 9;  // discard: normally closed
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
        port = ntohs(addr.sin_port);
    }
    if (fd >= 0) close(fd);
    return "http://127.0.0.1:" + std::to_string(port);
}

std::vector<RecordedRequest> FixtureBackend::requests() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // Returns a copy, so the caller can read it while new requests are logged.
    return impl_->log;
}

std::vector<RecordedRequest> FixtureBackend::requestsTo(const std::string& path) const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    std::vector<RecordedRequest> out;
    for (const RecordedRequest& r : impl_->log) {
        if (pathMatches(path, r.path)) out.push_back(r);
    }
    return out;
}

void FixtureBackend::clearRequests() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->log.clear();
}

std::optional<RecordedRequest> FixtureBackend::waitForRequest(
    const std::function<bool(const RecordedRequest&)>& predicate, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(impl_->mutex);
    std::optional<RecordedRequest> found;
    // Requests already in the log count, so one that arrived before the call is found at once. The
    // predicate runs with the mutex held and must not call methods of this class that lock it. On
    // a timeout the result is empty.
    impl_->changed.wait_for(lock, timeout, [&] {
        for (const RecordedRequest& r : impl_->log) {
            if (predicate(r)) {
                found = r;
                return true;
            }
        }
        return false;
    });
    return found;
}

std::vector<std::string> FixtureBackend::collectedBatches(const std::string& kit) const {
    std::vector<std::string> out;
    for (const auto& batch : impl_->state.collected(kit)) out.push_back(batch.dump());
    return out;
}

void FixtureBackend::script(const std::string& method, const std::string& path, ScriptedReply reply) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->scripts.push_back({method.empty() ? "*" : method, path, std::move(reply)});
}

void FixtureBackend::clearScripts() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->scripts.clear();
}

void FixtureBackend::hold(const std::string& path) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // Acts on requests that reach the hold from now on; those already past it finish as usual.
    impl_->holds.insert(path);
}

void FixtureBackend::release(const std::string& path) {
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        // Needs the same text that was given to hold(); a different pattern covering the same
        // paths releases nothing.
        impl_->holds.erase(path);
    }
    impl_->changed.notify_all();
}

std::size_t FixtureBackend::heldCount(const std::string& path) const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    auto it = impl_->held.find(path);
    return it == impl_->held.end() ? 0 : it->second;
}

bool FixtureBackend::waitForHeld(const std::string& path, std::size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(impl_->mutex);
    return impl_->changed.wait_for(lock, timeout, [&] {
        auto it = impl_->held.find(path);
        // At least count, not exactly: further requests may arrive before this thread wakes. The
        // entry stays at 0 after a release, so the number is compared and not just the key.
        return it != impl_->held.end() && it->second >= count;
    });
}

void FixtureBackend::setAbRoute(const std::string& campaign, const std::string& url) {
    impl_->state.setAbRoute(campaign, url);
}

void FixtureBackend::requireDigest(const std::string& realm, const std::string& user, const std::string& password,
                                   const std::string& pathPattern) {
    // Replaces an earlier credential but keeps the nonces already given out.
    impl_->digest.require({realm, user, password, pathPattern});
}

void FixtureBackend::clearDigest() { impl_->digest.clear(); }

void FixtureBackend::reset() { impl_->resetAll(); }

void FixtureBackend::setOffline(bool offline) { impl_->setOffline(offline); }

bool FixtureBackend::isOffline() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->offline;
}

// An empty function brings back the system clock. A shift set through the control path is still
// added to either one.
void FixtureBackend::setClock(std::function<double()> clock) { impl_->clock = std::move(clock); }

}  // namespace backend
