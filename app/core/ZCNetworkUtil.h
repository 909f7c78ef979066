#pragma once
// Builds the requests of the HTTP session client and judges its responses. Parameters of any
// depth are flattened into key/value pairs (nested keys as parent[child], array elements
// repeating their key), each pair percent-encoded, joined with "&".
//
// Encoding: a value keeps only A-Z a-z 0-9 - . _ ~ and the value syntax characters ":" and ",";
// a key keeps A-Z a-z 0-9 - . _ ~, plus the brackets that flattening writes. Every other byte
// becomes "%" and two upper-case hex digits, so outside text can never add a parameter.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "os/base/Object.h"
#include "os/base/Value.h"
#include "os/net/URLRequest.h"
#include "os/net/URLResponse.h"

class ZCNetworkUtil {
public:
    // One flattened pair.
    class HTTPPair : public os::Object {
    public:
        HTTPPair(os::Value value, std::optional<std::string> key);

        const os::Value& value() const { return value_; }
        void setValue(os::Value value) { value_ = std::move(value); }
        const std::optional<std::string>& key() const { return key_; }
        void setKey(std::optional<std::string> key);

        // The value as text, not encoded: a text itself, else its printed form.
        std::string getValue() const;
        // Encoded key "=" encoded value; the encoded value alone when there is no key.
        std::string stringValue() const;

        std::string className() const override { return "HTTPPair"; }
        std::string description() const override { return stringValue(); }

    private:
        friend class ZCNetworkUtil;
        os::Value value_;
        std::optional<std::string> key_;
        // The key's parts as flattening made them (root, then each child key); empty for a key
        // set directly, whose own brackets are then kept.
        std::vector<std::string> keyPath_;
    };

    using Parameters = std::optional<os::Dictionary>;

    ZCNetworkUtil() = default;

    // GET of the selected environment's base URL + path (+ "?" + query when parameters are given,
    // even empty ones). nullopt when there is no base URL or the text does not parse. Logs
    // "Built GET URL: " with the text (token values masked).
    static std::optional<os::URLRequest> buildGetNSURLRequestParameters(std::string_view path,
                                                                        const Parameters& parameters);
    // GET of a complete URL (+ query); nullopt unless the text parses as an absolute URL.
    static std::optional<os::URLRequest> buildGetNSURLRequestWithBaseURLParameters(std::string_view url,
                                                                                   const Parameters& parameters);
    // POST of base URL + path (+ query); a given body is sent with "Content-Type" "application/json".
    static std::optional<os::URLRequest> buildPostNSURLRequestBodyDataParameters(std::string_view path,
                                                                                 const std::optional<os::Data>& body,
                                                                                 const Parameters& parameters);

    // An HTTP response whose status is 200 through 399.
    static bool isValidResponse(const os::Ref<os::URLResponse>& response);
    static bool isValidResponseCode(long status);

    // The encoded pairs joined by "&" (no "?"); "" for an empty dictionary.
    static std::string stringFromParameters(const os::Dictionary& parameters);
    // The pairs an object flattens into (arrays repeat the key, dictionaries nest it).
    static std::vector<os::Ref<HTTPPair>> pairsFromObject(const os::Value& object,
                                                          const std::optional<std::string>& key);

    // Encoders for callers that write outside text into a query or a path themselves.
    static std::string encodeQueryValue(std::string_view text);
    static std::string encodeQueryKey(std::string_view text);
    // A path segment: "/" is escaped too, and "." or ".." become "%2E" / "%2E%2E".
    static std::string encodePathSegment(std::string_view text);
    // Whether the path of a URL or path text has a "." or ".." segment, escaped or not: servers
    // that normalise paths read "%2E%2E" as "..". Every request layer refuses such a request: it
    // is not sent, and its callback reports a bad-URL error once.
    static bool hasDotSegment(std::string_view text);

    // A URL or parameter text for a log line: the values of the query keys "zemvale_token" and
    // "access_token" are replaced by "<masked>".
    static std::string maskedURLText(std::string_view text);
    // The printed form of parameters for a log line, token values masked; "(null)" for none.
    static std::string maskedParametersText(const Parameters& parameters);

private:
    static std::string queryText(const os::Dictionary& parameters);
    static std::optional<os::URLRequest> requestForText(const std::string& text, bool requireAbsolute);
    static void flatten(const os::Value& object, const std::optional<std::string>& key,
                        const std::vector<std::string>& keyPath, std::vector<os::Ref<HTTPPair>>& out);
};
