#pragma once
// The REST request delegate of the older repositories: joins the selected environment's base URL,
// a path and a query of its own format, keeps the network-activity indicator up while the
// request is outstanding, and schedules the GET on the shared download queue. It also installs
// the back end's HTTP Digest credential from the application settings.

#include <optional>
#include <string>

#include "app/core/ZCDownloadQueue.h"
#include "os/base/Value.h"

class ZCDownloadDelegate : public os::Object {
public:
    using Callback = ZCDownloadQueueItem::Callback;
    using Key = os::Ref<os::Object>;
    using Parameters = std::optional<os::Dictionary>;

    // Application settings holding the Digest credential of the back end.
    static constexpr const char* kRestUsernameKey = "REST Username";
    static constexpr const char* kRestPasswordKey = "REST Password";
    static constexpr const char* kRestRealmKey = "REST Authentication Realm";

    // Plain initialisation: no credential set-up.
    ZCDownloadDelegate() = default;
    // Plain initialisation, then setupRestCredentials(); the text has no effect.
    explicit ZCDownloadDelegate(const std::optional<std::string>& baseURL);

    // The shared delegate, made on first use with plain initialisation.
    static os::Ref<ZCDownloadDelegate> sharedInstance();
    // The shared delegate after setupRestCredentials() for the environment selected now.
    static os::Ref<ZCDownloadDelegate> sharedInstanceWithBaseURL(const std::optional<std::string>& baseURL);
    static os::Ref<ZCDownloadDelegate> delegateWithBaseURL(const std::optional<std::string>& baseURL);
    // Kept for callers; the base URL is always the selected environment's.
    static void setBaseUrl(const std::optional<std::string>&) {}

    // The selected environment's base URL text, read at every call.
    std::optional<std::string> baseURL() const;
    void setBaseURL(const std::optional<std::string>&) {}

    // Installs the Digest credential for the selected environment's protection space when
    // "REST Username" or "REST Password" is non-empty. The values are never logged.
    void setupRestCredentials();

    // Ignore locally cached data while service caching is off.
    os::URLRequestCachePolicy serviceCachePolicy() const;

    // "?" and key=value pairs in the dictionary's order; nullopt for none or an empty dictionary.
    // An array repeats its key with "&" after every element; a scalar is followed by "&" unless it
    // is the last key. Keys and values are percent-encoded so that no text adds a parameter.
    std::optional<std::string> paramString(const Parameters& parameters) const;

    os::Ref<ZCDownloadQueueItem> requestWithPathAndCallback(const std::string& path, Callback callback);
    os::Ref<ZCDownloadQueueItem> requestWithPathCallbackAndCancellation(const std::string& path, Callback callback,
                                                                        Key key);
    os::Ref<ZCDownloadQueueItem> requestWithPathParamsAndCallback(const std::string& path, const Parameters& parameters,
                                                                  Callback callback);
    // The completion block runs on a callback thread of the download queue, never on the main thread.
    os::Ref<ZCDownloadQueueItem> requestWithPathParamsCallbackAndCancellation(const std::string& path,
                                                                              const Parameters& parameters,
                                                                              Callback callback, Key key);

    // Cancels every download of that key (by identity); cancelled downloads never call back.
    void cancelDownloadsWithKey(const Key& key);

    std::string className() const override { return "ZCDownloadDelegate"; }
};
