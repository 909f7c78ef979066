/*
 * Checks URL text, cuts it into parts and builds new URLs from existing ones. parse() is the gate:
 * it scans the bytes, lets split() find the structure, then checks the authority. Resolving
 * against a base and the editing methods split the stored text again, change components and hand
 * the result of compose() back to parse(), so a derived URL meets the same rules as one given as
 * text. Apart from the lower-cased scheme, the parts are kept as written, and host(), user(),
 * password() and path() decode them on each call.
 */
#include "os/net/URL.h"

#include <filesystem>
#include <functional>

#include "os/base/Utf8Check.h"

namespace os {
namespace {

bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
int hexValue(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}
bool isUnreserved(char c) { return isAlpha(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~'; }
bool isSubDelim(char c) {
    switch (c) {
        case '!': case '$': case '&': case '\'': case '(': case ')': case '*': case '+': case ',': case ';': case '=':
            return true;
        default:
            return false;
    }
}

// Characters no part of a URL may hold (after this, only the authority needs a closer look).
bool isForbidden(unsigned char c) {
    if (c <= 0x20 || c >= 0x7F) return true;
    switch (c) {
        case '"': case '<': case '>': case '\\': case '^': case '`': case '{': case '|': case '}':
            return true;
        default:
            return false;
    }
}

std::string toLower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}


// Userinfo and reg-name: unreserved, escapes, sub-delims (and ":" in userinfo).
bool validAuthorityPart(std::string_view s, bool allowColon) {
    for (char c : s) {
        if (isUnreserved(c) || isSubDelim(c) || c == '%') continue;
        if (allowColon && c == ':') continue;
        return false;
    }
    return true;
}

bool validIPv4Address(std::string_view s) {
    int parts = 0;
    while (true) {
        std::size_t dot = s.find('.');
        std::string_view octet = s.substr(0, dot);
        // At most three digits keep value below 1000. A leading zero is refused ("01"), and so is
        // an empty octet, which catches "1..2.3" and a trailing dot.
        if (octet.empty() || octet.size() > 3 || (octet.size() > 1 && octet[0] == '0')) return false;
        int value = 0;
        for (char c : octet) {
            if (!isDigit(c)) return false;
            value = value * 10 + (c - '0');
        }
        if (value > 255 || ++parts > 4) return false;
        if (dot == std::string_view::npos) break;
        s.remove_prefix(dot + 1);
    }
    return parts == 4;
}

// Groups of one to four hex digits separated by ":", the last one possibly an IPv4 address
// (two groups); at most one "::", standing for one or more zero groups.
bool validIPv6Address(std::string_view s) {
    std::size_t gap = s.find("::");
    // The search restarts one character after the gap, so ":::" counts as two gaps and fails.
    if (gap != std::string_view::npos && s.find("::", gap + 1) != std::string_view::npos) return false;
    // The groups of one side; false when malformed. `last` says whether the address ends here.
    auto count = [](std::string_view side, bool last, int& groups) {
        if (side.empty()) return true;
        while (true) {
            std::size_t colon = side.find(':');
            std::string_view group = side.substr(0, colon);
            if (colon == std::string_view::npos && last && group.find('.') != std::string_view::npos) {
                if (!validIPv4Address(group)) return false;
                groups += 2;
                return true;
            }
            if (group.empty() || group.size() > 4) return false;
            for (char c : group)
                if (!isHex(c)) return false;
            ++groups;
            if (colon == std::string_view::npos) return true;
            side.remove_prefix(colon + 1);
        }
    };
    int groups = 0;
    if (gap == std::string_view::npos) return count(s, true, groups) && groups == 8;
    // At most 7 written groups leave the gap at least one to fill: "1:2:3:4:5:6:7::" passes, an
    // eighth group would not.
    return count(s.substr(0, gap), false, groups) && count(s.substr(gap + 2), true, groups) && groups <= 7;
}

bool validIPLiteral(std::string_view s) {
    if (s.empty()) return false;
    if (s[0] == 'v' || s[0] == 'V') {  // IPvFuture
        std::size_t dot = s.find('.');
        if (dot == std::string_view::npos || dot < 2 || dot + 1 >= s.size()) return false;
        for (std::size_t i = 1; i < dot; ++i)
            if (!isHex(s[i])) return false;
        for (std::size_t i = dot + 1; i < s.size(); ++i)
            if (!isUnreserved(s[i]) && !isSubDelim(s[i]) && s[i] != ':') return false;
        return true;
    }
    // An IPv6 address (RFC 3986 section 3.2.2), with an optional "%25" zone (RFC 6874).
    std::size_t zone = s.find('%');
    if (zone != std::string_view::npos) {
        std::string_view id = s.substr(zone);
        // The zone must hold something after "%25", hence more than three characters: in
        // "fe80::1%25eth0" the id is "%25eth0".
        if (id.size() <= 3 || id.substr(0, 3) != "%25") return false;
        for (std::size_t i = 3; i < id.size(); ++i) {
            if (id[i] == '%') {
                if (i + 2 >= id.size() || !isHex(id[i + 1]) || !isHex(id[i + 2])) return false;
                i += 2;
            } else if (!isUnreserved(id[i])) {
                return false;
            }
        }
        s = s.substr(0, zone);
    }
    return validIPv6Address(s);
}

// RFC 3986 section 5.2.4.
std::string removeDotSegments(std::string_view input) {
    // With "/a/b/../c", "/a" and "/b" move to out, then "/../c" becomes "/c" and "/b" is taken off
    // out, giving "/a/c". Each turn shortens `in` or reduces it to "/", so the loop ends.
    std::string in(input);
    std::string out;
    while (!in.empty()) {
        if (in.rfind("../", 0) == 0) in.erase(0, 3);
        else if (in.rfind("./", 0) == 0) in.erase(0, 2);
        else if (in.rfind("/./", 0) == 0) in.erase(0, 2);
        else if (in == "/.") in = "/";
        else if (in.rfind("/../", 0) == 0 || in == "/..") {
            in = in.size() == 3 ? std::string("/") : in.substr(3);
            // Drops the last segment with its slash. Above the root there is nothing left to drop,
            // so "/../a" becomes "/a".
            std::size_t slash = out.rfind('/');
            out.erase(slash == std::string::npos ? 0 : slash);
        } else if (in == "." || in == "..") in.clear();
        else {
            // Moves one segment, with its leading slash but without the next one, so that this
            // slash stays in front of a following "." or "..".
            std::size_t start = in[0] == '/' ? 1 : 0;
            std::size_t next = in.find('/', start);
            if (next == std::string::npos) next = in.size();
            out += in.substr(0, next);
            in.erase(0, next);
        }
    }
    return out;
}

// Percent-encodes every byte outside the path characters (unreserved, sub-delims, ":" "@" and, when
// `keepSlash`, "/").
std::string encodePathBytes(std::string_view s, bool keepSlash) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (char ch : s) {
        if (isUnreserved(ch) || isSubDelim(ch) || ch == ':' || ch == '@' || (keepSlash && ch == '/')) {
            out += ch;
        } else {
            // Unsigned, so that a byte above 0x7F shifts to an index from 0 to 15; 0xC3 gives
            // "%C3". A '%' in the input is encoded too, as "%25", so the input must not be encoded
            // already.
            unsigned char c = static_cast<unsigned char>(ch);
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

struct Components {
    std::string scheme;  // as written
    bool hasAuthority = false;
    std::string authority;
    std::string path;
    std::optional<std::string> query;
    std::optional<std::string> fragment;
};

// Splits a reference into its five components; no validation beyond the structure.
Components split(std::string_view t) {
    Components p;
    // The fragment goes first, since it may itself contain '?', '/' or ':' that must not be read
    // as delimiters.
    std::size_t hash = t.find('#');
    if (hash != std::string_view::npos) {
        p.fragment = std::string(t.substr(hash + 1));
        t = t.substr(0, hash);
    }
    if (!t.empty() && isAlpha(t[0])) {
        std::size_t i = 1;
        while (i < t.size() && (isAlpha(t[i]) || isDigit(t[i]) || t[i] == '+' || t[i] == '-' || t[i] == '.')) ++i;
        if (i < t.size() && t[i] == ':') {
            p.scheme = std::string(t.substr(0, i));
            t = t.substr(i + 1);
        }
    }
    if (t.rfind("//", 0) == 0) {
        p.hasAuthority = true;
        t = t.substr(2);
        std::size_t end = t.find_first_of("/?");
        if (end == std::string_view::npos) end = t.size();
        p.authority = std::string(t.substr(0, end));
        t = t.substr(end);
    }
    std::size_t q = t.find('?');
    if (q != std::string_view::npos) {
        p.query = std::string(t.substr(q + 1));
        t = t.substr(0, q);
    }
    p.path = std::string(t);
    return p;
}

std::string compose(const Components& p) {
    std::string s;
    if (!p.scheme.empty()) s += p.scheme + ":";
    if (p.hasAuthority) s += "//" + p.authority;
    // Without an authority a path starting with "//" would read as one: keep it a path.
    else if (p.path.rfind("//", 0) == 0) s += "/.";
    s += p.path;
    if (p.query) s += "?" + *p.query;
    if (p.fragment) s += "#" + *p.fragment;
    return s;
}

}  // namespace

// Bytes are decoded first and tested as UTF-8 at the end, since one character can be spread over
// several escapes: "%C3%A9" is a single one.
std::optional<std::string> URL::percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return std::nullopt;
        if (!isHex(text[i + 1]) || !isHex(text[i + 2])) return std::nullopt;
        out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
        i += 2;
    }
    if (os::firstInvalidUtf8(out) != out.size()) return std::nullopt;
    return out;
}

// Each failure returns nullptr, and the half-filled URL goes away with its reference. The byte
// scan has to run first: the code after it relies on complete escapes and at most one '#'.
Ref<URL> URL::parse(std::string_view text) {
    if (text.empty()) return nullptr;
    bool sawHash = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (isForbidden(c)) return nullptr;
        if (c == '%' && (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2]))) return nullptr;
        if (c == '#') {
            if (sawHash) return nullptr;
            sawHash = true;
        }
    }
    Components p = split(text);
    auto url = make<URL>();
    url->text_ = std::string(text);
    url->scheme_ = toLower(p.scheme);
    url->hasAuthority_ = p.hasAuthority;
    url->path_ = p.path;
    url->query_ = p.query;
    url->fragment_ = p.fragment;

    if (p.hasAuthority) {
        std::string_view a = p.authority;
        // The last '@' ends the user info; an earlier one falls into it and fails
        // validAuthorityPart().
        std::size_t at = a.rfind('@');
        if (at != std::string_view::npos) {
            url->userInfo_ = std::string(a.substr(0, at));
            if (!validAuthorityPart(url->userInfo_, true)) return nullptr;
            a = a.substr(at + 1);
        }
        std::string_view portText;
        bool hasPortColon = false;
        if (!a.empty() && a[0] == '[') {
            std::size_t close = a.find(']');
            if (close == std::string_view::npos) return nullptr;
            std::string_view literal = a.substr(1, close - 1);
            if (!validIPLiteral(literal)) return nullptr;
            url->host_ = std::string(literal);
            std::string_view rest = a.substr(close + 1);
            if (!rest.empty()) {
                if (rest[0] != ':') return nullptr;
                hasPortColon = true;
                portText = rest.substr(1);
            }
        } else {
            std::size_t colon = a.find(':');
            std::string_view host = a.substr(0, colon);
            if (!validAuthorityPart(host, false)) return nullptr;
            url->host_ = std::string(host);
            if (colon != std::string_view::npos) {
                hasPortColon = true;
                portText = a.substr(colon + 1);
            }
        }
        // A bare colon, as in "h:", is accepted and leaves the port unset.
        if (hasPortColon && !portText.empty()) {
            // The length test keeps the number at 99999 or less, well inside an int, before the
            // range test.
            if (portText.size() > 5) return nullptr;
            int port = 0;
            for (char c : portText) {
                if (!isDigit(c)) return nullptr;
                port = port * 10 + (c - '0');
            }
            if (port > 65535) return nullptr;
            url->port_ = port;
        }
    } else if (p.scheme.empty()) {
        // A relative reference whose first segment holds ":" would read as a scheme.
        std::size_t slash = p.path.find('/');
        // With no slash the substr covers the whole path. "a/b:c" passes, while "1:b" fails: it
        // starts with a digit, so split() found no scheme in it.
        if (p.path.substr(0, slash).find(':') != std::string::npos) return nullptr;
    }
    return url;
}

