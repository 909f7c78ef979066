/*
 * Holds the current user profile and makes the account requests that carry its id and token.
 * Class-level calls forward to the shared session, which takes id and token from loadedSession and
 * fails at once without a token. Most requests then go through send, while the saved list uses a
 * client of its own. Successful replies are handed over on the main queue, but many failures are
 * reported on the thread that met them, so callers must not rely on one thread. Creating a user
 * swaps the profile pointer under a mutex; a login updates the current profile in place.
 */
#include "app/vehicles/account/ZCRemoteUserSession.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "app/core/ZCJSONUtility.h"
#include "app/core/ZCLocked.h"
#include "app/core/ZCNetworkUtil.h"
#include "app/core/ZCSessionManager.h"
#include "app/core/ZCSessionNetwork.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/tracking/ZCTrackingService.h"
#include "os/base/Log.h"
#include "os/base/NotificationCenter.h"
#include "os/base/Singleton.h"
#include "os/json/JSONWriter.h"
#include "os/runtime/DispatchQueue.h"

namespace {

// Queues even when called on the main thread, so a completion passed through here runs after the
// current main-queue work.
void onMain(std::function<void()> block) { os::DispatchQueue::main()->async(std::move(block)); }

// Calls back directly on the current thread, possibly before the request method returns. An empty
// completion is allowed.
void fail(const ZCRemoteUserSession::Completion& completion) {
    if (completion) completion(false, std::nullopt);
}

// The JSON text of a request body; none (logged) when it cannot be written.
std::optional<os::Data> jsonBody(const os::Dictionary& body) {
    auto written = os::JSONWriter::write(os::Value(body));
    if (!written) {
        os::log(os::LogLevel::Error, "Error deserializing json " + written.error().description());
        return std::nullopt;
    }
    const std::string& text = written.value();
    return os::Data(text.begin(), text.end());
}

// The token is encoded so that its characters cannot end the parameter: "a&b" becomes
// "?zemvale_token=a%26b".
std::string tokenQuery(const std::string& token) { return "?zemvale_token=" + ZCNetworkUtil::encodeQueryValue(token); }

// For requests judged by status alone. A 2xx status passes even when the download carries an error
// of the unexpected-status domain, so 204 with such an error is a success; an error of another
// domain fails it whatever the status.
bool isSuccessStatus(const os::Ref<ZHDownload>& download) {
    int status = download->status();
    if (status < 200 || status > 299) return false;
    auto error = download->error();
    return !error || error->domain == ZHDownload::kUnexpectedStatusDomain;
}

}  // namespace

os::Ref<ZCRemoteUserSession> ZCRemoteUserSession::sharedInstance() { return os::sharedSingleton<ZCRemoteUserSession>(); }

ZCRemoteUserSession::ZCRemoteUserSession() {
    auto profile = os::make<ZCRemoteUserProfile>();
    profile->updateFromDisk();
    // Set before the tracking call below, which reads the profile back from this member. No lock
    // is taken, as the object is still being constructed.
    sessionProfile_ = profile;
    if (profile->authType == kAuthTypeFacebook) trackUserLoginEvent();
}

// ---- Class-level operations ----

void ZCRemoteUserSession::createSessionUser(Completion completion) {
    sharedInstance()->createRemoteSessionUser(std::move(completion));
}
bool ZCRemoteUserSession::isUserSessionLoaded() { return sharedInstance()->isLoaded(); }
os::Ref<ZCRemoteUserProfile> ZCRemoteUserSession::profile() { return sharedInstance()->sessionProfile(); }
void ZCRemoteUserSession::userSessionAddNewInventoryCompletion(const os::Data& body, Completion completion) {
    sharedInstance()->addNewInventory(body, std::move(completion));
}
void ZCRemoteUserSession::userSessionRemoveSingleInventoryCompletion(const std::string& itemId, Completion completion) {
    sharedInstance()->removeSingleInventory(itemId, std::move(completion));
}
void ZCRemoteUserSession::userSessionGetSavedInventorySinceDateShowDeleted(Completion completion,
                                                                          std::optional<os::Date> since,
                                                                          bool showDeleted) {
    sharedInstance()->getSavedInventory(std::move(completion), since, showDeleted);
}
void ZCRemoteUserSession::userSessionGetUser(Completion completion) { sharedInstance()->getUser(std::move(completion)); }
void ZCRemoteUserSession::userSessionDeleteUser(Completion completion) {
    sharedInstance()->deleteUser(std::move(completion));
}
void ZCRemoteUserSession::userSessionLogoutWithCompletion(Completion completion) {
    sharedInstance()->logoutWithCompletion(std::move(completion));
}

