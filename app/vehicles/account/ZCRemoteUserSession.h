#pragma once
// The client of the back end's user-account API: creates the anonymous session user, owns the
// session profile, sends the saved-listing requests, links or recovers a login, reads or deletes
// the user and starts over with a new session user.
//
// Completions get (success, parsed reply or none). A success comes on the main queue after the
// profile change it brings; a failure on the download's thread (the saved-listings fetch: always
// the main queue). Without a loaded session every request that needs the session id and token
// completes at once with (false, none) and sends nothing. Account requests neither read from nor
// are stored in the URL cache, and no log line shows the token.
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "app/core/ZHDownloadScheduler.h"
#include "app/vehicles/account/ZCRemoteUserProfile.h"

class ZCRemoteUserSession : public ZHDownloadScheduler {
public:
    using Completion = std::function<void(bool success, std::optional<os::Value> reply)>;

    static constexpr const char* kRemoteUserSessionLoginNotification = "kRemoteUserSessionLoginNotification";
    static constexpr const char* kAuthTypeSession = "SESSION";
    static constexpr const char* kAuthTypeFacebook = "FACEBOOK";
    static constexpr double kRequestTimeout = 30.0;

    static os::Ref<ZCRemoteUserSession> sharedInstance();
    ZCRemoteUserSession();

    // ---- Class-level operations on the shared instance ----
    static void createSessionUser(Completion completion);
    static bool isUserSessionLoaded();
    static os::Ref<ZCRemoteUserProfile> profile();
    static void userSessionAddNewInventoryCompletion(const os::Data& body, Completion completion);
    static void userSessionRemoveSingleInventoryCompletion(const std::string& itemId, Completion completion);
    static void userSessionGetSavedInventorySinceDateShowDeleted(Completion completion, std::optional<os::Date> since,
                                                                 bool showDeleted);
    static void userSessionGetUser(Completion completion);
    static void userSessionDeleteUser(Completion completion);
    static void userSessionLogoutWithCompletion(Completion completion);

    // ---- Instance operations ----
    void createRemoteSessionUser(Completion completion);
    bool isLoaded() const;
    os::Ref<ZCRemoteUserProfile> sessionProfile() const;
    // Replaces the profile; none also deletes its stored form.
    void setSessionProfile(os::Ref<ZCRemoteUserProfile> profile);

    void createOrUpdateLoginWithAuthIdAuthTypeAuthTokenCompletion(const std::string& authId, const std::string& authType,
                                                                  const std::string& authToken, Completion completion);
    void updateUserLoginWithAuthIdAuthTypeAuthTokenCompletion(const std::string& authId, const std::string& authType,
                                                              const std::string& authToken, Completion completion);
    void recoverUserLoginWithAuthIdAuthTypeAuthTokenCompletion(const std::string& authId, const std::string& authType,
                                                               const std::string& authToken, Completion completion);
    void addNewInventory(const os::Data& body, Completion completion);
    // Success: the removal ended with an HTTP status from 200 to 299, whatever the body.
    void removeSingleInventory(const std::string& itemId, Completion completion);
    void getSavedInventory(Completion completion, std::optional<os::Date> since, bool showDeleted);
    void getUser(Completion completion);
    void deleteUser(Completion completion);
    void logoutWithCompletion(Completion completion);

    // The login event for a profile linked to an outside login (none for the session user).
    void trackUserLoginEvent();

    // Base URL and path (escaped when `encode`), 30 s, never read from or stored in the URL cache.
    os::URLRequest requestForPathCacheEncode(const std::string& path, bool cache, bool encode) const override;

    std::string className() const override { return "ZCRemoteUserSession"; }

private:
    // The path with the session's id (and the given segments) and its token query; nullopt
    // without a loaded session.
    struct Session {
        std::string id, token;
    };
    std::optional<Session> loadedSession() const;
    void send(const std::string& method, const std::string& path, const std::optional<os::Data>& body, bool json,
              std::function<void(const os::Ref<ZHDownload>&)> done);
    void sendLoginRequest(const std::string& path, const std::string& authId, const std::string& authType,
                          const std::string& authToken, bool link, Completion completion);

    mutable std::mutex profileMutex_;
    os::Ref<ZCRemoteUserProfile> sessionProfile_;
};
