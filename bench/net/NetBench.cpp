// 1,000 small GETs, 5 at a time: through URLSession, and through a bare curl multi loop doing the
// same with five easy handles it reuses, as the session reuses its own (the floor). Both send the
// same request and keep each reply's status, header fields and body for the caller. Against two
// loopback servers: a bare keep-alive server answering a tiny JSON body, and the fixture back end
// answering the remote configuration the application asks for at start-up (its router, recorder
// and scripts in the way, as in the running application). The two sides run in pairs, round after
// round, the side that goes first alternating; for each server it prints the median of the rounds'
// ratios (target: at most 1.3).

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "backend/src/FixtureBackend.h"
#include "os/net/URLSession.h"
#include "os/storage/Sandbox.h"

namespace {

constexpr int kRequests = 1000;
constexpr int kParallel = 5;

struct Server {
    httplib::Server server;
    int port = 0;
    std::thread thread;
    Server() {
        server.set_keep_alive_max_count(100000);
        server.set_tcp_nodelay(true);
        server.Get("/item", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("{\"id\":1,\"name\":\"small\"}", "application/json");
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port) + "/item"; }
};

Server& server() {
    static Server* s = new Server;  // kept until the process ends
    return *s;
}

// The fixture back end, in-process on a free port.
backend::FixtureBackend& fixture() {
    static backend::FixtureBackend* b = [] {
        auto* f = new backend::FixtureBackend;  // kept until the process ends
        f->start();
        return f;
    }();
    return *b;
}

std::string fixtureURL() { return fixture().baseUrl() + "/mobilerest/remote-configuration/config/default.json"; }

// What a client hands its caller for each reply, as the session does: the status, the header
// fields and the body, kept per handle and taken when the reply ends.
struct Reply {
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
};

std::size_t keepHeader(char* data, std::size_t size, std::size_t n, void* user) {
    auto* r = static_cast<Reply*>(user);
    std::string_view line(data, size * n);
    if (line.rfind("HTTP/", 0) == 0) r->headers.clear();
    auto colon = line.find(':');
    if (colon != std::string_view::npos) {
        auto value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
        while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' ')) value.remove_suffix(1);
        r->headers.emplace_back(line.substr(0, colon), value);
    }
    return size * n;
}

std::size_t keepBody(char* data, std::size_t size, std::size_t n, void* user) {
    static_cast<Reply*>(user)->body.append(data, size * n);
    return size * n;
}

void runBareCurl(const std::string& url) {
    static CURLM* multi = [] {
        curl_global_init(CURL_GLOBAL_ALL);
        return curl_multi_init();
    }();
    // One easy handle for each request in flight, kept and reused like the session's; the same
    // request header the session sends.
    static std::vector<Reply> replies(kParallel);
    static curl_slist* requestHeaders = curl_slist_append(nullptr, "Accept-Encoding: identity");
    static std::vector<CURL*> handles = [] {
        std::vector<CURL*> out;
        for (int i = 0; i < kParallel; ++i) {
            CURL* e = curl_easy_init();
            curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, keepHeader);
            curl_easy_setopt(e, CURLOPT_HEADERDATA, &replies[i]);
            curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, keepBody);
            curl_easy_setopt(e, CURLOPT_WRITEDATA, &replies[i]);
            curl_easy_setopt(e, CURLOPT_PRIVATE, &replies[i]);
            curl_easy_setopt(e, CURLOPT_HTTPHEADER, requestHeaders);
            curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
            out.push_back(e);
        }
        return out;
    }();
    int started = 0, done = 0, failed = 0;
    auto add = [&](CURL* e) {
        curl_easy_setopt(e, CURLOPT_URL, url.c_str());
        curl_multi_add_handle(multi, e);
        ++started;
    };
    for (CURL* e : handles) add(e);
    while (done < kRequests) {
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
            if (m->msg != CURLMSG_DONE) continue;
            if (m->data.result != CURLE_OK) std::fprintf(stderr, "bare curl: %s\n", curl_easy_strerror(m->data.result));
            CURL* e = m->easy_handle;
            Reply* reply = nullptr;
            curl_easy_getinfo(e, CURLINFO_PRIVATE, reinterpret_cast<char**>(&reply));
            long status = 0;
            curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
            Reply taken = std::move(*reply);  // handed on, as a completion gets it
            *reply = Reply{};
            if (status != 200 || taken.body.empty() || taken.headers.empty()) ++failed;
            curl_multi_remove_handle(multi, e);
            ++done;
            if (started < kRequests) add(e);
        }
        if (done < kRequests) curl_multi_poll(multi, nullptr, 0, 100, nullptr);
    }
    if (failed) std::fprintf(stderr, "bare curl: %d failures\n", failed);
}