// ---- Profile ----

os::Ref<ZCRemoteUserProfile> ZCRemoteUserSession::sessionProfile() const {
    // The caller gets its own reference, taken under the mutex, so the profile stays alive even if
    // setSessionProfile swaps it meanwhile.
    return zclocked::read(profileMutex_, sessionProfile_);
}

bool ZCRemoteUserSession::isLoaded() const {
    auto profile = sessionProfile();
    // An empty token counts as no session, the same test that loadedSession makes.
    return profile && profile->zemvaleToken && !profile->zemvaleToken->empty();
}

void ZCRemoteUserSession::setSessionProfile(os::Ref<ZCRemoteUserProfile> profile) {
    {
        std::lock_guard lock(profileMutex_);
        // Setting the same pointer again does nothing, and that includes null over null.
        if (profile == sessionProfile_) return;
        sessionProfile_ = profile;
    }
    // Only the null case touches storage, and it does so after the lock is released. A new profile
    // needs no write here, because it stored itself when it was filled from its dictionary.
    if (!profile) ZCRemoteUserProfile::deleteStoredForm();
}

std::optional<ZCRemoteUserSession::Session> ZCRemoteUserSession::loadedSession() const {
    // The profile is fetched once, so id and token come from the same object even if another
    // thread swaps the profile between the two reads.
    auto profile = sessionProfile();
    if (!profile || !profile->zemvaleToken || profile->zemvaleToken->empty()) return std::nullopt;
    return Session{profile->sessionId.value_or(""), *profile->zemvaleToken};
}

// ---- Requests ----

os::URLRequest ZCRemoteUserSession::requestForPathCacheEncode(const std::string& path, bool, bool encode) const {
    auto request = ZHDownloadScheduler::requestForPathCacheEncode(path, false, encode);
    request.setTimeoutInterval(kRequestTimeout);
    request.setValueForHTTPHeaderField(std::string("no-store"), "Cache-Control");
    return request;
}

void ZCRemoteUserSession::send(const std::string& method, const std::string& path, const std::optional<os::Data>& body,
                               bool json, std::function<void(const os::Ref<ZHDownload>&)> done) {
    // Encoding is off because callers have already encoded the path segments and the token; a
    // second pass would turn %26 into %2526.
    auto request = requestForPathCacheEncode(path, true, false);
    request.setHTTPMethod(method);
    // The content type goes with a body only, so GET and DELETE requests are sent without one.
    if (body) {
        request.setHTTPBody(*body);
        request.setValueForHTTPHeaderField(std::string("application/json; charset=UTF-8"), "Content-Type");
    }
    downloadURLRequestPriorityIsJsonKeyCallback(request, os::QueuePriority::High, json, self<ZCRemoteUserSession>(),
                                                std::move(done));
}

// Registers a user of the session kind under the session manager's authId, then makes the returned
// profile the current one. The profile must be set before the login event is tracked, since
// tracking reads the current profile.
void ZCRemoteUserSession::createRemoteSessionUser(Completion completion) {
    auto body = jsonBody(os::Dictionary{{"authId", ZCSessionManager::sharedInstance()->authId()},
                                        {"authType", kAuthTypeSession}});
    if (!body) return fail(completion);
    // A weak reference keeps this callback from prolonging the session's life. If the session is
    // gone when the reply comes, the call fails.
    os::Weak<ZCRemoteUserSession> weak = self<ZCRemoteUserSession>();
    send("POST", "/api/users/v2", body, true, [weak, completion](const os::Ref<ZHDownload>& download) {
        auto item = download->item();
        auto self = weak.lock();
        if (!self || !item || !item->dictionary()) return fail(completion);
        // Built (and stored) here; it becomes the session's profile on the main queue.
        auto profile = os::make<ZCRemoteUserProfile>(*item->dictionary());
        onMain([weak, completion, profile, reply = *item] {
            // Checked again because the session can go away while the block waits. The completion
            // still reports success then, as the back end did create the user.
            if (auto self = weak.lock()) {
                self->setSessionProfile(profile);
                self->trackUserLoginEvent();
            }
            if (completion) completion(true, reply);
        });
    });
}

