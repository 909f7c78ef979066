/*
 * Turns nested parameters into an encoded query, joins it to a URL text and wraps the result in a
 * request. Parameters pass through pairsFromObject and flatten into HTTPPair objects, whose
 * stringValue does the escaping. The builders then hand the finished text to requestForText, which
 * refuses dot segments and unusable URLs. No state is kept here: the path-based builders read the
 * base URL from the shared configuration each time. The masking helpers shape log text only and
 * leave the request as it is.
 */
#include "app/core/ZCNetworkUtil.h"

#include <cctype>

#include "app/core/ZCNetworkConfiguration.h"
#include "os/base/Log.h"
#include "os/net/URL.h"
#include "os/text/PercentEncoding.h"

namespace {

constexpr os::AsciiSet kValueAllowed = os::AsciiSet::unreserved().adding(":,");
constexpr os::AsciiSet kKeyAllowed = os::AsciiSet::unreserved();
constexpr const char* kMask = "<masked>";

bool isSecretKey(std::string_view key) { return key == "zemvale_token" || key == "access_token"; }

// Rebuilds the value recursively, so a token nested at any depth in dictionaries and arrays is
// masked. The whole value under a secret key is replaced, even when it is itself a container.
os::Value maskedValue(const os::Value& value) {
    if (const os::Dictionary* d = value.dictionary()) {
        os::Dictionary out;
        for (const auto& [k, v] : *d) out.append(k, isSecretKey(k) ? os::Value(kMask) : maskedValue(v));
        return os::Value(std::move(out));
    }
    if (const os::Array* a = value.array()) {
        os::Array out;
        out.reserve(a->size());
        for (const auto& v : *a) out.push_back(maskedValue(v));
        return os::Value(std::move(out));
    }
    return value;
}

}  // namespace

// ---- HTTPPair

ZCNetworkUtil::HTTPPair::HTTPPair(os::Value value, std::optional<std::string> key)
    : value_(std::move(value)), key_(std::move(key)) {}

void ZCNetworkUtil::HTTPPair::setKey(std::optional<std::string> key) {
    key_ = std::move(key);
    // stringValue prefers keyPath_ to key_, so a path left over from flattening would still be
    // written after the key changed.
    keyPath_.clear();
}

std::string ZCNetworkUtil::HTTPPair::getValue() const {
    if (const std::string* t = value_.text()) return *t;
    // An object value holding a null pointer gives empty text and never reaches stringValue().
    if (value_.isObject() && !value_.object()) return {};
    return value_.stringValue();
}

std::string ZCNetworkUtil::HTTPPair::stringValue() const {
    std::string encodedValue = os::percentEncode(getValue(), kValueAllowed);
    if (!key_) return encodedValue;
    std::string encodedKey;
    // A flattened key is encoded part by part, so only the brackets added here stay literal: the
    // path "a", "b[c]" gives a[b%5Bc%5D], and a bracket inside a child key cannot pass for
    // nesting.
    if (!keyPath_.empty()) {
        encodedKey = os::percentEncode(keyPath_.front(), kKeyAllowed);
        for (std::size_t i = 1; i < keyPath_.size(); ++i)
            encodedKey += "[" + os::percentEncode(keyPath_[i], kKeyAllowed) + "]";
    } else {
        // Without a path the parts are unknown, so brackets in the key are taken as nesting and
        // kept: "a[b]" stays a[b].
        encodedKey = os::percentEncode(*key_, kKeyAllowed.adding("[]"));
    }
    return encodedKey + "=" + encodedValue;
}

// ---- flattening and encoding

void ZCNetworkUtil::flatten(const os::Value& object, const std::optional<std::string>& key,
                            const std::vector<std::string>& keyPath, std::vector<os::Ref<HTTPPair>>& out) {
    if (const os::Array* array = object.array()) {
        // Elements inherit the array's own key and path, so "id" with 1 and 2 becomes id=1&id=2.
        // An empty array yields no pair, and its key vanishes from the query.
        for (const auto& element : *array) flatten(element, key, keyPath, out);
        return;
    }
    if (const os::Dictionary* dictionary = object.dictionary()) {
        for (const auto& [childKey, childValue] : *dictionary) {
            // The path is copied for each child so that siblings do not see each other's keys. For
            // "a" holding "b", the leaf arrives with the flat key "a[b]" for key() and the path
            // "a", "b" for the encoder.
            std::vector<std::string> childPath = keyPath;
            childPath.push_back(childKey);
            std::string flat = key ? *key + "[" + childKey + "]" : childKey;
            flatten(childValue, flat, childPath, out);
        }
        return;
    }
    auto pair = os::make<HTTPPair>(object, key);
    if (key) pair->keyPath_ = keyPath.empty() ? std::vector<std::string>{*key} : keyPath;
    out.push_back(std::move(pair));
}

