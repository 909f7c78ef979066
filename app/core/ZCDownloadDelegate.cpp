/*
 * Joins the selected environment's base URL, a path and an encoded query into one GET and hands it
 * to the shared download queue. The shorter request methods all end in
 * requestWithPathParamsCallbackAndCancellation, which pairs each raise of the network indicator
 * with one lower, in the completion wrapper or in the item's cancellation handler. No base URL is
 * held here: it is read from the configuration at each use. Credential set-up is a separate step
 * that fills the shared credential storage for the host selected at that moment.
 */
#include "app/core/ZCDownloadDelegate.h"

#include "app/core/ZCNetworkConfiguration.h"
#include "app/core/ZCNetworkIndicatorManager.h"
#include "app/core/ZCNetworkUtil.h"
#include "os/base/Log.h"
#include "os/base/Singleton.h"
#include "os/net/URLCredentialStorage.h"
#include "os/storage/Bundle.h"
#include "os/text/PercentEncoding.h"

using os::Ref;

namespace {

// Unreserved characters, plus ":" and "," that carry the service's own value syntax
// ("price:asc", "LX,EX"). Everything else is escaped, so "&", "=", "#", "/" and "?" in a value
// cannot add parameters or cut the URL.
constexpr os::AsciiSet kQueryAllowed = os::AsciiSet::unreserved().adding(":,");

// "%" is escaped as well, so pass plain text: a value already written as "%20" would come out as
// "%2520", while "LX,EX" stays as it is.
std::string encode(std::string_view text) { return os::percentEncode(text, kQueryAllowed); }

std::string valueText(const os::Value& value) {
    if (const std::string* text = value.text()) return encode(*text);
    // Numbers are written in decimal; anything else by its printed form, escaped as well.
    return encode(value.description());
}

// A missing setting and one that is not text both give an empty string.
std::string settingText(const char* key) {
    auto value = os::Bundle::mainBundle()->objectForInfoDictionaryKey(key);
    if (!value) return {};
    if (const std::string* text = value->text()) return *text;
    return {};
}

}  // namespace

ZCDownloadDelegate::ZCDownloadDelegate(const std::optional<std::string>&) { setupRestCredentials(); }

Ref<ZCDownloadDelegate> ZCDownloadDelegate::sharedInstance() { return os::sharedSingleton<ZCDownloadDelegate>(); }

Ref<ZCDownloadDelegate> ZCDownloadDelegate::sharedInstanceWithBaseURL(const std::optional<std::string>& baseURL) {
    auto shared = sharedInstance();
    shared->setBaseURL(baseURL);
    // Repeated on each call because a credential is bound to one host: the one installed earlier
    // does not cover an environment selected since.
    shared->setupRestCredentials();
    return shared;
}

Ref<ZCDownloadDelegate> ZCDownloadDelegate::delegateWithBaseURL(const std::optional<std::string>& baseURL) {
    return os::make<ZCDownloadDelegate>(baseURL);
}

std::optional<std::string> ZCDownloadDelegate::baseURL() const { return ZCNetworkConfiguration::baseUrlString(); }

void ZCDownloadDelegate::setupRestCredentials() {
    std::string user = settingText(kRestUsernameKey);
    std::string password = settingText(kRestPasswordKey);
    // One of the two is enough to go on. With both empty, a credential stored earlier stays in
    // place.
    if (user.empty() && password.empty()) return;

    auto base = baseURL();
    auto url = base ? os::URL::URLWithString(*base) : nullptr;
    // The host ties the credential to the back end, so nothing is stored without one. A missing
    // base URL and one that does not parse leave here too.
    if (!url || url->host().empty()) {
        os::log(os::LogLevel::Warn, "ZCDownloadDelegate: no base URL to install the REST credential for");
        return;
    }
    // The storage offers a credential only for a challenge that matches its space, so host, port,
    // protocol, realm and method have to agree with what the server sends.
    os::URLProtectionSpace space;
    space.host = url->host();
    space.port = url->port();
    space.protocol = url->scheme();
    space.realm = settingText(kRestRealmKey);
    space.authenticationMethod = os::kURLAuthenticationMethodHTTPDigest;
    auto credential =
        os::URLCredential::credentialWithUserPassword(user, password, os::URLCredentialPersistence::ForSession);
    os::URLCredentialStorage::sharedCredentialStorage()->setDefaultCredential(credential, space);
}

os::URLRequestCachePolicy ZCDownloadDelegate::serviceCachePolicy() const {
    auto configuration = ZCNetworkConfiguration::sharedConfiguration();
    bool caching = configuration ? configuration->isServiceCachingEnabled()
                                 : ZCNetworkConfiguration::sharedIsServiceCachingEnabled();
    return caching ? os::URLRequestCachePolicy::UseProtocolCachePolicy
                   : os::URLRequestCachePolicy::ReloadIgnoringLocalCacheData;
}