Ref<URL> URL::URLWithString(std::string_view text) { return parse(text); }

bool URL::isValid(std::string_view text) { return parse(text) != nullptr; }

// Goes from the most complete reference to the least: own scheme, own authority, own path, then
// just a query or fragment. What the reference lacks comes from the base. With the base path
// "/a/b" and the text "../c", the merge gives "/a/../c", which becomes "/c".
Ref<URL> URL::URLWithStringRelativeToURL(std::string_view text, const Ref<URL>& base) {
    if (!base) return parse(text);
    if (!text.empty() && !parse(text)) return nullptr;  // "" is the base itself
    Components r = split(text);
    Components b = split(base->text_);
    Components t;
    if (!r.scheme.empty()) {
        t = r;
        t.path = removeDotSegments(r.path);
    } else {
        if (r.hasAuthority) {
            t.hasAuthority = true;
            t.authority = r.authority;
            t.path = removeDotSegments(r.path);
            t.query = r.query;
        } else {
            if (r.path.empty()) {
                t.path = b.path;
                // The base's query carries over only when the reference has neither a path nor a
                // query of its own.
                t.query = r.query ? r.query : b.query;
            } else {
                if (r.path[0] == '/') {
                    t.path = removeDotSegments(r.path);
                } else {
                    std::string merged;
                    // A base that ends with its host has no slash to cut at, so one is supplied to
                    // keep the path apart from the host.
                    if (b.hasAuthority && b.path.empty()) merged = "/" + r.path;
                    else {
                        std::size_t slash = b.path.rfind('/');
                        merged = (slash == std::string::npos ? std::string() : b.path.substr(0, slash + 1)) + r.path;
                    }
                    t.path = removeDotSegments(merged);
                }
                t.query = r.query;
            }
            t.hasAuthority = b.hasAuthority;
            t.authority = b.authority;
        }
        t.scheme = b.scheme;
    }
    // The base's fragment is never taken over, not even for an empty reference.
    t.fragment = r.fragment;
    return parse(compose(t));
}

