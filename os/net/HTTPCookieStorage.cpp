/*
 * Holds cookies in memory behind one mutex and mirrors the dated ones to a text file. The
 * constructor loads the file, changes go through setLocked or an erase and then saveLocked, and
 * reads purge expired cookies first, which may itself write the file. Methods ending in Locked
 * expect mutex_ to be held; load calls setLocked without it, as no other thread can reach the
 * object during construction. The mutex is not recursive, so public methods that lock it must not
 * be called while it is held.
 */
#include "os/net/HTTPCookieStorage.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "os/base/Log.h"
#include "os/base/Singleton.h"
#include "os/runtime/Clock.h"
#include "os/storage/FileManager.h"
#include "os/storage/Sandbox.h"

namespace os {
namespace {

constexpr const char* kFileHeader = "# cookies v1\n";

std::mutex sharedMutex;
Ref<HTTPCookieStorage> sharedStore;

// Keeps empty fields, including one after a final tab. The last column, sameSite, may be empty,
// and the line must still give 8 fields.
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
    // The static registers the reset once, before sharedMutex is taken; the reset callback takes
    // that mutex itself.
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

// Holders of the old Ref keep using that store; only later calls for the shared one get a new
// store.
void HTTPCookieStorage::resetSharedHTTPCookieStorage() {
    std::lock_guard<std::mutex> lock(sharedMutex);
    sharedStore.reset();
}

HTTPCookieStorage::HTTPCookieStorage(std::string filePath) : path_(std::move(filePath)) { load(); }

// const because reads call it; entries_ is mutable for this. Session cookies have no date and so
// do not expire here, which means a removal changes the file's contents and needs a save.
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
    // The pointers into entries_ stay valid because the lock is held and nothing is added or
    // removed after the purge.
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

// A replacement moves to the end of entries_ but keeps the old order number, so among equal path
// lengths it is still sent in its first place. An expired cookie only removes its match.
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
    // Becomes true for session cookies too: one of them may have replaced a dated cookie, and the
    // file must then lose that line. The whole batch is saved once.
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

// The policy is checked only here; setCookie and setCookies store regardless. cookieAcceptPolicy
// releases the mutex before setCookies locks it again.
void HTTPCookieStorage::storeSetCookieHeaders(const std::vector<std::string>& headers, const URL& url) {
    if (headers.empty() || cookieAcceptPolicy() == HTTPCookieAcceptPolicy::Never) return;
    setCookies(HTTPCookie::cookiesWithSetCookieHeaders(headers, url, Clock::now()));
}

// Rewrites the whole file, one line of 8 tab-separated fields per dated cookie, in the order load
// reads them. A failed write is logged and the cookies in memory stay as they are.
void HTTPCookieStorage::saveLocked() const {
    if (path_.empty()) return;
    std::ostringstream out;
    out << kFileHeader;
    char buf[64];
    for (auto& e : entries_) {
        const auto& p = e.cookie->properties();
        if (!p.expiresDate) continue;
        std::snprintf(buf, sizeof buf, "%.3f", p.expiresDate->secondsSince1970);
        out << p.name << '\t' << p.value << '\t' << p.domain << '\t' << p.path << '\t' << buf << '\t'
            << (p.secure ? 1 : 0) << '\t' << (p.httpOnly ? 1 : 0) << '\t' << p.sameSite << '\n';
    }
    // Private to the user: the file 0600 in a folder only the user may enter, replaced atomically.
    FileManager::defaultManager()->createDirectoryAtPath(std::filesystem::path(path_).parent_path(), true, nullptr,
                                                         0700);
    std::string text = out.str();
    Error error;
    if (!FileManager::defaultManager()->writeData(Data(text.begin(), text.end()), path_, true, &error, 0600))
        log(LogLevel::Error, "Cookies: could not write " + path_ + ": " + error.localizedDescription());
}

void HTTPCookieStorage::load() {
    if (path_.empty()) return;
    auto fm = FileManager::defaultManager();
    if (!fm->fileExistsAtPath(path_)) return;
    Error error;
    auto data = fm->contentsAtPath(path_, &error, kMaxFileSize);
    std::string problem = data ? std::string() : error.localizedDescription();
    std::string text = data ? std::string(data->begin(), data->end()) : std::string();
    if (data && text.rfind(kFileHeader, 0) != 0) problem = "no \"# cookies v1\" header";
    double now = Clock::now();
    // After a failed read or a missing header the stream is empty, so no line is parsed and
    // control goes straight to setting the file aside.
    std::istringstream in(problem.empty() ? text : std::string());
    std::string line;
    std::size_t number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        auto fields = splitTabs(line);
        Ref<HTTPCookie> c;
        char* end = nullptr;
        double expires = fields.size() >= 8 ? std::strtod(fields[4].c_str(), &end) : 0;
        // If end is still at the start of the field, strtod found no number. With fewer than 8
        // fields end is null, but the size test stops first. A parsed "nan" or "inf" is refused
        // later by create.
        if (fields.size() >= 8 && end != fields[4].c_str()) {
            HTTPCookie::Properties p;
            p.name = fields[0];
            p.value = fields[1];
            p.domain = fields[2];
            p.path = fields[3];
            p.expiresDate = Date{expires};
            p.secure = fields[5] == "1";
            p.httpOnly = fields[6] == "1";
            p.sameSite = fields[7];
            c = HTTPCookie::create(std::move(p));
        }
        if (!c) {
            // The well-formed cookies are kept; the file is set aside below.
            if (problem.empty()) problem = "line " + std::to_string(number) + " is not a cookie";
            continue;
        }
        // A cookie that expired since the last save is left out here without marking the file as
        // damaged.
        setLocked(c, now);
    }
    if (problem.empty()) return;
    auto aside = fm->setAsideDamagedItemAtPath(path_);
    log(LogLevel::Error, "Cookies: " + path_ + " is damaged (" + problem + "); " +
                             (aside ? "set aside as " + *aside : std::string("could not set it aside")) + "; kept " +
                             std::to_string(entries_.size()) + " cookies");
}

}  // namespace os
