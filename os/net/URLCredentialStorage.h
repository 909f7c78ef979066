/*
 * Pairs user names and passwords with the server areas they are meant for. A URLProtectionSpace
 * names such an area, a URLCredential holds one login, and URLCredentialStorage maps the first to
 * the second under its own mutex. Credentials and the shared storage are handed out as Refs, so
 * callers share the objects instead of getting copies.
 */
#pragma once
// Credentials and protection spaces. A default credential per protection space answers the
// server's HTTP Digest (or Basic) challenge for that realm.

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "os/base/Object.h"

namespace os {

extern const char* const kURLAuthenticationMethodHTTPDigest;  // "NSURLAuthenticationMethodHTTPDigest"
extern const char* const kURLAuthenticationMethodHTTPBasic;   // "NSURLAuthenticationMethodHTTPBasic"
extern const char* const kURLAuthenticationMethodDefault;     // "NSURLAuthenticationMethodDefault"

enum class URLCredentialPersistence { None, ForSession, Permanent };

// Has no setters, so one object can sit in several spaces and be read by several threads; a new
// password means storing a new credential for the same user.
class URLCredential : public Object {
public:
    URLCredential(std::string user, std::string password, URLCredentialPersistence persistence);
    static Ref<URLCredential> credentialWithUserPassword(std::string user, std::string password,
                                                          URLCredentialPersistence persistence) {
        return make<URLCredential>(std::move(user), std::move(password), persistence);
    }
    const std::string& user() const { return user_; }
    const std::string& password() const { return password_; }
    URLCredentialPersistence persistence() const { return persistence_; }
    bool isEqual(const Object& other) const override;
    std::string className() const override { return "URLCredential"; }
    std::string description() const override { return "<URLCredential: " + user_ + ">"; }  // never the password

private:
    std::string user_, password_;
    URLCredentialPersistence persistence_;
};

struct URLProtectionSpace {
    std::string host;
    int port = 0;  // 0: absent, which matches the scheme's default port
    std::string protocol;  // "http" or "https"
    std::string realm;
    // A space built for a Basic challenge must set this, or matches() compares it as Digest.
    std::string authenticationMethod = kURLAuthenticationMethodHTTPDigest;

    // Host, protocol and method ignore case; a port of 0 equals the protocol's default port.
    bool matches(const URLProtectionSpace& other) const;
};

class URLCredentialStorage : public Object {
public:
    static Ref<URLCredentialStorage> sharedCredentialStorage();
    static void resetSharedCredentialStorage();

    void setCredential(const Ref<URLCredential>& credential, const URLProtectionSpace& space);
    void setDefaultCredential(const Ref<URLCredential>& credential, const URLProtectionSpace& space);
    Ref<URLCredential> defaultCredentialForProtectionSpace(const URLProtectionSpace& space) const;
    // Returns a copy of the list, so later changes to the storage do not show in it.
    std::vector<Ref<URLCredential>> credentialsForProtectionSpace(const URLProtectionSpace& space) const;
    void removeCredential(const Ref<URLCredential>& credential, const URLProtectionSpace& space);
    std::vector<URLProtectionSpace> allProtectionSpaces() const;
    void removeAll();

    std::string className() const override { return "URLCredentialStorage"; }

private:
    // One for each distinct space. defaultCredential is null until setDefaultCredential() chooses
    // one, and again after that user is removed.
    struct Entry {
        URLProtectionSpace space;
        std::vector<Ref<URLCredential>> credentials;
        Ref<URLCredential> defaultCredential;
    };
    Entry* findLocked(const URLProtectionSpace& space);
    const Entry* findLocked(const URLProtectionSpace& space) const;
    // Mutable so that the const queries can lock it.
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

}  // namespace os
