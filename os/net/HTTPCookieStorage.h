#pragma once
// The cookie store: set, enumerate, delete, match to requests; expired cookies (by os::Clock) are
// never returned. Persistent cookies are kept in a file (the shared store: Library/Cookies/Cookies.txt
// in the sandbox, mode 0600 in a 0700 folder) and written on every change; session cookies live
// in memory only. A damaged file (a line that is no cookie, no header, unreadable, over
// kMaxFileSize) is logged and set aside as "Cookies.txt.corrupt-<seconds>"; its well-formed
// cookies are kept.
#include <cstdint>

#include <mutex>
#include <string>
#include <vector>

#include "os/net/HTTPCookie.h"

namespace os {

enum class HTTPCookieAcceptPolicy { Always, Never };

class HTTPCookieStorage : public Object {
public:
    // The shared store, made on first use from the current sandbox.
    static Ref<HTTPCookieStorage> sharedHTTPCookieStorage();
    // Drops the shared store (tests; the next use reloads it from the sandbox).
    static void resetSharedHTTPCookieStorage();

    static constexpr std::uint64_t kMaxFileSize = 4 * 1024 * 1024;

    // `filePath` empty: memory only. An unreadable file gives an empty store.
    explicit HTTPCookieStorage(std::string filePath = {});

    std::vector<Ref<HTTPCookie>> cookies() const;
    // Cookies to send to `url`: longer paths first, then older first.
    std::vector<Ref<HTTPCookie>> cookiesForURL(const URL& url) const;
    // Replaces a cookie of the same name, domain and path. An already expired cookie deletes that one.
    void setCookie(const Ref<HTTPCookie>& cookie);
    void setCookies(const std::vector<Ref<HTTPCookie>>& cookies);
    void deleteCookie(const Ref<HTTPCookie>& cookie);  // by name, domain and path
    void deleteAllCookies();

    HTTPCookieAcceptPolicy cookieAcceptPolicy() const;
    void setCookieAcceptPolicy(HTTPCookieAcceptPolicy p);

    // Session use: stores the Set-Cookie values of a reply from `url` (per the policy).
    void storeSetCookieHeaders(const std::vector<std::string>& headers, const URL& url);

    const std::string& filePath() const { return path_; }
    std::string className() const override { return "HTTPCookieStorage"; }

private:
    struct Entry {
        Ref<HTTPCookie> cookie;
        unsigned long long order;
    };
    void purgeLocked(double now) const;
    void setLocked(const Ref<HTTPCookie>& cookie, double now);
    void saveLocked() const;
    void load();

    std::string path_;
    mutable std::mutex mutex_;
    mutable std::vector<Entry> entries_;
    unsigned long long nextOrder_ = 0;
    HTTPCookieAcceptPolicy policy_ = HTTPCookieAcceptPolicy::Always;
};

}  // namespace os