// Example: {"sort": "price:asc", "size": ["S", "M"], "page": null} gives
// "?sort=price:asc&size=S&size=M&". The trailing "&" comes from the array branch, which ends each
// element with one whatever follows.
std::optional<std::string> ZCDownloadDelegate::paramString(const Parameters& parameters) const {
    if (!parameters) return std::nullopt;
    // A null value stands for an absent one: it is left out.
    std::vector<const os::Dictionary::Entry*> entries;
    // Filtering comes first so that the last-key test below counts kept entries only: {"a": "1",
    // "b": null} gives "?a=1" with no "&" after it.
    for (const auto& entry : *parameters)
        if (!entry.second.isNull()) entries.push_back(&entry);
    if (entries.empty()) return std::nullopt;

    std::string out = "?";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string key = encode(entries[i]->first);
        const os::Value& value = entries[i]->second;
        if (const os::Array* array = value.array()) {
            for (const os::Value& element : *array) {
                if (element.isNull()) continue;
                out += key + "=" + valueText(element) + "&";
            }
            continue;
        }
        out += key + "=" + valueText(value);
        if (i + 1 != entries.size()) out += "&";
    }
    return out;
}

Ref<ZCDownloadQueueItem> ZCDownloadDelegate::requestWithPathAndCallback(const std::string& path, Callback callback) {
    return requestWithPathParamsCallbackAndCancellation(path, std::nullopt, std::move(callback), nullptr);
}

Ref<ZCDownloadQueueItem> ZCDownloadDelegate::requestWithPathCallbackAndCancellation(const std::string& path,
                                                                                   Callback callback, Key key) {
    return requestWithPathParamsCallbackAndCancellation(path, std::nullopt, std::move(callback), std::move(key));
}

Ref<ZCDownloadQueueItem> ZCDownloadDelegate::requestWithPathParamsAndCallback(const std::string& path,
                                                                             const Parameters& parameters,
                                                                             Callback callback) {
    return requestWithPathParamsCallbackAndCancellation(path, parameters, std::move(callback), nullptr);
}

Ref<ZCDownloadQueueItem> ZCDownloadDelegate::requestWithPathParamsCallbackAndCancellation(const std::string& path,
                                                                                         const Parameters& parameters,
                                                                                         Callback callback, Key key) {
    // Spaces become "%20"; nothing else of the path is touched (an existing escape stays as it is).
    std::string escapedPath;
    escapedPath.reserve(path.size());
    for (char c : path) {
        if (c == ' ') escapedPath += "%20";
        else escapedPath += c;
    }
    std::string text = baseURL().value_or("") + escapedPath + paramString(parameters).value_or("");
    // nullptr when the text does not parse or its path has a dot segment: the queue then fails
    // the download at once.
    os::Ref<os::URL> url;
    if (ZCNetworkUtil::hasDotSegment(text))
        os::log(os::LogLevel::Error, "Refused a request with a dot segment in its path: " + ZCNetworkUtil::maskedURLText(text));
    else
        url = os::URL::URLWithString(text);

    os::log(os::LogLevel::Debug, "Scheduling for request:\n" + ZCNetworkUtil::maskedURLText(text));
    auto indicator = ZCNetworkIndicatorManager::sharedInstance();
    // Raised before scheduling, because the wrapper may run on another thread before the
    // scheduling call returns, and its lower must come second.
    indicator->setVisible(true);

    // The indicator goes down before the caller's block runs, so a block that throws cannot leave
    // it up. An empty callback is allowed.
    auto wrapper = [indicator, callback = std::move(callback)](const Ref<ZCDownloadQueueItem>& item) {
        indicator->setVisible(false);
        if (callback) callback(item);
    };
    // A null url is scheduled too, so that it reaches the caller's block as a failed item like
    // other errors. The item may be cancelled before the handler below is set;
    // setCancellationHandler then runs it at once.
    auto item = ZCDownloadQueue::scheduleURLCachePolicyWithCallbackAndCancellationKey(url, serviceCachePolicy(),
                                                                                      std::move(wrapper), std::move(key));
    // A download cancelled before its completion began never reaches the wrapper: it lowers the
    // indicator here instead, so every raise has exactly one lower.
    item->setCancellationHandler([indicator] { indicator->setVisible(false); });
    return item;
}

// The queue is shared, so downloads that other code scheduled with the same key object go too. A
// null key matches items scheduled without one.
void ZCDownloadDelegate::cancelDownloadsWithKey(const Key& key) { ZCDownloadQueue::cancelAllWithKeyShared(key); }
