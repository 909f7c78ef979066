/*
 * Asks a link-shortening service for a short form of a URL and gives back the long one whenever a
 * step fails. shortenURL reads the endpoint and the token from the main bundle's info dictionary,
 * has requestURLText build the address, and sends the request synchronously, so the calling thread
 * waits for the answer. A failure shows only in the returned text being the URL passed in.
 */
#include "app/core/ZCBitlyShortener.h"

#include <optional>

#include "app/core/ZCNetworkConfiguration.h"
#include "os/base/Singleton.h"
#include "os/net/URLConnection.h"
#include "os/net/URLRequest.h"
#include "os/net/URLResponse.h"
#include "os/storage/Bundle.h"
#include "os/text/PercentEncoding.h"
#include "os/text/Utf8.h"

namespace {

// A missing entry, one that is not text and an empty text all become nullopt, so the caller has a
// single case to check.
std::optional<std::string> setting(const char* key) {
    auto value = os::Bundle::mainBundle()->objectForInfoDictionaryKey(key);
    if (!value || !value->text() || value->text()->empty()) return std::nullopt;
    return *value->text();
}

bool isBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string trimmed(std::string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && isBlank(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && isBlank(static_cast<unsigned char>(text[end - 1]))) --end;
    return std::string(text.substr(begin, end - begin));
}

}  // namespace

os::Ref<ZCBitlyShortener> ZCBitlyShortener::sharedInstance() { return os::sharedSingleton<ZCBitlyShortener>(); }

std::string ZCBitlyShortener::requestURLText(std::string_view endpoint, std::string_view token,
                                             std::string_view longURL) {
    // Trailing slashes go first, so that the path appended below does not begin with a double
    // slash.
    std::string base(endpoint);
    while (!base.empty() && base.back() == '/') base.pop_back();
    // Everything but letters and digits is encoded; otherwise an "&" in the long URL would end the
    // longUrl parameter. «?a=1&b=2» travels as «%3Fa%3D1%26b%3D2».
    return base + "/v3/shorten?access_token=" + os::percentEncode(token, os::AsciiSet::alphanumeric()) +
           "&longUrl=" + os::percentEncode(longURL, os::AsciiSet::alphanumeric()) + "&format=txt";
}

std::string ZCBitlyShortener::shortenURL(std::string_view longURL) const {
    std::string fallback(longURL);
    auto endpoint = setting("Link Shortener Endpoint");
    if (endpoint) endpoint = ZCNetworkConfiguration::withLocalBase(*endpoint);
    auto token = setting("Link Shortener Access Token");
    // Both settings are needed; without either, no request is sent.
    if (!endpoint || !token) return fallback;

    auto url = os::URL::URLWithString(requestURLText(*endpoint, *token, longURL));
    if (!url) return fallback;
    os::URLRequest request(url);
    os::Ref<os::URLResponse> response;
    std::optional<os::Error> error;
    std::optional<os::Data> body = os::URLConnection::sendSynchronousRequest(request, &response, &error);

    // The cast gives null for a missing or non-HTTP response, and the condition below tests for
    // that before it reads the status code.
    auto http = std::dynamic_pointer_cast<os::HTTPURLResponse>(response);
    if (error || !body || !http || http->statusCode() < 200 || http->statusCode() > 299) return fallback;
    // Only a view of the body's bytes, which must outlive it; trimmed makes the copy that is
    // returned.
    std::string_view text(reinterpret_cast<const char*>(body->data()), body->size());
    if (!os::text::isValidUtf8(text)) return fallback;
    // Drops blanks such as a final line feed around the link; a body of nothing but blanks counts
    // as a failure.
    std::string shortURL = trimmed(text);
    return shortURL.empty() ? fallback : shortURL;
}