Ref<URL> URL::fileURLWithPath(std::string_view path, bool isDirectory) {
    std::string abs(path);
    if (abs.empty() || abs[0] != '/') {
        std::error_code ec;
        auto cwd = std::filesystem::current_path(ec);
        abs = (cwd / std::filesystem::path(abs)).string();
    }
    if (isDirectory && abs.back() != '/') abs += '/';
    return parse("file://" + encodePathBytes(abs, true));
}

std::string URL::host() const {
    // Escapes that do not decode to valid UTF-8 leave the host as written; user(), password() and
    // path() fall back in the same way.
    auto decoded = percentDecode(host_);
    return decoded ? *decoded : host_;
}

std::string URL::user() const {
    // Cut at the ':' before decoding, so a user name may hold an encoded colon: "a%3Ab:c" gives
    // "a:b". Without a colon the whole user info is the name.
    std::string u = userInfo_.substr(0, userInfo_.find(':'));
    auto decoded = percentDecode(u);
    return decoded ? *decoded : u;
}

std::string URL::password() const {
    std::size_t colon = userInfo_.find(':');
    if (colon == std::string::npos) return {};
    std::string p = userInfo_.substr(colon + 1);
    auto decoded = percentDecode(p);
    return decoded ? *decoded : p;
}

std::string URL::path() const {
    auto decoded = percentDecode(path_);
    std::string p = decoded ? *decoded : path_;
    // One slash at most is dropped, and the size test keeps the root "/".
    if (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

std::string URL::requestTarget() const {
    std::string t = path_.empty() ? std::string("/") : path_;
    if (query_) t += "?" + *query_;
    return t;
}

std::string URL::origin() const {
    Components p = split(text_);
    std::string s = p.scheme + ":";
    if (p.hasAuthority) s += "//" + p.authority;
    return s;
}

std::vector<std::string> URL::pathComponents() const {
    std::vector<std::string> out;
    std::string p = path();
    if (p.empty()) return out;
    std::size_t i = 0;
    if (p[0] == '/') {
        out.push_back("/");
        i = 1;
    }
    while (i < p.size()) {
        std::size_t next = p.find('/', i);
        if (next == std::string::npos) next = p.size();
        if (next > i) out.push_back(p.substr(i, next - i));
        i = next + 1;
    }
    return out;
}

std::string URL::lastPathComponent() const {
    auto c = pathComponents();
    return c.empty() ? std::string() : c.back();
}

std::string URL::pathExtension() const {
    std::string last = lastPathComponent();
    std::size_t dot = last.rfind('.');
    // A leading dot (".profile") or a trailing one ("a.") gives no extension; the last dot counts,
    // so "a.tar.gz" gives "gz".
    if (dot == std::string::npos || dot == 0 || dot + 1 == last.size()) return {};
    return last.substr(dot + 1);
}

Ref<URL> URL::URLByAppendingPathComponent(std::string_view component) const {
    Components p = split(text_);
    // Adds a slash just where one is missing, so "/a" and "/a/" both lead to "/a/x". The query and
    // fragment stay in place after the longer path.
    if (p.path.empty() || p.path.back() != '/') p.path += '/';
    p.path += encodePathBytes(component, true);
    return parse(compose(p));
}

Ref<URL> URL::URLByRemovingFragment() const {
    Components p = split(text_);
    p.fragment.reset();
    return parse(compose(p));
}

std::string URL::absoluteStringWithoutFragment() const {
    return fragment_ ? text_.substr(0, text_.find('#')) : text_;
}

bool URL::isEqual(const Object& other) const {
    auto* o = dynamic_cast<const URL*>(&other);
    // Texts are compared exactly, so URLs that differ just in the case of the host are unequal.
    // hash() uses the same text, which keeps equal URLs on equal hashes.
    return o && o->text_ == text_;
}

std::size_t URL::hash() const { return std::hash<std::string>()(text_); }

}  // namespace os