// Common part of linking a login to the current user and recovering an existing one. The link flag
// decides whether the login is tracked and announced; both kinds update the profile from the
// reply.
void ZCRemoteUserSession::sendLoginRequest(const std::string& path, const std::string& authId,
                                           const std::string& authType, const std::string& authToken, bool link,
                                           Completion completion) {
    auto body = jsonBody(os::Dictionary{{"authId", authId}, {"authToken", authToken}, {"authType", authType}});
    if (!body) return fail(completion);
    os::Weak<ZCRemoteUserSession> weak = self<ZCRemoteUserSession>();
    send("POST", path, body, true, [weak, completion, link](const os::Ref<ZHDownload>& download) {
        auto item = download->item();
        if (!item || !item->dictionary()) return fail(completion);
        onMain([weak, completion, link, reply = *item] {
            auto self = weak.lock();
            if (self) {
                // Changes the existing profile object, so holders of a reference see the new login
                // too. The update also writes to the keychain, and text fields absent from the
                // reply are cleared. It runs before the tracking, the completion and the
                // notification, so all three find the new values.
                if (auto profile = self->sessionProfile()) profile->updateWithDictionary(*reply.dictionary());
                if (link) self->trackUserLoginEvent();
            }
            if (completion) completion(true, reply);
            // Posted after the completion, so the caller has handled the reply before observers
            // react.
            if (link) os::NotificationCenter::defaultCenter()->post(kRemoteUserSessionLoginNotification);
        });
    });
}

void ZCRemoteUserSession::createOrUpdateLoginWithAuthIdAuthTypeAuthTokenCompletion(const std::string& authId,
                                                                                   const std::string& authType,
                                                                                   const std::string& authToken,
                                                                                   Completion completion) {
    auto profile = sessionProfile();
    // A session user with an id is upgraded in place by a request to that user's own path. In
    // other cases, such as no profile, no id, or a login of another kind or none, the login is
    // sent to the general users path for recovery.
    if (profile && profile->sessionId && profile->authType == kAuthTypeSession)
        updateUserLoginWithAuthIdAuthTypeAuthTokenCompletion(authId, authType, authToken, std::move(completion));
    else
        recoverUserLoginWithAuthIdAuthTypeAuthTokenCompletion(authId, authType, authToken, std::move(completion));
}

void ZCRemoteUserSession::updateUserLoginWithAuthIdAuthTypeAuthTokenCompletion(const std::string& authId,
                                                                               const std::string& authType,
                                                                               const std::string& authToken,
                                                                               Completion completion) {
    // The request addresses the user by id and token, so a profile without a token fails here and
    // nothing is sent.
    auto session = loadedSession();
    if (!session) return fail(completion);
    // With id "42" and token "a&b" the path is "/api/users/42?zemvale_token=a%26b".
    sendLoginRequest("/api/users/" + ZCNetworkUtil::encodePathSegment(session->id) + tokenQuery(session->token), authId,
                     authType, authToken, true, std::move(completion));
}

void ZCRemoteUserSession::recoverUserLoginWithAuthIdAuthTypeAuthTokenCompletion(const std::string& authId,
                                                                                const std::string& authType,
                                                                                const std::string& authToken,
                                                                                Completion completion) {
    // Needs no loaded session: the path has neither user id nor token. Passing false leaves out
    // the login event and the notification.
    sendLoginRequest("/api/users/v2", authId, authType, authToken, false, std::move(completion));
}

namespace {

// Hands the parsed reply over: (true, reply) on the main queue, (false, none) on this thread.
std::function<void(const os::Ref<ZHDownload>&)> handOver(ZCRemoteUserSession::Completion completion) {
    return [completion = std::move(completion)](const os::Ref<ZHDownload>& download) {
        auto item = download->item();
        // An item of any JSON kind counts as success here. Callers check the shape themselves, as
        // the inventory does when it asks for an array.
        if (!item) return fail(completion);
        onMain([completion, reply = *item] {
            if (completion) completion(true, reply);
        });
    };
}

}  // namespace

// Only passes the reply on; the current profile is not updated from it.
void ZCRemoteUserSession::getUser(Completion completion) {
    auto session = loadedSession();
    if (!session) return fail(completion);
    send("GET", "/api/users/" + ZCNetworkUtil::encodePathSegment(session->id) + tokenQuery(session->token), std::nullopt,
         true, handOver(std::move(completion)));
}

// The local profile and its stored form stay in place after this. Dropping them takes
// setSessionProfile with null, as logging out does.
void ZCRemoteUserSession::deleteUser(Completion completion) {
    auto session = loadedSession();
    if (!session) return fail(completion);
    send("DELETE", "/api/users/" + ZCNetworkUtil::encodePathSegment(session->id) + tokenQuery(session->token),
         std::nullopt, true, handOver(std::move(completion)));
}

// The body is sent as given, so it must already be JSON text; send labels it as such.
void ZCRemoteUserSession::addNewInventory(const os::Data& body, Completion completion) {
    auto session = loadedSession();
    if (!session) return fail(completion);
    send("POST",
         "/api/users/" + ZCNetworkUtil::encodePathSegment(session->id) + "/2.0/inventory" + tokenQuery(session->token),
         body, true, handOver(std::move(completion)));
}

