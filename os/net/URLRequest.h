#pragma once
// A URL request: URL, method, header fields, body, time-out and cache policy. A value type.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "os/base/Value.h"
#include "os/net/URL.h"

namespace os {

enum class URLRequestCachePolicy {
    UseProtocolCachePolicy = 0,  // the URL cache decides, by the response's Cache-Control
    ReloadIgnoringLocalCacheData = 1,
    ReturnCacheDataElseLoad = 2,
    ReturnCacheDataDontLoad = 3,
};

class URLRequest {
public:
    static constexpr double kDefaultTimeoutInterval = 60.0;

    URLRequest() = default;
    explicit URLRequest(Ref<URL> url, URLRequestCachePolicy policy = URLRequestCachePolicy::UseProtocolCachePolicy,
                        double timeoutInterval = kDefaultTimeoutInterval);

    const Ref<URL>& url() const { return url_; }
    void setURL(Ref<URL> url) { url_ = std::move(url); }
    // "GET" unless set; the method is upper-cased.
    const std::string& HTTPMethod() const { return method_; }
    void setHTTPMethod(std::string_view method);
    const Data& HTTPBody() const { return body_; }
    void setHTTPBody(Data body) { body_ = std::move(body); }
    void setHTTPBody(std::string_view body) { body_.assign(body.begin(), body.end()); }
    double timeoutInterval() const { return timeout_; }
    void setTimeoutInterval(double seconds) { timeout_ = seconds; }
    URLRequestCachePolicy cachePolicy() const { return cachePolicy_; }
    void setCachePolicy(URLRequestCachePolicy p) { cachePolicy_ = p; }
    // Whether stored cookies are attached and Set-Cookie replies stored (default yes).
    bool HTTPShouldHandleCookies() const { return handleCookies_; }
    void setHTTPShouldHandleCookies(bool v) { handleCookies_ = v; }

    // Header names compare case-insensitively; setting replaces, adding joins with ",".
    std::optional<std::string> valueForHTTPHeaderField(std::string_view name) const;
    void setValueForHTTPHeaderField(std::optional<std::string> value, std::string_view name);
    void addValueForHTTPHeaderField(std::string_view value, std::string_view name);
    // Header fields in the order first set.
    const std::vector<std::pair<std::string, std::string>>& headerFieldList() const { return headers_; }
    Dictionary allHTTPHeaderFields() const;
    void setAllHTTPHeaderFields(const Dictionary& fields);

private:
    Ref<URL> url_;
    std::string method_ = "GET";
    std::vector<std::pair<std::string, std::string>> headers_;
    Data body_;
    double timeout_ = kDefaultTimeoutInterval;
    URLRequestCachePolicy cachePolicy_ = URLRequestCachePolicy::UseProtocolCachePolicy;
    bool handleCookies_ = true;
};

// Case-insensitive ASCII comparison, for header names.
bool equalsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace os