std::vector<os::Ref<ZCNetworkUtil::HTTPPair>> ZCNetworkUtil::pairsFromObject(const os::Value& object,
                                                                             const std::optional<std::string>& key) {
    std::vector<os::Ref<HTTPPair>> out;
    std::vector<std::string> keyPath;
    // A given root key seeds the path as well, keeping it in step with the flat key: root "q" over
    // a child "a" of 1 encodes as q[a]=1.
    if (key) keyPath.push_back(*key);
    flatten(object, key, keyPath, out);
    return out;
}

std::string ZCNetworkUtil::stringFromParameters(const os::Dictionary& parameters) {
    return queryText(parameters);
}

std::string ZCNetworkUtil::queryText(const os::Dictionary& parameters) {
    std::string out;
    bool first = true;
    for (const auto& pair : pairsFromObject(os::Value(parameters), std::nullopt)) {
        if (!first) out += '&';
        first = false;
        out += pair->stringValue();
    }
    return out;
}

std::string ZCNetworkUtil::encodeQueryValue(std::string_view text) { return os::percentEncode(text, kValueAllowed); }

std::string ZCNetworkUtil::encodeQueryKey(std::string_view text) { return os::percentEncode(text, kKeyAllowed); }

// The dot is an unreserved character, so percentEncode would pass "." and ".." through unchanged;
// they are spelled out first. A request text holding such a segment is still refused by
// requestForText, since hasDotSegment reads %2E as a dot.
std::string ZCNetworkUtil::encodePathSegment(std::string_view text) {
    if (text == ".") return "%2E";
    if (text == "..") return "%2E%2E";
    return os::percentEncode(text, kKeyAllowed);
}