void ZCRemoteUserSession::removeSingleInventory(const std::string& itemId, Completion completion) {
    auto session = loadedSession();
    // An empty item id would leave a path that ends in "/inventory/" and names no item, so it
    // fails before anything is sent.
    if (!session || itemId.empty()) return fail(completion);
    send("DELETE",
         "/api/users/" + ZCNetworkUtil::encodePathSegment(session->id) + "/inventory/" +
             ZCNetworkUtil::encodePathSegment(itemId) + tokenQuery(session->token),
         std::nullopt, false, [completion](const os::Ref<ZHDownload>& download) {
             // The request is sent with the JSON flag off and is judged by its status, so a
             // success carries no reply value.
             if (!isSuccessStatus(download)) return fail(completion);
             onMain([completion] {
                 if (completion) completion(true, std::nullopt);
             });
         });
}

// Fetches the saved list, limited to changes after the given date when there is one. The
// completion gets the array, or false when the data is absent or cannot be parsed.
void ZCRemoteUserSession::getSavedInventory(Completion completion, std::optional<os::Date> since, bool showDeleted) {
    auto session = loadedSession();
    if (!session) return fail(completion);
    os::Dictionary parameters{{"zemvale_token", session->token}, {"show_deleted", showDeleted ? "true" : "false"}};
    if (since) {
        // A 64-bit number takes at most 20 characters with its sign, so 32 bytes hold it and the
        // terminator. For 1700000000.123456 s, rounding gives 1700000000123456 microseconds, and
        // dividing by 1000 and flooring gives 1700000000123.
        char milliseconds[32];
        std::snprintf(milliseconds, sizeof milliseconds, "%" PRId64,
                      // Whole milliseconds, the rest cut (read to the microsecond, so 0.999 stays 999).
                      static_cast<std::int64_t>(std::floor(std::round(since->secondsSince1970 * 1e6) / 1000.0)));
        parameters.set("since", os::Value(std::string(milliseconds)));
    }
    auto client = ZCSessionNetwork::newInstance();
    // The local URL cache is passed by, so a repeated fetch does not get an earlier answer from
    // it.
    client->setBypassesURLCache(true);
    // The callback captures the client as well, which keeps it alive until the reply has been
    // handled.
    client->getDataWithURLParametersCallback(
        "/api/users/" + ZCNetworkUtil::encodePathSegment(session->id) + "/inventory", parameters,
        [completion, client](std::optional<os::Data> data, std::optional<os::Error>) {
            if (!data) {
                onMain([completion] { fail(completion); });
                return;
            }
            ZCJSONUtility::createArrayFromDataCallback(data, [completion](std::optional<os::Array> array,
                                                                           std::optional<os::Error> error) {
                // Only the fact of an error is carried over to the main queue. No error and no
                // array gives success without a reply, which the inventory's fetch treats as a
                // failure.
                onMain([completion, array = std::move(array), failed = error.has_value()] {
                    if (!completion) return;
                    if (failed) completion(false, std::nullopt);
                    else completion(true, array ? std::optional<os::Value>(os::Value(*array)) : std::nullopt);
                });
            });
        });
}

void ZCRemoteUserSession::logoutWithCompletion(Completion completion) {
    // The old profile and its stored form go first, so isLoaded is false until the new user
    // arrives. If creating that user fails, the session stays without a profile. The completion
    // reports the creation, not the dropping of the old profile.
    setSessionProfile(nullptr);
    createRemoteSessionUser(std::move(completion));
}

void ZCRemoteUserSession::trackUserLoginEvent() {
    auto profile = sessionProfile();
    // Session users are not logins and are not reported, so calling this after each user creation
    // is harmless for them. A profile with an authId but no authType does pass, because an absent
    // value differs from the session type.
    if (!profile || !profile->authId || profile->authType == kAuthTypeSession) return;
    os::Dictionary extra;
    // Absent fields are left out of the event's parameters, not sent as empty texts.
    auto put = [&extra](const char* key, const std::optional<std::string>& value) {
        if (value) extra.set(key, os::Value(*value));
    };
    put("fname", profile->firstName);
    put("lname", profile->lastName);
    put("auth_id", profile->authId);
    put("user_id", profile->sessionId);
    put("auth_type", profile->authType);
    put("email", profile->email);
    ZCTrackingService::sharedInstance()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
        kAnyPage, kEventTypeUserLogin, nullptr, nullptr, extra));
}
