#pragma once
// The account session profile: the user id every account request carries, the session token and
// the login fields. Filled from the back end's user JSON and kept across launches as one keychain
// item (never in user defaults or a plain file); the dates are not kept.
#include <optional>
#include <string>

#include "os/base/Object.h"
#include "os/base/Value.h"

class ZCRemoteUserProfile : public os::Object {
public:
    // The keychain item (identifier and account) holding the stored form.
    static constexpr const char* kKeychainIdentifier = "ZCRemoteUserProfile";
    // Where earlier versions kept the profile in user defaults; moved to the keychain once.
    static constexpr const char* kLegacyDefaultsKey = "remoteUserSessionProfile";

    ZCRemoteUserProfile() = default;
    explicit ZCRemoteUserProfile(const os::Dictionary& dictionary) { updateWithDictionary(dictionary); }

    // Fills the fields from a user JSON dictionary (a value of another kind than a text reads as
    // absent; the dates only when present as numbers of milliseconds), then writeToDisk().
    void updateWithDictionary(const os::Dictionary& dictionary);
    // Loads the legacy user-defaults profile (then removes that key), else the keychain item.
    void updateFromDisk();
    // Stores "zemvaleToken", "authId", "authType", "id" and the names and e-mail that have a value.
    void writeToDisk() const;
    // Deletes the keychain item and the legacy user-defaults key.
    static void deleteStoredForm();

    // The stored form of the current fields.
    os::Dictionary storedForm() const;

    std::optional<std::string> sessionId, email, zemvaleToken, authId, authType, firstName, lastName;
    std::optional<os::Date> dateCreated, dateModified;

    std::string className() const override { return "ZCRemoteUserProfile"; }
    // Ids and login kind only: no token, names or e-mail.
    std::string description() const override;
};