void runSession(const std::string& url) {
    auto session = os::URLSession::sharedSession();
    // Uncompressed, as the bare loop asks (curl sends no Accept-Encoding unless told).
    os::URLRequest request(os::URL::URLWithString(url));
    request.setValueForHTTPHeaderField("identity", "Accept-Encoding");
    std::mutex m;
    std::condition_variable cv;
    int done = 0, failed = 0;
    std::atomic<int> started{0};
    std::function<void()> next = [&] {
        if (started++ >= kRequests) return;
        session
            ->dataTaskWithRequest(request,
                              [&](std::optional<os::Data> d, os::Ref<os::URLResponse>, std::optional<os::Error> e) {
                                  if (e || !d) ++failed;
                                  next();
                                  std::lock_guard lock(m);
                                  if (++done == kRequests) cv.notify_all();
                              })
            ->resume();
    };
    for (int i = 0; i < kParallel; ++i) next();
    std::unique_lock lock(m);
    cv.wait(lock, [&] { return done == kRequests; });
    if (failed) std::fprintf(stderr, "session: %d failures\n", failed);
}

void BM_BareCurlMulti(benchmark::State& state) {
    for (auto _ : state) runBareCurl(server().url());
    state.SetItemsProcessed(state.iterations() * kRequests);
}

void BM_URLSession(benchmark::State& state) {
    for (auto _ : state) runSession(server().url());
    state.SetItemsProcessed(state.iterations() * kRequests);
}

void BM_BareCurlMultiFixture(benchmark::State& state) {
    for (auto _ : state) runBareCurl(fixtureURL());
    state.SetItemsProcessed(state.iterations() * kRequests);
}

void BM_URLSessionFixture(benchmark::State& state) {
    for (auto _ : state) runSession(fixtureURL());
    state.SetItemsProcessed(state.iterations() * kRequests);
    fixture().clearRequests();  // the recorder would otherwise grow round after round
}

// Keeps each side's time of every round ("BM_URLSession/round:3" is round 3 of BM_URLSession).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, std::map<int, double>> rounds;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (auto& r : runs) {
            if (r.run_type != Run::RT_Iteration) continue;
            const std::string full = r.benchmark_name();
            const auto slash = full.find('/');
            const auto colon = full.find(':', slash);
            if (slash == std::string::npos || colon == std::string::npos) continue;
            rounds[full.substr(0, slash)][std::atoi(full.c_str() + colon + 1)] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // The median over the rounds of ours / floor within each round, and the medians of both sides.
    struct Paired {
        double ratio = 0, ours = 0, floor = 0;
        int rounds = 0;
    };
    Paired paired(const std::string& ours, const std::string& floor) {
        std::vector<double> ratios, mine, theirs;
        for (const auto& [round, t] : rounds[ours]) {
            auto it = rounds[floor].find(round);
            if (it == rounds[floor].end() || it->second <= 0) continue;
            ratios.push_back(t / it->second);
            mine.push_back(t);
            theirs.push_back(it->second);
        }
        if (ratios.empty()) return {};
        return {median(ratios), median(mine), median(theirs), static_cast<int>(ratios.size())};
    }
    static double median(std::vector<double> v) {
        std::sort(v.begin(), v.end());
        std::size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
};

}  // namespace

int main(int argc, char** argv) {
    auto dir = std::filesystem::temp_directory_path() / ("bench-net-" + std::to_string(::getpid()));
    os::Sandbox::setRoot(dir.string());
    benchmark::Initialize(&argc, argv);
    // Warm both paths (connections, threads) before measuring.
    for (const auto& url : {server().url(), fixtureURL()}) {
        runBareCurl(url);
        runSession(url);
    }
    // The two sides run in pairs, round after round, so that a busy machine disturbs both alike;
    // the side that goes first alternates, so neither always finds the other's warm state.
    constexpr int kRounds = 10;
    auto add = [](const std::string& name, void (*fn)(benchmark::State&)) {
        benchmark::RegisterBenchmark(name.c_str(), fn)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
    };
    for (int round = 0; round < kRounds; ++round) {
        std::string suffix = "/round:" + std::to_string(round);
        bool floorFirst = round % 2 == 0;
        for (auto [floor, ours] : {std::pair{&BM_BareCurlMulti, &BM_URLSession},
                                   std::pair{&BM_BareCurlMultiFixture, &BM_URLSessionFixture}}) {
            std::string against = floor == &BM_BareCurlMulti ? "" : "Fixture";
            if (floorFirst) add("BM_BareCurlMulti" + against + suffix, floor);
            add("BM_URLSession" + against + suffix, ours);
            if (!floorFirst) add("BM_BareCurlMulti" + against + suffix, floor);
        }
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* against : {"", "Fixture"}) {
        auto p = reporter.paired(std::string("BM_URLSession") + against, std::string("BM_BareCurlMulti") + against);
        if (p.rounds > 0)
            std::printf("%s: URLSession %.1f ms / bare curl multi %.1f ms per 1,000 GETs (medians of %d paired rounds): "
                        "ratio %.2f, the median of the rounds' ratios (target: at most 1.30)\n",
                        *against ? "fixture back end" : "bare server", p.ours, p.floor, p.rounds, p.ratio);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::fflush(stdout);
    std::_Exit(0);  // the loopback server's threads are left to the process end
}