bool ZCNetworkUtil::hasDotSegment(std::string_view text) {
    text = text.substr(0, text.find_first_of("?#"));
    // Only a scheme at the very start ("http:") makes what follows "//" an authority; in a relative
    // text a "://" further on is part of the path.
    std::size_t schemeEnd = 0;
    if (!text.empty() && std::isalpha(static_cast<unsigned char>(text[0]))) {
        std::size_t k = 1;
        while (k < text.size() && (std::isalnum(static_cast<unsigned char>(text[k])) || text[k] == '+' || text[k] == '-' ||
                                   text[k] == '.'))
            ++k;
        if (k < text.size() && text[k] == ':') schemeEnd = k + 1;
    }
    text.remove_prefix(schemeEnd);
    // A text that starts with "//" and has no scheme is also read as having an authority. With no
    // slash after the authority there is no path left to test.
    if (text.substr(0, 2) == "//") {
        auto path = text.find('/', 2);
        text = path == std::string_view::npos ? std::string_view() : text.substr(path);
    }
    while (!text.empty()) {
        auto end = text.find('/');
        std::string_view segment = text.substr(0, end);
        // Counts plain and escaped dots alike and stops at the first other character, so i reaches
        // the segment's end only when the segment is dots alone. "%2e." counts 2 and matches,
        // "..." counts 3 and passes, ".a" stops at i = 1, and an empty segment counts 0.
        std::size_t dots = 0, i = 0;
        while (i < segment.size()) {
            if (segment[i] == '.') {
                ++i;
            } else if (segment.size() - i >= 3 && segment[i] == '%' && segment[i + 1] == '2' &&
                       (segment[i + 2] == 'E' || segment[i + 2] == 'e')) {
                i += 3;
            } else {
                break;
            }
            ++dots;
        }
        if (i == segment.size() && (dots == 1 || dots == 2)) return true;
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return false;
}

// ---- masking for logs

std::string ZCNetworkUtil::maskedURLText(std::string_view text) {
    std::string out(text);
    for (const char* name : {"zemvale_token", "access_token"}) {
        const std::string key = std::string(name) + "=";
        std::size_t from = 0;
        while ((from = out.find(key, from)) != std::string::npos) {
            // The name must directly follow "?" or "&", so a longer name that merely ends the same
            // way, such as "my_access_token", keeps its value.
            bool atStart = from > 0 && (out[from - 1] == '?' || out[from - 1] == '&');
            std::size_t valueStart = from + key.size();
            if (!atStart) {
                from = valueStart;
                continue;
            }
            std::size_t valueEnd = out.find_first_of("&#", valueStart);
            if (valueEnd == std::string::npos) valueEnd = out.size();
            out.replace(valueStart, valueEnd - valueStart, kMask);
            // The replacement changes the text's length, so the search resumes just after the
            // mask. A key that occurs again is then masked too.
            from = valueStart + std::char_traits<char>::length(kMask);
        }
    }
    return out;
}

std::string ZCNetworkUtil::maskedParametersText(const Parameters& parameters) {
    if (!parameters) return "(null)";
    return maskedValue(os::Value(*parameters)).description();
}

// ---- requests

std::optional<os::URLRequest> ZCNetworkUtil::requestForText(const std::string& text, bool requireAbsolute) {
    // The test runs on the raw text before parsing, so the escaped forms are still there to be
    // seen. The log line goes through maskedURLText because the text may carry a token.
    if (hasDotSegment(text)) {
        os::log(os::LogLevel::Error, "Refused a request with a dot segment in its path: " + maskedURLText(text));
        return std::nullopt;
    }
    os::Ref<os::URL> url = os::URL::URLWithString(text);
    if (!url) return std::nullopt;
    // Being absolute is not enough: without an authority the URL would name no host to send to.
    if (requireAbsolute && (!url->isAbsolute() || !url->hasAuthority())) return std::nullopt;
    return os::URLRequest(std::move(url));
}

std::optional<os::URLRequest> ZCNetworkUtil::buildGetNSURLRequestParameters(std::string_view path,
                                                                            const Parameters& parameters) {
    std::optional<std::string> base = ZCNetworkConfiguration::baseUrlString();
    // Base and path are joined as they stand, with no slash added. The line is logged before the
    // base is checked, so the log shows path and query even when no request results.
    std::string text = base.value_or("") + std::string(path);
    if (parameters) text += "?" + queryText(*parameters);
    os::log(os::LogLevel::Debug, "Built GET URL: " + maskedURLText(text));
    if (!base) return std::nullopt;  // no environment selected: reported like an unparsable URL
    return requestForText(text, true);
}

std::optional<os::URLRequest> ZCNetworkUtil::buildGetNSURLRequestWithBaseURLParameters(std::string_view url,
                                                                                       const Parameters& parameters) {
    std::string text(url);
    // The "?" is added whenever parameters are given, so the URL passed in must not already carry
    // a query in that case.
    if (parameters) text += "?" + queryText(*parameters);
    return requestForText(text, true);
}

std::optional<os::URLRequest> ZCNetworkUtil::buildPostNSURLRequestBodyDataParameters(
    std::string_view path, const std::optional<os::Data>& body, const Parameters& parameters) {
    std::optional<std::string> base = ZCNetworkConfiguration::baseUrlString();
    if (!base) return std::nullopt;
    std::string text = *base + std::string(path);
    if (parameters) text += "?" + queryText(*parameters);
    auto request = requestForText(text, true);
    if (!request) return std::nullopt;
    // An empty but present body still counts as given and sets the content type. Without a body
    // the request remains a POST, with neither body nor that header set here.
    if (body) {
        request->setHTTPBody(*body);
        request->setValueForHTTPHeaderField("application/json", "Content-Type");
    }
    request->setHTTPMethod("POST");
    return request;
}

// ---- responses

bool ZCNetworkUtil::isValidResponse(const os::Ref<os::URLResponse>& response) {
    // The cast gives null both for a null response and for one that is not HTTP, so either counts
    // as invalid.
    auto http = std::dynamic_pointer_cast<os::HTTPURLResponse>(response);
    return http && isValidResponseCode(http->statusCode());
}

bool ZCNetworkUtil::isValidResponseCode(long status) { return status >= 200 && status <= 399; }
