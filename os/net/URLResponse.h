#pragma once
// Responses: URLResponse for any URL (file URLs), HTTPURLResponse with the status and all header fields.

#include <string>
#include <utility>
#include <vector>

#include "os/base/Value.h"
#include "os/net/URL.h"

namespace os {

class URLResponse : public Object {
public:
    URLResponse(Ref<os::URL> url, std::string mimeType, long long expectedContentLength);

    const Ref<os::URL>& url() const { return url_; }
    // From Content-Type, without parameters, lower case; "" when unknown.
    const std::string& MIMEType() const { return mimeType_; }
    // -1 when unknown.
    long long expectedContentLength() const { return expectedLength_; }
    std::string className() const override { return "URLResponse"; }

private:
    Ref<os::URL> url_;
    std::string mimeType_;
    long long expectedLength_;
};

class HTTPURLResponse : public URLResponse {
public:
    using HeaderList = std::vector<std::pair<std::string, std::string>>;

    // `headers` in the order received; repeated names are kept.
    HTTPURLResponse(Ref<os::URL> url, int statusCode, HeaderList headers);

    int statusCode() const { return status_; }
    // Every header field; a name received more than once has its values joined with ", ".
    Dictionary allHeaderFields() const;
    // Case-insensitive; repeated values joined with ", ".
    std::optional<std::string> valueForHTTPHeaderField(std::string_view name) const;
    // Every value of a name, in order (Set-Cookie needs them apart).
    std::vector<std::string> valuesForHTTPHeaderField(std::string_view name) const;
    const HeaderList& headerFieldList() const { return headers_; }

    // "no error", "not found", ... as the platform words them; "server error" etc. for unknown codes.
    static std::string localizedStringForStatusCode(int statusCode);
    std::string className() const override { return "HTTPURLResponse"; }
    std::string description() const override;

private:
    int status_;
    HeaderList headers_;
};

}  // namespace os
