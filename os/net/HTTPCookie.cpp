/*
 * Turns Set-Cookie text into immutable cookies, decides which URLs a cookie is sent to, and joins
 * cookies into a Cookie header. parseSetCookie splits a header into a name/value pair and
 * attributes, fills a Properties with defaults from the URL, and hands it to create, which checks
 * the fields and lower-cases the domain. A leading dot in the stored domain is what separates a
 * domain cookie from a host-only one, and matchesURL reads it back. Times are seconds since 1970,
 * and the caller passes in the current time.
 */
#include "os/net/HTTPCookie.h"

#include <algorithm>
#include <cmath>

namespace os {
namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool isControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

bool validName(std::string_view n) {
    if (n.empty()) return false;
    for (unsigned char c : n)
        if (isControl(c) || c == ' ' || c == '=' || c == ';' || c == ',') return false;
    return true;
}

bool validValue(std::string_view v) {
    for (unsigned char c : v)
        if (isControl(c) || c == ';') return false;
    return true;
}

// A test of form only: a colon means IPv6, and text of digits and dots alone means IPv4, so "10.1"
// counts too. Callers use it to keep sub-domain matching away from addresses.
bool isIPAddress(std::string_view host) {
    if (host.find(':') != std::string_view::npos) return true;
    return !host.empty() && std::all_of(host.begin(), host.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
}

// Days from 1970-01-01 to the civil date (proleptic Gregorian).
long long daysFromCivil(long long y, unsigned m, unsigned d) {
    // Years are counted from March, so the leap day falls at the end and January and February
    // belong to the year before. Eras are blocks of 400 years, or 146097 days. For 1970-01-01, y
    // becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 584388 + 135080 - 719468 gives 0.
    y -= m <= 2;
    long long era = (y >= 0 ? y : y - 399) / 400;
    unsigned yoe = static_cast<unsigned>(y - era * 400);
    unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// The colon (0x3A) is left out, which keeps "08:49:37" together as one token, while "-" splits
// "06-Nov-94" into three.
bool isDelimiter(unsigned char c) {
    return c == 0x09 || (c >= 0x20 && c <= 0x2F) || (c >= 0x3B && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
           (c >= 0x7B && c <= 0x7E);
}

bool isDigitC(char c) { return c >= '0' && c <= '9'; }

// Leading digits of a token: between minDigits and maxDigits, followed by nothing or a non-digit.
std::optional<int> leadingNumber(std::string_view t, int minDigits, int maxDigits, std::size_t* used = nullptr) {
    int n = 0, count = 0;
    while (count < static_cast<int>(t.size()) && isDigitC(t[count])) {
        // A longer run of digits is refused rather than cut, so "1994" cannot be taken as day 19.
        if (count >= maxDigits) return std::nullopt;
        n = n * 10 + (t[count] - '0');
        ++count;
    }
    if (count < minDigits) return std::nullopt;
    if (used) *used = count;
    return n;
}

// Drops the last segment: "/a/b" gives "/a", "/a/" gives "/a", and "/a" gives "/".
std::string defaultPath(const URL& url) {
    std::string p = url.percentEncodedPath();
    if (p.empty() || p[0] != '/') return "/";
    std::size_t last = p.rfind('/');
    if (last == 0) return "/";
    return p.substr(0, last);
}

// cookiePath must not be empty, since back() is called on it; create ensures that. A prefix counts
// only at a segment border: "/foo" matches "/foo/bar" but not "/foobar".
bool pathMatches(std::string_view requestPath, std::string_view cookiePath) {
    if (requestPath.empty()) requestPath = "/";
    if (requestPath == cookiePath) return true;
    if (requestPath.rfind(cookiePath, 0) != 0) return false;
    return cookiePath.back() == '/' || requestPath[cookiePath.size()] == '/';
}

}  // namespace

// The suffix must start right after a dot, so "a.example.com" matches "example.com" and
// "badexample.com" does not. An address matches only itself, because its dots do not separate
// parent domains.
bool cookieDomainMatches(std::string_view host, std::string_view domain) {
    if (domain.empty()) return false;
    if (host == domain) return true;
    if (isIPAddress(host)) return false;
    return host.size() > domain.size() && host.substr(host.size() - domain.size()) == domain &&
           host[host.size() - domain.size() - 1] == '.';
}

// Each token fills the first field still unset that it fits, tried in the order time, day, month,
// year, so the order in the text is mostly free. "Sun, 06 Nov 1994 08:49:37 GMT" skips "Sun" and
// "GMT", takes 6, November, 1994 and the time, and gives 9075 days plus 31777 seconds, or
// 784111777.
std::optional<double> HTTPCookie::parseCookieDate(std::string_view text) {
    if (text.size() > 256) return std::nullopt;
    std::optional<int> hour, minute, second, day, month, year;
    static const char* months[] = {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isDelimiter(static_cast<unsigned char>(text[i]))) ++i;
        std::size_t start = i;
        while (i < text.size() && !isDelimiter(static_cast<unsigned char>(text[i]))) ++i;
        std::string_view tok = text.substr(start, i - start);
        if (tok.empty()) continue;
        if (!hour) {
            std::size_t a = 0, b = 0, c = 0;
            auto h = leadingNumber(tok, 1, 2, &a);
            if (h && a < tok.size() && tok[a] == ':') {
                auto m = leadingNumber(tok.substr(a + 1), 1, 2, &b);
                if (m && a + 1 + b < tok.size() && tok[a + 1 + b] == ':') {
                    auto s = leadingNumber(tok.substr(a + 2 + b), 1, 2, &c);
                    if (s) {
                        hour = h, minute = m, second = s;
                        continue;
                    }
                }
            }
        }
        if (!day) {
            if (auto d = leadingNumber(tok, 1, 2)) {
                day = d;
                continue;
            }
        }
        if (!month && tok.size() >= 3) {
            std::string head = lower(tok.substr(0, 3));
            bool found = false;
            for (int k = 0; k < 12; ++k)
                if (head == months[k]) {
                    month = k + 1;
                    found = true;
                }
            if (found) continue;
        }
        if (!year) {
            if (auto y = leadingNumber(tok, 2, 4)) {
                year = y;
                continue;
            }
        }
    }
    // minute and second are set together with hour, so testing hour covers all three.
    if (!hour || !day || !month || !year) return std::nullopt;
    int y = *year;
    // Two-digit years: 70 to 99 become 1970 to 1999, and 0 to 69 become 2000 to 2069.
    if (y >= 70 && y <= 99) y += 1900;
    else if (y >= 0 && y <= 69) y += 2000;
    if (*day < 1 || *day > 31 || y < 1601 || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
    static const int mdays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // February has 29 in the table, so the 29th needs its own test in common years: 1900 fails it
    // and 2000 passes.
    if (*day > mdays[*month - 1] || (*month == 2 && *day == 29 && !leap)) return std::nullopt;
    long long days = daysFromCivil(y, static_cast<unsigned>(*month), static_cast<unsigned>(*day));
    return static_cast<double>(days) * 86400.0 + *hour * 3600.0 + *minute * 60.0 + *second;
}

// The other create and parseSetCookie both end here, so the rules are kept in one place. Refusing
// controls in name, value, domain and path also keeps tabs and line breaks out of those columns of
// the cookie file.
Ref<HTTPCookie> HTTPCookie::create(Properties p) {
    if (!validName(p.name) || !validValue(p.value)) return nullptr;
    if (p.name.size() + p.value.size() > kMaxCookieSize) return nullptr;
    p.domain = lower(p.domain);
    if (p.domain.empty() || p.domain == ".") return nullptr;
    for (unsigned char c : p.domain)
        if (isControl(c) || c == ' ' || c == ';' || c == ',' || c == '/') return nullptr;
    if (p.path.empty() || p.path[0] != '/') return nullptr;
    for (unsigned char c : p.path)
        if (isControl(c) || c == ';') return nullptr;
    // NaN compares false with every time, so a cookie dated that way would never expire.
    if (p.expiresDate && !std::isfinite(p.expiresDate->secondsSince1970)) return nullptr;
    return make<HTTPCookie>(std::move(p));
}

Ref<HTTPCookie> HTTPCookie::create(std::string name, std::string value, std::string domain, std::string path,
                                   std::optional<Date> expiresDate) {
    Properties p;
    p.name = std::move(name);
    p.value = std::move(value);
    p.domain = std::move(domain);
    p.path = std::move(path);
    p.expiresDate = expiresDate;
    return create(std::move(p));
}

Ref<HTTPCookie> HTTPCookie::parseSetCookie(std::string_view header, const URL& url, double now) {
    if (header.size() > 2 * kMaxCookieSize) return nullptr;
    std::string host = lower(url.host());
    if (host.empty()) return nullptr;
    std::size_t semi = header.find(';');
    std::string_view pair = header.substr(0, semi);
    // Only the first "=" splits, so "a=b=c" gives the name a and the value "b=c"; a pair without
    // one is refused.
    std::size_t eq = pair.find('=');
    if (eq == std::string_view::npos) return nullptr;
    Properties p;
    p.name = std::string(trim(pair.substr(0, eq)));
    p.value = std::string(trim(pair.substr(eq + 1)));
    p.path = defaultPath(url);
    p.domain = host;

    std::optional<double> maxAge, expires;
    std::optional<std::string> domain;  // the last Domain attribute counts
    std::string_view rest = semi == std::string_view::npos ? std::string_view() : header.substr(semi + 1);
    while (!rest.empty()) {
        std::size_t next = rest.find(';');
        std::string_view av = rest.substr(0, next);
        // rest moves on before the attribute is read, so the continue statements below cannot
        // repeat the same attribute forever.
        rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
        std::size_t aeq = av.find('=');
        std::string key = lower(trim(av.substr(0, aeq)));
        std::string_view val = aeq == std::string_view::npos ? std::string_view() : trim(av.substr(aeq + 1));
        if (key == "expires") {
            // An unreadable date leaves an earlier readable one in force.
            if (auto d = parseCookieDate(val)) expires = d;
        } else if (key == "max-age") {
            if (val.empty()) continue;
            bool neg = val[0] == '-';
            std::string_view digits = neg ? val.substr(1) : val;
            if (digits.empty() || !std::all_of(digits.begin(), digits.end(), isDigitC)) continue;
            // More than 12 digits are capped at 1e12 seconds, which keeps stod from throwing
            // out_of_range on a very long number.
            double secs = digits.size() > 12 ? 1e12 : std::stod(std::string(digits));
            maxAge = neg ? -1.0 : secs;
        } else if (key == "domain") {
            std::string d = lower(val);
            if (!d.empty() && d[0] == '.') d.erase(0, 1);
            if (!d.empty()) domain = std::move(d);
        } else if (key == "path") {
            // The last Path counts; an empty one, or one not starting with "/", means the default.
            p.path = !val.empty() && val[0] == '/' ? std::string(val) : defaultPath(url);
        } else if (key == "secure") {
            p.secure = true;
        } else if (key == "httponly") {
            p.httpOnly = true;
        } else if (key == "samesite") {
            std::string s = lower(val);
            if (s == "lax" || s == "strict" || s == "none") p.sameSite = s;
        }
    }
    if (domain) {
        if (!cookieDomainMatches(host, *domain)) return nullptr;
        // A bare top-level label ("com") may only name the host itself.
        if (domain->find('.') == std::string::npos && *domain != host) return nullptr;
        // Domain=example.com is stored as ".example.com", which matchesURL reads as the domain and
        // its sub-domains; an address gets no dot and stays host-only.
        p.domain = (isIPAddress(*domain) ? "" : ".") + *domain;
    }
    // Max-Age wins over Expires wherever each stands. Zero or less becomes the date 0, which
    // isExpiredAt treats as past, so storing the cookie deletes its match.
    if (maxAge) p.expiresDate = Date{*maxAge <= 0 ? 0.0 : now + *maxAge};
    else if (expires) p.expiresDate = Date{*expires};
    return create(std::move(p));
}

std::vector<Ref<HTTPCookie>> HTTPCookie::cookiesWithSetCookieHeaders(const std::vector<std::string>& headers,
                                                                     const URL& url, double now) {
    std::vector<Ref<HTTPCookie>> out;
    for (auto& h : headers)
        if (auto c = parseSetCookie(h, url, now)) out.push_back(std::move(c));
    return out;
}

std::string HTTPCookie::cookieHeaderValue(const std::vector<Ref<HTTPCookie>>& cookies) {
    std::string s;
    for (auto& c : cookies) {
        if (!s.empty()) s += "; ";
        s += c->name() + "=" + c->value();
    }
    return s;
}

Dictionary HTTPCookie::requestHeaderFieldsWithCookies(const std::vector<Ref<HTTPCookie>>& cookies) {
    Dictionary d;
    if (!cookies.empty()) d.set("Cookie", Value(cookieHeaderValue(cookies)));
    return d;
}

bool HTTPCookie::matchesURL(const URL& url) const {
    std::string host = lower(url.host());
    if (host.empty()) return false;
    if (p_.domain[0] == '.') {
        if (!cookieDomainMatches(host, std::string_view(p_.domain).substr(1))) return false;
    } else if (host != p_.domain) {
        return false;
    }
    if (p_.secure && url.scheme() != "https") return false;
    return pathMatches(url.percentEncodedPath(), p_.path);
}

// The domain is compared with its dot, so "example.com" and ".example.com" are two cookies.
bool HTTPCookie::isSameCookie(const HTTPCookie& o) const {
    return p_.name == o.p_.name && p_.domain == o.p_.domain && p_.path == o.p_.path;
}

std::string HTTPCookie::description() const {
    return "<HTTPCookie " + p_.name + "=" + p_.value + "; domain=" + p_.domain + "; path=" + p_.path + ">";
}

}  // namespace os
