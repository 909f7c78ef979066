/*
 * Turns a received header list into response objects. The HTTP constructor derives the MIME type
 * and length from the headers once, hands them to the base class and then keeps the list itself,
 * unmerged. The lookup methods scan that list on each call and join or separate repeated names as
 * asked. The status texts come from a fixed table with a fallback per hundred.
 */
#include "os/net/URLResponse.h"

#include "os/net/URLRequest.h"

namespace os {
namespace {

// The first Content-Type field decides, and later ones are ignored. " Text/HTML ; charset=utf-8"
// is cut at the semicolon, trimmed at both ends and lowered to "text/html".
std::string mimeFromHeaders(const HTTPURLResponse::HeaderList& headers) {
    for (auto& [k, v] : headers) {
        if (!equalsIgnoringCase(k, "Content-Type")) continue;
        // Without a semicolon find() gives npos, and substr() then takes the whole value.
        std::string t = v.substr(0, v.find(';'));
        while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.pop_back();
        std::size_t start = t.find_first_not_of(" \t");
        t = start == std::string::npos ? std::string() : t.substr(start);
        for (char& c : t)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return t;
    }
    return {};
}

long long lengthFromHeaders(const HTTPURLResponse::HeaderList& headers) {
    for (auto& [k, v] : headers) {
        if (!equalsIgnoringCase(k, "Content-Length")) continue;
        auto n = strictInteger(v);
        // A value that does not parse or is negative counts as unknown, and the search stops there
        // without trying a later Content-Length.
        return n && *n >= 0 ? *n : -1;
    }
    return -1;
}

}  // namespace

URLResponse::URLResponse(Ref<os::URL> url, std::string mimeType, long long expectedContentLength)
    : url_(std::move(url)), mimeType_(std::move(mimeType)), expectedLength_(expectedContentLength) {}

// The base class is initialized before the members, so both helpers read `headers` before it is
// moved into headers_.
HTTPURLResponse::HTTPURLResponse(Ref<os::URL> url, int statusCode, HeaderList headers)
    : URLResponse(std::move(url), mimeFromHeaders(headers), lengthFromHeaders(headers)),
      status_(statusCode),
      headers_(std::move(headers)) {}

// Names are compared without case but stored as first spelled: "Set-Cookie: a" followed by
// "set-cookie: b" gives the one key "Set-Cookie" with "a, b".
Dictionary HTTPURLResponse::allHeaderFields() const {
    Dictionary d;
    std::vector<std::string> names;
    for (auto& [k, v] : headers_) {
        bool seen = false;
        for (auto& n : names)
            if (equalsIgnoringCase(n, k)) seen = true;
        if (!seen) {
            names.push_back(k);
            // The lookup cannot come back empty, since k was just read from the same list; that
            // makes the dereference valid.
            d.set(k, Value(*valueForHTTPHeaderField(k)));
        }
    }
    return d;
}

std::optional<std::string> HTTPURLResponse::valueForHTTPHeaderField(std::string_view name) const {
    // Stays unset until a match, so a missing field differs from one received with an empty value.
    std::optional<std::string> out;
    for (auto& [k, v] : headers_) {
        if (!equalsIgnoringCase(k, name)) continue;
        if (out) *out += ", " + v;
        else out = v;
    }
    return out;
}

std::vector<std::string> HTTPURLResponse::valuesForHTTPHeaderField(std::string_view name) const {
    std::vector<std::string> out;
    for (auto& [k, v] : headers_)
        if (equalsIgnoringCase(k, name)) out.push_back(v);
    return out;
}

std::string HTTPURLResponse::localizedStringForStatusCode(int code) {
    switch (code) {
        case 200: return "no error";
        case 201: return "created";
        case 202: return "accepted";
        case 204: return "no content";
        case 301: return "moved permanently";
        case 302: return "found";
        case 303: return "see other";
        case 304: return "not modified";
        case 307: return "temporarily redirected";
        case 400: return "bad request";
        case 401: return "unauthorized";
        case 403: return "forbidden";
        case 404: return "not found";
        case 405: return "method not allowed";
        case 408: return "request timed out";
        case 500: return "internal server error";
        case 502: return "bad gateway";
        case 503: return "service unavailable";
        case 504: return "gateway timed out";
        default: break;
    }
    // Reached by codes not in the table: 206 gives "success" and 418 "client error". Whatever lies
    // outside 100 to 499 ends as "server error", including numbers below 100.
    if (code >= 100 && code < 200) return "informational";
    if (code >= 200 && code < 300) return "success";
    if (code >= 300 && code < 400) return "redirected";
    if (code >= 400 && code < 500) return "client error";
    return "server error";
}

std::string HTTPURLResponse::description() const {
    // A response may have a null URL, which is printed as "(null)".
    return "<HTTPURLResponse: " + (url() ? url()->absoluteString() : std::string("(null)")) + " } { Status Code: " +
           std::to_string(status_) + " }";
}

}  // namespace os
