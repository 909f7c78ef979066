#include "os/net/HTTPCookieStorage.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "os/base/Singleton.h"
#include "os/runtime/Clock.h"
#include "os/storage/Sandbox.h"

namespace os {
namespace {

std::mutex sharedMutex;
Ref<HTTPCookieStorage> sharedStore;

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        std::size_t tab = line.find('\t', start);
        out.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return out;
}

}  // namespace

Ref<HTTPCookieStorage> HTTPCookieStorage::sharedHTTPCookieStorage() {
    static const bool registered = (registerSingletonReset("os.net.HTTPCookieStorage", [] { resetSharedHTTPCookieStorage(); }), true);
    (void)registered;
    std::lock_guard<std::mutex> lock(sharedMutex);
    if (!sharedStore) {
        std::string root = Sandbox::root();
        std::string file = root.empty() ? std::string() : Sandbox::libraryPath() + "/Cookies/Cookies.txt";
        sharedStore = make<HTTPCookieStorage>(file);
    }
    return sharedStore;
}

void HTTPCookieStorage::resetSharedHTTPCookieStorage() {
    std::lock_guard<std::mutex> lock(sharedMutex);
    sharedStore.reset();
}

HTTPCookieStorage::HTTPCookieStorage(std::string filePath) : path_(std::move(filePath)) { load(); }

void HTTPCookieStorage::purgeLocked(double now) const {
    bool removed = false;
    auto end = std::remove_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        bool gone = e.cookie->isExpiredAt(now);
        removed |= gone && !e.cookie->isSessionOnly();
        return gone;
    });
    entries_.erase(end, entries_.end());
    if (removed) saveLocked();
}

std::vector<Ref<HTTPCookie>> HTTPCookieStorage::cookies() const {
    std::lock_guard<std::mutex> lock(mutex_);
    purgeLocked(Clock::now());
    std::vector<Ref<HTTPCookie>> out;
    for (auto& e : entries_) out.push_back(e.cookie);
    return out;
}

std::vector<Ref<HTTPCookie>> HTTPCookieStorage::cookiesForURL(const URL& url) const {
    std::lock_guard<std::mutex> lock(mutex_);
    purgeLocked(Clock::now());
    std::vector<const Entry*> hits;
    for (auto& e : entries_)
        if (e.cookie->matchesURL(url)) hits.push_back(&e);
    std::stable_sort(hits.begin(), hits.end(), [](const Entry* a, const Entry* b) {
        if (a->cookie->path().size() != b->cookie->path().size())
            return a->cookie->path().size() > b->cookie->path().size();
        return a->order < b->order;
    });
    std::vector<Ref<HTTPCookie>> out;
    for (auto* e : hits) out.push_back(e->cookie);
    return out;
}

void HTTPCookieStorage::setLocked(const Ref<HTTPCookie>& cookie, double now) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.cookie->isSameCookie(*cookie); });
    unsigned long long order = it != entries_.end() ? it->order : nextOrder_++;
    if (it != entries_.end()) entries_.erase(it);
    if (!cookie->isExpiredAt(now)) entries_.push_back({cookie, order});
}

void HTTPCookieStorage::setCookie(const Ref<HTTPCookie>& cookie) { setCookies({cookie}); }

void HTTPCookieStorage::setCookies(const std::vector<Ref<HTTPCookie>>& cookies) {
    std::lock_guard<std::mutex> lock(mutex_);
    double now = Clock::now();
    bool persistent = false;
    for (auto& c : cookies) {
        if (!c) continue;
        setLocked(c, now);
        persistent = true;
    }
    if (persistent) saveLocked();
}

void HTTPCookieStorage::deleteCookie(const Ref<HTTPCookie>& cookie) {
    if (!cookie) return;
    std::lock_guard<std::mutex> lock(mutex_);
    auto end = std::remove_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.cookie->isSameCookie(*cookie); });
    if (end == entries_.end()) return;
    entries_.erase(end, entries_.end());
    saveLocked();
}

void HTTPCookieStorage::deleteAllCookies() {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.clear();
    saveLocked();
}

HTTPCookieAcceptPolicy HTTPCookieStorage::cookieAcceptPolicy() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return policy_;
}

void HTTPCookieStorage::setCookieAcceptPolicy(HTTPCookieAcceptPolicy p) {
    std::lock_guard<std::mutex> lock(mutex_);
    policy_ = p;
}

void HTTPCookieStorage::storeSetCookieHeaders(const std::vector<std::string>& headers, const URL& url) {
    if (headers.empty() || cookieAcceptPolicy() == HTTPCookieAcceptPolicy::Never) return;
    setCookies(HTTPCookie::cookiesWithSetCookieHeaders(headers, url, Clock::now()));
}

void HTTPCookieStorage::saveLocked() const {
    if (path_.empty()) return;
    std::ostringstream out;
    out << "# cookies v1\n";
    char buf[64];
    for (auto& e : entries_) {
        const auto& p = e.cookie->properties();
        if (!p.expiresDate) continue;
        std::snprintf(buf, sizeof buf, "%.3f", p.expiresDate->secondsSince1970);
        out << p.name << '\t' << p.value << '\t' << p.domain << '\t' << p.path << '\t' << buf << '\t'
            << (p.secure ? 1 : 0) << '\t' << (p.httpOnly ? 1 : 0) << '\t' << p.sameSite << '\n';
    }
    std::error_code ec;
    std::filesystem::path file(path_);
    std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f) return;
        f << out.str();
        if (!f.good()) return;
    }
    std::filesystem::rename(tmp, file, ec);
}

void HTTPCookieStorage::load() {
    if (path_.empty()) return;
    std::ifstream f(path_, std::ios::binary);
    if (!f) return;
    double now = Clock::now();
    std::string line;
    while (std::getline(f, line)) {
        if (line.empty() || line[0] == '#') continue;
        auto fields = splitTabs(line);
        if (fields.size() < 8) continue;
        HTTPCookie::Properties p;
        p.name = fields[0];
        p.value = fields[1];
        p.domain = fields[2];
        p.path = fields[3];
        char* end = nullptr;
        double expires = std::strtod(fields[4].c_str(), &end);
        if (end == fields[4].c_str()) continue;
        p.expiresDate = Date{expires};
        p.secure = fields[5] == "1";
        p.httpOnly = fields[6] == "1";
        p.sameSite = fields[7];
        if (auto c = HTTPCookie::create(std::move(p))) setLocked(c, now);
    }
}

}  // namespace os
