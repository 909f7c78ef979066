#pragma once
// One HTTP cookie (immutable), the Set-Cookie parser and the Cookie header builder.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "os/base/Value.h"
#include "os/net/URL.h"

namespace os {

class HTTPCookie : public Object {
public:
    static constexpr std::size_t kMaxCookieSize = 4096;  // name + value

    struct Properties {
        std::string name;
        std::string value;
        // A leading "." makes it a domain cookie (the domain and its sub-domains); without, host only.
        std::string domain;
        std::string path = "/";
        std::optional<Date> expiresDate;  // none: a session cookie
        bool secure = false;
        bool httpOnly = false;
        std::string sameSite;  // "", "lax", "strict" or "none"
    };

    // nullptr when refused: empty name or domain, a path not starting with "/", a name holding
    // "=", ";", ",", a blank or a control, a value holding ";" or a control, or an oversized cookie.
    static Ref<HTTPCookie> create(Properties properties);
    static Ref<HTTPCookie> create(std::string name, std::string value, std::string domain, std::string path,
                                  std::optional<Date> expiresDate = std::nullopt);

    // One Set-Cookie value as received from `url`; nullptr when it is malformed or the URL may not
    // set it (a Domain attribute the host does not belong to).
    static Ref<HTTPCookie> parseSetCookie(std::string_view header, const URL& url, double now);
    static std::vector<Ref<HTTPCookie>> cookiesWithSetCookieHeaders(const std::vector<std::string>& headers,
                                                                    const URL& url, double now);
    // "a=1; b=2"; "" when there are none.
    static std::string cookieHeaderValue(const std::vector<Ref<HTTPCookie>>& cookies);
    // {"Cookie": "a=1; b=2"}, empty when there are none.
    static Dictionary requestHeaderFieldsWithCookies(const std::vector<Ref<HTTPCookie>>& cookies);

    // The date forms seen in Expires (RFC 6265's lenient reading); nullopt when unreadable.
    static std::optional<double> parseCookieDate(std::string_view text);

    const std::string& name() const { return p_.name; }
    const std::string& value() const { return p_.value; }
    const std::string& domain() const { return p_.domain; }
    const std::string& path() const { return p_.path; }
    const std::optional<Date>& expiresDate() const { return p_.expiresDate; }
    bool isSessionOnly() const { return !p_.expiresDate.has_value(); }
    bool isSecure() const { return p_.secure; }
    bool isHTTPOnly() const { return p_.httpOnly; }
    const std::string& sameSite() const { return p_.sameSite; }
    const Properties& properties() const { return p_; }

    bool isExpiredAt(double now) const { return p_.expiresDate && p_.expiresDate->secondsSince1970 <= now; }
    // Domain, path and the secure flag match `url`.
    bool matchesURL(const URL& url) const;
    // Same name, domain and path: the one replaces the other in a store.
    bool isSameCookie(const HTTPCookie& other) const;

    std::string className() const override { return "HTTPCookie"; }
    std::string description() const override;

    explicit HTTPCookie(Properties p) : p_(std::move(p)) {}

private:
    Properties p_;
};

// True when `host` is `domain` or one of its sub-domains (both lower case, `domain` without the dot).
bool cookieDomainMatches(std::string_view host, std::string_view domain);

}  // namespace os
