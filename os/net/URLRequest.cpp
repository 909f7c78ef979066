/*
 * Holds a request's settings, with its header fields in a plain vector searched from the front.
 * The setters look a name up without regard to case before they append, which keeps at most one
 * entry per name and lets the getter stop at its first match. Code that fills the vector must go
 * through them to keep that rule.
 */
#include "os/net/URLRequest.h"

#include <algorithm>

namespace os {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        // Only A to Z are folded, by hand, so the result does not depend on the locale and other
        // bytes must match exactly.
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

URLRequest::URLRequest(Ref<URL> url, URLRequestCachePolicy policy, double timeoutInterval)
    : url_(std::move(url)), timeout_(timeoutInterval), cachePolicy_(policy) {}

void URLRequest::setHTTPMethod(std::string_view method) {
    method_.assign(method);
    for (char& c : method_)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // An empty method falls back to the default, so the method is never empty.
    if (method_.empty()) method_ = "GET";
}

std::optional<std::string> URLRequest::valueForHTTPHeaderField(std::string_view name) const {
    for (auto& [k, v] : headers_)
        if (equalsIgnoringCase(k, name)) return v;
    return std::nullopt;
}

// No value removes the field, while an empty string keeps it with an empty value. Replacing leaves
// the entry in its place and keeps the spelling of the name first used.
void URLRequest::setValueForHTTPHeaderField(std::optional<std::string> value, std::string_view name) {
    auto it = std::find_if(headers_.begin(), headers_.end(), [&](auto& h) { return equalsIgnoringCase(h.first, name); });
    if (!value) {
        if (it != headers_.end()) headers_.erase(it);
        return;
    }
    if (it != headers_.end()) it->second = std::move(*value);
    else headers_.emplace_back(std::string(name), std::move(*value));
}

void URLRequest::addValueForHTTPHeaderField(std::string_view value, std::string_view name) {
    auto it = std::find_if(headers_.begin(), headers_.end(), [&](auto& h) { return equalsIgnoringCase(h.first, name); });
    // Adding "b" to a field holding "a" gives "a,b", with no space after the comma.
    if (it != headers_.end()) it->second += "," + std::string(value);
    else headers_.emplace_back(std::string(name), std::string(value));
}

Dictionary URLRequest::allHTTPHeaderFields() const {
    Dictionary d;
    for (auto& [k, v] : headers_) d.set(k, Value(v));
    return d;
}

void URLRequest::setAllHTTPHeaderFields(const Dictionary& fields) {
    headers_.clear();
    // Going through the setter merges keys that differ only in case; the one visited last wins.
    for (auto& [k, v] : fields) setValueForHTTPHeaderField(v.stringValue(), k);
}

}  // namespace os
